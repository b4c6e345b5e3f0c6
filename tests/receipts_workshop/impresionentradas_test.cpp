// The workshop printouts: the A4 sheet with its text blocks and the firm's
// conditions at its foot, and the ticket receipt on the 80 mm roll.
#include "platform/print/paintersurface.h"
#include "receipts_workshop/impresionentradas.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace ImpresionEntradas {
namespace {

using Item = print::RecordingSurface::Item;
using testprint::comprobar;
using testprint::textoEn;
using testprint::textos;
using namespace Entradas;

// Each box holds finished text, as the sheet receives it, in contrast to guardada(), which holds
// typed values for the receipt. The expected rows in the tests repeat these strings, so a value
// changed here must be changed there too.
Hoja ejemplo()
{
    Hoja h;
    h.cajas[C_COD_ENT] = QStringLiteral("20260001");
    h.cajas[C_FECHA_ENT] = QStringLiteral("17/12/2026");
    h.cajas[C_NOMBRE_ENT] = QStringLiteral("ANA PEREZ");
    h.cajas[C_TEL_ENT] = QStringLiteral("600111222");
    h.cajas[C_TIPO_ENT] = QStringLiteral("SAMSUNG");
    h.cajas[C_MOD_ENT] = QStringLiteral("A52");
    h.cajas[C_NS_ENT] = QStringLiteral("IMEI123");
    // CR LF parts the lines. The three lines must land at Y 107, 111 and 115, ahead of the next
    // heading, fixed at 130.
    h.cajas[C_AVERIA_ENT] = QStringLiteral("NO CARGA\r\nPANTALLA ROTA\r\nBOTON SUELTO");
    h.cajas[C_OBSER_ENT] = QStringLiteral("SIN FUNDA");
    h.cajas[C_REPAR_ENT] = QStringLiteral("CAMBIO DE CONECTOR\r\nPANTALLA NUEVA");
    h.cajas[C_TOTAL_ENT] = QStringLiteral("1.234,50");
    h.cajas[C_FECHAREP_ENT] = QStringLiteral("20/12/2026");
    // Filled in so that the sheet test can prove a stored value stays off the paper: it searches
    // each item for this text.
    h.cajas[C_DNI_ENT] = QStringLiteral("12345678Z");
    // Given in mixed case on purpose: the sheet must print it in capitals, and the tests look it
    // up in that form.
    h.titulo = QStringLiteral("Prespuesto de Reparacion");
    return h;
}

// The first character of cfg decides which conditions file the sheet prints at its foot, so a test
// picks its file through this argument. The default goes with the files whose name starts with 1.
Sesion firma(const char *cfg = "1.CFG")
{
    Sesion s;
    s.Empresa = QStringLiteral("TALLER MOVIL");
    s.CFG_FILE = QString::fromLatin1(cfg);
    return s;
}

TEST(ImpresionEntradas, SheetPlacesEveryPart)
{
    TempProgramFolder carpeta;  // no conditions file
    print::RecordingSurface hoja;
    Dibujar_Hoja(firma(), hoja, ejemplo());
    const auto items = hoja.items();
    // Each row gives text, alignment, X and Y in millimetres. With 0 the X is the right edge of
    // the text, with 2 the left edge; the PDF test below measures both. The list need not be
    // complete: the receipt test leaves the rules and blank lines out of its own.
    comprobar(items, {{"TALLER MOVIL", 1, 60, 12},
                      {"PRESPUESTO DE REPARACION", 1, 158, 7},
                      {"Reparación Nr.:", 2, 130, 28},
                      {"Fecha Entrada:", 2, 130, 38},
                      {"Fecha Reparación:", 2, 130, 45},
                      {"20260001", 0, 193, 26},
                      {"17/12/2026", 0, 193, 37},
                      {"20/12/2026", 0, 193, 44},
                      {"DATOS CLIENTE", 2, 40, 57},
                      {"CLIENTE: ANA PEREZ", 2, 15, 65},
                      {"TELEFONO: 600111222", 2, 130, 65},
                      {"DATOS ARTICULO", 2, 40, 79},
                      {"MARCA: SAMSUNG", 2, 15, 90},
                      {"MODELO: A52", 2, 130, 90},
                      {"NUMERO DE SERIE: IMEI123", 2, 15, 95},
                      {"AVERIA DETECTADA ", 2, 15, 100},
                      {"NO CARGA", 2, 25, 107},
                      {"PANTALLA ROTA", 2, 25, 111},
                      {"BOTON SUELTO", 2, 25, 115},
                      {"OBSERVACIONES ", 2, 15, 130},
                      {"SIN FUNDA", 2, 25, 137},
                      {"REPARACIONES EFECTUADAS ", 2, 40, 159},
                      {"CAMBIO DE CONECTOR", 2, 25, 167},
                      {"PANTALLA NUEVA", 2, 25, 171},
                      {"TOTAL", 2, 150, 200},
                      {"1.234,50 €", 0, 195, 198}});
    // Text and Y together pick the item, because the same text can stand at more than one height.
    const print::FontState titulo = textoEn(items, QStringLiteral("PRESPUESTO DE REPARACION"), 7)->font;
    EXPECT_EQ(titulo, (print::FontState{QStringLiteral("Verdana"), 16, true, true}));
    EXPECT_EQ(textoEn(items, QStringLiteral("20260001"), 26)->font.size, 16);
    EXPECT_EQ(textoEn(items, QStringLiteral("17/12/2026"), 37)->font.size, 13);
    EXPECT_EQ(textoEn(items, QStringLiteral("Fecha Entrada:"), 38)->font,
              (print::FontState{QStringLiteral("Verdana"), 10, false, false}));
    EXPECT_TRUE(textoEn(items, QStringLiteral("DATOS CLIENTE"), 57)->font.bold);
    EXPECT_FALSE(textoEn(items, QStringLiteral("CLIENTE: ANA PEREZ"), 65)->font.bold);
    const print::FontState total = textoEn(items, QStringLiteral("1.234,50 €"), 198)->font;
    EXPECT_TRUE(total.bold);
    EXPECT_EQ(total.size, 16);
    // Three grey bands, each under its heading; what the card only stores is
    // printed nowhere.
    std::vector<double> bandas;
    // One pass does two jobs: the bands are measured and collected, and each item of any kind is
    // searched for the DNI and checked to be on page 1.
    for (const Item &i : items) {
        if (i.kind == Item::Kind::FilledBox) {
            bandas.push_back(i.y);
            EXPECT_EQ(i.color, QColor(192, 192, 192));
            EXPECT_DOUBLE_EQ(i.x, 6);
            // The band runs from X 6 to X 205, so its width is 199, the same span as the closing
            // line checked below.
            EXPECT_DOUBLE_EQ(i.x + i.width, 205);
            EXPECT_DOUBLE_EQ(i.height, 5);
        }
        EXPECT_FALSE(i.text.contains(QStringLiteral("12345678Z")));
        EXPECT_EQ(i.page, 1);
    }
    // The Y values are those of the headings DATOS CLIENTE, DATOS ARTICULO and REPARACIONES
    // EFECTUADAS. The vector keeps drawing order, so bands drawn in another order fail as well.
    EXPECT_EQ(bandas, (std::vector<double>{57, 79, 159}));
    // No conditions file: the sheet ends with the black line at Y 207.
    const Item &ultimo = items.back();
    // Items stand in drawing order, so the last one is what was drawn last. The kind is asserted
    // first because the end point in x2 and y2 is meaningful for a line.
    ASSERT_EQ(ultimo.kind, Item::Kind::Line);
    EXPECT_DOUBLE_EQ(ultimo.x, 6);
    EXPECT_DOUBLE_EQ(ultimo.x2, 205);
    EXPECT_DOUBLE_EQ(ultimo.y, 207);
    EXPECT_DOUBLE_EQ(ultimo.y2, 207);
}

// The Y argument goes in as the place of the first line and comes back as the place of the last
// one, not of the next free one. Lines are 4 mm apart: eight lines from 107 end at 107 + 7 * 4 =
// 135, and a single line leaves Y at 107.
TEST(ImpresionEntradas, TextLinesSplitAtCrLfWithoutWrapping)
{
    struct Caso {
        QString texto;
        std::vector<double> ys;
        int yFinal;
    };
    // Too long for the width of the sheet, yet expected as one single item: breaking lines is left
    // to whoever wrote the text.
    const QString largo(120, u'X');
    for (const Caso &c : {Caso{QStringLiteral("UNA"), {107}, 107},
                          Caso{QStringLiteral("A\r\nB\r\nC"), {107, 111, 115}, 115},
                          Caso{QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"), {107, 111, 115, 119, 123, 127, 131, 135}, 135},
                          // A lone LF is no line end; a final CR LF leaves an empty last
                          // line, which prints nothing but moves Y.
                          Caso{QStringLiteral("A\nB\r\n"), {107}, 111},
                          Caso{largo, {107}, 107}}) {
        // A new surface for each case, so that the count of texts below covers this case alone.
        print::RecordingSurface hoja;
        int y = 107;
        Imprimir_Texto_Lineas(hoja, c.texto, 25, y);
        SCOPED_TRACE(c.texto.toStdString());
        const auto t = textos(hoja.items());
        // Must stop the test on a mismatch, since the loop uses the same index for both vectors.
        ASSERT_EQ(t.size(), c.ys.size());
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_DOUBLE_EQ(t[i].x, 25);
            EXPECT_DOUBLE_EQ(t[i].y, c.ys[i]);
        }
        EXPECT_EQ(y, c.yFinal);
    }
}

// The firm 12.CFG must get the file of firm 1, because one character is compared and not the whole
// number. The two files are written with names in different case and both must be found.
TEST(ImpresionEntradas, ConditionsByTheFirstCharacterOfTheFirm)
{
    // In the literal below, the string is cut after \xED because a hex escape takes in all the hex
    // digits that follow, and the "a" of "Garantía" is one. Adjacent literals are joined again
    // after the escapes are read.
    TempProgramFolder carpeta;
    // Windows-1252, no final line end, a byte the code page leaves undefined.
    carpeta.write(QStringLiteral("1-condiciones.txt"),
                  QByteArray("Garant\xED" "a de 3 meses\r\nNo se responde de datos \x81" "perdidos\r\n\r\nFin"));
    carpeta.write(QStringLiteral("2-CONDICIONES.TXT"), QByteArray("Condiciones de la firma 2\r\n"));
    struct Caso {
        const char *cfg;
        QStringList lineas;  // an empty line prints nothing but takes its place
    };
    // The undefined byte 0x81 must come through as the character U+0081 instead of being dropped
    // or ending the text. The empty third entry stands for the blank line in the file.
    const QStringList primera{"Garantía de 3 meses", "No se responde de datos \u0081perdidos", "", "Fin"};
    for (const Caso &c : {Caso{"1.CFG", primera}, Caso{"12.CFG", primera}, Caso{"2.CFG", {"Condiciones de la firma 2"}}}) {
        SCOPED_TRACE(c.cfg);
        print::RecordingSurface hoja;
        Dibujar_Hoja(firma(c.cfg), hoja, ejemplo());
        // The total at Y 198 is the lowest text above the conditions, so the limit of 213 leaves
        // just the foot of the sheet.
        std::vector<Item> pie;
        for (const Item &i : textos(hoja.items()))
            if (i.y >= 213)
                pie.push_back(i);
        // Two counters are needed: i counts the lines of the file and sets the Y, k counts the
        // texts really printed. "Fin" is line i = 3 but text k = 2, and must stand at 213 + 3 * 3
        // = 222.
        size_t k = 0;
        for (int i = 0; i < c.lineas.size(); ++i) {
            if (c.lineas[i].isEmpty())
                continue;
            ASSERT_LT(k, pie.size());
            EXPECT_EQ(pie[k].text, c.lineas[i]);
            EXPECT_DOUBLE_EQ(pie[k].x, 15);
            EXPECT_DOUBLE_EQ(pie[k].y, 213 + 3 * i);
            EXPECT_EQ(pie[k].font, (print::FontState{QStringLiteral("Verdana"), 6, false, false}));
            ++k;
        }
        // Catches texts beyond the expected ones, which the loop would not notice.
        EXPECT_EQ(k, pie.size());
    }

    // 28 lines: the 28th at Y 294, nothing after it, no second page.
    QByteArray largo;
    // The lines are 3 mm apart, so the 28th falls at 213 + 27 * 3 = 294, close to the 297 mm foot
    // of an A4 page. The CR LF after it must not produce another item.
    for (int i = 1; i <= 28; ++i)
        largo += "Linea " + QByteArray::number(i) + "\r\n";
    carpeta.write(QStringLiteral("3-CONDICIONES.TXT"), largo);
    print::RecordingSurface hoja;
    Dibujar_Hoja(firma("3.CFG"), hoja, ejemplo());
    const Item &ultimo = hoja.items().back();
    EXPECT_EQ(ultimo.text, QStringLiteral("Linea 28"));
    EXPECT_DOUBLE_EQ(ultimo.y, 294);
    for (const Item &i : hoja.items())
        EXPECT_EQ(i.page, 1);
}

// The number, the dates and the total are typed values here, so the receipt has to format them
// itself: 1234.5 must come out as "1.234,50 €". Serial number, observations and repairs stay
// unset, and their labels must print with nothing after them.
Entrada guardada()
{
    Entrada e;
    e.c[C_COD_ENT] = 20260001;
    e.c[C_FECHA_ENT] = QDate(2026, 12, 17);
    e.c[C_NOMBRE_ENT] = QStringLiteral("ANA PEREZ");
    e.c[C_TEL_ENT] = QStringLiteral("600111222");
    e.c[C_TIPO_ENT] = QStringLiteral("SAMSUNG");
    e.c[C_MOD_ENT] = QStringLiteral("A52");
    e.c[C_AVERIA_ENT] = QStringLiteral("NO CARGA\r\nPANTALLA");
    e.c[C_TOTAL_ENT] = 1234.5;
    // The state, like the repair date below, is set so that the receipt test can show that neither
    // reaches the roll.
    e.c[C_ESTADO_ENT] = QStringLiteral("Archivado");
    e.c[C_FECHAREP_ENT] = QDate(2026, 12, 20);
    return e;
}

TEST(ImpresionEntradas, ReceiptLinesAtXZeroUnderTheHeader)
{
    const Sesion s = testprint::firmaTickets();
    Rollo::Ticket rollo;
    Dibujar_Resguardo(s, guardada(), rollo);
    const auto items = rollo.dibujo().items();
    const QString regla(39, u'_');
    // Unlike on the sheet, the fault text stays one item with its CR LF inside, and the next label
    // keeps its fixed Y of 100 whatever the number of lines.
    comprobar(items, {{"FERRETERIA LA ESQUINA", 1, 33, 5},
                      {"Repacion Num. : 20260001", 2, 0, 39},
                      {"Fecha........ : 17/12/2026", 2, 0, 43},
                      {"Nombre....... : ANA PEREZ", 2, 0, 54},
                      {"Telefono..... : 600111222", 2, 0, 58},
                      {"Marca........ : SAMSUNG", 2, 0, 70},
                      {"Modelo....... : A52", 2, 0, 74},
                      {"Num/Serie.... : ", 2, 0, 78},
                      {"Averias...... : NO CARGA\r\nPANTALLA", 2, 0, 90},
                      {"Observaciones: ", 2, 0, 100},
                      {"Rep.Efect... : ", 2, 0, 105},
                      {"TOTAL ...... : 1.234,50 €", 2, 0, 110}});
    // The rules separate the blocks: number and date, customer, article, and the texts with the
    // total.
    for (double y : {48.0, 65.0, 85.0})
        EXPECT_TRUE(textoEn(items, regla, y)) << y;
    // The font the header leaves: the ticket font, not bold, one point up.
    EXPECT_EQ(textoEn(items, QStringLiteral("Repacion Num. : 20260001"), 39)->font,
              (print::FontState{QStringLiteral("Courier New"), 10, false, false}));
    // Neither the state nor the repair date; eleven blank lines after the total.
    int blancos = 0;
    for (const Item &t : textos(items)) {
        EXPECT_FALSE(t.text.contains(QStringLiteral("Archivado")));
        EXPECT_FALSE(t.text.contains(QStringLiteral("20/12/2026")));
        // A blank line is recorded as a text of one space, which is why it can be counted at all.
        if (t.text == QStringLiteral(" ")) {
            ++blancos;
            EXPECT_GE(t.y, 110);
        }
    }
    EXPECT_EQ(blancos, 11);
    const double linea = textoEn(items, QStringLiteral("TOTAL ...... : 1.234,50 €"), 110)->height;
    // Without Holgura, the roll ends eleven line heights below the top of the total. The feed is
    // thus measured from Y 110 itself, and the height of the total's own line is not added to it.
    EXPECT_NEAR(rollo.Largo() - Rollo::Holgura, 110 + 11 * linea, 0.01);
}

TEST(ImpresionEntradas, PdfReadsBackAtThePlaces)
{
    TempProgramFolder carpeta;
    carpeta.write(QStringLiteral("1-CONDICIONES.TXT"), QByteArray("Garant\xED" "a de tres meses\r\nSegunda"));
    const QString a4 = carpeta.file(QStringLiteral("hoja.pdf"));
    {
        // The inner block destroys the surface before the file is read back, and endDoc() must
        // have succeeded by then.
        auto hoja = print::PainterSurface::forPdf(a4);
        Dibujar_Hoja(firma(), *hoja, ejemplo());
        ASSERT_TRUE(hoja->endDoc());
    }
    const testpdf::PdfText texto = testpdf::readPdf(a4);
    ASSERT_EQ(texto.pages.size(), 1u);
    struct Palabra {
        const char *texto;
        double x, y;
    };
    // An x of -1 means that X is not compared: the title's 158 is not its left edge. Single words
    // are looked up because the reader returns the page word by word.
    for (const Palabra &p : {Palabra{"PRESPUESTO", -1, 7}, Palabra{"BOTON", 25, 115}, Palabra{"Garantía", 15, 213},
                             Palabra{"Segunda", 15, 216}}) {
        const testpdf::PdfWord *w = texto.find(QString::fromUtf8(p.texto));
        ASSERT_TRUE(w) << p.texto << " in " << texto.allWords();
        if (p.x >= 0) {
            EXPECT_NEAR(w->xMin / testpdf::kPointsPerMm, p.x, 0.5) << p.texto;
        }
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, p.y, 1) << p.texto;
    }
    const testpdf::PdfWord *euro = texto.find(QStringLiteral("€"));
    ASSERT_TRUE(euro) << texto.allWords();
    // The amount is placed by its right edge, so the end of the euro sign is measured and not the
    // start of the number.
    EXPECT_NEAR(euro->xMax / testpdf::kPointsPerMm, 195, 0.5);

    const QString roll = carpeta.file(QStringLiteral("resguardo.pdf"));
    // The receipt is first drawn into the ticket, and Imprimir then puts that drawing on the
    // surface it is given. The page must come out 80 mm wide.
    Rollo::Ticket rollo;
    Dibujar_Resguardo(testprint::firmaTickets(), guardada(), rollo);
    {
        auto papel = print::PainterSurface::forPdf(roll);
        ASSERT_TRUE(rollo.Imprimir(*papel));
    }
    const testpdf::PdfText ticket = testpdf::readPdf(roll);
    ASSERT_EQ(ticket.pages.size(), 1u);
    EXPECT_NEAR(ticket.pages[0].width() / testpdf::kPointsPerMm, 80, 0.5);
    const testpdf::PdfWord *total = ticket.find(QStringLiteral("1.234,50"));
    ASSERT_TRUE(total) << ticket.allWords();
    EXPECT_NEAR(total->yMin / testpdf::kPointsPerMm, 110, 1);
    EXPECT_TRUE(ticket.find(QStringLiteral("Repacion"))) << ticket.allWords();
}

}  // namespace
}  // namespace ImpresionEntradas
