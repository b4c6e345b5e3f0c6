/*
 * Records drawing calls as a flat list of items that can be measured, inspected or replayed on
 * another surface. Each primitive goes through add(), which stamps it with the current page and
 * font, and the caller then fills in what its kind needs. Ending a document adds a marker instead
 * of clearing the list, so several documents can follow each other and abortDoc() can tell where
 * the unfinished one begins.
 */
#include "platform/print/recordingsurface.h"

#include <algorithm>

namespace print {

RecordingSurface::RecordingSurface(double pageWidthMm, double pageHeightMm)
    : portraitWidth_(pageWidthMm), portraitHeight_(pageHeightMm)
{
}

// The reference points into the vector and is valid only until the next item is added, so callers
// fill it in at once.
RecordingSurface::Item &RecordingSurface::add(Kind kind, double x, double y)
{
    Item &item = items_.emplace_back();
    item.kind = kind;
    item.page = page_;
    item.x = x;
    item.y = y;
    item.font = font();
    return item;
}

void RecordingSurface::drawText(double x, double y, const QString &text, const FontState &textFont)
{
    Item &item = add(Kind::Text, x, y);
    item.text = text;
    item.font = textFont;
    // Measured now, so contentBottom can use the height without measuring the text again.
    item.width = measureTextWidth(text, textFont);
    item.height = measureLineHeight(textFont);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, double widthMm)
{
    Item &item = add(Kind::Line, x1, y1);
    item.x2 = x2;
    item.y2 = y2;
    item.penWidth = widthMm;
}

void RecordingSurface::fillBox(double x, double y, double width, double height, const QColor &color)
{
    Item &item = add(Kind::FilledBox, x, y);
    item.width = width;
    item.height = height;
    item.color = color;
}

void RecordingSurface::drawBox(double x, double y, double width, double height, double widthMm)
{
    Item &item = add(Kind::Box, x, y);
    item.width = width;
    item.height = height;
    item.penWidth = widthMm;
}

void RecordingSurface::drawPicture(const QImage &picture, double x, double y, double width, double height)
{
    Item &item = add(Kind::Picture, x, y);
    item.width = width;
    item.height = height;
    item.picture = picture;
}

void RecordingSurface::newPage()
{
    // Counted before recording, so the marker carries the number of the page it starts.
    ++page_;
    moveTo(0.0, 0.0);
    add(Kind::NewPage, 0.0, 0.0);
}

bool RecordingSurface::endDoc()
{
    // Recorded before the reset, while page_ and the position still belong to the ending document.
    add(Kind::EndDoc, currentX(), currentY());
    page_ = 1;
    moveTo(0.0, 0.0);
    return true;
}

void RecordingSurface::abortDoc()
{
    // The base of the reverse iterator lies just past the last end marker. For Text, EndDoc, Text,
    // Line it is index 2, so the last two go; with no marker it is the beginning and everything
    // goes.
    const auto ended = std::find_if(items_.rbegin(), items_.rend(), [](const Item &i) { return i.kind == Kind::EndDoc; });
    items_.erase(ended.base(), items_.end());
    page_ = 1;
    moveTo(0.0, 0.0);
}

void RecordingSurface::replay(Surface &target) const
{
    for (const Item &item : items_) {
        switch (item.kind) {
        case Kind::Text:
            // Text is replayed through the public font, position and print calls because drawText
            // is protected; the target is left with the last text's font.
            target.setFont(item.font);
            target.moveTo(item.x, item.y);
            target.printText(item.text);
            break;
        case Kind::Line:
            target.drawLine(item.x, item.y, item.x2, item.y2, item.penWidth);
            break;
        case Kind::Box:
            target.drawBox(item.x, item.y, item.width, item.height, item.penWidth);
            break;
        case Kind::FilledBox:
            target.fillBox(item.x, item.y, item.width, item.height, item.color);
            break;
        case Kind::Picture:
            target.drawPicture(item.picture, item.x, item.y, item.width, item.height);
            break;
        case Kind::NewPage:
            target.newPage();
            break;
        case Kind::EndDoc:
            break;
        }
    }
}

// Pages are not told apart: the result is the largest y on any of them. A text at 10 with height 5
// and a line from 12 to 20 give 20; pen width is not counted.
double RecordingSurface::contentBottom() const
{
    double bottom = 0.0;
    for (const Item &item : items_) {
        switch (item.kind) {
        case Kind::Text:
        case Kind::Box:
        case Kind::FilledBox:
        case Kind::Picture:
            bottom = std::max(bottom, item.y + item.height);
            break;
        case Kind::Line:
            bottom = std::max({bottom, item.y, item.y2});
            break;
        case Kind::NewPage:
        case Kind::EndDoc:
            break;
        }
    }
    return bottom;
}

double RecordingSurface::pageWidth() const
{
    // The stored sizes stay portrait and are swapped on reading: 210 by 297 reports a width of 297
    // in landscape.
    return orientation_ == Orientation::Portrait ? portraitWidth_ : portraitHeight_;
}

double RecordingSurface::pageHeight() const
{
    return orientation_ == Orientation::Portrait ? portraitHeight_ : portraitWidth_;
}

std::vector<RecordingSurface::Item> RecordingSurface::texts() const
{
    std::vector<Item> result;
    for (const Item &item : items_)
        if (item.kind == Kind::Text)
            result.push_back(item);
    return result;
}

}  // namespace print
