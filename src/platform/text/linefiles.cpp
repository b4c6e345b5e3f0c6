#include "platform/text/linefiles.h"

#include "platform/text/windows1252.h"

#include <QFile>
#include <QSaveFile>

namespace text {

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
        bytes += toWindows1252(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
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
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2);
    return t;
}

}  // namespace text
