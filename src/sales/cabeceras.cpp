// Headers, customers and the document list (see cabeceras.h).
#include "sales/cabeceras.h"

#include "platform/db/dates.h"

#include <QSqlQuery>

namespace Documentos {

std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero,
                                      QString *error)
{
    // Cleared before any work, so that after a nullopt an empty text means there is no such header
    // and a filled one means a failure.
    if (error)
        error->clear();
    // A table name cannot be bound like a value, so it must pass this check before it is put into
    // the statement text; the number is bound.
    if (!Tablas_Validas(tipo, error))
        return std::nullopt;
    auto query = conexion.select(
        QStringLiteral("SELECT COD_FACTV, FECHA, CLIENTE, FORMA_PAGO, OBSER FROM %1 WHERE COD_FACTV = ?")
            .arg(tipo.T_Principal),
        {numero});
    if (!query) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    if (!query->next())
        return std::nullopt;
    Cabecera cabecera;
    cabecera.COD_FACTV = query->value(0).toLongLong();
    // A date that is null or cannot be read becomes an invalid QDate, which Escribir_Cabecera
    // writes back as null.
    cabecera.FECHA = db::fromDbDate(query->value(1)).value_or(QDate());
    cabecera.CLIENTE = query->value(2);
    cabecera.FORMA_PAGO = query->value(3).toString();
    cabecera.OBSER = query->value(4).toString();
    return cabecera;
}

// Tries the UPDATE first and lets its row count choose: 1 row changed ends the work, 0 rows leads
// to the INSERT. Both statements list the same edited columns as Leer_Cabecera, so a new column
// has to be added to all three.
bool Escribir_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, const Cabecera &cabecera)
{
    const QVariant fecha = cabecera.FECHA.isValid() ? db::toDbDate(cabecera.FECHA) : QVariant();
    const auto cambiadas = conexion.execCount(
        QStringLiteral("UPDATE %1 SET FECHA = ?, CLIENTE = ?, FORMA_PAGO = ?, OBSER = ? WHERE COD_FACTV = ?")
            .arg(tipo.T_Principal),
        {fecha, cabecera.CLIENTE, cabecera.FORMA_PAGO, cabecera.OBSER, cabecera.COD_FACTV});
    // An empty optional is a failed statement, while a count of 0 is a success that matched no
    // row; only the latter may go on to the INSERT.
    if (!cambiadas)
        return false;
    if (*cambiadas > 0)
        return true;
    return conexion.exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO, OBSER) VALUES (?, "
                                        "?, ?, ?, ?)")
                             .arg(tipo.T_Principal),
                         {cabecera.COD_FACTV, fecha, cabecera.CLIENTE, cabecera.FORMA_PAGO, cabecera.OBSER});
}

bool Guardar_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, const Cabecera &cabecera, QString *error)
{
    if (!Tablas_Validas(tipo, error))
        return false;
    db::Transaction transaccion(conexion);
    // The && chain stops at the first failure, so commit is reached only after a successful write,
    // and lastError is read straight afterwards.
    const bool ok = transaccion.isActive() && Escribir_Cabecera(conexion, tipo, cabecera) && transaccion.commit();
    if (!ok && error)
        *error = conexion.lastError();
    return ok;
}

std::optional<ClienteDocumento> Leer_Cliente(db::Connection &conexion, const QVariant &codigo, QString *error)
{
    if (error)
        error->clear();
    auto query = conexion.select(QStringLiteral("SELECT COD_CLI, NOMBRE, DNI, DOMICILIO, CP, POBLACION, CUENTA, RE "
                                                "FROM T_CLIENTES WHERE COD_CLI = ?"),
                                 {codigo});
    if (!query) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    if (!query->next())
        return std::nullopt;
    ClienteDocumento cliente;
    // The first seven columns fill the boxes in SELECT order and RE is the eighth, at index 7; a
    // column put before RE shifts both.
    for (int i = 0; i < 7; ++i)
        cliente.cajas[i] = query->value(i).toString();
    const QVariant re = query->value(7);
    // Any nonzero number counts as true, -1 as well as 1; null counts as false.
    cliente.re = !re.isNull() && re.toLongLong() != 0;
    return cliente;
}

ConsultaListado Consulta_Listado(const TipoDocumento &tipo)
{
    QStringList columnas = {QStringLiteral("D.COD_FACTV"), QStringLiteral("D.FECHA"), QStringLiteral("C.NOMBRE"),
                            QStringLiteral("C.DNI"), QStringLiteral("D.TIPO")};
    const QStringList &sumas = Expresiones_Totales();
    // Each total is a subquery tied to its header row, so the lines never multiply the headers.
    // The alias follows the column position: the first sum is 1000 + 5 + 0, Expr1005, and the
    // fifth Expr1009. PrimerTotalListado must therefore match the number of plain columns above.
    for (int i = 0; i < sumas.size(); ++i)
        columnas << QStringLiteral("(SELECT %1 FROM %2 L WHERE L.COD_ART = D.COD_FACTV) AS Expr%3")
                        .arg(sumas.at(i), tipo.T_Articulos)
                        .arg(1000 + PrimerTotalListado + i);
    // The LEFT JOIN keeps documents whose customer is null or not stored, with an empty name and
    // tax number.
    return {columnas.join(QStringLiteral(", ")),
            QStringLiteral("%1 D LEFT JOIN T_CLIENTES C ON C.COD_CLI = D.CLIENTE").arg(tipo.T_Principal)};
}

}  // namespace Documentos
