// The cash closing printout on both rolls: the layout on the recording
// surface and one closing on paper.
#include "shoptill/cierrecaja.h"

#include "platform/print/paintersurface.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace CierreCaja {
namespace {

using Item = print::RecordingSurface::Item;
using testprint::comprobar;
using testprint::textoEn;

// The parse result is dereferenced unchecked, so the text must be a valid amount with a decimal
// comma: "1234,5" is 1234.50.
db::Money euros(const char *t) { return *db::Money::parse(QString::fromUtf8(t)); }

// One article of 3 units and one VAT rate; the change box holds "0".
Figuras cierre(const char *descripcion = "CAMISETA")
{
    // The totals are filled as box text, while the article and VAT amounts are Money. "1.234,5"
    // and "0" are short on purpose: the printout must show them as "1.234,50 €" and "0,00 €". The
    // figures agree with each other: 1234.50 in cash plus 2.42 by card gives 1236.92.
    Figuras f;
    f.fecha = QDate(2017, 5, 15);
    f.TxtTicketIni = QStringLiteral("17000101");
    f.TxtTicketFin = QStringLiteral("17000180");
    f.TxtTotal = QStringLiteral("1.234,5");
    f.TxtTotalTarjeta = QStringLiteral("2,42");
    f.TxtTotalVentas = QStringLiteral("1.236,92");
    f.TxtCantidadCambio = QStringLiteral("0");
    f.TxtTotalCajon = QStringLiteral("1.234,50");
    f.articulos = {{QStringLiteral("A1"), QString::fromLatin1(descripcion), 3, euros("1234,5")}};
    // After the rate come the amount printed under "Base Imp." and the one printed under
    // "Cant.IVA": 22.31 at 21% gives 4.69.
    f.tasas = {{21, euros("22,31"), euros("4,69"), 3}, {10, euros("1"), euros("0,1"), 1}};
    return f;
}

std::vector<Item> dibujo(const Figuras &f, bool mini)
{
    // The same flag picks the roll width and the layout, so the two can't disagree. The items are
    // returned by value and stay valid after the roll is gone.
    Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
    Dibujar_Cierre(testprint::firmaTickets(), f, mini, rollo);
    return rollo.dibujo().items();
}

TEST(CierreEnRollo, OneArticleOnTheEightyMillimetreRoll)
{
    const auto items = dibujo(cierre(), false);
    // The last number of each entry is y in millimetres. The article line at 65 takes 4 mm plus a
    // 1 mm gap, so the list ends at 70, and what follows hangs from there: the rule at 77, the
    // cash total at 81. A longer list moves the whole lower part down.
    comprobar(items, {{"FECHA DE CIERRE.....: 15/05/2017", 2, 0, 34},
                      {"FRA. SIMP. INICIO...: 17000101", 2, 0, 39},
                      {"FRA. SIMP. FINAL....: 17000180", 2, 0, 44},
                      {"_______________________________________", 2, 0, 48},
                      {"UND   ARTICULO                      IMPORTE", 2, 0, 52},
                      {"_______________________________________", 2, 0, 56},
                      {"3", 0, 7, 65},
                      {"1.234,50", 0, 64, 65},
                      {"CAMISETA", 2, 8, 65},
                      {"_____________________________________", 2, 0, 77},
                      {"Total Ventas Metalico", 2, 0, 81},
                      {"1.234,50 €", 0, 63, 81},
                      {"Total Ventas Tarjeta", 2, 0, 86},
                      {"2,42 €", 0, 63, 86},
                      {"Total Ventas", 2, 0, 91},
                      {"1.236,92 €", 0, 63, 91},
                      {"Cambio Inicial", 2, 0, 100},
                      {"0,00 €", 0, 63, 100},
                      {"Total en Cajon", 2, 0, 105},
                      {"1.234,50 €", 0, 63, 105},
                      {"_____________________________________", 2, 0, 110},
                      {"_______________________________________", 2, 0, 113},
                      {"_______________________________________", 2, 0, 118},
                      {"IVA", 0, 12, 117},
                      {"Base Imp.", 0, 40, 117},
                      {"Cant.IVA", 0, 63, 117},
                      {"21%", 0, 12, 122},
                      {"22,31 €", 0, 40, 122},
                      {"4,69 €", 0, 63, 122},
                      {"10%", 0, 12, 126},
                      {"0,10 €", 0, 63, 126}});
    // The entries above carry no font, so sizes are checked apart. Label and amount of "Total
    // Ventas" are both looked up, as the whole row is set at 13.
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("FECHA DE CIERRE.....: 15/05/2017"), 34)->font.size, 9);
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("CAMISETA"), 65)->font.size, 8);
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("Total Ventas"), 91)->font.size, 13);
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("1.236,92 €"), 91)->font.size, 13);
    EXPECT_DOUBLE_EQ(textoEn(items, QStringLiteral("Cambio Inicial"), 100)->font.size, 8);
    // An item above 34 passes whatever its weight; from 34 down nothing may be bold.
    for (const Item &i : items)
        EXPECT_TRUE(i.y < 34 || !i.font.bold) << qPrintable(i.text);  // below the header
}

