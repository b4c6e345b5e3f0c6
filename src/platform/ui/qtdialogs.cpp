/*
 * Turns each request into a Qt dialog that runs to its end before the method returns. The methods
 * share no state: each builds its dialog over the window active at that moment and translates the
 * outcome into the program's own types. A dialog that is dismissed also gives a result: a fallback
 * answer for messages, no value for input and printer, an empty name for files.
 */
#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *dialogParent() { return QApplication::activeWindow(); }

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Answer QtDialogs::message(const DialogRequest &request)
{
    QMessageBox box(qtIcon(request.icon), request.title, request.text, QMessageBox::NoButton, dialogParent());
    struct Choice {
        Answer answer;
        QString caption;
        QMessageBox::ButtonRole role;
    };
    // The order matters: the first choice becomes the default button, and for Ok and YesNo the
    // last one is what Esc presses.
    std::vector<Choice> choices;
    switch (request.buttons) {
    case Buttons::Ok: choices = {{Answer::Ok, QStringLiteral("Aceptar"), QMessageBox::AcceptRole}}; break;
    case Buttons::OkCancel:
        choices = {{Answer::Ok, QStringLiteral("Aceptar"), QMessageBox::AcceptRole},
                   {Answer::Cancel, QStringLiteral("Cancelar"), QMessageBox::RejectRole}};
        break;
    case Buttons::YesNo:
        choices = {{Answer::Yes, QStringLiteral("Sí"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("No"), QMessageBox::NoRole}};
        break;
    case Buttons::YesNoCancel:
        choices = {{Answer::Yes, QStringLiteral("Sí"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("No"), QMessageBox::NoRole},
                   {Answer::Cancel, QStringLiteral("Cancelar"), QMessageBox::RejectRole}};
        break;
    case Buttons::RetryCancel:
        choices = {{Answer::Retry, QStringLiteral("Reintentar"), QMessageBox::AcceptRole},
                   {Answer::Cancel, QStringLiteral("Cancelar"), QMessageBox::RejectRole}};
        break;
    case Buttons::AbortRetryIgnore:
        choices = {{Answer::Abort, QStringLiteral("Anular"), QMessageBox::RejectRole},
                   {Answer::Retry, QStringLiteral("Reintentar"), QMessageBox::AcceptRole},
                   {Answer::Ignore, QStringLiteral("Omitir"), QMessageBox::AcceptRole}};
        break;
    }
    // Kept in step with `choices`: the button at a position gives the answer at that same
    // position.
    std::vector<QPushButton *> buttons;
    for (const Choice &c : choices)
        buttons.push_back(box.addButton(c.caption, c.role));
    // Needs at least one button, so a new value of Buttons must have its case in the switch above.
    box.setDefaultButton(buttons.front());
    // These two sets have no button with the reject role, so the one that Esc presses is named
    // here: No, or Aceptar when it stands alone. The other sets have exactly one reject button,
    // which Qt uses by itself.
    if (request.buttons == Buttons::YesNo || request.buttons == Buttons::Ok)
        box.setEscapeButton(buttons.back());
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return choices[i].answer;
    }
    // Closed with the window's close box.
    return request.buttons == Buttons::Ok ? Answer::Ok
           : request.buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
}

std::optional<QString> QtDialogs::input(const DialogRequest &request)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.text);
    dialog.setTextValue(request.defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling gives no value, which a caller can tell from an empty text that was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<PrinterChoice> QtDialogs::printer(const DialogRequest &request)
{
    QPrinter printer;
    // Set before the dialog is built on this printer, so that it opens with the page already
    // turned.
    if (request.landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setWindowTitle(request.title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrinterChoice choice;
    choice.printerName = printer.printerName();
    // A file name is passed on only when the user chose to print to PDF; for a real printer
    // outputFile keeps its initial value.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFile = printer.outputFileName();
    choice.copies = printer.copyCount();
    return choice;
}

QString QtDialogs::saveFileName(const DialogRequest &request)
{
    // The request's defaultText is used as the file type filter here, not as a suggested name.
    return QFileDialog::getSaveFileName(dialogParent(), request.title, QString(), request.defaultText);
}

QString QtDialogs::openFileName(const DialogRequest &request)
{
    return QFileDialog::getOpenFileName(dialogParent(), request.title, QString(), request.defaultText);
}

}  // namespace ui
