#include "shell/copias.h"

#include "platform/db/connection.h"
#include "platform/os/archives.h"
#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"

#include <QFile>
#include <cstdio>

namespace Copias {

bool Grabar_Info_Copia(int codigo, const QString &nombre, const QDate &fecha, QString *error)
{
    return text::writeLines(os::pathOf(Info(codigo)),
                            {text::quoted(nombre), u'#' + fecha.toString(QStringLiteral("yyyy-MM-dd")) + u'#'}, error);
}

void Leer_Info_Copia(int codigo, QString &linea1, QString &linea2)
{
    const auto lineas = text::readLines(os::pathOf(Info(codigo)));
    if (!lineas)
        return;
    if (lineas->size() > 0)
        linea1 = lineas->at(0);
    if (lineas->size() > 1)
        linea2 = lineas->at(1);
}

bool Empaquetar(int codigo, const QString &password, QString *error)
{
    if (!os::fileExists(Base(codigo))) {
        if (error)
            *error = QStringLiteral("No se encuentra la base de datos %1").arg(Base(codigo));
        return false;
    }
    if (!os::zipWithPassword(os::pathOf(Archivo(codigo)), os::pathOf(Base(codigo)), password, error))
        return false;
    const auto entradas = os::zipEntries(os::pathOf(Archivo(codigo)), password, error);
    return entradas && entradas->size() == 1;
}

bool Desempaquetar(int codigo, const QString &password, QString *error)
{
    const QString destino = os::pathOf(Base(codigo));
    const QString temporal = destino + QStringLiteral(".restaurada");
    QFile::remove(temporal);
    if (!os::unzipEntry(os::pathOf(Archivo(codigo)), Base(codigo), temporal, password, error))
        return false;
    bool valida = false;
    {
        db::Connection prueba = db::Connection::sqliteFile(temporal);
        valida = prueba.isOpen() &&
                 prueba.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
        if (!valida && error)
            *error = QStringLiteral("La copia descargada no es una base de datos valida: %1").arg(prueba.lastError());
    }
    if (valida && std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        valida = false;
        if (error)
            *error = QStringLiteral("No se puede sustituir %1").arg(Base(codigo));
    }
    if (!valida)
        QFile::remove(temporal);
    return valida;
}

}  // namespace Copias
