#pragma once
// A dialog provider for tests: answers from a script, in order, and records
// every dialog that was asked with its text, title, buttons and icon.

#include "platform/ui/dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace ui {

class ScriptedDialogs : public DialogProvider {
public:
    // The reply to one dialog: an Answer for a message box, a text for an
    // input box or a file dialog, a PrinterChoice for the printer dialog, or
    // Cancel for any of them.
    struct Reply {
        enum class Kind { Answer, Text, Printer, Cancel } kind = Kind::Cancel;
        ui::Answer answer = ui::Answer::Ok;
        QString text;
        PrinterChoice printer;
    };

    // Queues the reply to the next dialog.
    ScriptedDialogs &thenAnswer(Answer a);
    ScriptedDialogs &thenText(const QString &t);
    ScriptedDialogs &thenPrinter(const PrinterChoice &p);
    ScriptedDialogs &thenCancel();

    const std::vector<DialogRequest> &asked() const { return asked_; }
    const DialogRequest &last() const { return asked_.back(); }
    // Texts of every message and prompt asked, in order.
    QStringList texts() const;
    // Dialogs that came with no reply queued (answered with OK, No or Cancel).
    int unscripted() const { return unscripted_; }
    // Replies queued and never used.
    size_t pending() const { return replies_.size(); }
    void clear();

    Answer message(const DialogRequest &request) override;
    std::optional<QString> input(const DialogRequest &request) override;
    std::optional<PrinterChoice> printer(const DialogRequest &request) override;
    QString saveFileName(const DialogRequest &request) override;
    QString openFileName(const DialogRequest &request) override;

private:
    // The queued reply, or a Cancel counted as unscripted when none is queued.
    Reply next(const DialogRequest &request);
    std::deque<Reply> replies_;
    std::vector<DialogRequest> asked_;
    int unscripted_ = 0;
};

}  // namespace ui
