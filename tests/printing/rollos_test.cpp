// Every printout of the ticket roll (the shop ticket, its gift ticket, the
// invoice on the roll, the cash closing and the bar ticket, on both rolls):
// at the installation's ticket font it fits the paper, and printed through
// the test print scheduler its last line lies on the page.

#include "bartill/ticketbar.h"
#include "platform/print/recordingsurface.h"
#include "printing/facturaticket.h"
#include "printing/ticketsimplificado.h"
#include "shell/configempresa.h"
#include "shell/instalacion.h"
#include "shoptill/cierrecaja.h"
#include "support/cola_pdf.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QFontMetricsF>
#include <QRectF>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using Item = print::RecordingSurface::Item;

db::Money euros(const char *t) { return *db::Money::parse(QString::fromUtf8(t)); }

// The firm as the installation leaves it, with a header as long as firms
// type it and two footers.
Sesion instalada()
{
    QString error;
    EXPECT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
    Sesion s;
    s.CFG_FILE = QStringLiteral("1.CFG");
    ConfigEmpresa::Cargar_Valores(s);
    s.Empresa = QStringLiteral("FERRETERIA Y SUMINISTROS INDUSTRIALES LA ESQUINA, S.L.");
    s.Actividad = QStringLiteral("Venta al por mayor y al por menor de herramientas y menaje");
    s.CIF = QStringLiteral("B12345678");
    s.Direccion = QStringLiteral("Avenida de la Constitucion, 123, Poligono Industrial Norte");
    s.Poblacion = QStringLiteral("28001 - Alcala de Henares - Madrid");
    s.Telefono = QStringLiteral("Tel. 910 000 000 - Fax 910 000 001");
    s.Pie_PaginaT1 = QStringLiteral("Gracias por su visita");
    s.Pie_PaginaT2 = QStringLiteral("No se admiten devoluciones");
    s.PRECIOIVA_INCLUIDO_EN_TICKETS = QStringLiteral("1");
    return s;
}

TicketSimplificado::Ticket ticket()
{
    TicketSimplificado::Ticket t;
    t.numero = QStringLiteral("26000007");
    t.fecha = QStringLiteral("17/12/2026");
    t.hora = QStringLiteral("09:30");
    t.formaPago = QStringLiteral("Contado");
    t.vendedor = QStringLiteral("Maria Jose");
    TicketSimplificado::Linea a;
    a.ID_ART = 1;
    a.CON_ART = QStringLiteral("TORNILLO ACERO INOXIDABLE 8MM CABEZA PLANA");
    a.UNI_ART = 2.5;
    a.PRE_ART = 1234.56;
    a.DESC_ART = 10;
    a.IVA_ART = 21;
    a.series = {QStringLiteral("SN-000123456789")};
    TicketSimplificado::Linea b;
    b.ID_ART = 2;
    b.CON_ART = QStringLiteral("CAFE CON LECHE");
    b.UNI_ART = 12;
    b.PRE_ART = 1.5;
    b.DESC_ART = 0;
    b.IVA_ART = 10;
    t.lineas = {a, b};
    t.tasas = {{10, euros("16,36"), euros("1,64")}, {21, euros("2.295,46"), euros("482,05")}};
    t.base = euros("2.311,82");
    t.iva = euros("483,69");
    t.total = euros("2.795,51");
    t.entregado = QStringLiteral("3000");
    return t;
}

DocumentoA4::Documento factura()
{
    DocumentoA4::Documento d;
    d.numero = QStringLiteral("20260007");
    d.FECHA = QDate(2026, 12, 17);
    d.FORMA_PAGO = QStringLiteral("Transferencia");
    d.hayCliente = true;
    d.NOMBRE = QStringLiteral("Zurita Gil, Ana");
    d.DNI = QStringLiteral("11111111H");
    d.DOMICILIO = QStringLiteral("C/ Mayor 1");
    d.CP = QStringLiteral("28001");
    d.POBLACION = QStringLiteral("Madrid");
    DocumentoA4::Linea a;
    a.CONCEPTO = QStringLiteral("TORNILLO ACERO INOXIDABLE 8MM CABEZA PLANA");
    a.UNID = 250;
    a.PREUNID = 1234.56;
    a.series = {QStringLiteral("SN-000123456789")};
    DocumentoA4::Linea b;
    b.CONCEPTO = QStringLiteral("Tuercas");
    b.UNID = 1;
    b.PREUNID = 5;
    d.lineas = {a, b};
    d.tasas = {{10, {euros("5"), euros("0,5"), {}, {}, {}}}, {21, {euros("308.640"), euros("64.814,4"), {}, {}, {}}}};
    d.totales = {euros("308.645"), euros("64.814,9"), euros("0"), euros("0"), euros("373.459,9")};
    return d;
}

