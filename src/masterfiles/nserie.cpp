/*
 * Keeps the serial number records of T_NSERIE, from typed boxes to stored rows. Desde_Cajas checks
 * the box texts and builds a Registro, which Agregar inserts or Modificar writes over an existing
 * key. Asignar ties a stored serial to a sales document and line, and Series_De_Linea reads that
 * link back. Sin_Vender and Buscar only build a condition with its bound values and run nothing.
 * The functions that report through `error` write to it unchecked on failure, so it must not be
 * null.
 */
#include "masterfiles/nserie.h"

#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/values.h"
#include "platform/text/dates.h"

namespace NSerie {

namespace {

// An absent number is bound as a null that still carries the integer type.
QVariant enteroONulo(const std::optional<qint32> &valor)
{
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Int));
}

// A whole number typed in a box; nullopt when it is not one.
std::optional<qint32> entero(const QString &texto)
{
    // toInt also refuses an empty text and a number beyond 32 bits, so both give nullopt.
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// The order must match the placeholders in both Agregar and Modificar; it differs from the order
// of Columnas.
QVariantList valores(const Registro &r)
{
    return {db::textOrNull(r.COD_NS),     db::textOrNull(r.DESC_NS), db::toDbDate(r.FALTA_NS),
            db::toDbDate(r.FBAJA_NS),     r.CPER_NS,                 enteroONulo(r.IDPER_NS),
            db::textOrNull(r.NFACT_COMP), db::textOrNull(r.REF_NS)};
}

}  // namespace

QString Columnas()
{
    return QStringLiteral("ID_NS, COD_NS, REF_NS, DESC_NS, FALTA_NS, FBAJA_NS, NFACT_COMP, IDPER_NS, CPER_NS");
}

Consulta Sin_Vender() { return {QStringLiteral("FBAJA_NS IS NULL"), {}}; }

// Number searches match the whole value, while date, description and reference match any part:
// "12" stays "12" for an invoice but becomes "%12%" for a description. An empty answer gives
// nullopt, so no search is built.
std::optional<Consulta> Buscar(db::Engine motor, Busqueda busqueda, const QString &respuesta)
{
    if (respuesta.isEmpty())
        return std::nullopt;
    const QString contiene = QLatin1Char('%') + respuesta + QLatin1Char('%');
    QString columna;
    QString patron = respuesta;
    switch (busqueda) {
    case Busqueda::NumeroSerie: columna = QStringLiteral("COD_NS"); break;
    case Busqueda::FacturaCompra: columna = QStringLiteral("NFACT_COMP"); break;
    // CPER_NS is a number, so it is cast to text for LIKE.
    case Busqueda::FacturaVenta: columna = QStringLiteral("CAST(CPER_NS AS varchar(20))"); break;
    case Busqueda::FechaAlta:
        columna = db::dateAsText(motor, QStringLiteral("FALTA_NS"));
        patron = contiene;
        break;
    case Busqueda::Descripcion:
        columna = QStringLiteral("DESC_NS");
        patron = contiene;
        break;
    case Busqueda::Referencia:
        columna = QStringLiteral("REF_NS");
        patron = contiene;
        break;
    }
    // Only the column expression enters the SQL text; the answer travels as a bound value, so
    // quotes in it need no escaping. A % or _ typed by the user still acts as a wildcard.
    return Consulta{columna + QStringLiteral(" LIKE ?"), {patron}};
}

QString Falta_Dato()
{
    return QStringLiteral("Debes introducir el numero de serie, la fecha de alta y la descripcion del articulo");
}

// Stops at the first fault, so `error` names one problem at a time. The three required boxes are
// tested before anything is parsed.
std::optional<Registro> Desde_Cajas(const QStringList &cajas, QString *error)
{
    // value() gives an empty text for an index past the end, so a short list reads as empty boxes.
    const auto caja = [&](Caja c) { return cajas.value(c); };
    if (caja(CajaCodigo).isEmpty() || caja(CajaDescripcion).isEmpty() || caja(CajaAlta).isEmpty()) {
        *error = Falta_Dato();
        return std::nullopt;
    }
    Registro r;
    r.COD_NS = caja(CajaCodigo).toUpper();
    r.DESC_NS = caja(CajaDescripcion).toUpper();
    r.REF_NS = caja(CajaReferencia).toUpper();
    r.NFACT_COMP = caja(CajaFactCompra);

    const auto alta = text::parseDate(caja(CajaAlta));
    if (!alta) {
        *error = QStringLiteral("La fecha de alta no es una fecha valida (dd/mm/aaaa)");
        return std::nullopt;
    }
    r.FALTA_NS = *alta;
    if (!caja(CajaBaja).trimmed().isEmpty()) {
        const auto baja = text::parseDate(caja(CajaBaja));
        if (!baja) {
            *error = QStringLiteral("La fecha de baja no es una fecha valida (dd/mm/aaaa)");
            return std::nullopt;
        }
        r.FBAJA_NS = *baja;
    }
    // An empty sales invoice is stored as 0, not as null, unlike the line below, which stays unset
    // when its box is blank.
    const QString venta = caja(CajaFactVenta).isEmpty() ? QStringLiteral("0") : caja(CajaFactVenta);
    const auto documento = entero(venta);
    if (!documento) {
        *error = QStringLiteral("La factura de venta debe ser un numero");
        return std::nullopt;
    }
    r.CPER_NS = *documento;
    if (!caja(CajaLinea).trimmed().isEmpty()) {
        r.IDPER_NS = entero(caja(CajaLinea));
        // The box is not blank here, so an empty result means the text was not a whole number.
        if (!r.IDPER_NS) {
            *error = QStringLiteral("El articulo vendido debe ser un numero");
            return std::nullopt;
        }
    }
    return r;
}

