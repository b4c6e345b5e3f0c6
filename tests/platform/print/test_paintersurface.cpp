// The QPrinter backend, end to end: draw into a PDF, or through the test
// print scheduler onto a queue that keeps each job's PDF, and read it back
// with poppler's pdftotext (text positions) and pdftoppm (pixels).

#include "platform/print/paintersurface.h"
#include "support/cola_pdf.h"
#include "support/pdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace print {
namespace {

using namespace testpdf;

// Font substitutions are installed once, before the first test of the suite measures or draws.
// Each test has a fixture object of its own, so its files go to a fresh directory, which
// QTemporaryDir deletes with its contents afterwards. A directory that could not be made fails
// SetUp, and the test body is then not run.
class PainterSurfacePdf : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installFontSubstitutions(); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Each text's top-left lands where it was put, on the page it was put on, and
// its width on paper is the measured one.
TEST_F(PainterSurfacePdf, TextsLandAtTheirMillimetrePositions)
{
    struct Placed {
        int page;
        double x, y;
        FontState font;
        QString text;
    };
    const auto font = [](const char *name, double size, bool bold) {
        FontState f;
        f.name = QString::fromLatin1(name);
        f.size = size;
        f.bold = bold;
        return f;
    };
    // Entries must stay in page order, and a page may be at most one past the entry before it: the
    // drawing loop can only go forward, one page at a time.
    const std::vector<Placed> placed = {
        {1, 20.0, 30.0, font("Arial", 10, false), QStringLiteral("Presupuesto")},
        {1, 120.0, 150.0, font("Times New Roman", 14, true), QStringLiteral("Contabilidad")},
        {1, 5.0, 280.0, font("Courier New", 8, false), QStringLiteral("Pie")},
        {2, 60.0, 45.5, font("Verdana", 12, false), QStringLiteral("Continuación")},
        {3, 150.0, 10.0, font("Arial", 24, true), QStringLiteral("Total")},
    };

    auto surface = PainterSurface::forPdf(path(QStringLiteral("texts.pdf")));
    ASSERT_TRUE(surface);
    EXPECT_DOUBLE_EQ(surface->pageWidth(), 210.0);
    EXPECT_DOUBLE_EQ(surface->pageHeight(), 297.0);
    for (const Placed &p : placed) {
        // One new page at most for each entry. A jump from page 1 to 3 would stop at 2 and be
        // caught by the assertion below.
        if (surface->page() < p.page)
            surface->newPage();
        ASSERT_EQ(surface->page(), p.page);
        surface->setFont(p.font);
        surface->moveTo(p.x, p.y);
        surface->printText(p.text);
    }
    // Text printed after other text starts where the measurement said.
    surface->setFont(font("Arial", 10, false));
    // Follows X and Y through one printed line: "Base: " starts at X 40, the amount at 40 plus the
    // width of "Base: ", and printLine then sets X to 0 and moves Y down from 100 by one line
    // height, where "Siguiente" goes.
    surface->moveTo(40.0, 100.0);
    surface->printText(QStringLiteral("Base: "));
    surface->printLine(QStringLiteral("1.234,56"));
    surface->printLine(QStringLiteral("Siguiente"));
    EXPECT_EQ(surface->page(), 3);
    ASSERT_TRUE(surface->endDoc());

    // The PDF is read only after endDoc has succeeded, as the document is not complete before
    // that.
    const PdfText pdf = readPdf(path(QStringLiteral("texts.pdf")));
    ASSERT_EQ(pdf.pages.size(), 3u);
    for (const QSizeF &page : pdf.pages)
        EXPECT_NEAR(page.width(), 210.0 * kPointsPerMm, 0.5);

    // A quarter of a millimetre, about 0.7 points, since the positions read back are in points of
    // 1/72 inch.
    const double tolerance = 0.25 * kPointsPerMm;
    for (const Placed &p : placed) {
        SCOPED_TRACE(p.text.toStdString());
        // The placed texts are single words and all different, so looking one up by its text
        // cannot pick another entry's word.
        const PdfWord *word = pdf.find(p.text);
        ASSERT_NE(word, nullptr) << pdf.allWords();
        EXPECT_EQ(word->page, p.page);
        EXPECT_NEAR(word->xMin, p.x * kPointsPerMm, tolerance);
        EXPECT_NEAR(word->yMin, p.y * kPointsPerMm, tolerance);
        // The width can be held to 0.01 mm, much tighter than the position, because a shift of the
        // whole word cancels out in xMax - xMin.
        EXPECT_NEAR(word->xMax - word->xMin, measureTextWidth(p.text, p.font) * kPointsPerMm, 0.01 * kPointsPerMm);
    }

    const FontState arial = font("Arial", 10, false);
    const PdfWord *amount = pdf.find(QStringLiteral("1.234,56"));
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->xMin, (40.0 + measureTextWidth(QStringLiteral("Base: "), arial)) * kPointsPerMm, tolerance);
    const PdfWord *next = pdf.find(QStringLiteral("Siguiente"));
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->xMin, 0.0, tolerance);
    EXPECT_NEAR(next->yMin, (100.0 + measureLineHeight(arial)) * kPointsPerMm, tolerance);
}

