// Measuring, the position rules and the recording backend.

#include "platform/print/recordingsurface.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace print {
namespace {

using Kind = RecordingSurface::Kind;

FontState fontOf(const QString &name, double size = 10.0, bool bold = false, bool italic = false)
{
    FontState font;
    font.name = name;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    return font;
}

class PrintFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installFontSubstitutions(); }
};

// Absolute sizes from the fonts' design, in font units of 1/2048 em: a digit
// of Liberation Sans (as of the font it stands in for) advances 1139 units;
// a line is ascent + descent + the gap between lines.
TEST_F(PrintFonts, MeasuresInMillimetresFromPoints)
{
    // An em at 10 pt is 10/72 of an inch, about 3.528 mm. A digit is then 1139/2048 of that, about
    // 1.962 mm, and the ten digits together about 19.62 mm.
    const double emMm = 10.0 / 72.0 * 25.4;  // 10 pt
    EXPECT_NEAR(measureTextWidth(QStringLiteral("0000000000"), fontOf("Arial")), 10 * 1139 / 2048.0 * emMm, 0.001);

    // Figures are in font units, with the line written as ascent + descent + gap. Arial gives 2355
    // units, about 4.057 mm at 10 pt. Courier New, Verdana and Calibri have no third term, so a
    // gap added for them would fail here.
    const struct {
        const char *name;
        double ascent, line;
    } lines[] = {
        {"Arial", 1854, 1854 + 434 + 67},
        {"Times New Roman", 1825, 1825 + 443 + 87},
        {"Courier New", 1705, 1705 + 615},
        {"Verdana", 1901, 1901 + 483},
        // Its header line gap only makes up for the tall ascent: no extra gap.
        {"Calibri", 1950, 1950 + 550},
    };
    for (const auto &l : lines) {
        SCOPED_TRACE(l.name);
        EXPECT_NEAR(measureAscent(fontOf(l.name)), l.ascent / 2048 * emMm, 0.001);
        EXPECT_NEAR(measureLineHeight(fontOf(l.name)), l.line / 2048 * emMm, 0.001);
    }
    EXPECT_EQ(measureTextWidth(QString(), fontOf("Arial")), 0.0);

    // No kerning or ligatures: a text is as wide as its characters.
    for (const char *name : {"Arial", "Calibri"}) {
        const FontState font = fontOf(name, 12);
        // AV, AT and TA are pairs that fonts commonly kern, and "fi" is a common ligature, so
        // either feature left on would make the whole differ from the sum of its characters. The
        // 1e-9 allows for floating-point addition and nothing more.
        const QString text = QStringLiteral("AVATAR Tránsito fi");
        double sum = 0.0;
        for (QChar c : text)
            sum += measureTextWidth(QString(c), font);
        EXPECT_NEAR(measureTextWidth(text, font), sum, 1e-9) << name;
    }
}

TEST_F(PrintFonts, MeasurementGrowsWithSizeAndBold)
{
    const QString text = QStringLiteral("Factura n.º 2024/0017");
    const double w8 = measureTextWidth(text, fontOf("Arial", 8));
    const double w10 = measureTextWidth(text, fontOf("Arial", 10));
    const double w20 = measureTextWidth(text, fontOf("Arial", 20));
    EXPECT_LT(w8, w10);
    // Unhinted: the width scales exactly with the size.
    EXPECT_NEAR(w20, 2 * w10, 0.001 * w10);
    EXPECT_GT(measureTextWidth(text, fontOf("Arial", 10, true)), w10);
    // Line height must scale with the size as the width does: 20 pt is twice 10 pt.
    EXPECT_NEAR(measureLineHeight(fontOf("Arial", 20)), 2 * measureLineHeight(fontOf("Arial", 10)), 0.01);
    // Half points count: a size cut to a whole number would measure 10.5 and 10 alike.
    EXPECT_GT(measureLineHeight(fontOf("Arial", 10.5)), measureLineHeight(fontOf("Arial", 10)));
}

