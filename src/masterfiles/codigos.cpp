/*
 * Words the notice for a new row that was saved under another code than the one proposed.
 */
#include "masterfiles/codigos.h"

namespace Codigos {

QString Aviso_Codigo_Cambiado(const QString &propuesto, const QString &grabado)
{
    // Both codes go in with one call of arg, so a percent sign inside the first is not taken for a
    // placeholder.
    return QStringLiteral("Otro puesto ha grabado entretanto con el codigo %1. Este registro se ha grabado con el "
                          "codigo %2.")
        .arg(propuesto, grabado);
}

}  // namespace Codigos