TEST_F(PainterSurfacePdf, PageSizeAndOrientation)
{
    // Each case changes the sheet before anything is drawn. Landscape turns the default 210 x 297
    // into 297 x 210; the roll sets both sides itself, with a height that is not a whole number of
    // millimetres.
    const struct {
        const char *name;
        std::function<void(PainterSurface &)> setUp;
        double widthMm, heightMm;
    } cases[] = {
        {"landscape", [](PainterSurface &s) { s.setOrientation(Orientation::Landscape); }, 297.0, 210.0},
        {"roll", [](PainterSurface &s) { s.setPageSize(80.0, 123.5); }, 80.0, 123.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        auto surface = PainterSurface::forPdf(file);
        ASSERT_TRUE(surface);
        c.setUp(*surface);
        EXPECT_NEAR(surface->pageWidth(), c.widthMm, 0.01);
        EXPECT_NEAR(surface->pageHeight(), c.heightMm, 0.01);
        // A word near the bottom-right corner stays on the page where it was put.
        const double x = c.widthMm - 30.0;
        const double y = c.heightMm - 15.0;
        // The word goes to 267, 195 on the landscape sheet and to 50, 108.5 on the roll. In
        // landscape that X lies beyond the 210 mm of an upright A4, so a page that had not really
        // been turned could not hold it.
        surface->moveTo(x, y);
        surface->printText(QStringLiteral("Esquina"));
        ASSERT_TRUE(surface->endDoc());

        const PdfText pdf = readPdf(file);
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].width(), c.widthMm * kPointsPerMm, 0.5);
        EXPECT_NEAR(pdf.pages[0].height(), c.heightMm * kPointsPerMm, 0.5);
        const PdfWord *word = pdf.find(QStringLiteral("Esquina"));
        ASSERT_NE(word, nullptr);
        // A whole millimetre of slack, against a quarter in the test of text positions: what
        // counts here is that the word stayed near its corner on a sheet of the right size.
        EXPECT_NEAR(word->xMin, x * kPointsPerMm, kPointsPerMm);
        EXPECT_NEAR(word->yMin, y * kPointsPerMm, kPointsPerMm);
    }
}

