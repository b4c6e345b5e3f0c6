/*
 * Reads a PDF back through command-line tools. readPdf has pdftotext write the words and their
 * boxes into an HTML file and picks them out with a regular expression; readBarcodes has one page
 * drawn as a PNG and gives it to zbarimg. Both put their intermediate file next to the PDF, under
 * its name with an ending added, so that folder must be writable.
 */
#include "support/pdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testpdf {

const PdfWord *PdfText::find(const QString &text) const
{
    // The whole word must match, case included. pdftotext splits text at spaces, so a phrase has
    // to be looked for word by word.
    for (const PdfWord &word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

std::string PdfText::allWords() const
{
    QStringList list;
    for (const PdfWord &word : words)
        list << word.text;
    return list.join(QLatin1Char('|')).toStdString();
}

QString runTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    // The exit status is tested before the exit code because the code means nothing after a crash.
    // A program that cannot be started also ends here, and errorString() tells why.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2 %3")
            .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
    // Filled only on success; after a failure the caller's array is as it was.
    if (output)
        *output = process.readAllStandardOutput();
    return QString();
}

PdfText readPdf(const QString &pdf)
{
    const QString html = pdf + QStringLiteral(".html");
    const QString failure = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
    // After a failure the code goes on with whatever the file gives.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    QFile file(html);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());

    PdfText result;
    // Groups 1 and 2 are a page's size, 3 to 6 a word's box and 7 its text. A match fills one of
    // the two sets, so an empty group 1 means a word.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(content); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).isEmpty()) {
            result.pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
        } else {
            // Matches come in document order, so the number of pages seen so far is the word's
            // page: after the second page tag, words get 2.
            result.words.push_back({int(result.pages.size()), match.captured(7), match.captured(3).toDouble(),
                                    match.captured(4).toDouble(), match.captured(5).toDouble(),
                                    match.captured(6).toDouble()});
        }
    }
    return result;
}

QStringList readBarcodes(const QString &pdf, int page, int dpi)
{
    const QString stem = pdf + QStringLiteral(".barras");
    const QString p = QString::number(page);
    // The same number as first and last page draws just that page. With -singlefile no page number
    // is added to the name: "a.pdf" gives "a.pdf.barras.png", the file zbarimg is given below.
    QString failure = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                                            QString::number(dpi), QStringLiteral("-f"), p, QStringLiteral("-l"), p, pdf, stem});
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    QByteArray output;
    // zbarimg ends with 4 when it finds no barcode: an empty list then.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), stem + QStringLiteral(".png")});
    EXPECT_TRUE(zbar.waitForFinished(60000)) << "zbarimg did not finish";
    EXPECT_TRUE(zbar.exitCode() == 0 || zbar.exitCode() == 4)
        << "zbarimg failed: " << zbar.readAllStandardError().toStdString();
    QStringList codes;
    // zbarimg prints one barcode per line; blank lines are dropped.
    for (const QString &line : QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        codes << line.trimmed();
    return codes;
}

}  // namespace testpdf