TEST_F(PrintFonts, OfficeFontsMeasureAsTheirStandIns)
{
    const struct {
        const char *office;
        const char *standIn;
    } cases[] = {
        {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Calibri", "Carlito"},
        {"Verdana", "DejaVu Sans"},       {"Tahoma", "DejaVu Sans"},
    };
    const QString text = QStringLiteral("Albarán 1.234,56 € Peña");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.office);
        const QString office = QString::fromLatin1(c.office);
        const QString standIn = QString::fromLatin1(c.standIn);
        // The stand-in really is installed, not a fallback under its name.
        EXPECT_EQ(QFontInfo(toQFont(fontOf(standIn))).family(), standIn);
        EXPECT_EQ(QFontInfo(toQFont(fontOf(office))).family(), standIn);
        // Bold is compared as well, because a bold face has advances of its own and could be
        // matched differently from the regular one.
        for (bool bold : {false, true}) {
            EXPECT_DOUBLE_EQ(measureTextWidth(text, fontOf(office, 11, bold)),
                             measureTextWidth(text, fontOf(standIn, 11, bold)));
            EXPECT_DOUBLE_EQ(measureLineHeight(fontOf(office, 11, bold)),
                             measureLineHeight(fontOf(standIn, 11, bold)));
        }
    }
    // Different families keep different widths.
    EXPECT_NE(measureTextWidth(text, fontOf("Arial")), measureTextWidth(text, fontOf("Times New Roman")));
    // Rules out that the equalities above hold simply because all names measure alike.
    EXPECT_NE(measureTextWidth(text, fontOf("Arial")), measureTextWidth(text, fontOf("Courier New")));
}

TEST(PrintPosition, PrintTextLeavesXAfterTheText)
{
    RecordingSurface surface;
    surface.moveTo(15.0, 40.0);
    surface.printText(QStringLiteral("Cliente: "));
    // The trailing space counts in the width, so the next text starts after the gap and not right
    // against the colon.
    const double afterFirst = 15.0 + surface.textWidth(QStringLiteral("Cliente: "));
    EXPECT_DOUBLE_EQ(surface.currentX(), afterFirst);
    EXPECT_DOUBLE_EQ(surface.currentY(), 40.0);
    surface.printText(QStringLiteral("Ferretería López"));
    EXPECT_DOUBLE_EQ(surface.currentX(), afterFirst + surface.textWidth(QStringLiteral("Ferretería López")));

    const auto texts = surface.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0].x, 15.0);
    EXPECT_DOUBLE_EQ(texts[1].x, afterFirst);
    EXPECT_DOUBLE_EQ(texts[1].y, 40.0);
    EXPECT_EQ(texts[1].text, QStringLiteral("Ferretería López"));
}

// X is not read between the texts, and the font changes after the first:
// the second starts where the first ends in the font it was printed in.
TEST(PrintPosition, ATextPrintedAfterAnotherStartsWhereItEnds)
{
    RecordingSurface surface;
    surface.moveTo(15.0, 40.0);
    surface.setFontSize(14.0);
    // Measured while the size is still 14. Asked for after the change to 8 pt it would be
    // narrower, and the second text would be expected too far left.
    const double total = surface.textWidth(QStringLiteral("Total: "));
    surface.printText(QStringLiteral("Total: "));
    surface.setFontSize(8.0);
    surface.printText(QStringLiteral("1.234,56"));
    const auto texts = surface.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[1].x, 15.0 + total);
    EXPECT_DOUBLE_EQ(surface.currentX(), 15.0 + total + surface.textWidth(QStringLiteral("1.234,56")));
    // A text placed by position drops what the one before left behind.
    surface.moveTo(50.0, 60.0);
    surface.printText(QStringLiteral("x"));
    // X is now exactly 70, not 70 plus the width of the "x" just printed: a pending advance must
    // not be added to a position set by hand.
    surface.setCurrentX(70.0);
    EXPECT_DOUBLE_EQ(surface.currentX(), 70.0);
}

