/*
 * Builds the query pieces behind the account list and writes accounts to T_CUENTAS, singly or from
 * a text file. A filter carries optional LIKE patterns, which Vista_Sumas turns into conditions
 * with bound values; running the query is left to the caller. Adding, changing and importing share
 * one length check, made before the statement is sent, and hold the outcome as a message whose
 * emptiness means success. No state is kept here between calls.
 */
#include "journal/plancontable.h"

#include "platform/db/identifiers.h"
#include "platform/text/linefiles.h"
#include "shell/configuracion.h"

#include <QStringList>

namespace PlanContable {

namespace {

const QString DatosIncompletos = QStringLiteral("Debes introducir todos los datos");

// The widths of T_CUENTAS. SQLite keeps longer texts, so they are refused
// here for both engines alike.
constexpr int LargoCodigo = 9;
constexpr int LargoDescripcion = 50;

// Returns an empty text when both fit, which the callers read as success. The limits are
// inclusive: a code of 9 characters passes and one of 10 is refused. When both texts are too long,
// only the code is reported.
QString textoLargo(const QString &codigo, const QString &descripcion)
{
    if (codigo.size() > LargoCodigo)
        return QStringLiteral("El codigo de cuenta tiene mas de %1 caracteres").arg(LargoCodigo);
    if (descripcion.size() > LargoDescripcion)
        return QStringLiteral("La descripcion tiene mas de %1 caracteres").arg(LargoDescripcion);
    return QString();
}

}  // namespace

Filtro Todas() { return Filtro{}; }

Filtro Por_Nombre(const QString &texto)
{
    Filtro filtro;
    // An unset pattern adds no condition, whereas "%%" would still drop the rows whose name is
    // NULL.
    if (!texto.isEmpty())
        filtro.descripcion = QStringLiteral("%") + texto + QStringLiteral("%");
    return filtro;
}

Filtro Por_Codigo(const QString &texto)
{
    Filtro filtro;
    if (!texto.isEmpty())
        filtro.codigo = texto + QStringLiteral("%");
    return filtro;
}

Vista Vista_Sumas(db::Connection &conexion, const QString &ejercicio, const Filtro &filtro)
{
    Vista vista;
    // The year's table name enters the statement only when the program made it.
    if (filtro.sumas && db::isYearTableName(ejercicio) && conexion.tableExists(ejercicio)) {
        // Without the index the list still reads right, only slower.
        Configuracion::Indexar_Tabla_Ejercicio(conexion, ejercicio);
        // With Debe and T_2024 this becomes (SELECT SUM(D.Debe) FROM T_2024 D WHERE D.Cuenta =
        // C.COD_CUENTA). Being a subquery and not a join, it keeps the accounts without lines,
        // their sum being NULL.
        const QString suma = QStringLiteral("(SELECT SUM(D.%1) FROM %2 D WHERE D.Cuenta = C.COD_CUENTA)");
        vista.columnas = QStringLiteral("C.COD_CUENTA, C.DESCRIPCION, %1, %2")
                             .arg(suma.arg(QStringLiteral("Debe"), ejercicio), suma.arg(QStringLiteral("Haber"), ejercicio));
    } else {
        // The NULLs hold the places of the two sums, so a reader finds four columns in either
        // case.
        vista.columnas = QStringLiteral("C.COD_CUENTA, C.DESCRIPCION, NULL, NULL");
    }
    vista.from = QStringLiteral("T_CUENTAS C");
    vista.orden = QStringLiteral("C.COD_CUENTA");

    // The placeholders are matched by position, so each value must be appended in step with its
    // condition: code first, then name.
    QStringList condiciones;
    if (filtro.codigo) {
        condiciones << QStringLiteral("C.COD_CUENTA LIKE ?");
        vista.parametros << *filtro.codigo;
    }
    if (filtro.descripcion) {
        condiciones << QStringLiteral("C.DESCRIPCION LIKE ?");
        vista.parametros << *filtro.descripcion;
    }
    vista.where = condiciones.join(QStringLiteral(" AND "));
    return vista;
}

bool Agregar_Cuenta(db::Connection &conexion, const QString &codigo, const QString &descripcion, QString *error)
{
    QString fallo;
    if (codigo.isEmpty() || descripcion.isEmpty())
        fallo = DatosIncompletos;
    else
        fallo = textoLargo(codigo, descripcion);
    if (fallo.isEmpty() &&
        !conexion.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                       {codigo, descripcion}))
        fallo = conexion.lastError();
    // On success `error` is left untouched, so callers must go by the returned value.
    if (!fallo.isEmpty() && error)
        *error = fallo;
    return fallo.isEmpty();
}

bool Modificar_Cuenta(db::Connection &conexion, const QString &codigoAnterior, const QString &codigo,
                      const QString &descripcion, QString *error)
{
    QString fallo;
    if (codigo.isEmpty() || descripcion.isEmpty())
        fallo = DatosIncompletos;
    else
        fallo = textoLargo(codigo, descripcion);
    if (fallo.isEmpty()) {
        const auto cambiadas =
            conexion.execCount(QStringLiteral("UPDATE T_CUENTAS SET COD_CUENTA = ?, DESCRIPCION = ? WHERE COD_CUENTA = ?"),
                               {codigo, descripcion, codigoAnterior});
        // No count means that the statement itself failed. A count of 0 is no data base error, so
        // lastError() would not explain it and it needs its own message.
        if (!cambiadas)
            fallo = conexion.lastError();
        else if (*cambiadas == 0)
            fallo = QStringLiteral("La cuenta %1 ya no existe en la base de datos").arg(codigoAnterior);
    }
    if (!fallo.isEmpty() && error)
        *error = fallo;
    return fallo.isEmpty();
}

Importacion Importar(db::Connection &conexion, const QString &fichero)
{
    Importacion resultado;
    const auto lineas = text::readLines(fichero);
    if (!lineas)
        return resultado;
    resultado.leido = true;
    for (qsizetype i = 0; i < lineas->size(); ++i) {
        const QString &linea = lineas->at(i);
        // The split is at the first dot: "5720.Banco c.c." gives code "5720" and name "Banco
        // c.c.". A blank line has no dot, so it ends the import too.
        const qsizetype punto = linea.indexOf(u'.');
        if (punto < 0)
            break;  // the end of the chart
        const QString codigo = linea.left(punto);
        const QString descripcion = linea.mid(punto + 1);
        QString motivo = textoLargo(codigo, descripcion);
        if (motivo.isEmpty() &&
            !conexion.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                           {codigo, descripcion}))
            motivo = conexion.lastError();
        if (motivo.isEmpty())
            ++resultado.importadas;
        else
            resultado.rechazadas << Rechazo{int(i + 1), linea, motivo};
    }
    return resultado;
}

}  // namespace PlanContable
