// The firm header of an A4 page and the two ticket headers, on the recording
// surface and once into a PDF read back with pdftotext and zbarimg.

#include "platform/print/paintersurface.h"
#include "platform/print/recordingsurface.h"
#include "printing/bascode39.h"
#include "printing/impresiones.h"
#include "shell/sesion.h"
#include "support/pdf.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Impresiones {
namespace {

using Kind = print::RecordingSurface::Kind;

// The session the header tests start from; each test changes its own copy. No logo is set, so the
// tickets print the firm's text, and the base ticket size of 9 is what the expected 11 and 10
// points are derived from.
Sesion firma()
{
    Sesion s;
    s.Empresa = QStringLiteral("FERRETERIA LA ESQUINA");
    s.Actividad = QStringLiteral("Suministros industriales");
    s.CIF = QStringLiteral("B12345678");
    s.Direccion = QStringLiteral("Calle Mayor 5");
    s.Poblacion = QStringLiteral("28001 Madrid (Madrid)");
    s.Telefono = QStringLiteral("Tel. 910000000");
    s.FUENTETICKETS = QStringLiteral("Courier New");
    s.TAMANOFUENTETICKETS = 9;
    return s;
}

struct Esperado {
    QString texto;
    double y;
    double puntos;
    bool negrita;
};

// Every text is centred on `centro` with its top at its Y, in its font.
void comprobar(const print::RecordingSurface &hoja, const std::vector<Esperado> &esperados, double centro,
               const QString &fuente)
{
    const auto textos = hoja.texts();
    // The texts are compared by position, so their drawing order counts as well as their number.
    // The assertion also keeps the loop from indexing past the end when lines are absent; it
    // leaves this helper, not the calling test.
    ASSERT_EQ(textos.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        const auto &t = textos[i];
        const Esperado &e = esperados[i];
        EXPECT_EQ(t.text, e.texto);
        EXPECT_NEAR(t.x + t.width / 2, centro, 1e-9) << qPrintable(e.texto);
        EXPECT_DOUBLE_EQ(t.y, e.y) << qPrintable(e.texto);
        EXPECT_EQ(t.font.name, fuente) << qPrintable(e.texto);
        EXPECT_DOUBLE_EQ(t.font.size, e.puntos) << qPrintable(e.texto);
        EXPECT_EQ(t.font.bold, e.negrita) << qPrintable(e.texto);
        EXPECT_FALSE(t.font.italic) << qPrintable(e.texto);
    }
}

TEST(CabeceraEmpresaA4, SixLinesCentredOn60InVerdanaAndLeftInVerdana12)
{
    Sesion s = firma();
    print::RecordingSurface hoja;
    // Starts from another font, size and style, so a header line that merely inherited the
    // surface's font would fail the checks below.
    hoja.setFont({QStringLiteral("Arial"), 8, false, true});
    Cabecera_Empresa_A4(s, hoja);
    comprobar(hoja,
              {{s.Empresa, 12, 16, true}, {s.Actividad, 20, 12, false}, {s.CIF, 25, 10, false},
               {s.Direccion, 30, 12, false}, {s.Poblacion, 35, 12, false}, {s.Telefono, 40, 12, false}},
              60, QStringLiteral("Verdana"));
    // The header does not restore the font it found. Whatever is drawn next on the page starts in
    // Verdana 12 unless it sets its own font.
    EXPECT_EQ(hoja.font(), (print::FontState{QStringLiteral("Verdana"), 12, false, false}));
    for (const auto &item : hoja.items())
        EXPECT_NE(item.kind, Kind::NewPage);

    // An empty line keeps its place: nothing moves up.
    s.Actividad.clear();
    print::RecordingSurface otra;
    Cabecera_Empresa_A4(s, otra);
    // The empty activity is not recorded as a text at all, so the tax number moves to index 1 but
    // keeps its Y of 25. Positions are fixed for each line and do not depend on the lines before.
    ASSERT_EQ(otra.texts().size(), 5u);
    EXPECT_EQ(otra.texts()[1].text, s.CIF);
    EXPECT_DOUBLE_EQ(otra.texts()[1].y, 25);
}

TEST(CabeceraTicket, TheFirmTextTwoAndOnePointsAboveTheBaseSizeOnEachRoll)
{
    const Sesion s = firma();
    // Both ticket headers share one signature, so a pointer to each lets the same checks run with
    // the centre as the main difference.
    struct Caso {
        void (*cabecera)(const Sesion &, print::Surface &);
        double centro;
    };
    for (const Caso &c : {Caso{&Cabecera_Ticket, 33}, Caso{&Cabecera_Ticket_Mini, 25}}) {
        SCOPED_TRACE(c.centro);
        print::RecordingSurface rollo(80, 200);
        c.cabecera(s, rollo);
        // Centred on 25, the activity would start left of the paper: a half
        // point smaller it does not.
        const double actividad = c.centro == 25 ? 9.5 : 10;
        comprobar(rollo,
                  {{s.Empresa, 5, 11, true}, {s.Actividad, 10, actividad, false}, {s.CIF, 15, 10, false},
                   {s.Direccion, 19, 10, false}, {s.Poblacion, 23, 10, false}, {s.Telefono, 27, 10, false}},
                  c.centro, s.FUENTETICKETS);
        // The font left behind is one point above the base size of 9, not the base size itself.
        EXPECT_EQ(rollo.font(), (print::FontState{s.FUENTETICKETS, 10, false, false}));
    }
}

// A header line wider than the roll is drawn in the largest smaller size (by
// half points) at which it lies on the paper, still centred; the others keep
// theirs.
TEST(CabeceraTicket, ALineWiderThanTheRollIsDrawnSmallerUntilItFits)
{
    Sesion s = firma();
    s.Empresa = QStringLiteral("FERRETERIA Y SUMINISTROS INDUSTRIALES LA ESQUINA, S.L.");
    s.Direccion = QStringLiteral("Avenida de la Constitucion, 123, Poligono Industrial Norte");
    // Short enough to keep its 10 points on the narrow roll too, where the activity in the shared
    // session would have to shrink. That leaves the name and the address as the two lines that are
    // reduced.
    s.Actividad = QStringLiteral("Suministros");
    struct Caso {
        void (*cabecera)(const Sesion &, print::Surface &);
        double ancho, centro;
    };
    // The centres lie left of the middle of the paper: 33 of 80 mm and 25 of 57 mm. The left edge
    // is therefore the tighter limit, and a line fits when half its width is no more than the
    // centre.
    for (const Caso &c : {Caso{&Cabecera_Ticket, 80, 33}, Caso{&Cabecera_Ticket_Mini, 57, 25}}) {
        SCOPED_TRACE(c.centro);
        print::RecordingSurface rollo(c.ancho, 200);
        c.cabecera(s, rollo);
        const auto textos = rollo.texts();
        ASSERT_EQ(textos.size(), 6u);
        for (const auto &t : textos) {
            SCOPED_TRACE(t.text.toStdString());
            EXPECT_NEAR(t.x + t.width / 2, c.centro, 1e-9);
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.x + t.width, c.ancho);
            // The firm's name, at Y 5, asks for 11 points and the other lines for 10.
            const double pedido = t.y == 5 ? 11 : 10;
            const bool larga = t.text == s.Empresa || t.text == s.Direccion;
            if (larga) {
                EXPECT_LT(t.font.size, pedido);
                // Half a point more would push the left edge past the paper, because half the
                // width would exceed the centre. This proves that the size chosen is the largest
                // that fits, and not just one that fits.
                print::FontState mayor = t.font;
                mayor.size += 0.5;
                EXPECT_GT(print::measureTextWidth(t.text, mayor) / 2, c.centro);
            } else {
                EXPECT_DOUBLE_EQ(t.font.size, pedido);
            }
        }
        EXPECT_EQ(rollo.font(), (print::FontState{s.FUENTETICKETS, 10, false, false}));
    }
}

