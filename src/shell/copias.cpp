#include "shell/copias.h"

#include "platform/db/databasecopy.h"
#include "platform/os/archives.h"
#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"

#include <QTemporaryDir>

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
    // The archive holds a consistent picture of the data base taken by the
    // engine, never the live file other stations may be writing to.
    QTemporaryDir carpeta(os::pathOf(QStringLiteral("copia-XXXXXX")));
    const QString foto = carpeta.filePath(Base(codigo));
    if (!carpeta.isValid() || !db::copyDatabase(Base(codigo), foto, error))
        return false;
    if (!os::zipWithPassword(os::pathOf(Archivo(codigo)), foto, password, error))
        return false;
    const auto entradas = os::zipEntries(os::pathOf(Archivo(codigo)), password, error);
    return entradas && entradas->size() == 1;
}

bool Desempaquetar(int codigo, const QString &password, QString *error)
{
    QTemporaryDir carpeta(os::pathOf(QStringLiteral("copia-XXXXXX")));
    const QString descargada = carpeta.filePath(Base(codigo));
    if (!carpeta.isValid() || !os::unzipEntry(os::pathOf(Archivo(codigo)), Base(codigo), descargada, password, error))
        return false;
    // Put in place through the engine, checked, and only while no station has
    // the firm's data base open.
    return db::copyDatabase(descargada, Base(codigo), error, {QString(), true});
}

}  // namespace Copias