TEST(PrintPosition, PrintLineReturnsToTheStartOfTheNextLine)
{
    RecordingSurface surface;
    surface.setFontSize(12.0);
    // The height of a line depends on the font and not on the text, so it can be taken from any
    // string, even the empty one used further down.
    const double line12 = surface.textHeight(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(line12, measureLineHeight(surface.font()));

    surface.moveTo(30.0, 10.0);
    surface.printLine(QStringLiteral("Primera"));
    EXPECT_DOUBLE_EQ(surface.currentX(), 0.0);
    EXPECT_DOUBLE_EQ(surface.currentY(), 10.0 + line12);

    // An empty line moves down without drawing anything.
    surface.printLine();
    EXPECT_DOUBLE_EQ(surface.currentY(), 10.0 + 2 * line12);

    // The line height is the one of the font in use when the line is printed.
    surface.setFontSize(24.0);
    surface.printText(QStringLiteral("Grande"));
    // "Grande" leaves Y alone, so " fin" shares its line, and the whole line moves down just once,
    // when printLine ends it.
    surface.printLine(QStringLiteral(" fin"));
    // 24 pt is twice 12 pt, so the step should be about two of the 12 pt lines; 1.9 is a lower
    // bound that a height left over from the old font could not reach.
    EXPECT_GT(surface.currentY() - (10.0 + 2 * line12), 1.9 * line12);
    EXPECT_DOUBLE_EQ(surface.currentY(), 10.0 + 2 * line12 + surface.textHeight(QString()));

    const auto texts = surface.texts();
    // Four printLine calls and one printText leave three texts, because the empty line recorded
    // none.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_DOUBLE_EQ(texts[0].x, 30.0);
    EXPECT_DOUBLE_EQ(texts[0].y, 10.0);
    EXPECT_DOUBLE_EQ(texts[1].x, 0.0);
    EXPECT_DOUBLE_EQ(texts[1].y, 10.0 + 2 * line12);
    // The line began at X 0, so the second piece starts at exactly the width of the first.
    EXPECT_DOUBLE_EQ(texts[2].x, texts[1].width);
}

TEST(PrintPosition, FontStaysUntilChanged)
{
    RecordingSurface surface;
    EXPECT_EQ(surface.font(), FontState());
    surface.setFontName(QStringLiteral("Courier New"));
    surface.setFontBold(true);
    surface.printText(QStringLiteral("A"));
    surface.printLine(QStringLiteral("B"));
    surface.setFontSize(14.0);
    surface.setFontItalic(true);
    surface.printText(QStringLiteral("C"));
    // Setting a whole FontState replaces name, size, bold and italic at once, where the single
    // setters above change one and keep the rest.
    surface.setFont(FontState());
    surface.printText(QStringLiteral("D"));

    const auto texts = surface.texts();
    ASSERT_EQ(texts.size(), 4u);
    const FontState courierBold = fontOf("Courier New", 10, true);
    EXPECT_EQ(texts[0].font, courierBold);
    EXPECT_EQ(texts[1].font, courierBold);
    // Size and italic were added to the name and bold set two texts earlier, so the third text
    // carries all four.
    EXPECT_EQ(texts[2].font, fontOf("Courier New", 14, true, true));
    EXPECT_EQ(texts[3].font, FontState());
    EXPECT_DOUBLE_EQ(texts[2].width, measureTextWidth(QStringLiteral("C"), texts[2].font));
}

TEST(RecordingSurface, KeepsEveryPrimitiveInOrderWithItsPage)
{
    RecordingSurface surface;
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);

    surface.setFontBold(true);
    surface.moveTo(10.0, 20.0);
    surface.printText(QStringLiteral("Cabecera"));
    surface.drawLine(10.0, 25.0, 200.0, 26.0, 0.5);
    surface.drawBox(10.0, 30.0, 50.0, 20.0);
    surface.fillBox(70.0, 30.0, 40.0, 10.0, QColor(200, 200, 200));
    surface.drawPicture(logo, 150.0, 5.0, 40.0, 20.0);
    EXPECT_EQ(surface.page(), 1);
    surface.newPage();
    EXPECT_EQ(surface.page(), 2);
    EXPECT_DOUBLE_EQ(surface.currentX(), 0.0);
    EXPECT_DOUBLE_EQ(surface.currentY(), 0.0);
    surface.printText(QStringLiteral("Suma anterior"));
    // Nothing is drawn on this third page, yet it is still recorded, and the document ends on it.
    surface.newPage();
    EXPECT_TRUE(surface.endDoc());
    // Ending the document takes the count back to 1, ready for the next one on the same surface.
    EXPECT_EQ(surface.page(), 1);

    const auto &items = surface.items();
    const std::vector<Kind> kinds = {Kind::Text,    Kind::Line,    Kind::Box,  Kind::FilledBox, Kind::Picture,
                                     Kind::NewPage, Kind::Text,    Kind::NewPage, Kind::EndDoc};
    // A NewPage item carries the number of the page it opens, not the one it closes, hence 2 and 3
    // at those places; EndDoc carries the last page.
    const std::vector<int> pages = {1, 1, 1, 1, 1, 2, 2, 3, 3};
    ASSERT_EQ(items.size(), kinds.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].kind, kinds[i]);
        EXPECT_EQ(items[i].page, pages[i]);
        // Each item keeps the font in use when it was recorded, shapes and page breaks included.
        // Bold was set before the first item and outlives both page changes.
        EXPECT_TRUE(items[i].font.bold);
    }
    EXPECT_EQ(items[0].text, QStringLiteral("Cabecera"));
    EXPECT_DOUBLE_EQ(items[0].x, 10.0);
    EXPECT_DOUBLE_EQ(items[0].y, 20.0);

    const auto &line = items[1];
    // Compared exactly, without tolerance: the recorder keeps the millimetres as they were passed,
    // with no conversion that could round them.
    EXPECT_EQ(std::tuple(line.x, line.y, line.x2, line.y2, line.penWidth), std::tuple(10.0, 25.0, 200.0, 26.0, 0.5));
    const auto &box = items[2];
    // drawBox was called without a pen width, so 0.2 mm is its default.
    EXPECT_EQ(std::tuple(box.x, box.y, box.width, box.height, box.penWidth), std::tuple(10.0, 30.0, 50.0, 20.0, 0.2));
    const auto &filled = items[3];
    EXPECT_EQ(std::tuple(filled.x, filled.y, filled.width, filled.height), std::tuple(70.0, 30.0, 40.0, 10.0));
    EXPECT_EQ(filled.color, QColor(200, 200, 200));
    const auto &picture = items[4];
    EXPECT_EQ(std::tuple(picture.x, picture.y, picture.width, picture.height), std::tuple(150.0, 5.0, 40.0, 20.0));
    EXPECT_EQ(picture.picture, logo);

    // The text after newPage was printed without a moveTo, so its position shows the reset to the
    // top-left corner.
    EXPECT_DOUBLE_EQ(items[6].x, 0.0);
    EXPECT_DOUBLE_EQ(items[6].y, 0.0);
}

