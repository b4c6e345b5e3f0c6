/*
 * Runs the caller's write inside one transaction and sorts the outcome into stored, number taken,
 * row gone or failed, looking for a taken number before the write and again after a failed one.
 */
#include "receipts_workshop/numerados.h"

namespace Numerados {

Resultado Guardar(db::Connection &conexion, const Numeracion &numeracion, qint32 numero, bool numeroNuevo,
                  const std::function<Resultado()> &escribir, QString *error)
{
    const auto repetido = [&] {
        // An invalid result counts as not taken, which leaves the decision to the write itself.
        const QVariant otro = conexion.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(numeracion.tabla, numeracion.clave), {numero});
        return otro.isValid() && otro.toLongLong() > 0;
    };
    {
        db::Transaction t(conexion);
        if (!t.isActive()) {
            if (error)
                *error = conexion.lastError();
            return Resultado::Error;
        }
        if (numeroNuevo && repetido())
            return Resultado::NumeroRepetido;
        const Resultado escrito = escribir();
        if (escrito == Resultado::Guardado && t.commit())
            return Resultado::Guardado;
        // Leaving without a commit drops whatever `escribir` had written.
        if (escrito == Resultado::NoExiste || escrito == Resultado::NumeroRepetido)
            return escrito;
        // Read before the second count runs on the same connection.
        if (error)
            *error = conexion.lastError();
    }
    // Rolled back: another station may have stored the same number while
    // this write waited on it.
    if (numeroNuevo && repetido())
        return Resultado::NumeroRepetido;
    return Resultado::Error;
}

}  // namespace Numerados