TEST(CabeceraTicket, TheLargestBaseSizeStillGrows)
{
    Sesion s = firma();
    // The largest signed 16-bit value. Adding 2 or 1 within 16 bits would wrap to a negative size,
    // so the sums have to be made in a wider type to reach 32769 and 32768.
    s.TAMANOFUENTETICKETS = 32767;
    print::RecordingSurface rollo(80, 200);
    Cabecera_Ticket(s, rollo);
    ASSERT_EQ(rollo.texts().size(), 6u);
    EXPECT_DOUBLE_EQ(rollo.texts()[0].font.size, 32769);
    EXPECT_DOUBLE_EQ(rollo.texts()[1].font.size, 32768);
}

TEST(CabeceraTicket, ALogoIsPrintedAloneAndAMissingOneRaises)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(carpeta.filePath(QStringLiteral("logo.png"))));
    Sesion s = firma();
    // The logo is named relative to the program folder, so both settings are needed to find the
    // file.
    s.Ruta_Programa = carpeta.path();
    s.LOGOTICKETS = QStringLiteral("logo.png");
    s.ANCHOLOGOTICKETS = 60;
    s.ALTOLOGOTICKETS = 25;

    print::RecordingSurface rollo(57, 200);
    const print::FontState antes = rollo.font();
    Cabecera_Ticket_Mini(s, rollo);
    // With a logo the ticket header is that one picture and no text. It takes the configured 60 x
    // 25 mm as they are, neither keeping the 2:1 shape of the 40 x 20 image nor being cut to the
    // 57 mm roll, and it leaves the font alone.
    ASSERT_EQ(rollo.items().size(), 1u);
    const auto &dibujo = rollo.items()[0];
    EXPECT_EQ(dibujo.kind, Kind::Picture);
    EXPECT_DOUBLE_EQ(dibujo.x, 3);
    EXPECT_DOUBLE_EQ(dibujo.y, 0);
    EXPECT_DOUBLE_EQ(dibujo.width, 60);
    EXPECT_DOUBLE_EQ(dibujo.height, 25);
    EXPECT_EQ(dibujo.picture.size(), logo.size());
    EXPECT_EQ(rollo.font(), antes);

    // Creates an empty file: the temporary QFile closes it at the end of the statement. It exists
    // but holds no image, while falta.png does not exist; both must raise before anything is
    // drawn.
    ASSERT_TRUE(QFile(carpeta.filePath(QStringLiteral("texto.png"))).open(QIODevice::WriteOnly));
    for (const char *fichero : {"falta.png", "texto.png"}) {
        s.LOGOTICKETS = QString::fromLatin1(fichero);
        print::RecordingSurface otro(80, 200);
        EXPECT_THROW(Cabecera_Ticket(s, otro), std::runtime_error) << fichero;
        EXPECT_TRUE(otro.items().empty()) << fichero;
    }
}

