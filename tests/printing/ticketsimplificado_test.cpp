// The shop till's ticket and gift ticket on both rolls: layouts on the
// recording surface, the printer and drawer steps with stand-in printers and
// a file as the drawer port, and one ticket on paper.

#include "printing/ticketsimplificado.h"

#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace TicketSimplificado {
namespace {

using Item = print::RecordingSurface::Item;
using Kind = print::RecordingSurface::Kind;
using testprint::comprobar;
using testprint::textoEn;

Sesion firma()
{
    Sesion s = testprint::firmaTickets();
    s.PRECIOIVA_INCLUIDO_EN_TICKETS = QStringLiteral("1");
    s.ImpresoraTickets = QStringLiteral("Tickets");
    return s;
}

std::optional<db::Money> euros(const char *t) { return db::Money::parse(QString::fromLatin1(t)); }

Linea linea(const char *concepto, double unid, double precio, double descuento = 0, double iva = 21, QStringList series = {})
{
    return {1, QString::fromUtf8(concepto), unid, precio, descuento, iva, std::move(series)};
}

// One line of 1 unit at 12,10, VAT 21.
Ticket sencillo()
{
    Ticket t;
    t.numero = QStringLiteral("26000042");
    t.fecha = QStringLiteral("09/03/2026");
    t.hora = QStringLiteral("10:15");
    t.formaPago = QStringLiteral("Contado");
    t.vendedor = QStringLiteral("Luisa");
    t.lineas = {linea("Martillo", 1, 12.1)};
    t.tasas = {{21, euros("10"), euros("2,1")}};
    t.base = euros("10");
    t.iva = euros("2,1");
    t.total = euros("12,1");
    t.entregado = QStringLiteral("20");
    return t;
}

// 2 units at 12,10 with 10 % off at 21 %: total 21,78.
Ticket descuento()
{
    Ticket t = sencillo();
    t.lineas = {linea("Tornillos", 2, 12.1, 10)};
    t.tasas = {{21, euros("18"), euros("3,78")}};
    t.base = euros("18");
    t.iva = euros("3,78");
    t.total = euros("21,78");
    t.entregado = QStringLiteral("50");
    return t;
}

TEST(TicketEnRollo, OneLineFallsWhereTheRollSays)
{
    TempProgramFolder carpeta;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(carpeta.file(QStringLiteral("fin.png"))));
    Sesion s = firma();
    s.Ruta_Programa = carpeta.path();
    s.LOGOFINALTICKETS = QStringLiteral("fin.png");
    s.ANCHOLOGOFINALTICKETS = 40;
    s.ALTOLOGOFINALTICKETS = 12;
    Rollo::Ticket rollo;
    Dibujar_Ticket(s, sencillo(), false, rollo);
    const auto &items = rollo.dibujo().items();
    const QString regla(39, QLatin1Char('_'));
    comprobar(items, {{"Factura Simplif. Num. : 26000042", 2, 0, 39},
                      {"Fecha y Hora : 09/03/2026 10:15", 2, 0, 44},
                      {"Le Atendio  : Luisa", 2, 0, 49},
                      {"Forma de Pago: Contado", 2, 0, 54},
                      {"Cant.  Descripcion", 2, 0, 63},
                      {"Importe", 0, 63, 63},
                      {"1", 0, 5, 71},
                      {"12,10", 0, 63, 71},
                      {"Martillo", 2, 6, 71},
                      {"IVA", 0, 12, 83},
                      {"21%", 0, 12, 88},
                      {"10,00 €", 0, 40, 88},
                      {"2,10 €", 0, 63, 88},
                      {"Base:", 0, 50, 99},
                      {"Cantidad IVA:", 0, 50, 103},
                      {"  Total ", 2, 0, 109},
                      {"12,10 €", 0, 63, 109},
                      {"Cantidad Entregada...: ", 2, 0, 121},
                      {"20,00 €", 0, 63, 121},
                      {"Cantidad a Devolver..: ", 2, 0, 125},
                      {"7,90 €", 0, 63, 125},
                      {"Gracias por su visita", 1, 33, 140},
                      {"Conserve su ticket", 1, 33, 146}});
    for (const double y : {59.0, 67.0, 79.0, 84.0, 95.0, 129.0})
        EXPECT_TRUE(textoEn(items, regla, y)) << "separator at " << y;
    const Item *total = textoEn(items, QStringLiteral("12,10 €"), 109);
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->font.bold);
    EXPECT_DOUBLE_EQ(total->font.size, 15);
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("Martillo"), 71)->font.size, 8);
    bool dibujo = false;
    for (const Item &i : items)
        if (i.kind == Kind::Picture) {
            dibujo = true;
            EXPECT_DOUBLE_EQ(i.x, 3);
            EXPECT_DOUBLE_EQ(i.y, 153);
            EXPECT_DOUBLE_EQ(i.width, 40);
            EXPECT_DOUBLE_EQ(i.height, 12);
        }
    EXPECT_TRUE(dibujo);
    // 1 unit: no unit-price row.
    for (const Item &i : items)
        EXPECT_FALSE(i.text.startsWith(QStringLiteral("( "))) << qPrintable(i.text);
}

