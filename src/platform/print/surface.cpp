#include "platform/print/surface.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <mutex>
#include <vector>

namespace print {

namespace {

constexpr double kMmPerInch = 25.4;

// A small image whose only use is its resolution: every measurement is made
// against it, so the numbers do not depend on the screen or the printer.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / (kMmPerInch / 1000.0));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Fonts come in whole pixel sizes, so text is measured at the whole pixel
// size nearest to its point size on the measuring device, and scaled by the
// remaining fraction: the results are then exactly proportional to the points.
struct Measurer {
    QFont font;
    double mmPerPixel;
    QFontMetricsF metrics;
    double lineHeight = 0.0;  // millimetres, see measureLineHeight
};

// The gap between lines, counted as page printers count it: the line gap of
// the font's horizontal header, less whatever its ascent and descent already
// reach beyond the header's own. Fonts that give room to accents in their
// ascent (Carlito, as the font it stands in for) thus keep their usual line
// height, where the plain line gap would add that room a second time.
double externalLeading(const Measurer &m)
{
    const QRawFont raw = QRawFont::fromFont(m.font);
    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() < 10 || raw.unitsPerEm() <= 0)
        return m.metrics.leading();
    const auto field = [&hhea](int offset) { return qFromBigEndian<qint16>(hhea.constData() + offset); };
    const double pixelsPerUnit = m.font.pixelSize() / raw.unitsPerEm();
    const double headerHeight = (field(4) - field(6)) * pixelsPerUnit;
    const double lineGap = field(8) * pixelsPerUnit;
    return std::max(0.0, lineGap - (m.metrics.height() - headerHeight));
}

Measurer makeMeasurer(const FontState &state)
{
    const double pixels = state.size * kMeasureDpi / 72.0;
    const int whole = std::max(1, qRound(pixels));
    QFont font = toQFont(state);
    font.setPixelSize(whole);
    const double mmPerPixel = pixels / whole * kMmPerInch / kMeasureDpi;
    Measurer m{font, mmPerPixel, QFontMetricsF(font, &measureDevice())};
    m.lineHeight = (m.metrics.height() + externalLeading(m)) * m.mmPerPixel;
    return m;
}

// A printout measures every text it places, in the few fonts it uses: the
// measurers of the fonts used last are kept, most recent first.
const Measurer &measurerFor(const FontState &state)
{
    struct Kept {
        FontState font;
        Measurer measurer;
    };
    // Kept until the program ends, never destroyed: fonts must not outlive
    // the application object.
    thread_local auto &kept = *new std::vector<Kept>;
    constexpr size_t Fonts = 16;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].font == state) {
            if (i > 0)
                std::swap(kept[i], kept[0]);
            return kept[0].measurer;
        }
    }
    if (kept.size() == Fonts)
        kept.pop_back();
    kept.insert(kept.begin(), Kept{state, makeMeasurer(state)});
    return kept[0].measurer;
}

}  // namespace

void installFontSubstitutions()
{
    static const struct {
        const char *office;
        const char *standIn;
    } table[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Calibri", "Carlito"},
        {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
    };
    for (const auto &row : table)
        QFont::insertSubstitution(QString::fromLatin1(row.office), QString::fromLatin1(row.standIn));
}

QFont toQFont(const FontState &font)
{
    // Measuring must not depend on whether start-up has run yet.
    static std::once_flag installed;
    std::call_once(installed, installFontSubstitutions);

    QFont qfont(QFont::substitute(font.name));
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // Plain glyph advances: no kerning and no ligatures, so a line measures as
    // its characters do, and the text of a PDF stays searchable.
    qfont.setKerning(false);
    qfont.setStyleStrategy(QFont::PreferNoShaping);
    return qfont;
}

FontPlacement fontPlacement(const FontState &font)
{
    const Measurer &m = measurerFor(font);
    return {m.font, m.mmPerPixel, m.metrics.ascent()};
}

double measureTextWidth(const QString &text, const FontState &font)
{
    if (text.isEmpty())
        return 0.0;
    // A text placed by its width is measured to be placed and again to move
    // the position past it: the last measure is kept for the second time.
    struct Last {
        QString text;
        FontState font;
        double width = 0.0;
    };
    thread_local Last last;
    if (last.text == text && last.font == font)
        return last.width;
    const Measurer &m = measurerFor(font);
    last = {text, font, m.metrics.horizontalAdvance(text) * m.mmPerPixel};
    return last.width;
}

double measureLineHeight(const FontState &font)
{
    return measurerFor(font).lineHeight;
}

double measureAscent(const FontState &font)
{
    const Measurer &m = measurerFor(font);
    return m.metrics.ascent() * m.mmPerPixel;
}

double Surface::textWidth(const QString &text) const
{
    return measureTextWidth(text, font_);
}

double Surface::textHeight(const QString &) const
{
    return measureLineHeight(font_);
}

void Surface::advance() const
{
    if (passed_.isEmpty())
        return;
    x_ += measureTextWidth(passed_, passedFont_);
    passed_.clear();
}

void Surface::printText(const QString &text)
{
    advance();
    if (text.isEmpty())
        return;
    drawText(x_, y_, text, font_);
    passed_ = text;
    passedFont_ = font_;
}

void Surface::printLine(const QString &text)
{
    advance();
    if (!text.isEmpty())
        drawText(x_, y_, text, font_);
    x_ = 0.0;
    y_ += textHeight(text);
}

}  // namespace print
