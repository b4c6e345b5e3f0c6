#pragma once
// The printer surface: every printout of the program draws through this
// interface, in millimetres, with the semantics of a classic page printer:
//
//  * a current font (name, size in points, bold, italic) that stays until changed;
//  * a current position (CurrentX, CurrentY); text is placed with its top-left
//    corner at the current position, and afterwards the position is left at the
//    end of the text: X after its last character, Y unchanged (printText) or
//    moved to the next line start (printLine: X back to 0, Y down one line);
//  * text width and height measured in the current font;
//  * lines, filled boxes and pictures at absolute positions;
//  * new page, end of document, page number, orientation and copies.
//
// Two backends implement it: PainterSurface (a QPrinter: an installed printer
// by its exact name, or a PDF file) and RecordingSurface (keeps every
// primitive for tests). Both measure text the same way, so a layout computed
// on one is the layout of the other.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace print {

struct FontState {
    QString name = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontState &) const = default;
};

enum class Orientation { Portrait, Landscape };

class Surface {
public:
    virtual ~Surface() = default;

    // Font state.
    void setFont(const FontState &font) { font_ = font; }
    void setFontName(const QString &name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool bold) { font_.bold = bold; }
    void setFontItalic(bool italic) { font_.italic = italic; }
    const FontState &font() const { return font_; }

    // Current position in millimetres from the top-left of the printable page.
    double currentX() const
    {
        advance();
        return x_;
    }
    double currentY() const { return y_; }
    void setCurrentX(double mm)
    {
        passed_.clear();
        x_ = mm;
    }
    void setCurrentY(double mm) { y_ = mm; }
    void moveTo(double xMm, double yMm)
    {
        passed_.clear();
        x_ = xMm;
        y_ = yMm;
    }

    // Measurements in the current font, in millimetres.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;  // one line: the font's line height

    // Text at the current position; X moves past the text.
    void printText(const QString &text);
    // Text at the current position, then X = 0 and Y one line lower.
    void printLine(const QString &text = QString());

    // Drawing at absolute positions (millimetres).
    virtual void drawLine(double x1, double y1, double x2, double y2, double widthMm = 0.2) = 0;
    virtual void fillBox(double x, double y, double width, double height, const QColor &color) = 0;
    virtual void drawBox(double x, double y, double width, double height, double widthMm = 0.2) = 0;
    virtual void drawPicture(const QImage &picture, double x, double y, double width, double height) = 0;

    // Pages and document. newPage moves the position back to the top-left.
    // After endDoc the next drawing starts a new document at page 1.
    virtual void newPage() = 0;
    virtual bool endDoc() = 0;  // false when the document could not be completed
    // Throws the document being drawn away: nothing of it goes out, and the
    // next drawing starts a new document at page 1. A printout that fails
    // half-way ends with this, so no half document reaches the printer.
    virtual void abortDoc() = 0;
    // Why the last endDoc failed, in words for the user; empty when it did not.
    virtual QString errorString() const { return {}; }
    virtual int page() const = 0;  // 1-based number of the page being drawn

    // Page geometry in millimetres (printable area).
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // A page of exactly this size in millimetres, portrait, e.g. a ticket
    // roll 80 mm wide and as long as its content. Set before the first
    // drawing.
    virtual void setPageSize(double /*widthMm*/, double /*heightMm*/) {}
    virtual void setOrientation(Orientation) {}
    virtual void setCopies(int) {}

protected:
    // Backends put the text with its top-left corner at (x, y) in `font`.
    virtual void drawText(double x, double y, const QString &text, const FontState &font) = 0;

private:
    // Moves X past the text printText left behind. A text placed at a given
    // position is rarely followed by another at X, so it is measured only
    // when X is read or used.
    void advance() const;

    FontState font_;
    mutable double x_ = 0.0;
    double y_ = 0.0;
    mutable QString passed_;  // the last text printText drew, X not yet past it
    FontState passedFont_;
};

// Measuring shared by every backend (points-to-millimetres through a fixed
// high-resolution device, after the program's font substitutions).
double measureTextWidth(const QString &text, const FontState &font);
double measureLineHeight(const FontState &font);  // ascent + descent + the gap between lines
double measureAscent(const FontState &font);      // top of the line to the baseline

// The resolution, in dots per inch, of the device every measurement is made on.
inline constexpr int kMeasureDpi = 1200;

// The Qt font for `font`: substituted family, size in points, no hinting,
// kerning or ligatures.
QFont toQFont(const FontState &font);

// How a backend draws text so that it has exactly the measured size: in
// `font` (a pixel size), with one pixel of it `mmPerPixel` millimetres, and
// the baseline `ascent` pixels below the top of the text.
struct FontPlacement {
    QFont font;
    double mmPerPixel;
    double ascent;
};
FontPlacement fontPlacement(const FontState &font);

// Installs the substitutions of the usual office fonts by the metric-compatible
// free ones (Arial -> Liberation Sans, ...). Called once at start-up; the
// first measurement installs them too if start-up has not yet.
void installFontSubstitutions();

}  // namespace print