// Lines, boxes and pictures in millimetres, checked on the page rendered at
// 10 pixels per millimetre.
TEST_F(PainterSurfacePdf, ShapesAndPicturesAtTheirMillimetrePositions)
{
    const QString file = path(QStringLiteral("shapes.pdf"));
    auto surface = PainterSurface::forPdf(file);
    ASSERT_TRUE(surface);
    // The picture is square but is drawn into 30 x 15 mm, so the probes further down can tell
    // whether it is stretched to the rectangle given.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    surface->fillBox(20.0, 20.0, 30.0, 10.0, Qt::black);
    surface->drawBox(100.0, 50.0, 40.0, 30.0, 1.0);
    surface->drawLine(10.0, 150.0, 190.0, 150.0, 0.5);
    surface->drawPicture(picture, 150.0, 200.0, 30.0, 15.0);
    ASSERT_TRUE(surface->endDoc());

    // 254 dots per inch over 25.4 mm per inch makes the 10 pixels per millimetre that the probes
    // count on. With -singlefile the output is named shapes.png, without a page number, which is
    // the name loaded below. An empty result from runTool means success.
    const QString failure = runTool(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), file, path(QStringLiteral("shapes"))});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QImage page(path(QStringLiteral("shapes.png")));
    ASSERT_FALSE(page.isNull());
    // 210 mm at 10 pixels each; the two pixels of slack allow for rounding of the page size.
    ASSERT_NEAR(page.width(), 2100, 2);

    const auto at = [&page](double xMm, double yMm) { return page.pixelColor(qRound(xMm * 10), qRound(yMm * 10)); };
    // Dark and white leave a gap between them: a grey of lightness 80 to 240 passes neither test,
    // so a probe that falls on a blurred edge fails whichever colour it expects.
    const auto dark = [](const QColor &c) { return c.lightness() < 80; };
    const auto white = [](const QColor &c) { return c.lightness() > 240; };
    // The filled box covers X 20 to 50 and Y 20 to 30, with probes 1 mm inside and outside. The
    // outlined box runs from 100, 50 to 140, 80: each side is probed on its edge and the middle
    // must be empty. Its 1 mm pen reaches X 101 at most, even drawn wholly inside, so 101.5 is
    // white. The 0.5 mm line at Y 150 stays within 149.5 to 150.5, so 149.4 and 150.6 are white.
    const struct {
        double x, y;
        bool isDark;
    } probes[] = {
        {21.0, 21.0, true},   {49.0, 29.0, true},   {19.0, 21.0, false}, {51.0, 29.0, false}, {35.0, 31.0, false},
        {100.0, 65.0, true},  {140.0, 65.0, true},  {120.0, 50.0, true}, {120.0, 80.0, true}, {120.0, 65.0, false},
        {101.5, 65.0, false}, {50.0, 150.0, true},  {50.0, 150.6, false}, {50.0, 149.4, false},
    };
    for (const auto &probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        const QColor colour = at(probe.x, probe.y);
        EXPECT_TRUE(probe.isDark ? dark(colour) : white(colour)) << colour.name().toStdString();
    }
    // Pure red has a lightness of about 127, neither dark nor white by the tests above, so the
    // picture is checked by its channels.
    const auto red = [](const QColor &c) { return c.red() > 240 && c.green() < 16 && c.blue() < 16; };
    // The picture covers X 150 to 180 and Y 200 to 215. These two points lie 1 mm inside opposite
    // corners; kept square, it would be at most 15 mm wide and could not reach both. The three
    // white probes lie just outside its left, right and bottom edges.
    EXPECT_TRUE(red(at(151.0, 201.0)));
    EXPECT_TRUE(red(at(179.0, 214.0)));
    EXPECT_TRUE(white(at(149.0, 201.0)));
    EXPECT_TRUE(white(at(181.0, 214.0)));
    EXPECT_TRUE(white(at(165.0, 216.0)));
}

// Texts of two sizes and shapes drawn in turn: each where it was put, the
// shapes after a text as much as the texts after a shape.
TEST_F(PainterSurfacePdf, TextsAndShapesInTurnKeepTheirPlaces)
{
    const QString file = path(QStringLiteral("turnos.pdf"));
    auto surface = PainterSurface::forPdf(file);
    ASSERT_TRUE(surface);
    const FontState titulo{QStringLiteral("Arial"), 16, true, false};
    const FontState cuerpo{QStringLiteral("Arial"), 8, false, true};
    const struct {
        FontState font;
        double x, y;
        QString text;
    } textos[] = {{titulo, 20.0, 20.0, QStringLiteral("Cabecera")},
                  {cuerpo, 30.0, 120.0, QStringLiteral("Cuerpo")},
                  {titulo, 40.0, 220.0, QStringLiteral("Total")}};
    // A line follows the first text and a box the second, each before the next text. Any scale,
    // offset or font state that one call left behind would move or resize what the next one draws.
    for (int i = 0; i < 3; ++i) {
        surface->setFont(textos[i].font);
        surface->moveTo(textos[i].x, textos[i].y);
        surface->printText(textos[i].text);
        if (i == 0)
            surface->drawLine(10.0, 100.0, 190.0, 100.0, 0.5);
        else if (i == 1)
            surface->drawBox(100.0, 150.0, 40.0, 30.0, 1.0);
    }
    ASSERT_TRUE(surface->endDoc());

    const PdfText pdf = readPdf(file);
    for (const auto &t : textos) {
        SCOPED_TRACE(t.text.toStdString());
        const PdfWord *word = pdf.find(t.text);
        ASSERT_NE(word, nullptr) << pdf.allWords();
        EXPECT_NEAR(word->xMin, t.x * kPointsPerMm, 0.25 * kPointsPerMm);
        EXPECT_NEAR(word->yMin, t.y * kPointsPerMm, 0.25 * kPointsPerMm);
    }
    // Same resolution as in the shapes test, so 10 pixels per millimetre holds for the probes here
    // too.
    const QString failure = runTool(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), file, path(QStringLiteral("turnos"))});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QImage page(path(QStringLiteral("turnos.png")));
    ASSERT_FALSE(page.isNull());
    const auto dark = [&page](double xMm, double yMm) {
        return page.pixelColor(qRound(xMm * 10), qRound(yMm * 10)).lightness() < 80;
    };
    // The line is dark at Y 100 and gone at 101, well past its 0.5 mm pen. The box has its sides
    // at X 100 and 140, and Y 165 is half-way down it, so the probe at X 120 finds the empty
    // middle.
    EXPECT_TRUE(dark(50.0, 100.0));
    EXPECT_FALSE(dark(50.0, 101.0));
    EXPECT_TRUE(dark(100.0, 165.0));
    EXPECT_TRUE(dark(140.0, 165.0));
    EXPECT_FALSE(dark(120.0, 165.0));
}

