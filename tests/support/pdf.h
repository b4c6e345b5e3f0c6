#pragma once
// Reading a printout back from its PDF: the words with their boxes
// (poppler's pdftotext -bbox) and the barcodes on its pages (pdftoppm's
// image decoded by zbarimg).

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace testpdf {

inline constexpr double kPointsPerMm = 72.0 / 25.4;

struct PdfWord {
    int page = 0;  // 1-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the top-left of the page
};

struct PdfText {
    std::vector<QSizeF> pages;  // in points
    std::vector<PdfWord> words;

    // The first word equal to `text`, or nullptr.
    const PdfWord *find(const QString &text) const;
    // Every word, joined by "|", for failure messages.
    std::string allWords() const;
};

// Runs a tool and waits for it; the failure's description, empty on success.
QString runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// The words of `pdf`; a failure of pdftotext fails the calling test.
PdfText readPdf(const QString &pdf);

// The barcodes zbarimg finds on page `page` of `pdf` rasterised at `dpi`, as
// it prints them ("CODE-39:A1").
QStringList readBarcodes(const QString &pdf, int page = 1, int dpi = 300);

}  // namespace testpdf