// On paper: the header lines land at their tops, and a Code 39 barcode drawn
// through the printer surface scans back to its text.
TEST(CabecerasEnPdf, TopsOnPaperAndTheBarcodeScans)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString pdf = carpeta.filePath(QStringLiteral("cabecera.pdf"));
    Sesion s = firma();
    {
        // The surface lives in this inner block, so it is closed and destroyed before the PDF is
        // read back. The A4 header and the barcode go on page 1, the ticket header on page 2.
        auto hoja = print::PainterSurface::forPdf(pdf);
        Cabecera_Empresa_A4(s, *hoja);
        basCode39::Iniciar_Codigo_Barras();
        basCode39::DestinoSuperficie destino(*hoja);
        basCode39::Dibujar_Codigo_Barras(destino, QStringLiteral("20260042"), 35);
        hoja->newPage();
        Cabecera_Ticket(s, *hoja);
        ASSERT_TRUE(hoja->endDoc());
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 2u);
    struct Palabra {
        const char *texto;
        int pagina;
        double y;
    };
    for (const Palabra &p : {Palabra{"FERRETERIA", 1, 12}, Palabra{"Suministros", 1, 20}, Palabra{"B12345678", 1, 25},
                             Palabra{"Calle", 1, 30}, Palabra{"28001", 1, 35}, Palabra{"Tel.", 1, 40},
                             Palabra{"FERRETERIA", 2, 5}, Palabra{"B12345678", 2, 15}, Palabra{"Tel.", 2, 27}}) {
        const testpdf::PdfWord *w = nullptr;
        // Takes the first match on the page, since a word may occur more than once. The assertion
        // after the loop guards the pointer before it is used.
        for (const auto &word : texto.words)
            if (word.text == QLatin1String(p.texto) && word.page == p.pagina && !w)
                w = &word;
        ASSERT_TRUE(w) << p.texto << " on page " << p.pagina << ": " << texto.allWords();
        // The reader gives points, hence the division. Half a millimetre is well below the 4 mm
        // between the closest ticket lines, so a line printed in its neighbour's place would be
        // noticed.
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, p.y, 0.5) << p.texto << " on page " << p.pagina;
    }
    EXPECT_EQ(testpdf::readBarcodes(pdf, 1), QStringList{QStringLiteral("CODE-39:20260042")});
}

