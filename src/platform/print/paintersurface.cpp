#include "platform/print/paintersurface.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

constexpr double kMmPerInch = 25.4;

QPen outlinePen(double widthMm)
{
    // A width of 0 is the thinnest line the device can draw.
    return QPen(Qt::black, widthMm > 0.0 ? widthMm : 0.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

}  // namespace

PainterSurface::PainterSurface(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), painter_(std::make_unique<QPainter>())
{
    // One fine resolution for every output, whatever the driver's default.
    printer_->setResolution(kMeasureDpi);
}

PainterSurface::~PainterSurface()
{
    if (painter_->isActive())
        painter_->end();
}

std::unique_ptr<PainterSurface> PainterSurface::forPrinter(const QString &printerName, QString *error)
{
    if (printerName.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(printerName, Qt::CaseSensitive)) {
        if (error)
            *error = QStringLiteral("No hay ninguna impresora llamada \"%1\"").arg(printerName);
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    printer->setPrinterName(printerName);
    return std::unique_ptr<PainterSurface>(new PainterSurface(std::move(printer)));
}

std::unique_ptr<PainterSurface> PainterSurface::forPdf(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return std::unique_ptr<PainterSurface>(new PainterSurface(std::move(printer)));
}

void PainterSurface::setPageSize(double width, double height)
{
    printer_->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer_->setPageOrientation(QPageLayout::Portrait);
}

bool PainterSurface::begin()
{
    if (painter_->isActive())
        return true;
    if (failed_)
        return false;
    if (!painter_->begin(printer_.get())) {
        failed_ = true;
        return false;
    }
    // From here on the painter's units are millimetres.
    const double dotsPerMm = printer_->resolution() / kMmPerInch;
    painter_->scale(dotsPerMm, dotsPerMm);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

void PainterSurface::drawText(double x, double y, const QString &text, const FontState &font)
{
    if (!begin())
        return;
    // Drawn in the pixels of the measuring font, so the text on paper has
    // exactly the measured size whatever the printer's resolution.
    const FontPlacement placement = fontPlacement(font);
    painter_->save();
    painter_->translate(x, y);
    painter_->scale(placement.mmPerPixel, placement.mmPerPixel);
    painter_->setFont(placement.font);
    painter_->setPen(Qt::black);
    painter_->drawText(QPointF(0.0, placement.ascent), text);
    painter_->restore();
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, double widthMm)
{
    if (!begin())
        return;
    painter_->setPen(outlinePen(widthMm));
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::fillBox(double x, double y, double width, double height, const QColor &color)
{
    if (!begin())
        return;
    painter_->fillRect(QRectF(x, y, width, height), color);
}

void PainterSurface::drawBox(double x, double y, double width, double height, double widthMm)
{
    if (!begin())
        return;
    painter_->setPen(outlinePen(widthMm));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(x, y, width, height));
}

void PainterSurface::drawPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (!begin())
        return;
    painter_->drawImage(QRectF(x, y, width, height), picture);
}

void PainterSurface::newPage()
{
    if (begin() && !printer_->newPage())
        failed_ = true;
    ++page_;
    moveTo(0.0, 0.0);
}

bool PainterSurface::endDoc()
{
    bool ok = !failed_;
    if (painter_->isActive())
        ok = painter_->end() && ok;
    failed_ = false;
    page_ = 1;
    moveTo(0.0, 0.0);
    return ok;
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
    printer_->setCopyCount(copies);
}

}  // namespace print
