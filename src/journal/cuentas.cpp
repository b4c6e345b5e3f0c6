/*
 * Writes and deletes chart accounts with bound parameters, trying the update first and inserting
 * only when no row matched.
 */
#include "journal/cuentas.h"

namespace Cuentas {

bool Grabar_Cuenta(db::Connection &conexion, const QString &codigo, const QString &descripcion, QString *error)
{
    if (codigo.isEmpty() || descripcion.isEmpty()) {
        if (error)
            *error = QStringLiteral("Debes introducir todos los datos");
        return false;
    }
    const auto cambiadas = conexion.execCount(
        QStringLiteral("UPDATE T_CUENTAS SET DESCRIPCION = ? WHERE COD_CUENTA = ?"), {descripcion, codigo});
    bool ok = cambiadas.has_value();
    // Zero changed rows means the code is new. A failed update gives nullopt instead, so `ok` is
    // already false and the insert is not tried.
    if (ok && *cambiadas == 0)
        ok = conexion.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                           {codigo, descripcion});
    if (!ok && error)
        *error = conexion.lastError();
    return ok;
}

bool Borrar_Cuenta(db::Connection &conexion, const QString &codigo)
{
    return conexion.exec(QStringLiteral("DELETE FROM T_CUENTAS WHERE COD_CUENTA = ?"), {codigo});
}

}  // namespace Cuentas
