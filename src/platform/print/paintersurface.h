#pragma once
// The surface that really prints: QPainter on a QPrinter, in millimetres from
// the top-left of the printable area. The document begins with the first
// drawing, so page size, orientation and copies are set before that.

#include "platform/print/surface.h"

#include <memory>

class QPainter;
class QPrinter;

namespace print {

class PainterSurface : public Surface {
public:
    // An installed printer chosen by its exact name (letter case included).
    // Null, with `error` filled, when there is no printer of that name.
    static std::unique_ptr<PainterSurface> forPrinter(const QString &printerName, QString *error = nullptr);
    // A PDF file, A4 portrait with no margins.
    static std::unique_ptr<PainterSurface> forPdf(const QString &path);

    ~PainterSurface() override;  // ends an unfinished document, so it is not lost

    void setPageSize(double width, double height) override;

    void drawLine(double x1, double y1, double x2, double y2, double widthMm = 0.2) override;
    void fillBox(double x, double y, double width, double height, const QColor &color) override;
    void drawBox(double x, double y, double width, double height, double widthMm = 0.2) override;
    void drawPicture(const QImage &picture, double x, double y, double width, double height) override;

    void newPage() override;
    // Finishes the document; false when it could not be started or written.
    // With nothing drawn there is no document, and the result is true.
    bool endDoc() override;
    int page() const override { return page_; }

    double pageWidth() const override;
    double pageHeight() const override;

    void setOrientation(Orientation orientation) override;
    void setCopies(int copies) override;

protected:
    void drawText(double x, double y, const QString &text, const FontState &font) override;

private:
    explicit PainterSurface(std::unique_ptr<QPrinter> printer);
    bool begin();  // starts the document if needed; false when it cannot

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int page_ = 1;
    bool failed_ = false;
};

}  // namespace print