// Returns the key of the new row. Leaving before the commit abandons the insert.
std::optional<qint32> Agregar(db::Connection &conexion, const Registro &registro, QString *error)
{
    db::Transaction t(conexion);
    if (!conexion.exec(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, DESC_NS, FALTA_NS, FBAJA_NS, CPER_NS, IDPER_NS, "
                                      "NFACT_COMP, REF_NS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       valores(registro))) {
        *error = conexion.lastError();
        return std::nullopt;
    }
    // Read inside the insert's transaction: the highest key is the new one.
    const QVariant id = conexion.scalar(QStringLiteral("SELECT MAX(ID_NS) FROM T_NSERIE"));
    // An invalid id means the key could not be read; the insert is then not committed either.
    if (!id.isValid() || !t.commit()) {
        *error = conexion.lastError();
        return std::nullopt;
    }
    return id.toInt();
}

bool Modificar(db::Connection &conexion, qint32 id, const Registro &registro, QString *error)
{
    QVariantList p = valores(registro);
    // The key goes last because the WHERE placeholder follows the eight column values.
    p << id;
    const auto filas = conexion.execCount(QStringLiteral("UPDATE T_NSERIE SET COD_NS = ?, DESC_NS = ?, FALTA_NS = ?, "
                                                         "FBAJA_NS = ?, CPER_NS = ?, IDPER_NS = ?, NFACT_COMP = ?, "
                                                         "REF_NS = ? WHERE ID_NS = ?"),
                                          p);
    // No count at all means the statement failed; a count of zero, tested next, means that no row
    // was updated.
    if (!filas) {
        *error = conexion.lastError();
        return false;
    }
    if (*filas == 0) {
        *error = QStringLiteral("El numero de serie que se estaba modificando ya no existe");
        return false;
    }
    return true;
}

// Succeeds whenever the statement runs, even if no row had that key.
bool Borrar(db::Connection &conexion, qint32 id, QString *error)
{
    if (!conexion.exec(QStringLiteral("DELETE FROM T_NSERIE WHERE ID_NS = ?"), {id})) {
        *error = conexion.lastError();
        return false;
    }
    return true;
}

// Writes only the removal date, document and line; the serial's other columns keep their values.
// Once FBAJA_NS holds a date, the row no longer meets the Sin_Vender condition.
bool Asignar(db::Connection &conexion, qint32 id, const QDate &fechaBaja, qint32 documento, qint32 linea,
             QString *error)
{
    const auto filas = conexion.execCount(
        QStringLiteral("UPDATE T_NSERIE SET FBAJA_NS = ?, CPER_NS = ?, IDPER_NS = ? WHERE ID_NS = ?"),
        {db::toDbDate(fechaBaja), documento, linea, id});
    if (!filas) {
        *error = conexion.lastError();
        return false;
    }
    if (*filas == 0) {
        *error = QStringLiteral("El numero de serie elegido ya no existe");
        return false;
    }
    return true;
}

// Gives the serials in key order. Document and line must both match, as the same line number can
// occur under another document.
QStringList Series_De_Linea(db::Connection &conexion, qint32 documento, qint32 linea)
{
    QStringList series;
    auto q = conexion.select(
        QStringLiteral("SELECT COD_NS FROM T_NSERIE WHERE CPER_NS = ? AND IDPER_NS = ? ORDER BY ID_NS"),
        {documento, linea});
    // A query that fails skips the loop and gives an empty list, the same result as a line without
    // serials.
    while (q && q->next())
        series << q->value(0).toString();
    return series;
}

}  // namespace NSerie
