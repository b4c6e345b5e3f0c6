#include "shell/compactacion.h"

#include "platform/db/connection.h"
#include "platform/os/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>

namespace Compactacion {

namespace {

bool fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return false;
}

QString literal(const QString &texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace

bool Compactar_Base(const QString &pathFuente, const QString &pathDestino, QString *error)
{
    const QString fuente = os::pathOf(pathFuente);
    const QString destino = os::pathOf(pathDestino);
    if (!QFileInfo(fuente).isFile())
        return fallo(error, QStringLiteral("No se encuentra la base de datos %1").arg(pathFuente));
    // What an earlier failed run left behind goes first.
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return fallo(error, QStringLiteral("No se puede borrar %1").arg(pathDestino));

    db::Connection conexion = db::Connection::sqliteFile(pathFuente);
    if (!conexion.isOpen())
        return fallo(error, conexion.lastError());
    // Keep the whole file to ourselves from here to the rename: a station that
    // is using it makes this fail instead of losing its work.
    if (!conexion.exec(QStringLiteral("PRAGMA busy_timeout = 2000")) ||
        !conexion.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) ||
        !conexion.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !conexion.exec(QStringLiteral("COMMIT")))
        return fallo(error, QStringLiteral("La base de datos esta en uso por otra estacion: %1").arg(conexion.lastError()));
    const int tablas = conexion.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt();
    if (!conexion.exec(QStringLiteral("VACUUM INTO ") + literal(destino))) {
        QFile::remove(destino);
        return fallo(error, conexion.lastError());
    }
    bool sana = false;
    {
        db::Connection copia = db::Connection::sqliteFile(destino);
        sana = copia.isOpen() && copia.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok") &&
               copia.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt() == tablas;
    }
    if (!sana) {
        QFile::remove(destino);
        return fallo(error, QStringLiteral("La copia compactada no es correcta; la base de datos no se ha tocado"));
    }
    // One rename puts the compacted file in place of the old one.
    if (std::rename(QFile::encodeName(destino).constData(), QFile::encodeName(fuente).constData()) != 0) {
        QFile::remove(destino);
        return fallo(error, QStringLiteral("No se puede sustituir %1 por la copia compactada").arg(pathFuente));
    }
    return true;
}

}  // namespace Compactacion