TEST(TicketEnRollo, PricesWithOrWithoutVatAndTheDiscountAlwaysNet)
{
    for (const char *conIva : {"1", "0", "", "no"}) {
        SCOPED_TRACE(conIva);
        Sesion s = firma();
        s.PRECIOIVA_INCLUIDO_EN_TICKETS = QString::fromLatin1(conIva);
        const bool iva = QByteArray(conIva) == "1";
        Rollo::Ticket rollo;
        Dibujar_Ticket(s, descuento(), false, rollo);
        comprobar(rollo.dibujo().items(), {{iva ? "24,20" : "20,00", 0, 63, 71},
                                           {iva ? "( 2 Unid x 12,10 € )" : "( 2 Unid x 10,00 € )", 2, 12, 75},
                                           {"10% Descuento", 2, 6, 79},
                                           {"-2,00", 0, 63, 79},
                                           {"21%", 0, 12, 96},
                                           {"18,00 €", 0, 40, 96},
                                           {"3,78 €", 0, 63, 96},
                                           {"18,00 €", 0, 63, 107},
                                           {"3,78 €", 0, 63, 111},
                                           {"21,78 €", 0, 63, 117},
                                           {"50,00 €", 0, 63, 129},
                                           {"28,22 €", 0, 63, 133}});
    }
}

// A discount of 0,5 % on 10,99 printed -0,06 (0,05495 rounded first at four
// decimals, then at two), and prices net of VAT came out a cent high alike:
// every figure of a line is rounded once from its exact value.
TEST(TicketEnRollo, EachLineFigureIsRoundedOnce)
{
    Ticket t = sencillo();
    t.lineas = {linea("A", 2, 1.70, 50), linea("B", 0.005, 10.99), linea("C", 1, 10.99, 0.5, 0)};
    for (const char *conIva : {"1", "0"}) {
        SCOPED_TRACE(conIva);
        const bool iva = QByteArray(conIva) == "1";
        Sesion s = firma();
        s.PRECIOIVA_INCLUIDO_EN_TICKETS = QString::fromLatin1(conIva);
        Rollo::Ticket rollo;
        Dibujar_Ticket(s, t, false, rollo);
        // A at 71: 3,40 / 1,21 = 2,8099; the price 1,70 / 1,21 = 1,40496;
        // the discount 1,70 / 1,21 net of VAT.
        comprobar(rollo.dibujo().items(), {{iva ? "3,40" : "2,81", 0, 63, 71},
                                           {iva ? "( 2 Unid x 1,70 € )" : "( 2 Unid x 1,40 € )", 2, 12, 75},
                                           {"-1,40", 0, 63, 79},
                                           // B at 84: 0,005 x 10,99 = 0,05495, or 0,0454 net.
                                           {"0,05", 0, 63, 84},
                                           // C at 89: 0,5 % of 10,99 at 0 % VAT.
                                           {"10,99", 0, 63, 89},
                                           {"-0,05", 0, 63, 93}});
    }
}