TEST_F(PainterSurfacePdf, FailuresAreReported)
{
    // A file that cannot be written: the document fails at the end.
    auto unwritable = PainterSurface::forPdf(path(QStringLiteral("no/such/folder/out.pdf")));
    // Making the surface succeeds even though the folder does not exist. Callers learn of it from
    // the result of endDoc, not from a null surface.
    ASSERT_TRUE(unwritable);
    unwritable->printLine(QStringLiteral("Nada"));
    unwritable->newPage();
    // Drawing and paging go on as usual in the meantime, and the page count still advances.
    EXPECT_EQ(unwritable->page(), 2);
    EXPECT_FALSE(unwritable->endDoc());

    // A document thrown away leaves no file behind.
    auto aborted = PainterSurface::forPdf(path(QStringLiteral("aborted.pdf")));
    aborted->printLine(QStringLiteral("Mitad"));
    aborted->abortDoc();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("aborted.pdf"))));

    // Nothing drawn: no document, and nothing went wrong.
    auto empty = PainterSurface::forPdf(path(QStringLiteral("empty.pdf")));
    EXPECT_TRUE(empty->endDoc());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.pdf"))));
}

TEST(PainterSurfacePrinter, UnknownPrinterNameIsAnError)
{
    QString error;
    EXPECT_EQ(PainterSurface::forPrinter(QStringLiteral("Impresora que no existe 7Q"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("Impresora que no existe 7Q"))) << error.toStdString();

    // Emptied so that the text found after the next call must come from that call. An empty name
    // is refused with a message too, not taken to mean some default printer.
    error.clear();
    EXPECT_EQ(PainterSurface::forPrinter(QString(), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// A job for an installed printer covers the whole sheet, from its corner,
// and reaches the queue as the PDF that was drawn: on A4 and on a roll page.
TEST(PainterSurfacePrinter, JobsCoverTheWholeSheet)
{
    // Needed here again: this suite has no fixture to install the substitutions, and the tests
    // that have one may not be run together with this one.
    installFontSubstitutions();
    testprint::ColaPdf cola(QStringLiteral("Hoja"));
    FontState courier;
    courier.name = QStringLiteral("Courier New");
    courier.size = 9;
    // Positions are chosen to leave room for the word. On the roll it starts at X 62 of 80; seven
    // Courier characters at 9 pt take about 13.3 mm, so it ends near 75.3.
    const struct {
        const char *name;
        double width, height;  // 0: the printer's own sheet
        double x, y;           // where the word goes, near the far corner
    } cases[] = {
        {"A4", 0, 0, 190.0, 287.0},
        {"Rollo", 80, 61.5, 62.0, 58.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = PainterSurface::forPrinter(cola.nombre());
        ASSERT_TRUE(surface);
        if (c.width > 0)
            surface->setPageSize(c.width, c.height);
        // With no size set, the sheet is expected to be A4, so the queue's default paper has to be
        // A4 for this case to hold.
        const double width = c.width > 0 ? c.width : 210.0;
        const double height = c.height > 0 ? c.height : 297.0;
        EXPECT_NEAR(surface->pageWidth(), width, 0.01);
        EXPECT_NEAR(surface->pageHeight(), height, 0.01);
        surface->setFont(courier);
        // Near the corner: a margin would move it by millimetres.
        surface->moveTo(1.0, 1.0);
        surface->printText(QStringLiteral("Origen"));
        surface->moveTo(c.x, c.y);
        surface->printText(QStringLiteral("Esquina"));
        ASSERT_TRUE(surface->endDoc()) << surface->errorString().toStdString();
    }
    // Read only after both documents have ended. Job i is then compared with case i, which relies
    // on the queue giving its PDFs in the order they were sent.
    const QStringList jobs = cola.pdfs(2);
    ASSERT_EQ(jobs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        const PdfText pdf = readPdf(jobs[i]);
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].width(), (c.width > 0 ? c.width : 210.0) * kPointsPerMm, 0.5);
        EXPECT_NEAR(pdf.pages[0].height(), (c.height > 0 ? c.height : 297.0) * kPointsPerMm, 0.5);
        const PdfWord *origin = pdf.find(QStringLiteral("Origen"));
        const PdfWord *corner = pdf.find(QStringLiteral("Esquina"));
        ASSERT_TRUE(origin && corner) << pdf.allWords();
        const double tolerance = 0.25 * kPointsPerMm;
        EXPECT_NEAR(origin->xMin, kPointsPerMm, tolerance);
        EXPECT_NEAR(origin->yMin, kPointsPerMm, tolerance);
        EXPECT_NEAR(corner->xMin, c.x * kPointsPerMm, tolerance);
        EXPECT_NEAR(corner->yMin, c.y * kPointsPerMm, tolerance);
    }
}

TEST(PainterSurfacePrinter, CopiesGoToTheScheduler)
{
    testprint::ColaPdf cola(QStringLiteral("Copias"));
    auto surface = PainterSurface::forPrinter(cola.nombre());
    ASSERT_TRUE(surface);
    surface->setCopies(3);
    surface->printLine(QStringLiteral("Listado"));
    ASSERT_TRUE(surface->endDoc()) << surface->errorString().toStdString();
    // The copies travel as a number with a single job: the count is 3 while the PDF has one page,
    // so the listing is neither sent three times nor repeated inside the document.
    EXPECT_EQ(cola.copias(1), 3);
    // With an empty list value(0) gives an empty path, where an index would read past its end.
    EXPECT_EQ(readPdf(cola.pdfs(1).value(0)).pages.size(), 1u);
}

// A job the scheduler refuses fails the document, with the printer's name
// and the scheduler's reason; nothing reaches the queue.
TEST(PainterSurfacePrinter, RefusedJobIsAFailure)
{
    testprint::ColaPdf cola(QStringLiteral("Rechazo"));
    auto surface = PainterSurface::forPrinter(cola.nombre());
    ASSERT_TRUE(surface);
    // Refusal starts after the surface was made, so forPrinter still succeeds and the failure has
    // to come out of endDoc.
    cola.rechazar();
    surface->printLine(QStringLiteral("Factura"));
    EXPECT_FALSE(surface->endDoc());
    const QString error = surface->errorString();
    EXPECT_TRUE(error.contains(cola.nombre())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("not accepting jobs"))) << error.toStdString();
    EXPECT_EQ(cola.recibidos(), 0);
}

// A document thrown away half-way never reaches the queue, and its spool
// file goes; the next document on the same surface prints from page 1. A
// surface dropped before its end throws its document away too.
TEST(PainterSurfacePrinter, AnAbortedDocumentSendsNothing)
{
    testprint::ColaPdf cola(QStringLiteral("Anulado"));
    auto surface = PainterSurface::forPrinter(cola.nombre());
    ASSERT_TRUE(surface);
    surface->printLine(QStringLiteral("Mitad"));
    // A second page is begun so that the abort has more than one page to forget; the single page
    // counted at the end shows that neither was carried into the next document.
    surface->newPage();
    surface->abortDoc();
    EXPECT_EQ(surface->page(), 1);
    surface->printLine(QStringLiteral("Entero"));
    ASSERT_TRUE(surface->endDoc()) << surface->errorString().toStdString();
    {
        // The inner block destroys this surface, with its text printed but endDoc not called,
        // before the queue is looked at.
        auto dropped = PainterSurface::forPrinter(cola.nombre());
        ASSERT_TRUE(dropped);
        dropped->printLine(QStringLiteral("Perdido"));
    }
    const QStringList jobs = cola.pdfs(1);
    ASSERT_EQ(jobs.size(), 1);
    const PdfText pdf = readPdf(jobs[0]);
    EXPECT_EQ(pdf.pages.size(), 1u);
    EXPECT_NE(pdf.find(QStringLiteral("Entero")), nullptr) << pdf.allWords();
    EXPECT_EQ(pdf.find(QStringLiteral("Mitad")), nullptr);
    // Three documents were begun and just one was ended, so the queue must have received one job
    // in all.
    EXPECT_EQ(cola.recibidos(), 1);
}

}  // namespace
}  // namespace print
