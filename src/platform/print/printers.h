#pragma once
// The installed printers and the program's current printer.
//
// A printout either names its printer or prints on the current one. The
// current printer is the one the user last chose in a printer-choosing
// window; until then it is the system's default printer. Print jobs are
// opened here, so tests can put a recording surface or a PDF in place of the
// printers (see setPrinterBackend).

#include "platform/print/surface.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace print {

// The device names of the installed printers, in the system's order.
QStringList installedPrinters();

// The program's current printer; the system's default until one is chosen
// (empty when there is no printer at all).
QString currentPrinter();
// Makes `name` the current printer for every later printout that does not
// choose its own.
void setCurrentPrinter(const QString &name);

// A new print job on the printer named exactly `name`; null, with `error`
// filled, when there is no such printer.
std::unique_ptr<Surface> openPrinter(const QString &name, QString *error = nullptr);
// A new print job on the current printer.
std::unique_ptr<Surface> openCurrentPrinter(QString *error = nullptr);

// What stands for the system's printers. An empty function keeps the
// system's own for that operation.
struct PrinterBackend {
    std::function<QStringList()> list;
    std::function<QString()> defaultPrinter;
    std::function<std::unique_ptr<Surface>(const QString &name, QString *error)> open;
};
// Replaces the system's printers (tests) and forgets the current printer;
// a default-constructed backend restores the system's.
void setPrinterBackend(PrinterBackend backend);

}  // namespace print
