/*
 * Keeps two pieces of process-wide state, the replaceable printer operations and the chosen
 * printer name, and routes each request to the replacement when one is set, otherwise to Qt or
 * PainterSurface.
 */
#include "platform/print/printers.h"

#include "platform/print/paintersurface.h"

#include <QPrinterInfo>
#include <optional>

namespace print {

namespace {

PrinterBackend &backend()
{
    static PrinterBackend b;
    return b;
}

// Empty until a choice is made, so even an empty name, once set, counts as chosen and hides the
// default.
std::optional<QString> &chosen()
{
    static std::optional<QString> name;
    return name;
}

}  // namespace

QStringList installedPrinters()
{
    return backend().list ? backend().list() : QPrinterInfo::availablePrinterNames();
}

QString currentPrinter()
{
    if (chosen())
        return *chosen();
    return backend().defaultPrinter ? backend().defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

void setCurrentPrinter(const QString &name) { chosen() = name; }

std::unique_ptr<Surface> openPrinter(const QString &name, QString *error)
{
    if (backend().open)
        return backend().open(name, error);
    return PainterSurface::forPrinter(name, error);
}

std::unique_ptr<Surface> openCurrentPrinter(QString *error) { return openPrinter(currentPrinter(), error); }

void setPrinterBackend(PrinterBackend b)
{
    backend() = std::move(b);
    chosen().reset();
}

}  // namespace print
