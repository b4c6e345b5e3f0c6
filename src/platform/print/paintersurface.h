#pragma once
// The surface that really prints: QPainter on a QPrinter, in millimetres from
// the top-left corner of the sheet, on the whole sheet (no margins). The
// document begins with the first drawing, so page size, orientation and
// copies are set before that.
//
// Each page is drawn into the PDF file on disk as it is laid out, so the
// memory a printout needs does not grow with its pages. For an installed
// printer that file is a spool file, handed to the print scheduler as one job
// only when the document ends; the scheduler's answer decides whether endDoc
// succeeds. A document thrown away (abortDoc, or never ended) never reaches
// the printer, and its PDF file is removed.

#include "platform/print/surface.h"

#include <QTransform>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QTemporaryDir;

namespace print {

class PainterSurface : public Surface {
public:
    // An installed printer chosen by its exact name (letter case included).
    // Null, with `error` filled, when there is no printer of that name.
    static std::unique_ptr<PainterSurface> forPrinter(const QString &printerName, QString *error = nullptr);
    // A PDF file, A4 portrait with no margins.
    static std::unique_ptr<PainterSurface> forPdf(const QString &path);

    ~PainterSurface() override;  // throws an unfinished document away

    void setPageSize(double width, double height) override;

    void drawLine(double x1, double y1, double x2, double y2, double widthMm = 0.2) override;
    void fillBox(double x, double y, double width, double height, const QColor &color) override;
    void drawBox(double x, double y, double width, double height, double widthMm = 0.2) override;
    void drawPicture(const QImage &picture, double x, double y, double width, double height) override;

    void newPage() override;
    // Finishes the document; false when it could not be started or written,
    // or the printer's scheduler did not accept it (errorString says why).
    // With nothing drawn there is no document, and the result is true.
    bool endDoc() override;
    void abortDoc() override;
    QString errorString() const override { return error_; }
    int page() const override { return page_; }

    double pageWidth() const override;
    double pageHeight() const override;

    void setOrientation(Orientation orientation) override;
    void setCopies(int copies) override;

protected:
    void drawText(double x, double y, const QString &text, const FontState &font) override;

private:
    PainterSurface(std::unique_ptr<QPrinter> printer, const QString &printerName);
    bool begin();  // starts the document if needed; false when it cannot
    void inMillimetres();  // the painter back in millimetres after texts

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString printerName_;  // the installed printer the document goes to; empty for a PDF file
    std::unique_ptr<QTemporaryDir> spool_;  // where a printer's document is rendered
    int copies_ = 1;
    int page_ = 1;
    bool failed_ = false;
    QString error_;
    QTransform millimetres_;             // the painter's transform in millimetres
    std::optional<double> textScale_;    // millimetres per pixel while texts are drawn
    std::optional<FontState> textFont_;  // the painter's font, once a text set it
};

}  // namespace print