// The VAT breakdown of 1,70 at 21 % printed a base of 1,41: the engine's
// 1,404958... was rounded at four decimals and then at two.
TEST(TicketDesgloseDb, TheBreakdownsSumsAreRoundedOnce)
{
    TempProgramFolder carpeta;
    Sesion sesion;
    ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
    testdb::ejecutar(sesion, QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                            "VALUES (7, 'A', 1, 1.70, 0, 21)"));
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    Ticket t = sencillo();
    QString error;
    ASSERT_TRUE(Leer_Lineas(conexion, 7, t, &error)) << error.toStdString();
    ASSERT_EQ(t.tasas.size(), 1u);
    EXPECT_EQ(t.tasas[0].base, euros("1,40"));
    EXPECT_EQ(t.tasas[0].cuota, euros("0,30"));
}

TEST(TicketEnRollo, UnitPriceRowsDiscountsSerialsAndTendered)
{
    Ticket t = sencillo();
    t.lineas = {linea("A", 1.5, 2), linea("B", 0.5, 2), linea("C", 1, 2, -5), linea("D", 1, 2, 0, 21, {"S1", "S2", "S3"})};
    t.entregado = QStringLiteral("veinte");
    Rollo::Ticket rollo;
    Dibujar_Ticket(firma(), t, false, rollo);
    const auto &items = rollo.dibujo().items();
    // A: 71 and its price row 75; B: 80; C: 85 and its discount 89; D: 94, serials 98.
    EXPECT_TRUE(textoEn(items, QStringLiteral("( 1,5 Unid x 2,00 € )"), 75));
    EXPECT_TRUE(textoEn(items, QStringLiteral("B"), 80));
    EXPECT_FALSE(textoEn(items, QStringLiteral("( 0,5 Unid x 2,00 € )"), 84));
    EXPECT_TRUE(textoEn(items, QStringLiteral("-5% Descuento"), 89));
    EXPECT_TRUE(textoEn(items, QStringLiteral("0,08"), 89));  // a negative discount shows a positive amount
    for (const auto &[serie, y] : {std::pair{"S/N S1", 98.0}, std::pair{"S/N S2", 102.0}, std::pair{"S/N S3", 106.0}}) {
        const Item *i = textoEn(items, QString::fromLatin1(serie), y);
        ASSERT_TRUE(i) << serie;
        EXPECT_DOUBLE_EQ(i->x, 12);
    }
    // A tendered text that is not a number prints as it stands, with no change.
    const double r = 111 + 12 + 4;
    EXPECT_TRUE(textoEn(items, QStringLiteral("veinte"), r + 29));
    int enCambio = 0;
    for (const Item &i : items)
        enCambio += i.kind == Kind::Text && std::abs(i.y - (r + 33)) < 1e-6;
    EXPECT_EQ(enCambio, 1);  // the label alone
}

