// The receipt printouts: on the roll and on the A4 page with its two copies.
#include "platform/print/paintersurface.h"
#include "receipts_workshop/impresionrecibos.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace ImpresionRecibos {
namespace {

using Item = print::RecordingSurface::Item;
using testprint::comprobar;
using testprint::textoEn;
using testprint::textos;

// Payer and concept have 32 characters each, more than the 23 that fit on a line of the roll, so
// both must wrap there. On the A4 page the same texts stay on one line.
Recibos::Recibo ejemplo()
{
    Recibos::Recibo r;
    r.COD_REC = 27;
    r.FECHA_REC = QDate(2026, 12, 17);
    r.CLIENTE_REC = QStringLiteral("JUAN ANTONIO PEREZ GARCIA MARTIN");
    r.CANTTXT_REC = QStringLiteral("MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA");
    r.CONCEP_REC = QStringLiteral("REPARACION DE PANTALLA DEL MOVIL");
    r.CANTNUM_REC = 1234.5;
    return r;
}

// A line breaks after the last blank that fits in 23 characters, and the blank stays at its end.
// "REPARACION DE PANTALLA " fills exactly 23; "JUAN ANTONIO PEREZ " stops at 19 because GARCIA
// would take it to 25.
TEST(ImpresionRecibos, TicketPlacesEachPieceAndWrapsAt23)
{
    const Sesion s = testprint::firmaTickets();
    Rollo::Ticket rollo;
    Dibujar_Recibo_Ticket(s, ejemplo(), false, rollo);
    const auto items = rollo.dibujo().items();
    // The heights depend on the wrapping. Text lines are 4 mm apart, so a payer of two lines at 60
    // and 64 puts the concept at 69, and a concept of two lines puts the amount at 84.
    comprobar(items, {{" * *   R E C I B O   * * ", 1, 33, 40},
                      {"Recibo Nº : ", 2, 0, 50},
                      {"27", 2, 20, 50},
                      {"17/12/2026", 2, 20, 55},
                      {"Cliente : ", 2, 0, 60},
                      {"JUAN ANTONIO PEREZ ", 2, 20, 60},
                      {"GARCIA MARTIN", 2, 20, 64},
                      {"Concepto: ", 2, 0, 69},
                      {"REPARACION DE PANTALLA ", 2, 20, 69},
                      {"DEL MOVIL", 2, 20, 73},
                      {"SON 1.234,50 EUROS", 2, 5, 84}});
    const Item *son = textoEn(items, QStringLiteral("SON 1.234,50 EUROS"), 84);
    ASSERT_TRUE(son);
    EXPECT_TRUE(son->font.bold);
    // The size follows the firm's ticket font, so the test adds 6 to the setting instead of fixing
    // a number.
    EXPECT_EQ(son->font.size, s.TAMANOFUENTETICKETS + 6);
    // The amount in words is not on the roll.
    for (const Item &t : textos(items))
        EXPECT_FALSE(t.text.contains(QStringLiteral("DOSCIENTOS")));
}

TEST(ImpresionRecibos, TicketEdgesAndFeed)
{
    Sesion s = testprint::firmaTickets();
    Recibos::Recibo r = ejemplo();
    // With no blank to break at, the 26 letters are cut after the 23rd, W, and XYZ goes to the
    // next line.
    r.CLIENTE_REC = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // no blank in the first 23
    // A null concept prints its label alone and takes up no text line, which brings the amount up
    // to 69 + 7 = 76.
    r.CONCEP_REC = QVariant();
    Rollo::Ticket narrow(Rollo::AnchoMini);
    // On the narrow roll, with the flag set to true, the title moves from X 33 to X 25, while the
    // other columns keep their places.
    Dibujar_Recibo_Ticket(s, r, true, narrow);
    const auto items = narrow.dibujo().items();
    // Payer on two lines (60, 64), then Concepto at 69 with nothing after it,
    // and the amount 7 mm below.
    comprobar(items, {{" * *   R E C I B O   * * ", 1, 25, 40},
                      {"ABCDEFGHIJKLMNOPQRSTUVW", 2, 20, 60},
                      {"XYZ", 2, 20, 64},
                      {"Concepto: ", 2, 0, 69},
                      {"SON 1.234,50 EUROS", 2, 5, 76}});

    // NUMLINEAS_FINAL_TICKETS 0 still feeds one empty line below the amount:
    // the roll runs a line past it, and each further line adds one.
    double largo[2];
    // The values 0 and 2 also serve as index: n / 2 gives the places 0 and 1 of largo.
    for (int n : {0, 2}) {
        s.NUMLINEAS_FINAL_TICKETS = qint16(n);
        Rollo::Ticket rollo;
        Dibujar_Recibo_Ticket(s, ejemplo(), false, rollo);
        const Item *son = textoEn(rollo.dibujo().items(), QStringLiteral("SON 1.234,50 EUROS"), 84);
        ASSERT_TRUE(son);
        // Holgura is taken off first, so the space found below the amount can come only from the
        // line feed. The 1 mm asks for a real line and not a rounding difference.
        EXPECT_GT(rollo.Largo() - Rollo::Holgura, son->y + son->height + 1) << n;
        largo[n / 2] = rollo.Largo();
    }
    // The two extra lines must lengthen the roll by more than 6 mm, that is, over 3 mm each on
    // average.
    EXPECT_GT(largo[1], largo[0] + 2 * 3);
}

TEST(ImpresionRecibos, A4PageCarriesTwoCopies)
{
    Sesion s;
    print::RecordingSurface hoja;
    // The fourth argument shifts the whole copy down and the last one selects the label at its
    // foot. The amount at 100 is thus found again at 100 + 145 = 245, and the label at 117 + 145 =
    // 262. Both calls draw on the same surface with no page change between them.
    Imprimir_Recibo_A4(s, hoja, ejemplo(), 0, 1);
    Imprimir_Recibo_A4(s, hoja, ejemplo(), 145, 2);
    const auto items = hoja.items();
    comprobar(items, {{" R E C I B O      Nº", 2, 120, 20},
                      {"27", 0, 185, 20},
                      {"17/12/2026", 0, 185, 35},
                      {"Recibí de D.", 2, 17, 55},
                      {"JUAN ANTONIO PEREZ GARCIA MARTIN", 2, 60, 55},
                      {"MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA EUROS", 2, 60, 65},
                      {"REPARACION DE PANTALLA DEL MOVIL", 2, 60, 85},
                      {"SON", 2, 17, 100},
                      {"€UROS", 2, 67, 100},
                      {"1.234,50", 0, 62, 100},
                      {"Fdo.:", 2, 120, 110},
                      {"Ejemplar para el Cliente", 2, 17, 117},
                      {"1.234,50", 0, 62, 245},
                      {"Ejemplar para la Empresa", 2, 17, 262}});
    EXPECT_TRUE(textoEn(items, QStringLiteral("1.234,50"), 100)->font.bold);
    EXPECT_FALSE(textoEn(items, QStringLiteral("Fdo.:"), 110)->font.bold);
    EXPECT_EQ(textoEn(items, QStringLiteral("Ejemplar para la Empresa"), 262)->font.size, 7);
    // Every grey band lies under its text: drawn before it.
    for (double p : {0.0, 145.0}) {
        // The indexes stand for drawing order, as a later item covers an earlier one: a band drawn
        // after its text would hide it. A value of -1 means not found.
        int banda = -1, texto = -1, son = -1, bandaSon = -1;
        for (int i = 0; i < int(items.size()); ++i) {
            const Item &it = items[i];
            if (it.kind == Item::Kind::FilledBox && qAbs(it.y - (p + 65)) < 1e-6)
                banda = i;
            if (it.kind == Item::Kind::FilledBox && qAbs(it.y - (p + 100)) < 1e-6)
                bandaSon = i;
            // The ending " EUROS" with its blank singles out the amount in words at this height.
            if (it.kind == Item::Kind::Text && it.text.endsWith(QStringLiteral(" EUROS")) && qAbs(it.y - (p + 65)) < 1e-6)
                texto = i;
            if (it.kind == Item::Kind::Text && it.text == QStringLiteral("1.234,50") && qAbs(it.y - (p + 100)) < 1e-6)
                son = i;
        }
        // Only the bands need this check. If a text is missing, its index stays at -1 and the
        // comparison with the band fails by itself.
        ASSERT_GE(banda, 0);
        ASSERT_GE(bandaSon, 0);
        EXPECT_LT(banda, texto);
        EXPECT_LT(bandaSon, son);
        EXPECT_EQ(items[banda].color, QColor(192, 192, 192));
    }
    // One page only.
    for (const Item &it : items)
        EXPECT_EQ(it.page, 1);
}

TEST(ImpresionRecibos, PdfReadsBackAtThePlaces)
{
    TempProgramFolder carpeta;
    const QString a4 = carpeta.file(QStringLiteral("recibo.pdf"));
    {
        // The surface has to be finished and destroyed before the PDF is read, hence the inner
        // block.
        auto hoja = print::PainterSurface::forPdf(a4);
        Imprimir_Recibo_A4(Sesion(), *hoja, ejemplo(), 0, 1);
        Imprimir_Recibo_A4(Sesion(), *hoja, ejemplo(), 145, 2);
        ASSERT_TRUE(hoja->endDoc());
    }
    const testpdf::PdfText texto = testpdf::readPdf(a4);
    ASSERT_EQ(texto.pages.size(), 1u);
    // The word is on the page twice; the Y of 117 expected below is that of the first copy.
    const testpdf::PdfWord *ejemplar = texto.find(QStringLiteral("Ejemplar"));
    ASSERT_TRUE(ejemplar) << texto.allWords();
    EXPECT_NEAR(ejemplar->xMin / testpdf::kPointsPerMm, 17, 0.5);
    EXPECT_NEAR(ejemplar->yMin / testpdf::kPointsPerMm, 117, 0.5);
    // Each comparison adds 0 or 1, so the sum is the number of labels, one for each copy.
    int ejemplares = 0;
    for (const auto &w : texto.words)
        ejemplares += w.text == QStringLiteral("Ejemplar");
    EXPECT_EQ(ejemplares, 2);

    const QString roll = carpeta.file(QStringLiteral("recibo_rollo.pdf"));
    Rollo::Ticket rollo;
    Dibujar_Recibo_Ticket(testprint::firmaTickets(), ejemplo(), false, rollo);
    {
        auto papel = print::PainterSurface::forPdf(roll);
        ASSERT_TRUE(rollo.Imprimir(*papel));
    }
    const testpdf::PdfText ticket = testpdf::readPdf(roll);
    ASSERT_EQ(ticket.pages.size(), 1u);
    EXPECT_NEAR(ticket.pages[0].width() / testpdf::kPointsPerMm, 80, 0.5);
    // MOVIL belongs to the second line of the concept, so finding it at Y 73 shows that the
    // wrapping reaches the printed roll.
    const testpdf::PdfWord *movil = ticket.find(QStringLiteral("MOVIL"));
    ASSERT_TRUE(movil) << ticket.allWords();
    EXPECT_NEAR(movil->yMin / testpdf::kPointsPerMm, 73, 0.5);
    const testpdf::PdfWord *euros = ticket.find(QStringLiteral("EUROS"));
    ASSERT_TRUE(euros);
    // The page is as long as the ticket, so the amount, near its end, is what a roll measured too
    // short would cut off. Both values are in points and need no conversion.
    EXPECT_LT(euros->yMax, ticket.pages[0].height());
}

}  // namespace
}  // namespace ImpresionRecibos
