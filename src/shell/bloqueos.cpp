/*
 * Takes, looks up and drops record locks, each with one statement on a connection that lasts only
 * for the call. The locks themselves live in T_BLOQUEO, so they outlast the object that wrote
 * them. Bloquear_Registro stores zone and key as given, while the other two read theirs as LIKE
 * patterns.
 */
#include "shell/bloqueos.h"

#include "platform/ui/dialogs.h"
#include "shell/configuracion.h"

#include <stdexcept>

namespace BLOQUEOS {

namespace {

db::Connection abrir(const Sesion &sesion)
{
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen())
        throw std::runtime_error(conexion.lastError().toStdString());
    return conexion;
}

}  // namespace

bool Bloquear_Registro(const Sesion &sesion, const QString &zona, const QString &registro)
{
    db::Connection conexion = abrir(sesion);
    // There is no look-up first: between a check and the insert another station could take the
    // same record.
    const auto anadidas =
        conexion.execCount(QStringLiteral("INSERT INTO T_BLOQUEO (ZONA, REGISTRO) VALUES (?, ?)"), {zona, registro});
    return anadidas && *anadidas == 1;
}

bool Registro_Bloqueado(const Sesion &sesion, const QString &zona, const QString &registro, bool avisar)
{
    db::Connection conexion = abrir(sesion);
    const QVariant cuenta = conexion.scalar(
        QStringLiteral("SELECT count(*) FROM T_BLOQUEO WHERE ZONA LIKE ? AND REGISTRO LIKE ?"), {zona, registro});
    // count(*) gives a row even when nothing matches, so an invalid value means the query failed,
    // not that the record is free.
    if (!cuenta.isValid())
        throw std::runtime_error(conexion.lastError().toStdString());
    const bool bloqueado = cuenta.toInt() > 0;
    if (bloqueado && avisar)
        ui::msgBox(QStringLiteral("El registro esta en uso actualmente por otro usuario, espere a que sea liberado"),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Registro en uso"));
    return bloqueado;
}

void Liberar_Bloqueo(const Sesion &sesion, const QString &zona, const QString &registro)
{
    db::Connection conexion = abrir(sesion);
    conexion.exec(QStringLiteral("DELETE FROM T_BLOQUEO WHERE ZONA LIKE ? AND REGISTRO LIKE ?"), {zona, registro});
}

}  // namespace BLOQUEOS