TEST(TicketEnRollo, TheNarrowRollAndItsFeed)
{
    for (const int avance : {0, 3, -1}) {
        SCOPED_TRACE(avance);
        Sesion s = firma();
        s.NUMLINEAS_FINAL_TICKETS = qint16(avance);
        Rollo::Ticket rollo(Rollo::AnchoMini);
        Dibujar_Ticket(s, descuento(), true, rollo);
        const auto &items = rollo.dibujo().items();
        EXPECT_TRUE(textoEn(items, QString(32, QLatin1Char('_')), 59));
        comprobar(items, {{"Importe", 0, 46, 63},
                          {"2", 0, 5, 71},
                          {"Tornillos", 2, 6, 71},
                          {"2 Unid x 12,10", 2, 12, 75},
                          {"24,20", 0, 46, 75},
                          {"-2,00", 0, 46, 79},
                          {"IVA", 0, 5, 91},
                          {"18,00 €", 0, 23, 96},
                          {"Base:", 0, 25, 107},
                          {"  Total ", 2, 2, 117},
                          {"21,78 €", 0, 46, 117},
                          {"Gracias por su visita", 1, 25, 148},
                          {"Conserve su ticket", 1, 25, 154}});
        EXPECT_FALSE(textoEn(items, QStringLiteral("24,20"), 71));  // no amount on the first row
        std::vector<double> puntos;
        for (const Item &i : items)
            if (i.text == QLatin1String("."))
                puntos.push_back(i.y);
        ASSERT_EQ(puntos.size(), size_t(std::max(0, avance + 1)));
        if (!puntos.empty()) {
            EXPECT_DOUBLE_EQ(puntos[0], 154);
        }
    }
}

TEST(TicketRegalo, NamesTheSaleWithoutItsLines)
{
    Sesion s = firma();
    Ticket una = sencillo();
    Ticket cincuenta = sencillo();
    cincuenta.lineas.assign(50, linea("Martillo", 1, 12.1));
    const auto textos = [&](const Ticket &t, bool mini) {
        Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
        Dibujar_Regalo(s, t, mini, rollo);
        QStringList l;
        for (const Item &i : rollo.dibujo().items())
            l << QStringLiteral("%1@%2,%3").arg(i.text).arg(i.x).arg(i.y);
        return l;
    };
    EXPECT_EQ(textos(una, false), textos(cincuenta, false));

    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        Ticket t = sencillo();
        t.formaPago = QStringLiteral("Tarjeta");
        t.vendedor.clear();
        Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
        Dibujar_Regalo(s, t, mini, rollo);
        const auto &items = rollo.dibujo().items();
        const double c = mini ? 25 : 33;
        comprobar(items, {{"Factura Simplif. Num. : 26000042", 2, 0, 39},
                          {"Le Atendio  : ", 2, 0, 49},
                          {"Forma de Pago: Tarjeta", 2, 0, 54},
                          {"_________________________", 2, 0, 56},
                          {" * * TICKET REGALO * * ", 1, c, 63},
                          {"_________________________", 2, 0, 67},
                          {"Gracias por su visita", 1, c, 75},
                          {"Conserve su ticket", 1, c, 81}});
        const Item *banner = textoEn(items, QStringLiteral(" * * TICKET REGALO * * "), 63);
        EXPECT_TRUE(banner->font.bold);
        EXPECT_DOUBLE_EQ(banner->font.size, 14);
        for (const Item &i : items)
            EXPECT_FALSE(i.text.contains(QStringLiteral("Martillo")) || i.text.contains(u'€')) << qPrintable(i.text);
    }
    for (const int avance : {0, 3}) {
        s.NUMLINEAS_FINAL_TICKETS = qint16(avance);
        Rollo::Ticket rollo;
        Dibujar_Regalo(s, una, false, rollo);
        int blancos = 0;
        for (const Item &i : rollo.dibujo().items())
            blancos += i.text == QLatin1String(" ");
        EXPECT_EQ(blancos, avance + 1);
    }
}

