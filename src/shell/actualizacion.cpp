/*
 * Downloads a version text to a local file, reads it back and reports whether its first line
 * equals the running version, with a separate result for each way the check can fail.
 */
#include "shell/actualizacion.h"

#include "platform/net/transfer.h"
#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"

namespace Actualizacion {

Comprobacion Comprobar(const QString &direccion, const QString &versionPrograma)
{
    // It starts as ErrorDescarga, so the early return after a failed download needs only the error
    // text.
    Comprobacion c;
    if (!net::httpGet(direccion, os::pathOf(Descargado), &c.error))
        return c;
    const auto lineas = text::readLines(os::pathOf(Descargado));
    if (!lineas || lineas->isEmpty()) {
        c.resultado = Comprobacion::Resultado::Ilegible;
        c.error = QStringLiteral("El fichero de version descargado (%1) esta vacio o no se puede leer").arg(Descargado);
        return c;
    }
    c.remota = lineas->first();
    c.resultado = c.remota == versionPrograma ? Comprobacion::Resultado::Igual : Comprobacion::Resultado::Distinta;
    return c;
}

}  // namespace Actualizacion
