/*
 * Reads and writes whole Windows-1252 files as lists of lines. Reading decodes all the bytes
 * before cutting at each LF; writing flattens every item to one line and builds all the bytes
 * before opening the destination. Quoting is a separate step, which neither readLines nor
 * writeLines applies.
 */
#include "platform/text/linefiles.h"

#include "platform/text/windows1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace text {

namespace {

// The text with each line break (CR LF, CR, LF, and the other Unicode line
// and paragraph breaks) turned into one blank.
QString singleLine(const QString &text)
{
    // CR LF stands first among the alternatives so that the pair gives one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
    QString single = text;
    return single.replace(breaks, QStringLiteral(" "));
}

}  // namespace

std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString content = fromWindows1252(file.readAll());

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (content[i] != u'\n')
            continue;
        qsizetype end = i;
        // `end > start` keeps the look back inside this line, so an LF at the very start reads
        // nothing before it.
        if (end > start && content[end - 1] == u'\r')
            --end;
        lines << content.mid(start, end - start);
        start = i + 1;
    }
    if (start < n)
        lines << content.mid(start);  // the last line, without a line end
    return lines;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += toWindows1252(singleLine(line));
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // The order matters: a failed open or write skips commit(), and the QSaveFile then drops its
    // temporary file and leaves the old one alone.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString quoted(const QString &item)
{
    return u'"' + item + u'"';
}

QString unquoted(const QString &line)
{
    const QString t = line.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2);
    return t;
}

}  // namespace text