// A drawer port that is a file: what it holds when a print job ends.
class CajonDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        sesion = firma();
        sesion.APERTURA_CAJON = carpeta.file(QStringLiteral("cajon"));
        sesion.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON");
        ASSERT_TRUE(QFile(sesion.APERTURA_CAJON).open(QIODevice::WriteOnly));
        print::PrinterBackend b;
        b.list = [] { return QStringList{QStringLiteral("Oficina"), QStringLiteral("Tickets")}; };
        b.open = [this](const QString &nombre, QString *) -> std::unique_ptr<print::Surface> {
            return std::make_unique<Hoja>(*this, nombre);
        };
        print::setPrinterBackend(b);
    }
    void TearDown() override { print::setPrinterBackend({}); }

    struct Trabajo {
        QString impresora;
        QByteArray cajonAlTerminar;
        std::vector<Item> items;
        double ancho, alto;
    };
    class Hoja : public print::RecordingSurface {
    public:
        Hoja(CajonDb &t, QString impresora) : t_(t), impresora_(std::move(impresora)) {}
        bool endDoc() override
        {
            QFile f(t_.sesion.APERTURA_CAJON);
            t_.trabajos.push_back({impresora_, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), items(),
                                   pageWidth(), pageHeight()});
            return RecordingSurface::endDoc();
        }

    private:
        CajonDb &t_;
        QString impresora_;
    };

    TempProgramFolder carpeta;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::vector<Trabajo> trabajos;
};

TEST_F(CajonDb, TheTicketKicksTheDrawerBeforeItsJobEndsAndTheGiftTicketNever)
{
    ASSERT_TRUE(Imprimir(sesion, descuento(), Cual::Ticket, false));
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].impresora, QStringLiteral("Tickets"));
    EXPECT_EQ(trabajos[0].cajonAlTerminar, QByteArray("\x1B\x70\x00\x0D\x0A", 5));
    EXPECT_DOUBLE_EQ(trabajos[0].ancho, 80);
    EXPECT_GT(trabajos[0].alto, 154);
    EXPECT_EQ(print::currentPrinter(), QStringLiteral("Tickets"));

    QFile::resize(sesion.APERTURA_CAJON, 0);
    ASSERT_TRUE(Imprimir(sesion, descuento(), Cual::Regalo, true));
    ASSERT_EQ(trabajos.size(), 2u);
    EXPECT_EQ(trabajos[1].cajonAlTerminar, QByteArray());
    EXPECT_DOUBLE_EQ(trabajos[1].ancho, 57);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(CajonDb, NoPrinterOfThatExactNameOrNoLinesPrintsAndKicksNothing)
{
    sesion.ImpresoraTickets = QStringLiteral("tickets");
    for (const Cual cual : {Cual::Ticket, Cual::Regalo})
        EXPECT_FALSE(Imprimir(sesion, descuento(), cual, false));
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("No se encuentra la impresora de tickets, asegurese de que "
                                                             "esta correctamente escrita en la pantalla de configuracion "
                                                             "de Mostrador")));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    dialogs.clear();
    sesion.ImpresoraTickets = QStringLiteral("Tickets");
    Ticket vacio = descuento();
    vacio.lineas.clear();
    EXPECT_FALSE(Imprimir(sesion, vacio, Cual::Ticket, false));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No hay articulos que imprimir")});
    EXPECT_TRUE(trabajos.empty());
    QFile f(sesion.APERTURA_CAJON);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
}

TEST(TicketEnPapel, TheTicketOnAnEightyMillimetreRoll)
{
    TempProgramFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("ticket.pdf"));
    Rollo::Ticket rollo;
    Dibujar_Ticket(firma(), descuento(), false, rollo);
    {
        auto papel = print::PainterSurface::forPdf(pdf);
        ASSERT_TRUE(rollo.Imprimir(*papel));
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 1u);
    EXPECT_NEAR(texto.pages[0].width() / testpdf::kPointsPerMm, 80, 0.5);
    for (const auto &[palabra, y] : {std::pair{"Factura", 39.0}, std::pair{"Tornillos", 71.0}, std::pair{"Descuento", 79.0},
                                     std::pair{"Total", 117.0}, std::pair{"Gracias", 148.0}}) {
        const testpdf::PdfWord *w = texto.find(QString::fromLatin1(palabra));
        ASSERT_TRUE(w) << palabra << ": " << texto.allWords();
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, y, 0.5) << palabra;
    }
}

}  // namespace
}  // namespace TicketSimplificado
