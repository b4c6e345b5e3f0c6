#include "masterfiles/familias.h"

namespace Familias {

namespace {

// An empty name is a family without one, which the table refuses.
QVariant valor(const QString &nombre)
{
    return nombre.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(nombre);
}

bool fallo(db::Connection &conexion, QString *error)
{
    if (error)
        *error = conexion.lastError();
    return false;
}

}  // namespace

std::optional<int> Agregar(db::Connection &conexion, const QString &nombre, QString *error)
{
    if (!conexion.exec(QStringLiteral("INSERT INTO T_FAMILIAS (NOM_FAM) VALUES (?)"), {valor(nombre)})) {
        fallo(conexion, error);
        return std::nullopt;
    }
    // Names are unique, so the name finds the key the data base gave it.
    return conexion.scalar(QStringLiteral("SELECT ID_FAM FROM T_FAMILIAS WHERE NOM_FAM = ?"), {nombre}).toInt();
}

bool Renombrar(db::Connection &conexion, int id, const QString &nombre, QString *error)
{
    const auto filas =
        conexion.execCount(QStringLiteral("UPDATE T_FAMILIAS SET NOM_FAM = ? WHERE ID_FAM = ?"), {valor(nombre), id});
    if (!filas)
        return fallo(conexion, error);
    if (*filas == 0) {
        if (error)
            *error = QStringLiteral("La familia que se estaba modificando ya no existe");
        return false;
    }
    return true;
}

bool Borrar(db::Connection &conexion, int id, QString *error)
{
    return conexion.exec(QStringLiteral("DELETE FROM T_FAMILIAS WHERE ID_FAM = ?"), {id}) || fallo(conexion, error);
}

}  // namespace Familias
