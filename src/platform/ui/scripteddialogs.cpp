/*
 * Answers dialog requests from a queue of replies prepared beforehand, showing nothing. The calls
 * that add replies return the object, so a script can be chained. Each request goes through
 * next(), which records it and takes the reply at the front. A request that finds no reply, or one
 * of the wrong kind, is counted in unscripted_ and answered as if the dialog had been dismissed.
 */
#include "platform/ui/scripteddialogs.h"

namespace ui {

ScriptedDialogs &ScriptedDialogs::thenAnswer(Answer a)
{
    Reply r;
    r.kind = Reply::Kind::Answer;
    r.answer = a;
    replies_.push_back(r);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::thenText(const QString &t)
{
    Reply r;
    r.kind = Reply::Kind::Text;
    r.text = t;
    replies_.push_back(r);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::thenPrinter(const PrinterChoice &p)
{
    Reply r;
    r.kind = Reply::Kind::Printer;
    r.printer = p;
    replies_.push_back(r);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::thenCancel()
{
    // A Reply left as it is built stands for cancelling.
    replies_.push_back(Reply());
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const auto &r : asked_)
        list << r.text;
    return list;
}

void ScriptedDialogs::clear()
{
    replies_.clear();
    asked_.clear();
    unscripted_ = 0;
}

ScriptedDialogs::Reply ScriptedDialogs::next(const DialogRequest &request)
{
    // Recorded before the queue is looked at, so texts() also lists the requests that found no
    // reply.
    asked_.push_back(request);
    if (replies_.empty()) {
        ++unscripted_;
        return Reply();
    }
    Reply reply = replies_.front();
    replies_.pop_front();
    return reply;
}

Answer ScriptedDialogs::message(const DialogRequest &request)
{
    const Reply reply = next(request);
    if (reply.kind == Reply::Kind::Answer)
        return reply.answer;
    // The unsuitable reply is already off the queue: a text queued for a message is lost, and the
    // next request gets the reply after it.
    if (reply.kind != Reply::Kind::Cancel)
        ++unscripted_;  // a reply of the wrong kind
    switch (request.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

std::optional<QString> ScriptedDialogs::input(const DialogRequest &request)
{
    const Reply reply = next(request);
    if (reply.kind == Reply::Kind::Text)
        return reply.text;
    if (reply.kind != Reply::Kind::Cancel)
        ++unscripted_;
    return std::nullopt;
}

std::optional<PrinterChoice> ScriptedDialogs::printer(const DialogRequest &request)
{
    const Reply reply = next(request);
    if (reply.kind == Reply::Kind::Printer)
        return reply.printer;
    if (reply.kind != Reply::Kind::Cancel)
        ++unscripted_;
    return std::nullopt;
}

// File names are scripted with thenText(); a cancel gives an empty name, the same as an empty
// text.
QString ScriptedDialogs::saveFileName(const DialogRequest &request) { return input(request).value_or(QString()); }

QString ScriptedDialogs::openFileName(const DialogRequest &request) { return input(request).value_or(QString()); }

}  // namespace ui
