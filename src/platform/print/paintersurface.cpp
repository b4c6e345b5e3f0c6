/*
 * Draws a document in millimetres through QPainter into a PDF file and, for an installed printer,
 * passes that file on as a print job. The first drawing call starts the document through begin(),
 * which sets up the millimetre transform; texts then switch to a pixel scale and the other
 * primitives switch back. A failure to start or to change page is remembered in failed_ and
 * reported by endDoc(). Both endDoc() and abortDoc() reset that state, so the surface can take
 * another document.
 */
#include "platform/print/paintersurface.h"

#include "platform/print/cupsjob.h"

#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace print {

namespace {

constexpr double kMmPerInch = 25.4;

QPen outlinePen(double widthMm)
{
    // A width of 0 is the thinnest line the device can draw.
    return QPen(Qt::black, widthMm > 0.0 ? widthMm : 0.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// A printer that writes a PDF file on the whole sheet of `size`.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path, const QPageSize &size)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(size);
    printer->setPageOrientation(QPageLayout::Portrait);
    // Full-page mode puts the origin at the corner of the sheet instead of the corner of the
    // printable area.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

// Shared by forPrinter, endDoc and abortDoc, which must all mean the same file in the spool
// directory.
const QString SpoolFile = QStringLiteral("documento.pdf");

}  // namespace

PainterSurface::PainterSurface(std::unique_ptr<QPrinter> printer, const QString &printerName)
    : printer_(std::move(printer)), painter_(std::make_unique<QPainter>()), printerName_(printerName)
{
    // One fine resolution for every output, whatever the driver's default.
    printer_->setResolution(kMeasureDpi);
}

PainterSurface::~PainterSurface()
{
    // The painter has to end while its printer and the spool directory still exist. Members are
    // destroyed in reverse order of declaration, which would remove the spool directory first.
    if (painter_->isActive())
        abortDoc();
}

std::unique_ptr<PainterSurface> PainterSurface::forPrinter(const QString &printerName, QString *error)
{
    if (printerName.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(printerName, Qt::CaseSensitive)) {
        if (error)
            *error = QStringLiteral("No hay ninguna impresora llamada \"%1\"").arg(printerName);
        return nullptr;
    }
    auto spool = std::make_unique<QTemporaryDir>();
    if (!spool->isValid()) {
        if (error)
            *error = QStringLiteral("No se puede preparar el trabajo de impresion: %1").arg(spool->errorString());
        return nullptr;
    }
    // The sheet the printer is set up for; A4 when it does not say.
    QPageSize size = QPrinterInfo::printerInfo(printerName).defaultPageSize();
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    // The constructor is private, so std::make_unique cannot be used.
    auto surface = std::unique_ptr<PainterSurface>(
        new PainterSurface(pdfPrinter(spool->filePath(SpoolFile), size), printerName));
    // The directory is deleted with its QTemporaryDir, so the surface must own it until the job
    // has been sent.
    surface->spool_ = std::move(spool);
    return surface;
}

std::unique_ptr<PainterSurface> PainterSurface::forPdf(const QString &path)
{
    return std::unique_ptr<PainterSurface>(new PainterSurface(pdfPrinter(path, QPageSize(QPageSize::A4)), QString()));
}

void PainterSurface::setPageSize(double width, double height)
{
    // ExactMatch keeps the given measures instead of snapping to a standard size that is nearly
    // the same. Portrait is restored so that `width` stays the horizontal side.
    printer_->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer_->setPageOrientation(QPageLayout::Portrait);
}

bool PainterSurface::begin()
{
    if (painter_->isActive())
        return true;
    // A failed start is not retried until endDoc or abortDoc clears the flag, so later drawing
    // calls do nothing.
    if (failed_)
        return false;
    if (!painter_->begin(printer_.get())) {
        failed_ = true;
        return false;
    }
    // From here on the painter's units are millimetres.
    const double dotsPerMm = printer_->resolution() / kMmPerInch;
    // At 600 dots per inch, for example, the factor is 600 / 25.4, about 23.6 dots to the
    // millimetre.
    painter_->scale(dotsPerMm, dotsPerMm);
    millimetres_ = painter_->worldTransform();
    // A newly begun painter has neither a text scale nor a font from an earlier document, so the
    // remembered ones must not suppress setting them.
    textScale_.reset();
    textFont_.reset();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

// An empty textScale_ means the painter is already in millimetres. Every primitive except text
// calls this first: under a text scale of 0.1, a line meant to end at 50 mm would end at 5 mm.
void PainterSurface::inMillimetres()
{
    if (!textScale_)
        return;
    painter_->setWorldTransform(millimetres_);
    textScale_.reset();
}

void PainterSurface::drawText(double x, double y, const QString &text, const FontState &font)
{
    if (!begin())
        return;
    // Drawn in the pixels of the measuring font, so the text on paper has
    // exactly the measured size whatever the printer's resolution. Every
    // change of the painter's state costs the document a new graphics
    // state, so the scale stays while the texts keep their font size, and
    // font and pen are set only when they change.
    const FontPlacement placement = fontPlacement(font);
    if (textScale_ != placement.mmPerPixel) {
        // Built from the saved millimetre transform, not the current one, so successive font sizes
        // do not multiply their scales.
        painter_->setWorldTransform(QTransform(millimetres_).scale(placement.mmPerPixel, placement.mmPerPixel));
        textScale_ = placement.mmPerPixel;
    }
    if (!textFont_ || *textFont_ != font) {
        painter_->setFont(placement.font);
        textFont_ = font;
    }
    // Lines and boxes leave their own pen behind; its width does not affect text, so only colour
    // and style are checked.
    if (painter_->pen().color() != Qt::black || painter_->pen().style() == Qt::NoPen)
        painter_->setPen(Qt::black);
    // QPainter places text by its baseline, while `y` is the top of the line. With 0.1 mm per
    // pixel and an ascent of 12 pixels, (20, 30) mm becomes pixel (200, 312), a baseline at 31.2
    // mm.
    painter_->drawText(QPointF(x / placement.mmPerPixel, y / placement.mmPerPixel + placement.ascent), text);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, double widthMm)
{
    if (!begin())
        return;
    inMillimetres();
    painter_->setPen(outlinePen(widthMm));
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::fillBox(double x, double y, double width, double height, const QColor &color)
{
    if (!begin())
        return;
    inMillimetres();
    painter_->fillRect(QRectF(x, y, width, height), color);
}

void PainterSurface::drawBox(double x, double y, double width, double height, double widthMm)
{
    if (!begin())
        return;
    inMillimetres();
    painter_->setPen(outlinePen(widthMm));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(x, y, width, height));
}

void PainterSurface::drawPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (!begin())
        return;
    inMillimetres();
    painter_->drawImage(QRectF(x, y, width, height), picture);
}

void PainterSurface::newPage()
{
    // Calling begin() here means that a new page asked for before any drawing starts the document
    // and leaves its first page blank.
    if (begin() && !printer_->newPage())
        failed_ = true;
    ++page_;
    moveTo(0.0, 0.0);
}

bool PainterSurface::endDoc()
{
    error_.clear();
    bool ok = !failed_;
    const bool drawn = painter_->isActive();
    // end() stands first so that it runs even after an earlier failure. It also completes the PDF,
    // which must happen before the file is submitted.
    if (drawn)
        ok = painter_->end() && ok;
    const QString destination = printerName_.isEmpty() ? printer_->outputFileName() : printerName_;
    if (!ok) {
        error_ = QStringLiteral("No se ha podido completar el documento para %1").arg(destination);
    } else if (drawn && !printerName_.isEmpty()) {
        QString refusal;
        ok = submitPdfJob(printerName_, spool_->filePath(SpoolFile), QStringLiteral("Mostrador"), copies_, &refusal);
        if (!ok)
            error_ = QStringLiteral("No se ha podido imprimir en la impresora %1: %2").arg(printerName_, refusal);
    }
    failed_ = false;
    page_ = 1;
    moveTo(0.0, 0.0);
    return ok;
}

void PainterSurface::abortDoc()
{
    // Only a document in progress loses its file; a PDF already completed by endDoc stays. Ending
    // the painter comes first because that still writes to the file.
    if (painter_->isActive()) {
        painter_->end();
        QFile::remove(printerName_.isEmpty() ? printer_->outputFileName() : spool_->filePath(SpoolFile));
    }
    error_.clear();
    failed_ = false;
    page_ = 1;
    moveTo(0.0, 0.0);
}

double PainterSurface::pageWidth() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double PainterSurface::pageHeight() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

void PainterSurface::setOrientation(Orientation orientation)
{
    printer_->setPageOrientation(orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                                       : QPageLayout::Landscape);
}

void PainterSurface::setCopies(int copies)
{
    // A printer's copies are the scheduler's to make.
    copies_ = copies;
    // A printer's count travels with submitPdfJob instead, so the spool file is not asked to carry
    // copies as well.
    if (printerName_.isEmpty())
        printer_->setCopyCount(copies);
}

}  // namespace print