TEST(CierreEnRollo, TheNarrowRollPutsTheAmountOnALineOfItsOwn)
{
    const auto items = dibujo(cierre("CAMISETA ALGODON TALLAM"), true);
    // The list is partial; items it doesn't name are accepted. The first piece of the name keeps
    // its trailing space. Two pieces at 65 and 69 push the amount to 73, so the list ends 8 mm
    // lower than on the wide roll and the cash total moves from 81 to 89.
    comprobar(items, {{"_____________________________", 2, 0, 48},
                      {"UND   ARTICULO", 2, 0, 52},
                      {"IMPORTE", 0, 46, 52},
                      {"3", 0, 4, 65},
                      {"CAMISETA ALGODON ", 2, 6, 65},
                      {"TALLAM", 2, 6, 69},
                      {"1.234,50", 0, 46, 73},
                      {"__________________________", 2, 0, 85},
                      {"1.234,50 €", 0, 46, 89},
                      {"___________________________", 2, 0, 118},
                      {"IVA", 0, 5, 125},
                      {"22,31 €", 0, 23, 130},
                      {"4,69 €", 0, 46, 130}});
    // 65 is where the wide roll prints the amount, beside the units.
    EXPECT_FALSE(textoEn(items, QStringLiteral("1.234,50"), 65));

    // One piece: the amount at 69, the rule under the list at 81.
    comprobar(dibujo(cierre(), true), {{"1.234,50", 0, 46, 69}, {"__________________________", 2, 0, 81}});
}

TEST(CierreEnRollo, UnitsAsTheyAreAndBoxesThatAreNotAmountsLeaveAGap)
{
    // Units keep their own decimals, 2.5 as "2,5", unlike amounts, which get two. "1,2,3" can't be
    // read as an amount, so its place stays blank instead of showing zero.
    Figuras f = cierre();
    f.articulos = {{QStringLiteral("B"), QStringLiteral("CAFE"), 2.5, euros("3")}, {QString(), QString(), 1, euros("1")}};
    f.tasas.clear();
    f.TxtTotalTarjeta = QStringLiteral("1,2,3");
    const auto items = dibujo(f, false);
    // The second, undescribed row takes only its 1 mm: y = 70 + 1.
    comprobar(items, {{"2,5", 0, 7, 65}, {"1", 0, 7, 70}, {"Total Ventas Metalico", 2, 0, 82}, {"IVA", 0, 12, 118}});
    int tarjeta = 0;
    // Label and amount share the row at 87, the usual 86 plus the extra 1 mm, so a printed amount
    // would make the count 2.
    for (const Item &i : items)
        tarjeta += i.kind == print::RecordingSurface::Kind::Text && std::abs(i.y - 87) < 1e-6 && !i.text.isEmpty();
    EXPECT_EQ(tarjeta, 1);  // the label alone
    // The first VAT row would stand at 122 + 1 = 123; the headings at 118 are still drawn.
    for (const Item &i : items)
        EXPECT_LT(i.y, 123) << "no VAT row: " << qPrintable(i.text);
}

TEST(CierreEnPapel, OneClosingOnAnEightyMillimetreRoll)
{
    // The folder must outlive the reading of the PDF below.
    TempProgramFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("cierre.pdf"));
    Rollo::Ticket rollo;
    Dibujar_Cierre(testprint::firmaTickets(), cierre("CAMISETA ALGODON TALLAM"), false, rollo);
    {
        // The surface is destroyed at the end of this block, so the PDF is finished before it is
        // read.
        auto papel = print::PainterSurface::forPdf(pdf);
        ASSERT_TRUE(rollo.Imprimir(*papel));
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 1u);
    EXPECT_NEAR(texto.pages[0].width() / testpdf::kPointsPerMm, 80, 0.5);
    // The page is cut to the drawn length, not to a fixed paper size.
    EXPECT_NEAR(texto.pages[0].height() / testpdf::kPointsPerMm, rollo.Largo(), 0.5);
    // Single words are searched, not whole lines. The name takes two pieces here, so everything
    // under the list sits 4 mm lower than with "CAMISETA": the cash total at 85 instead of 81, the
    // 21% row at 126 instead of 122.
    for (const auto &[palabra, y] : {std::pair{"CIERRE.....:", 34.0}, std::pair{"TALLAM", 69.0},
                                     std::pair{"Metalico", 85.0}, std::pair{"Cajon", 109.0}, std::pair{"21%", 126.0}}) {
        const testpdf::PdfWord *w = texto.find(QString::fromLatin1(palabra));
        ASSERT_TRUE(w) << palabra << ": " << texto.allWords();
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, y, 0.7) << palabra;
    }
}

}  // namespace
}  // namespace CierreCaja
