#pragma once
// The dialogs facade. Every message box, question, input box and printer or
// file dialog of the program goes through here. The program answers with Qt's
// dialogs (QtDialogs); tests install a ScriptedDialogs that answers from a
// script and records what was asked.

#include <QString>
#include <optional>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PrinterChoice {
    QString printerName;
    QString outputFile;  // set instead of a printer when the user prints to a PDF file
    int copies = 1;
};

// What one dialog asked, as a test reads it back.
struct DialogRequest {
    enum class Kind { Message, Input, Printer, SaveFile, OpenFile } kind = Kind::Message;
    QString text;  // message or prompt
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString defaultText;  // input box default, file dialog filter
    bool landscape = false;  // printer dialog: landscape preselected
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual Answer message(const DialogRequest &request) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(const DialogRequest &request) = 0;
    virtual std::optional<PrinterChoice> printer(const DialogRequest &request) = 0;
    // Empty text when the user cancels.
    virtual QString saveFileName(const DialogRequest &request) = 0;
    virtual QString openFileName(const DialogRequest &request) = 0;
};

// The title of the application, used for message boxes without a title of their own.
QString applicationTitle();

// Replaces the provider; returns the previous one. Passing nullptr restores Qt's.
DialogProvider *setProvider(DialogProvider *provider);
DialogProvider &provider();

// A message box. An empty title shows the application's title.
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString());
// A Yes/No question; true for Yes.
bool askYesNo(const QString &text, const QString &title, Icon icon = Icon::None);
// An input box; Cancel gives empty text, as users of the program expect.
QString inputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
// The printer dialog, with landscape preselected when asked; nullopt when
// cancelled.
std::optional<PrinterChoice> choosePrinter(const QString &title = QString(), bool landscape = false);
QString saveFileName(const QString &title, const QString &filter = QString());
QString openFileName(const QString &title, const QString &filter = QString());

// Puts the provider back when a scope ends (tests).
class ScopedProvider {
public:
    explicit ScopedProvider(DialogProvider &p) : previous_(setProvider(&p)) {}
    ~ScopedProvider() { setProvider(previous_); }
    ScopedProvider(const ScopedProvider &) = delete;
    ScopedProvider &operator=(const ScopedProvider &) = delete;

private:
    DialogProvider *previous_;
};

}  // namespace ui
