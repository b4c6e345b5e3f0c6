#pragma once
// A surface that draws nothing and keeps every primitive, in order, so tests
// can check a printout: what was printed, where, in which font, on which page.

#include "platform/print/surface.h"

#include <vector>

namespace print {

class RecordingSurface : public Surface {
public:
    struct Item {
        enum class Kind { Text, Line, Box, FilledBox, Picture, NewPage, EndDoc };
        Kind kind = Kind::Text;
        int page = 1;       // for NewPage, the page it starts; for EndDoc, the last page
        double x = 0.0;     // top-left of text, box and picture; start of a line
        double y = 0.0;
        double x2 = 0.0;    // end of a line
        double y2 = 0.0;
        double width = 0.0;   // box and picture; for text, its measured width
        double height = 0.0;  // box and picture; for text, the line height
        double penWidth = 0.0;  // line and box
        QColor color;           // filled box
        QImage picture;
        QString text;
        FontState font;  // the current font when the item was recorded
    };
    using Kind = Item::Kind;

    // Portrait page size in millimetres; landscape swaps the two.
    explicit RecordingSurface(double pageWidthMm = 210.0, double pageHeightMm = 297.0);

    void drawLine(double x1, double y1, double x2, double y2, double widthMm = 0.2) override;
    void fillBox(double x, double y, double width, double height, const QColor &color) override;
    void drawBox(double x, double y, double width, double height, double widthMm = 0.2) override;
    void drawPicture(const QImage &picture, double x, double y, double width, double height) override;

    void newPage() override;
    bool endDoc() override;  // records the end and succeeds
    void abortDoc() override;  // forgets the items of the unfinished document
    int page() const override { return page_; }

    double pageWidth() const override;
    double pageHeight() const override;

    void setPageSize(double width, double height) override
    {
        portraitWidth_ = width;
        portraitHeight_ = height;
        orientation_ = Orientation::Portrait;
    }
    void setOrientation(Orientation orientation) override { orientation_ = orientation; }
    // The lowest point any item reaches: the bottom of its text, line, box
    // or picture (0 when nothing was drawn).
    double contentBottom() const;
    void setCopies(int copies) override { copies_ = copies; }
    Orientation orientation() const { return orientation_; }
    int copies() const { return copies_; }

    const std::vector<Item> &items() const { return items_; }
    // Draws every recorded item, in order, on `target`: a printout laid out
    // here first reaches the printer only once it is complete. The end of
    // the document is left to the caller; orientation and page size are set
    // on `target` beforehand.
    void replay(Surface &target) const;
    std::vector<Item> texts() const;  // the Text items only, in order

protected:
    void drawText(double x, double y, const QString &text, const FontState &font) override;

private:
    Item &add(Kind kind, double x, double y);

    std::vector<Item> items_;
    double portraitWidth_;
    double portraitHeight_;
    Orientation orientation_ = Orientation::Portrait;
    int copies_ = 1;
    int page_ = 1;
};

}  // namespace print
