/*
 * Each dialog call is packed into a DialogRequest, with fields its kind doesn't use left at their
 * defaults, and handed to the provider in force at that moment. One shared pointer selects that
 * provider, so replacing it affects every later call. Empty titles are filled in beforehand, so
 * providers receive the final title.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/qtdialogs.h"

namespace ui {

namespace {
// Not owned: an installed provider must stay alive until it is replaced.
DialogProvider *current = nullptr;

QtDialogs &qtDialogs()
{
    // Built on first use, so installing a provider beforehand avoids constructing QtDialogs.
    static QtDialogs dialogs;
    return dialogs;
}

QString titleOrApplication(const QString &title) { return title.isEmpty() ? applicationTitle() : title; }
}  // namespace

QString applicationTitle() { return QStringLiteral("Mostrador"); }

DialogProvider *setProvider(DialogProvider *provider)
{
    // Null if Qt's dialogs were in use; passing that null back restores them, so nested
    // replacements unwind in reverse order.
    DialogProvider *previous = current;
    current = provider;
    return previous;
}

DialogProvider &provider() { return current ? *current : qtDialogs(); }

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    DialogRequest r;
    r.kind = DialogRequest::Kind::Message;
    r.text = text;
    r.title = titleOrApplication(title);
    r.buttons = buttons;
    r.icon = icon;
    return provider().message(r);
}

bool askYesNo(const QString &text, const QString &title, Icon icon)
{
    // Any answer other than Yes counts as a refusal.
    return msgBox(text, Buttons::YesNo, icon, title) == Answer::Yes;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    DialogRequest r;
    r.kind = DialogRequest::Kind::Input;
    r.text = prompt;
    r.title = titleOrApplication(title);
    r.defaultText = defaultText;
    // Confirming an empty box and cancelling look the same to the caller.
    return provider().input(r).value_or(QString());
}

std::optional<PrinterChoice> choosePrinter(const QString &title, bool landscape)
{
    DialogRequest r;
    r.kind = DialogRequest::Kind::Printer;
    r.title = titleOrApplication(title);
    r.landscape = landscape;
    return provider().printer(r);
}

QString saveFileName(const QString &title, const QString &filter)
{
    DialogRequest r;
    r.kind = DialogRequest::Kind::SaveFile;
    r.title = titleOrApplication(title);
    r.defaultText = filter;
    return provider().saveFileName(r);
}

QString openFileName(const QString &title, const QString &filter)
{
    DialogRequest r;
    r.kind = DialogRequest::Kind::OpenFile;
    r.title = titleOrApplication(title);
    r.defaultText = filter;
    return provider().openFileName(r);
}

}  // namespace ui
