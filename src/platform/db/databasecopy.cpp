/*
 * Builds a copy of an SQLite file under a temporary name, opens it again to check it, and renames
 * it over the target. Until that rename the target's own file is not written, so the earlier
 * failures need only drop the temporary. The source and copy connections live in blocks of their
 * own, so both are gone before any file is moved.
 */
#include "platform/db/databasecopy.h"

#include "platform/db/connection.h"
#include "platform/os/programfolder.h"
#include "platform/os/uselock.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace db {

namespace {

// Returns false whatever happens, so a caller can report and leave in one statement; a null
// `error` just loses the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The files the engine may keep beside a data base.
void removeCompanions(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// copyDatabase takes an invalid result as a failed read, and otherwise compares the source's count
// with the copy's.
QVariant tableCount(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
}

}  // namespace

bool copyDatabase(const QString &from, const QString &to, QString *error, const CopyOptions &options)
{
    const QString target = os::pathOf(to);
    // The final rename cannot cross file systems on POSIX, so a temporary chosen by the caller has
    // to be on the target's own.
    const QString temporary =
        options.temporary.isEmpty() ? target + QStringLiteral(".copia") : os::pathOf(options.temporary);
    const QString temporaryName = options.temporary.isEmpty() ? to + QStringLiteral(".copia") : options.temporary;

    // This station's idle connections to the file go first: they would keep
    // it marked in use, and then read the file it replaces.
    Connection::closeKept(to);
    // Declared outside the `if` so that the mark is held until the function returns, past the
    // rename.
    std::optional<os::UseMark> exclusive;
    if (options.targetUnused && QFileInfo::exists(target)) {
        exclusive.emplace(target, os::UseMark::Kind::Exclusive);
        if (exclusive->busy())
            return fail(error, QStringLiteral("La base de datos %1 esta en uso por otra estacion").arg(to));
    }
    // What an earlier failed run left behind goes first.
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        return fail(error, QStringLiteral("No se puede borrar %1").arg(temporaryName));
    // A stale journal under this name could otherwise be applied to the new temporary when it is
    // opened for the check.
    removeCompanions(temporary);

    QVariant tables;
    {
        Connection source = Connection::sqliteFile(from);
        if (!source.isOpen())
            return fail(error, source.lastError());
        tables = tableCount(source);
        // The path is bound as a parameter, so quotes in it need no escaping.
        if (!tables.isValid() || !source.exec(QStringLiteral("VACUUM INTO ?"), {temporary})) {
            const QString reason = source.lastError();
            QFile::remove(temporary);
            return fail(error, QStringLiteral("No se puede copiar %1: %2").arg(from, reason));
        }
    }
    bool sound = false;
    {
        Connection copy = Connection::sqliteFile(temporary);
        // integrity_check answers with the single text "ok" when it finds nothing; the table count
        // must agree as well.
        sound = copy.isOpen() && copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok") &&
                tableCount(copy) == tables;
    }
    if (!sound) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("La copia de %1 no es correcta; %2 no se ha tocado").arg(from, to));
    }
    removeCompanions(target);
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("No se puede sustituir %1 por su copia").arg(to));
    }
    return true;
}

}  // namespace db
