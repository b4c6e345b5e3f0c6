#include "shell/compactacion.h"

#include "platform/db/databasecopy.h"

namespace Compactacion {

bool Compactar_Base(const QString &pathFuente, const QString &pathDestino, QString *error)
{
    // The engine writes a compacted copy into the temporary file, checks it
    // and renames it over the firm's file; a station using the file (even
    // idle) makes it fail instead of losing its work.
    return db::copyDatabase(pathFuente, pathFuente, error, {pathDestino, true});
}

}  // namespace Compactacion
