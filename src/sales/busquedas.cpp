// The searches of the document list (see busquedas.h).
#include "sales/busquedas.h"

#include "platform/db/dialect.h"

namespace Busquedas {

namespace {

QString contiene(const QString &texto) { return QLatin1Char('%') + texto + QLatin1Char('%'); }

}  // namespace

Filtro Buscar_por_Fecha(db::Engine motor, const QString &texto)
{
    return {db::dateAsText(motor, QStringLiteral("FECHA")) + QStringLiteral(" LIKE ?"), {contiene(texto)}};
}

Filtro Buscar_por_Cliente(const QString &texto) { return {QStringLiteral("NOMBRE LIKE ?"), {contiene(texto)}}; }

}  // namespace Busquedas