CierreCaja::Figuras cierre()
{
    CierreCaja::Figuras f;
    f.fecha = QDate(2026, 12, 17);
    f.TxtTicketIni = QStringLiteral("26000101");
    f.TxtTicketFin = QStringLiteral("26000180");
    f.TxtTotal = QStringLiteral("12.345,5");
    f.TxtTotalTarjeta = QStringLiteral("2.000,42");
    f.TxtTotalVentas = QStringLiteral("14.345,92");
    f.TxtCantidadCambio = QStringLiteral("150");
    f.TxtTotalCajon = QStringLiteral("12.495,50");
    f.articulos = {{QStringLiteral("A1"), QStringLiteral("TORNILLO ACERO INOXIDABLE 8MM"), 2.5, euros("12.345,5")},
                   {QStringLiteral("A2"), QStringLiteral("CAFE CON LECHE"), 120, euros("2.000,42")}};
    f.tasas = {{10, euros("1.818,56"), euros("181,86"), 120}, {21, euros("10.202,89"), euros("2.142,61"), 2.5}};
    return f;
}

Cuenta::Ticket ticketBar()
{
    const auto linea = [](const char *descripcion, double unidades, const char *precio, double iva) {
        Preventas::Linea l;
        l.DES_PREV = QString::fromLatin1(descripcion);
        l.UNID_PREV = unidades;
        l.PVP_PREV = euros(precio);
        l.IVA_PREV = iva;
        return l;
    };
    Cuenta::Ticket t;
    t.Numero_Ticket = QStringLiteral("26000042");
    t.ahora = QDateTime(QDate(2026, 12, 17), QTime(13, 45, 20));
    t.Forma_Pago = QStringLiteral("Tarjeta");
    t.vendedor = QStringLiteral("Luisa");
    t.entregado = QStringLiteral("1.000");
    t.devolver = QStringLiteral("402,5");
    t.lineas = {linea("BOCADILLO DE JAMON SERRANO CON TOMATE", 3, "1,5", 10), linea("CAFE", 1, "1,2", 10),
                linea("VINO RIOJA RESERVA", 12, "49,50", 21)};
    t.totales = Preventas::Totales_Lineas(t.lineas);
    t.tasas = Cuenta::Desglose_Iva(t.lineas);
    return t;
}

// One printout of the roll: its name, its roll, how it is laid out and the
// first word of its last line.
struct Impreso {
    const char *nombre;
    bool mini;
    std::function<void(const Sesion &, Rollo::Ticket &)> dibujar;
    const char *ultima = "No";  // the second footer
};

std::vector<Impreso> impresos()
{
    std::vector<Impreso> r;
    for (const bool mini : {false, true}) {
        const char *rollo = mini ? " (57 mm)" : " (80 mm)";
        const auto nombre = [rollo](const char *que) { return qstrdup((QByteArray(que) + rollo).constData()); };
        r.push_back({nombre("ticket"), mini, [mini](const Sesion &s, Rollo::Ticket &t) {
                         TicketSimplificado::Dibujar_Ticket(s, ticket(), mini, t);
                     }});
        r.push_back({nombre("ticket regalo"), mini, [mini](const Sesion &s, Rollo::Ticket &t) {
                         TicketSimplificado::Dibujar_Regalo(s, ticket(), mini, t);
                     }});
        r.push_back({nombre("cierre de caja"), mini, [mini](const Sesion &s, Rollo::Ticket &t) {
                         CierreCaja::Dibujar_Cierre(s, cierre(), mini, t);
                     }, "21%"});
        r.push_back({nombre("ticket del bar"), mini, [mini](const Sesion &s, Rollo::Ticket &t) {
                         TicketBar::Dibujar_Ticket_Bar(s, ticketBar(), mini, t);
                     }});
    }
    // The invoice on the roll is always the 80 mm one.
    r.push_back({"factura en rollo (80 mm)", false, [](const Sesion &s, Rollo::Ticket &t) {
                     FacturaTicket::Dibujar(s, factura(), QStringLiteral("###,##0.00"), t);
                 }});
    return r;
}

// Where a text puts ink, in millimetres: its glyphs' tight box in the font
// it was recorded in.
QRectF tinta(const Item &i)
{
    const print::FontPlacement p = print::fontPlacement(i.font);
    const QRectF r = QFontMetricsF(p.font).tightBoundingRect(i.text);
    if (r.isEmpty())
        return {};
    return {i.x + r.x() * p.mmPerPixel, i.y + (p.ascent + r.y()) * p.mmPerPixel, r.width() * p.mmPerPixel,
            r.height() * p.mmPerPixel};
}