TEST(PartirTexto, PiecesEndAtABlankAndALongWordIsCutAtTheLength)
{
    struct Caso {
        QString texto;
        int largo;
        QStringList piezas;
    };
    const QString w60(60, QLatin1Char('x'));
    // A blank stays at the end of its piece and counts towards the length. At 9, "abc defgh" would
    // fit but is followed by more text, so the cut goes back to the blank after "abc"; at 10,
    // "abcd efgh " ends with its blank and fits whole. A 60-letter word is cut into 42 and 18, and
    // never joins the short word before it.
    const Caso casos[] = {
        {QString(), 42, {}},
        {QStringLiteral("corto"), 42, {QStringLiteral("corto")}},
        {QStringLiteral("uno dos tres"), 8, {QStringLiteral("uno dos "), QStringLiteral("tres")}},
        // A word ending exactly at the length, with text behind it, moves on.
        {QStringLiteral("abc defgh ij"), 9, {QStringLiteral("abc "), QStringLiteral("defgh ij")}},
        {QStringLiteral("abcd efgh ij"), 10, {QStringLiteral("abcd efgh "), QStringLiteral("ij")}},
        {w60, 42, {w60.left(42), w60.mid(42)}},
        {QStringLiteral("ab ") + w60, 42, {QStringLiteral("ab "), w60.left(42), w60.mid(42)}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Partir_Texto(c.texto, c.largo), c.piezas) << qPrintable(c.texto);

    // 100 characters of short words: no piece over 42, every piece but the
    // last ends with a blank, and the pieces put back give the text.
    QString cien;
    // Each word takes five characters with its blank, so 20 words make exactly 100. At most eight
    // fit into 42, which gives pieces of 40, 40 and 20.
    for (int i = 0; cien.size() < 100; ++i)
        cien += QStringLiteral("pal%1 ").arg(i % 10);
    cien.truncate(100);
    const QStringList piezas = Partir_Texto(cien, 42);
    ASSERT_GE(piezas.size(), 3);
    for (int i = 0; i < piezas.size(); ++i) {
        EXPECT_LE(piezas[i].size(), 42);
        if (i + 1 < piezas.size()) {
            EXPECT_TRUE(piezas[i].endsWith(QLatin1Char(' '))) << qPrintable(piezas[i]);
        }
    }
    // Joining without a separator works because the blanks are kept in the pieces; a trimmed blank
    // would show up here.
    EXPECT_EQ(piezas.join(QString()), cien);
}

}  // namespace
}  // namespace Impresiones
