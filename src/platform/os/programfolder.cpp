/*
 * Turns names into real paths in the current directory, and tests, copies and removes files
 * through them. pathOf is the base of the other operations, so they all share its matching without
 * regard to case. Error texts show the name as the caller gave it, not the resolved path.
 */
#include "platform/os/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace os {

QString programFolder() { return QDir::currentPath(); }

QString pathOf(const QString &name)
{
    QFileInfo given(name);
    QDir dir = given.isAbsolute() ? given.absoluteDir() : QDir(QDir(programFolder()).filePath(QFileInfo(name).path()));
    const QString base = given.fileName();
    // The exact spelling wins. If "8.MDB" and "8.mdb" both exist, each is reached by its own name,
    // and the folder is searched only when nothing has the given spelling.
    const QString exact = dir.filePath(base);
    if (QFileInfo::exists(exact))
        return QDir::cleanPath(exact);
    // Only files are matched in another case, and only in the last part of the name: a folder part
    // must be spelled as on disk, or the list is empty and the path comes back as given.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(base, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(entry));
    }
    return QDir::cleanPath(exact);
}

bool fileExists(const QString &name) { return QFileInfo(pathOf(name)).isFile(); }

static void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool copyReplacing(const QString &from, const QString &to, QString *error)
{
    const QString source = pathOf(from);
    // An existing target is found in any letter case, so copying to "8.MDB" replaces "8.mdb" and
    // makes no second file.
    const QString target = pathOf(to);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("No se puede leer %1: %2").arg(from, in.errorString()));
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(to, out.errorString()));
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            setError(error, QStringLiteral("No se puede leer %1: %2").arg(from, in.errorString()));
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            setError(error, QStringLiteral("No se puede escribir %1: %2").arg(to, out.errorString()));
            return false;
        }
    }
    // Until this rename the old target is untouched; an early return discards the temporary file.
    if (!out.commit()) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(to, out.errorString()));
        return false;
    }
    return true;
}

bool removeFile(const QString &name, QString *error)
{
    const QString path = pathOf(name);
    // A broken symbolic link also counts as missing here, since exists() follows links.
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.remove()) {
        setError(error, QStringLiteral("No se puede borrar %1: %2").arg(name, file.errorString()));
        return false;
    }
    return true;
}

}  // namespace os
