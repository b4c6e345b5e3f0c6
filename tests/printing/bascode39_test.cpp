// Code 39 barcodes: geometry, the character table, skipped characters.

#include "printing/bascode39.h"

#include "platform/print/recordingsurface.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace basCode39 {
namespace {

struct Rect {
    double x, y, w, h;
    QColor color;
};

// Keeps the bars in the order they are drawn, in twips, so the tests can address them by index.
// Each character takes five entries: the start character is 0 to 4, the first character of the
// text 5 to 9, and so on. Spaces are not drawn and have to be worked out from the distance between
// bars.
class Rects : public Destino {
public:
    void fillRectTwips(double x, double y, double width, double height, const QColor &color) override
    {
        rects.push_back({x, y, width, height, color});
    }
    std::vector<Rect> rects;
};

std::vector<Rect> draw(const QString &text, qint16 module)
{
    Iniciar_Codigo_Barras();
    Rects target;
    Dibujar_Codigo_Barras(target, text, module);
    return target.rects;
}

TEST(Code39, A1AtModule20StandsAtTheFixedPlaceAndEndsAt2220)
{
    const auto rects = draw(QStringLiteral("A1"), 20);
    ASSERT_EQ(rects.size(), 20u);  // start, A, 1, stop: five bars each
    // The start pattern at 20 twips a module: the first bar ends at 1220 and the next begins at
    // 1260, so that space is wide (40); the other three spaces are 20. The fifth bar ends at 1440,
    // 12 modules after 1200, and one more module of gap puts the next character at 1460.
    const double startX[] = {1200, 1260, 1300, 1360, 1420};
    const double startW[] = {20, 20, 40, 40, 20};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(rects[i].x, startX[i]) << i;
        EXPECT_DOUBLE_EQ(rects[i].w, startW[i]) << i;
    }
    // "A" (wide, narrow, narrow, narrow, wide bars) after the one-module gap.
    EXPECT_DOUBLE_EQ(rects[5].x, 1460);
    const double aW[] = {40, 20, 20, 20, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(rects[5 + i].w, aW[i]) << i;
    // The stop character starts 3 x 13 modules after the start character.
    EXPECT_DOUBLE_EQ(rects[15].x, 1200 + 3 * 13 * 20);
    // The stop character starts at 1980 and is 12 modules wide: 1980 + 240 = 2220. No gap follows
    // it.
    EXPECT_DOUBLE_EQ(rects.back().x + rects.back().w, 2220);
    for (const Rect &r : rects) {
        EXPECT_DOUBLE_EQ(r.y, 4100);
        EXPECT_DOUBLE_EQ(r.h, 150);
        EXPECT_EQ(r.color.name(), QStringLiteral("#000000"));
    }
}

TEST(Code39, EmptyTextDrawsStartAndStop13ModulesApart)
{
    const auto rects = draw(QString(), 35);
    ASSERT_EQ(rects.size(), 10u);
    EXPECT_DOUBLE_EQ(rects[0].x, 1200);
    EXPECT_DOUBLE_EQ(rects[5].x, 1200 + 13 * 35);
    for (int i = 0; i < 5; ++i) {
        // Stop repeats start, so the offsets inside each of the two must agree; the stop itself
        // begins at 1200 + 455 = 1655.
        EXPECT_DOUBLE_EQ(rects[5 + i].x - rects[5].x, rects[i].x - rects[0].x) << i;
        EXPECT_DOUBLE_EQ(rects[5 + i].w, rects[i].w) << i;
    }
}

TEST(Code39, CharactersOutsideTheTableAreSkipped)
{
    const auto expected = draw(QStringLiteral("1"), 20);
    // Lower case is not folded to upper case: "a1" must give the same bars as "1", without an "A".
    // A skipped character leaves no hole either, since the X positions are compared too.
    for (const QString &text : {QStringLiteral("a1"), QStringLiteral("1b"), QStringLiteral("\u00d11\u00e9#")}) {
        const auto rects = draw(text, 20);
        ASSERT_EQ(rects.size(), expected.size()) << qPrintable(text);
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_DOUBLE_EQ(rects[i].x, expected[i].x) << qPrintable(text) << " " << i;
            EXPECT_DOUBLE_EQ(rects[i].w, expected[i].w) << qPrintable(text) << " " << i;
        }
    }
}