// A document thrown away leaves only the documents ended before it.
TEST(RecordingSurface, AnAbortedDocumentIsForgotten)
{
    RecordingSurface surface;
    surface.printLine(QStringLiteral("Primero"));
    EXPECT_TRUE(surface.endDoc());
    surface.printLine(QStringLiteral("Mitad"));
    surface.newPage();
    surface.abortDoc();
    EXPECT_EQ(surface.page(), 1);
    surface.printLine(QStringLiteral("Segundo"));
    EXPECT_TRUE(surface.endDoc());
    std::vector<QString> texts;
    for (const auto &item : surface.texts())
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Primero"), QStringLiteral("Segundo")}));
    // Two texts and two EndDoc items. The aborted document must take its page break with it as
    // well as its text, or there would be more.
    EXPECT_EQ(surface.items().size(), 4u);
}

TEST(RecordingSurface, PageSizeOrientationAndCopies)
{
    RecordingSurface a4;
    EXPECT_EQ(std::pair(a4.pageWidth(), a4.pageHeight()), std::pair(210.0, 297.0));
    a4.setOrientation(Orientation::Landscape);
    EXPECT_EQ(std::pair(a4.pageWidth(), a4.pageHeight()), std::pair(297.0, 210.0));
    // Portrait brings back the first size, so turning the page loses neither measure.
    a4.setOrientation(Orientation::Portrait);
    EXPECT_EQ(std::pair(a4.pageWidth(), a4.pageHeight()), std::pair(210.0, 297.0));

    // A surface can start with a size of its own, given as width then height.
    RecordingSurface roll(80.0, 400.0);
    EXPECT_EQ(std::pair(roll.pageWidth(), roll.pageHeight()), std::pair(80.0, 400.0));
    EXPECT_EQ(roll.copies(), 1);
    roll.setCopies(3);
    EXPECT_EQ(roll.copies(), 3);
}

}  // namespace
}  // namespace print
