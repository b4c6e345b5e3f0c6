/*
 * Puts in place a printer backend whose surfaces record what is drawn on them. Opening a known
 * printer gives the printout a HojaGuardada; ending the document reads the drawer file into it,
 * and destroying it adds a Trabajo to the list the test looks at. A job is therefore in the list
 * only after the printout has let its surface go. The free functions then search the recorded
 * items by text, height and anchor.
 */
#include "support/impresoras.h"

#include "platform/print/printers.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace testprint {

namespace {

class HojaGuardada : public print::RecordingSurface {
public:
    HojaGuardada(std::vector<Trabajo> &destino, const QString &impresora, const QString &cajon)
        : destino_(destino), impresora_(impresora), cajon_(cajon)
    {
    }
    ~HojaGuardada() override
    {
        // The job is stored here and not in endDoc, so one dropped without ending is kept too,
        // with no drawer bytes. The list is held by reference and must outlive the surface.
        destino_.push_back({impresora_, items(), orientation(), copies(), pageWidth(), pageHeight(), alTerminar_});
    }
    bool endDoc() override
    {
        // Read before the base class ends the job, so the bytes are those already in the file at
        // that moment. With no path, or a file that does not open, they stay empty.
        QFile f(cajon_);
        if (!cajon_.isEmpty() && f.open(QIODevice::ReadOnly))
            alTerminar_ = f.readAll();
        return RecordingSurface::endDoc();
    }

private:
    std::vector<Trabajo> &destino_;
    QString impresora_;
    QString cajon_;
    QByteArray alTerminar_;
};

}  // namespace

std::vector<print::RecordingSurface::Item> textos(const std::vector<print::RecordingSurface::Item> &items)
{
    std::vector<print::RecordingSurface::Item> t;
    std::copy_if(items.begin(), items.end(), std::back_inserter(t),
                 [](const auto &i) { return i.kind == print::RecordingSurface::Kind::Text; });
    return t;
}

std::vector<print::RecordingSurface::Item> Trabajo::textos() const { return testprint::textos(items); }

double ancla(const print::RecordingSurface::Item &texto, int alineacion)
{
    // For x = 10 and width = 4, code 0 gives 14, code 1 gives 12 and any other code 10.
    return alineacion == 0 ? texto.x + texto.width : alineacion == 1 ? texto.x + texto.width / 2 : texto.x;
}

const print::RecordingSurface::Item *textoEn(const std::vector<print::RecordingSurface::Item> &items,
                                             const QString &texto, double y)
{
    // If the same text was drawn twice at this height, the first one drawn is returned. The
    // pointer goes into `items` and is good only while that vector is unchanged.
    for (const auto &i : items)
        if (i.kind == print::RecordingSurface::Kind::Text && i.text == texto && std::abs(i.y - y) < 1e-4)
            return &i;
    return nullptr;
}

void comprobar(const std::vector<print::RecordingSurface::Item> &items, const std::vector<Esperado> &esperados)
{
    for (const Esperado &e : esperados) {
        const print::RecordingSurface::Item *i = textoEn(items, QString::fromUtf8(e.texto), e.y);
        // A missing text ends the check here, which also keeps the null pointer from being used
        // below; a misplaced one is reported and the loop goes on.
        ASSERT_TRUE(i) << e.texto << " at Y " << e.y;
        EXPECT_NEAR(ancla(*i, e.alineacion), e.x, 1e-6) << e.texto;
    }
}

Sesion firmaTickets()
{
    Sesion s;
    s.Empresa = QStringLiteral("FERRETERIA LA ESQUINA");
    s.FUENTETICKETS = QStringLiteral("Courier New");
    s.TAMANOFUENTETICKETS = 9;
    s.Pie_PaginaT1 = QStringLiteral("Gracias por su visita");
    s.Pie_PaginaT2 = QStringLiteral("Conserve su ticket");
    return s;
}

int Trabajo::paginas() const
{
    // Starting at 1 makes a job that drew nothing count as one page.
    int n = 1;
    for (const auto &i : items)
        n = std::max(n, i.page);
    return n;
}

Impresoras::Impresoras(const QStringList &nombres)
{
    print::PrinterBackend b;
    b.list = [nombres] { return nombres; };
    // With an empty list value(0) gives an empty name instead of failing.
    b.defaultPrinter = [nombres] { return nombres.value(0); };
    // The path in puertoCajon is copied into the surface as the job opens, so a test sets it
    // before printing.
    b.open = [this, nombres](const QString &nombre, QString *error) -> std::unique_ptr<print::Surface> {
        if (!nombres.contains(nombre)) {
            if (error)
                *error = QStringLiteral("No hay ninguna impresora llamada \"%1\"").arg(nombre);
            return nullptr;
        }
        return std::make_unique<HojaGuardada>(trabajos, nombre, puertoCajon);
    };
    print::setPrinterBackend(b);
}

// The backend's open function points at this object, so it must be taken away before the object
// goes.
Impresoras::~Impresoras() { print::setPrinterBackend({}); }

}  // namespace testprint