TEST(Code39, AnAsteriskInTheTextUsesTheStartPattern)
{
    const auto rects = draw(QStringLiteral("*"), 20);
    ASSERT_EQ(rects.size(), 15u);
    for (int i = 0; i < 5; ++i) {
        // 260 is one character with its gap, 13 modules of 20 twips.
        EXPECT_DOUBLE_EQ(rects[5 + i].x - 260, rects[i].x) << i;
        EXPECT_DOUBLE_EQ(rects[5 + i].w, rects[i].w) << i;
    }
}

// Every character of the table: 5 bars and 4 spaces, exactly three of the
// nine wide, 12 modules plus the gap, and no two characters alike.
TEST(Code39, EveryCharacterHasADistinctThreeOfNinePattern)
{
    const QString table = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
    ASSERT_EQ(table.size(), 44);
    std::set<QString> seen;
    for (const QChar c : table) {
        const auto rects = draw(QString(c), 10);
        ASSERT_EQ(rects.size(), 15u) << qPrintable(QString(c));
        QString pattern;
        // Builds nine digits, bar and space in turn, with 1 for narrow and 2 for wide. The
        // asterisk gives 121121211: its second digit is the wide space and its fifth and seventh
        // are the wide bars. The last bar has no space of its own, hence the check on i.
        for (int i = 5; i < 10; ++i) {
            pattern += QString::number(int(rects[i].w / 10));
            if (i < 9)
                pattern += QString::number(int((rects[i + 1].x - rects[i].x - rects[i].w) / 10));
        }
        EXPECT_EQ(pattern.count(QLatin1Char('2')), 3) << qPrintable(QString(c)) << " " << qPrintable(pattern);
        EXPECT_EQ(pattern.count(QLatin1Char('1')), 6) << qPrintable(QString(c)) << " " << qPrintable(pattern);
        // Three wide and six narrow elements make 3 x 2 + 6 = 12 modules; the gap brings the step
        // to 13, or 130 twips at module 10.
        EXPECT_DOUBLE_EQ(rects[10].x - rects[5].x, 130) << qPrintable(QString(c));
        EXPECT_TRUE(seen.insert(pattern).second) << qPrintable(QString(c)) << " repeats " << qPrintable(pattern);
    }
    EXPECT_EQ(draw(QStringLiteral("0"), 10)[5].w, 10);  // "0" starts with a narrow bar
}

TEST(Code39, OnThePrinterSurfaceTwipsBecomeMillimetres)
{
    Iniciar_Codigo_Barras();
    print::RecordingSurface surface;
    DestinoSuperficie target(surface);
    Dibujar_Codigo_Barras(target, QStringLiteral("A1"), 20);
    ASSERT_EQ(surface.items().size(), 20u);
    const auto &first = surface.items().front();
    EXPECT_EQ(first.kind, print::RecordingSurface::Kind::FilledBox);
    // An inch is 1440 twips or 25.4 mm, so 1200 twips are about 21.17 mm and 4100 about 72.32 mm.
    EXPECT_NEAR(first.x, 1200 * 25.4 / 1440, 1e-9);
    EXPECT_NEAR(first.y, 4100 * 25.4 / 1440, 1e-9);
    EXPECT_NEAR(first.width, 20 * 25.4 / 1440, 1e-9);
    EXPECT_NEAR(first.height, 150 * 25.4 / 1440, 1e-9);
    EXPECT_EQ(first.color.name(), QStringLiteral("#000000"));
    const auto &last = surface.items().back();
    EXPECT_NEAR(last.x + last.width, 2220 * 25.4 / 1440, 1e-9);
}

}  // namespace
}  // namespace basCode39
