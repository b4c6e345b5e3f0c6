// A sales invoice on the ticket roll: the layout on the recording surface,
// the roll's length and feed, and once on paper read back with pdftotext.

#include "printing/facturaticket.h"

#include "platform/print/paintersurface.h"
#include "shell/sesion.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace FacturaTicket {
namespace {

using Item = print::RecordingSurface::Item;
using testprint::ancla;
using testprint::textoEn;

Sesion firma() { return testprint::firmaTickets(); }

// Fills only the fields the ticket tests need. The row amount is not given here: the drawing works
// it out, so 2 units at 10 must come out as "20,00".
DocumentoA4::Linea linea(const char *concepto, double unid, double preunid, QStringList series = {})
{
    DocumentoA4::Linea l;
    l.CONCEPTO = QString::fromUtf8(concepto);
    l.UNID = unid;
    l.PREUNID = preunid;
    l.series = std::move(series);
    return l;
}

// Amounts are written with a decimal comma, as in "29,7". The optional goes into the document
// unchecked, so a misspelt literal shows up only later, as a text that comprobar cannot find.
std::optional<db::Money> euros(const char *t) { return db::Money::parse(QString::fromLatin1(t)); }

// Invoice 20260007: 2 x 10 at 21 % and 1 x 5 at 10 %.
DocumentoA4::Documento factura()
{
    DocumentoA4::Documento d;
    d.numero = QStringLiteral("20260007");
    d.FECHA = QDate(2026, 3, 9);
    d.FORMA_PAGO = QStringLiteral("Contado");
    d.hayCliente = true;
    d.NOMBRE = QStringLiteral("Zurita Gil, Ana");
    d.DNI = QStringLiteral("11111111H");
    d.DOMICILIO = QStringLiteral("C/ Mayor 1");
    d.CP = QStringLiteral("28001");
    d.POBLACION = QStringLiteral("Madrid");
    d.lineas = {linea("Tornillos", 2, 10), linea("Tuercas", 1, 5)};
    // Base and tax per rate are typed in by hand, not worked out from the lines: 5 at 10 % is 0,5
    // and 20 at 21 % is 4,2. Whoever changes the lines must change these and the totals too: 5 +
    // 20 = 25, 0,5 + 4,2 = 4,7, and 25 + 4,7 = 29,7.
    d.tasas = {{10, {euros("5"), euros("0,5"), {}, {}, {}}}, {21, {euros("20"), euros("4,2"), {}, {}, {}}}};
    d.totales = {euros("25"), euros("4,7"), euros("0"), euros("0"), euros("29,7")};
    return d;
}

// One text the ticket must carry. The alignment code is handed to ancla, which turns the item into
// the X to compare, so x is the anchor of the text and not necessarily its left edge.
struct Esperado {
    const char *texto;
    int alineacion;
    double x, y;
    int sobreT;  // size relative to the base size
    bool negrita;
};

// Looks each text up by content and Y, then checks anchor, font, size and weight. Items that are
// not in the table go unnoticed. The ASSERT leaves only this helper, so after a missing text the
// calling test still runs its remaining checks.
void comprobar(const std::vector<Item> &items, const std::vector<Esperado> &esperados, int t)
{
    for (const Esperado &e : esperados) {
        const Item *i = textoEn(items, QString::fromUtf8(e.texto), e.y);
        ASSERT_TRUE(i) << e.texto << " at Y " << e.y;
        EXPECT_NEAR(ancla(*i, e.alineacion), e.x, 1e-6) << e.texto;
        EXPECT_EQ(i->font.name, QStringLiteral("Courier New")) << e.texto;
        EXPECT_DOUBLE_EQ(i->font.size, t + e.sobreT) << e.texto;
        EXPECT_EQ(i->font.bold, e.negrita) << e.texto;
    }
}

TEST(FacturaEnTicket, TwoLinesTwoRatesAtTheirPlaces)
{
    const Sesion s = firma();
    Rollo::Ticket rollo;
    std::vector<double> progreso;
    // The pattern has the dot as decimal mark, while the ticket shows a comma: 20 becomes "20,00".
    // The last argument collects the progress values for the check at the end.
    Dibujar(s, factura(), QStringLiteral("###,##0.00"), rollo, [&](double v) { progreso.push_back(v); });
    const auto &items = rollo.dibujo().items();
    const QString regla(39, QLatin1Char('_'));
    // Article rows and rate rows both advance by 4: the lines stand at 100 and 104, the rates at
    // 120 and 124. The attendant's label is expected with nothing after it.
    comprobar(items,
              {{"FERRETERIA LA ESQUINA", 1, 33, 5, 2, true},
               {"Factura Num. : 20260007", 2, 0, 39, 0, false},
               {"Fecha y Hora : 09/03/2026", 2, 0, 44, 0, false},
               {"Le Atendio  : ", 2, 0, 49, 0, false},
               {"Forma de Pago: Contado", 2, 0, 54, 0, false},
               {"* * DATOS DEL CLIENTE * *", 2, 0, 60, 3, true},
               {"Zurita Gil, Ana", 2, 0, 68, 0, false},
               {"C/ Mayor 1", 2, 0, 73, 0, false},
               {"28001  Madrid", 2, 0, 78, 0, false},
               {"NIF/CIF:11111111H", 2, 0, 83, 0, false},
               {"Cant. Descripcion", 2, 0, 92, 0, false},
               {"Importe", 0, 63, 92, 0, false},
               {"2", 0, 5, 100, -1, false},
               {"20,00", 0, 63, 100, -1, false},
               {"Tornillos", 2, 6, 100, -1, false},
               {"5,00", 0, 63, 104, -1, false},
               {"IVA", 0, 12, 115, -1, false},
               {"Base Imp.", 0, 40, 115, -1, false},
               {"Cant.IVA", 0, 63, 115, -1, false},
               {"10%", 0, 12, 120, -1, false},
               {"5,00 €", 0, 40, 120, -1, false},
               {"0,50 €", 0, 63, 120, -1, false},
               {"21%", 0, 12, 124, -1, false},
               {"4,20 €", 0, 63, 124, -1, false},
               {"Suma Base............:", 2, 0, 133, 0, false},
               {"25,00 €", 0, 63, 133, 0, false},
               {"Cantidad IVA.........:", 2, 0, 137, 0, false},
               {"4,70 €", 0, 63, 137, 0, false},
               {"TOTAL", 2, 0, 142, 6, true},
               {"29,70 €", 0, 63, 142, 6, true},
               {"Gracias por su visita", 1, 33, 155, -1, false},
               {"Conserve su ticket", 1, 33, 161, -1, false}},
              s.TAMANOFUENTETICKETS);
    for (const double y : {56.0, 62.0, 84.0, 88.0, 96.0, 111.0, 116.0})
        EXPECT_TRUE(textoEn(items, regla, y)) << "long rule at " << y;
    for (const double y : {129.0, 146.0})
        EXPECT_TRUE(textoEn(items, QString(37, QLatin1Char('_')), y)) << "short rule at " << y;
    // Comparing the whole vector fixes the order and the number of calls, so an extra or repeated
    // progress step fails as well.
    EXPECT_EQ(progreso, (std::vector<double>{20, 55, 90, 100}));
}

TEST(FacturaEnTicket, DescriptionsSerialNumbersAndAMissingCustomer)
{
    const Sesion s = firma();
    DocumentoA4::Documento d = factura();
    // The name, address and DNI set by factura() stay in the document, so the flag alone has to
    // keep the customer rows off the ticket.
    d.hayCliente = false;
    // 50 characters of short words: three pieces; an empty description
    // leaves the next line on the same row.
    d.lineas = {linea("uno dos tres cuatro cinco seis siete ocho nueve di", 1, 1, {"SN-A", "SN-B"}), linea("", 1, 2),
                linea("Arandela", 1, 3)};
    Rollo::Ticket rollo;
    Dibujar(s, d, QStringLiteral("###,##0.00"), rollo);
    const auto &items = rollo.dibujo().items();
    // The text breaks at blanks and each piece keeps its trailing one: 20, 22 and 8 characters
    // make up the 50. Adding "cinco" to the first piece would have made 25, and adding "nueve" to
    // the second 27.
    EXPECT_TRUE(textoEn(items, QStringLiteral("uno dos tres cuatro "), 100));
    EXPECT_TRUE(textoEn(items, QStringLiteral("cinco seis siete ocho "), 104));
    EXPECT_TRUE(textoEn(items, QStringLiteral("nueve di"), 108));
    // The last piece is at 108; a row of 4 and a gap of 1.5 give 113.5. The second serial number
    // comes 4 lower at 117.5, and another 4 + 1.5 lead to 123 for the next article.
    const Item *sn = textoEn(items, QStringLiteral("S/N SN-A"), 113.5);
    ASSERT_TRUE(sn);
    EXPECT_DOUBLE_EQ(sn->x, 12);
    EXPECT_TRUE(textoEn(items, QStringLiteral("S/N SN-B"), 117.5));
    // After the serial numbers 1.5 more: the empty line and the next share 123.
    EXPECT_TRUE(textoEn(items, QStringLiteral("2,00"), 123));
    EXPECT_TRUE(textoEn(items, QStringLiteral("3,00"), 123));
    EXPECT_TRUE(textoEn(items, QStringLiteral("Arandela"), 123));
    // No customer: the heading alone.
    EXPECT_TRUE(textoEn(items, QStringLiteral("* * DATOS DEL CLIENTE * *"), 60));
    for (const Item &i : items)
        EXPECT_FALSE(i.text.startsWith(QStringLiteral("NIF/CIF:"))) << "customer rows without a customer";
}

TEST(FacturaEnTicket, TheFeedRunsTheRollOnBelowTheSecondFooter)
{
    Sesion s = firma();
    double sinAvance = 0;
    // The setting yields one blank more than its value: 0 gives one, 3 gives four, and -1 gives
    // none. The -1 pass stores the length that is checked after the loop.
    for (const int lineas : {0, 3, -1}) {
        SCOPED_TRACE(lineas);
        s.NUMLINEAS_FINAL_TICKETS = qint16(lineas);
        Rollo::Ticket rollo;
        Dibujar(s, factura(), QStringLiteral("###,##0.00"), rollo);
        std::vector<Item> blancos;
        for (const Item &i : rollo.dibujo().items())
            if (i.text == QLatin1String(" "))
                blancos.push_back(i);
        ASSERT_EQ(blancos.size(), size_t(std::max(0, lineas + 1)));
        // The size is written out as 8 instead of being taken from the session, so a change of the
        // base size in firma() has to be followed here.
        const double linea = print::measureLineHeight({s.FUENTETICKETS, 8, false, false});
        // Without blanks there is no first element to look at, so this pass must leave before
        // blancos[0] is read.
        if (lineas < 0) {
            sinAvance = rollo.Largo();
            continue;
        }
        // The first blank follows the footer on its line; each further one
        // takes a line of its own.
        EXPECT_DOUBLE_EQ(blancos[0].y, 161);
        for (size_t k = 1; k < blancos.size(); ++k)
            EXPECT_NEAR(blancos[k].y, 161 + linea * double(k), 1e-9);
        // The last blank counts with its full height: for 3 the roll reaches four line heights
        // below 161. For 0 the single blank shares the footer's row, so the length is the same as
        // with no feed at all.
        EXPECT_NEAR(rollo.Largo(), 161 + linea * double(lineas + 1) + Rollo::Holgura, 1e-9);
    }
    // With no feed the roll ends at the bottom of the second footer.
    EXPECT_NEAR(sinAvance, 161 + print::measureLineHeight({s.FUENTETICKETS, 8, false, false}) + Rollo::Holgura, 1e-9);
}

TEST(FacturaEnTicket, OnPaperTheRollIs80WideAndAsLongAsItsContent)
{
    TempProgramFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("rollo.pdf"));
    const Sesion s = firma();
    Rollo::Ticket rollo;
    Dibujar(s, factura(), QStringLiteral("###,##0.00"), rollo);
    {
        // The surface lives in its own block so that it is destroyed, and the PDF finished, before
        // readPdf opens the file.
        auto papel = print::PainterSurface::forPdf(pdf);
        // Set only by the callback, so it shows that Imprimir really ran the action it was given.
        bool cajon = false;
        ASSERT_TRUE(rollo.Imprimir(*papel, [&] { cajon = true; }));
        EXPECT_TRUE(cajon);
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 1u);
    EXPECT_NEAR(texto.pages[0].width() / testpdf::kPointsPerMm, 80, 0.5);
    // Page sizes come in points and are turned into millimetres. Comparing with Largo() ties the
    // paper to the length measured from the recorded drawing.
    EXPECT_NEAR(texto.pages[0].height() / testpdf::kPointsPerMm, rollo.Largo(), 0.5);
    for (const auto &[palabra, y] : {std::pair{"Factura", 39.0}, std::pair{"Tornillos", 100.0}, std::pair{"TOTAL", 142.0},
                                     std::pair{"Gracias", 155.0}}) {
        const testpdf::PdfWord *w = texto.find(QString::fromLatin1(palabra));
        ASSERT_TRUE(w) << palabra << ": " << texto.allWords();
        // yMin is the top of the word on the page, so it can be compared with the Y used for
        // drawing, allowing half a millimetre for the font's own box.
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, y, 0.5) << palabra;
    }
}

}  // namespace
}  // namespace FacturaTicket