// Less than a dot of a 203 dpi ticket printer: what a glyph's side bearing
// may reach past the edge without any ink falling off.
constexpr double Punto = 0.1;

class RollosInstalados : public ::testing::Test {
protected:
    TempProgramFolder carpeta;
    Sesion sesion = instalada();
};

// At the installation's defaults no text runs off either roll or lies over
// another one (a firm's long header lines are drawn smaller).
TEST_F(RollosInstalados, EveryTextFitsTheRollAndStandsClear)
{
    ASSERT_EQ(sesion.FUENTETICKETS, QStringLiteral("Courier New"));
    for (const Impreso &impreso : impresos()) {
        SCOPED_TRACE(impreso.nombre);
        Rollo::Ticket rollo(impreso.mini ? Rollo::AnchoMini : Rollo::Ancho);
        impreso.dibujar(sesion, rollo);
        const double ancho = impreso.mini ? Rollo::AnchoMini : Rollo::Ancho;
        std::vector<std::pair<QRectF, QString>> textos;
        for (const Item &i : rollo.dibujo().texts()) {
            const QRectF r = tinta(i);
            if (r.isEmpty())
                continue;
            EXPECT_GE(r.left(), -Punto) << '"' << i.text.toStdString() << "\" at Y " << i.y;
            EXPECT_LE(r.right(), ancho + Punto) << '"' << i.text.toStdString() << "\" at Y " << i.y;
            textos.emplace_back(r, i.text);
        }
        EXPECT_GE(textos.size(), 10u);
        for (size_t a = 0; a < textos.size(); ++a)
            for (size_t b = a + 1; b < textos.size(); ++b)
                EXPECT_FALSE(textos[a].first.intersects(textos[b].first))
                    << '"' << textos[a].second.toStdString() << "\" over \"" << textos[b].second.toStdString() << '"';
    }
}

// Printed on a queue of the test scheduler with no paper feed, the roll's
// page ends below its last line: nothing of it is cut.
TEST_F(RollosInstalados, OnTheSchedulerTheLastLineLiesOnThePage)
{
    sesion.NUMLINEAS_FINAL_TICKETS = 0;
    testprint::ColaPdf cola(QStringLiteral("Rollos"));
    const std::vector<Impreso> todos = impresos();
    for (const Impreso &impreso : todos) {
        Rollo::Ticket rollo(impreso.mini ? Rollo::AnchoMini : Rollo::Ancho);
        impreso.dibujar(sesion, rollo);
        QString error;
        ASSERT_TRUE(rollo.Imprimir(cola.nombre(), &error)) << impreso.nombre << ": " << error.toStdString();
    }
    const QStringList pdfs = cola.pdfs(int(todos.size()));
    ASSERT_EQ(pdfs.size(), qsizetype(todos.size()));
    for (size_t n = 0; n < todos.size(); ++n) {
        SCOPED_TRACE(todos[n].nombre);
        const testpdf::PdfText pdf = testpdf::readPdf(pdfs[qsizetype(n)]);
        ASSERT_EQ(pdf.pages.size(), 1u);
        // The PDF's page is whole points wide.
        EXPECT_NEAR(pdf.pages[0].width() / testpdf::kPointsPerMm, todos[n].mini ? 57 : 80, 0.2);
        const double fondo = std::max_element(pdf.words.begin(), pdf.words.end(), [](const auto &a, const auto &b) {
                                 return a.yMax < b.yMax;
                             })->yMax;
        QStringList ultima;
        for (const testpdf::PdfWord &w : pdf.words)
            if (fondo - w.yMax < 1.0)
                ultima << w.text;
        const double margen = (pdf.pages[0].height() - fondo) / testpdf::kPointsPerMm;
        EXPECT_EQ(ultima.value(0), QString::fromLatin1(todos[n].ultima)) << pdf.allWords();
        EXPECT_GE(margen, 0.0) << ultima.join(u' ').toStdString();
        std::cout << "[ rollo    ] " << todos[n].nombre << ": \"" << ultima.join(u' ').toStdString() << "\", "
                  << QString::number(margen, 'f', 2).toStdString() << " mm above the end of a "
                  << QString::number(pdf.pages[0].height() / testpdf::kPointsPerMm, 'f', 1).toStdString()
                  << " mm page\n";
    }
}

}  // namespace
