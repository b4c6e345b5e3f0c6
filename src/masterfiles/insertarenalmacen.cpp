/*
 * Refills the article table from the staging table. The staging rows are first copied into memory,
 * then the old articles are deleted, the copies inserted and the staging table emptied. One
 * transaction spans it all, so a return before the commit leaves both tables unchanged.
 */
#include "masterfiles/insertarenalmacen.h"

#include <QSqlRecord>
#include <vector>

namespace InsertarenAlmacen {

namespace {

constexpr int LargoCodigo = 49;
constexpr int LargoDescripcion = 119;

QVariant cortar(const QVariant &valor, int largo)
{
    // Returned early because toString would turn a null into an empty text.
    if (valor.isNull())
        return valor;
    return valor.toString().left(largo);
}

struct Fila {
    QVariant codigo, descripcion, valor;
};

Resultado fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return Resultado::Fallo;
}

}  // namespace

Resultado Reemplazar_Almacen(db::Connection &conexion, QString *error)
{
    db::Transaction t(conexion);
    if (!t.isActive())
        return fallo(error, conexion.lastError());
    auto q = conexion.select(QStringLiteral("SELECT * FROM T_TEMP"));
    if (!q)
        return fallo(error, conexion.lastError());
    // Positions 0, 1 and 3 are read below, so four columns are the minimum.
    if (q->record().count() < 4)
        return fallo(error, QStringLiteral("La tabla T_TEMP tiene menos de 4 columnas"));
    std::vector<Fila> filas;
    while (q->next())
        filas.push_back({cortar(q->value(0), LargoCodigo), cortar(q->value(1), LargoDescripcion), q->value(3)});
    // Frees the read statement before the same connection starts writing.
    q.reset();
    // Checked before the delete, so an empty staging table never wipes the articles.
    if (filas.empty())
        return Resultado::SinArticulos;

    if (!conexion.exec(QStringLiteral("DELETE FROM T_ALMACEN")))
        return fallo(error, conexion.lastError());
    const QString alta =
        QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, MAR1_ART, PVP1_ART) VALUES (?, ?, ?, ?)");
    for (const Fila &f : filas) {
        if (!conexion.exec(alta, {f.codigo, f.descripcion, f.valor, f.valor}))
            return fallo(error, QStringLiteral("Articulo %1: %2").arg(f.codigo.toString(), conexion.lastError()));
    }
    if (!conexion.exec(QStringLiteral("DELETE FROM T_TEMP")))
        return fallo(error, conexion.lastError());
    if (!t.commit())
        return fallo(error, conexion.lastError());
    return Resultado::Hecho;
}

}  // namespace InsertarenAlmacen
