#include "support/impresoras.h"

#include "platform/print/printers.h"

#include <algorithm>
#include <memory>

namespace testprint {

namespace {

class HojaGuardada : public print::RecordingSurface {
public:
    HojaGuardada(std::vector<Trabajo> &destino, const QString &impresora) : destino_(destino), impresora_(impresora) {}
    ~HojaGuardada() override { destino_.push_back({impresora_, items(), orientation(), copies()}); }

private:
    std::vector<Trabajo> &destino_;
    QString impresora_;
};

}  // namespace

std::vector<print::RecordingSurface::Item> Trabajo::textos() const
{
    std::vector<print::RecordingSurface::Item> t;
    std::copy_if(items.begin(), items.end(), std::back_inserter(t),
                 [](const auto &i) { return i.kind == print::RecordingSurface::Kind::Text; });
    return t;
}

int Trabajo::paginas() const
{
    int n = 1;
    for (const auto &i : items)
        n = std::max(n, i.page);
    return n;
}

Impresoras::Impresoras(const QStringList &nombres)
{
    print::PrinterBackend b;
    b.list = [nombres] { return nombres; };
    b.defaultPrinter = [nombres] { return nombres.value(0); };
    b.open = [this, nombres](const QString &nombre, QString *error) -> std::unique_ptr<print::Surface> {
        if (!nombres.contains(nombre)) {
            if (error)
                *error = QStringLiteral("No hay ninguna impresora llamada \"%1\"").arg(nombre);
            return nullptr;
        }
        return std::make_unique<HojaGuardada>(trabajos, nombre);
    };
    print::setPrinterBackend(b);
}

Impresoras::~Impresoras() { print::setPrinterBackend({}); }

}  // namespace testprint
