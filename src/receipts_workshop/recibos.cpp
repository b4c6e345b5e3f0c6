/*
 * Moves receipts between the editor's boxes, the Recibo structure and the table T_RECIBOS. Typed
 * text goes through Leer_Cajas, which stops at the first box it cannot accept, and the resulting
 * receipt goes to Guardar, which checks the text lengths again and leaves the transaction and the
 * number check to Numerados::Guardar. Reading, inserting and updating all rely on the one column
 * order that Columnas gives.
 */
#include "receipts_workshop/recibos.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <QSqlQuery>
#include <limits>

namespace Recibos {

namespace {

// An empty box is stored as null, not as an empty text.
QVariant textoOVacio(const QString &texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }

// The order must match Columnas and the SET list of the UPDATE, because the values are bound by
// position.
QVariantList valores(const Recibo &r)
{
    return {r.COD_REC,
            r.FECHA_REC.isNull() ? QVariant() : db::toDbDate(r.FECHA_REC.toDate()),
            r.CLIENTE_REC,
            r.CANTTXT_REC,
            r.CONCEP_REC,
            r.CANTNUM_REC};
}

}  // namespace

QString Columnas() { return QStringLiteral("COD_REC, FECHA_REC, CLIENTE_REC, CANTTXT_REC, CONCEP_REC, CANTNUM_REC"); }

std::optional<qint32> Siguiente_Numero(db::Connection &conexion, QString *error)
{
    // The key's index gives the highest number at once.
    auto q = conexion.select(QStringLiteral("SELECT COD_REC FROM T_RECIBOS ORDER BY COD_REC DESC LIMIT 1"));
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    if (!q->next())
        return 1;
    const qint64 ultimo = q->value(0).toLongLong();
    // Compared as 64 bits, before the addition: a highest number of 41 gives 42, but 2147483647
    // has no successor that fits in a qint32.
    if (ultimo >= std::numeric_limits<qint32>::max()) {
        if (error)
            *error = QStringLiteral("No quedan numeros de recibo libres");
        return std::nullopt;
    }
    return qint32(ultimo + 1);
}

std::optional<Recibo> Leer(db::Connection &conexion, qint32 numero, QString *error)
{
    // Cleared first, so that nullopt with an empty `error` can only mean that the receipt is not
    // stored.
    if (error)
        error->clear();
    auto q = conexion.select(QStringLiteral("SELECT ") + Columnas() + QStringLiteral(" FROM T_RECIBOS WHERE COD_REC = ?"),
                             {numero});
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    if (!q->next())
        return std::nullopt;
    Recibo r;
    r.COD_REC = q->value(0).toInt();
    if (const auto fecha = db::fromDbDate(q->value(1)))
        r.FECHA_REC = *fecha;
    // Positions 2 to 4 of Columnas are the three texts; a null stays null instead of turning into
    // an empty text.
    for (int c = 2; c <= 4; ++c) {
        const QVariant v = q->value(c);
        QVariant &destino = c == 2 ? r.CLIENTE_REC : c == 3 ? r.CANTTXT_REC : r.CONCEP_REC;
        destino = v.isNull() ? QVariant() : QVariant(v.toString());
    }
    if (!q->value(5).isNull())
        r.CANTNUM_REC = q->value(5).toDouble();
    return r;
}

Lectura Leer_Cajas(const Cajas &cajas)
{
    Lectura l;
    Recibo r;
    bool ok = false;
    const QString numero = cajas.numero.trimmed();
    // Parsed as 64 bits and then held to the qint32 range, so 3000000000 is refused rather than
    // cut down to another number.
    const qint64 n = numero.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        l.error = QStringLiteral("El numero de recibo no es correcto");
        return l;
    }
    r.COD_REC = qint32(n);
    if (!cajas.fecha.trimmed().isEmpty()) {
        const auto fecha = text::parseDate(cajas.fecha);
        if (!fecha) {
            l.error = QStringLiteral("La fecha no es correcta");
            return l;
        }
        r.FECHA_REC = *fecha;
    }
    r.CLIENTE_REC = textoOVacio(cajas.cliente);
    r.CANTTXT_REC = textoOVacio(cajas.cantidadTexto);
    r.CONCEP_REC = textoOVacio(cajas.concepto);
    if (const QString largo = Texto_Largo(r); !largo.isEmpty()) {
        l.error = largo;
        return l;
    }
    if (!cajas.cantidad.trimmed().isEmpty()) {
        const auto decimal = text::normalizeNumber(cajas.cantidad);
        // A text that is no number leaves `redondeado` empty, so the one test below covers both
        // cases. The limit is on the length of the rounded text, where a sign and the decimal
        // point count as well.
        const QString redondeado = decimal ? text::roundDecimal(*decimal, 2) : QString();
        // Figures beyond what a double keeps to the cent are no amount either.
        if (redondeado.isEmpty() || redondeado.size() > 17) {
            l.error = QStringLiteral("La cantidad no es correcta");
            return l;
        }
        r.CANTNUM_REC = redondeado.toDouble();
    }
    l.recibo = r;
    return l;
}

QString Texto_Largo(const Recibo &recibo)
{
    // The entries refer to the fields of `recibo` without copying them, so the table must not
    // outlive this call. A null column reads as an empty text and passes.
    const struct {
        const QVariant &valor;
        const char *mensaje;
    } textos[] = {{recibo.CLIENTE_REC, "El nombre de quien paga"},
                  {recibo.CANTTXT_REC, "La cantidad en letra"},
                  {recibo.CONCEP_REC, "El concepto"}};
    for (const auto &t : textos) {
        if (t.valor.toString().size() > LargoTexto)
            return QStringLiteral("%1 admite como mucho %2 caracteres").arg(QLatin1String(t.mensaje)).arg(LargoTexto);
    }
    return {};
}

Resultado Guardar(db::Connection &conexion, const Recibo &recibo, std::optional<qint32> original, QString *error)
{
    // What the columns cannot hold is refused here, the same on every engine.
    if (const QString largo = Texto_Largo(recibo); !largo.isEmpty()) {
        if (error)
            *error = largo;
        return Resultado::Error;
    }
    const auto escribir = [&] {
        if (!original) {
            return conexion.exec(QStringLiteral("INSERT INTO T_RECIBOS (") + Columnas() +
                                     QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?)"),
                                 valores(recibo))
                       ? Resultado::Guardado
                       : Resultado::Error;
        }
        // The row is found by its old number while the first value sets the new one: changing 7 to
        // 9 binds 9 first and 7 last.
        QVariantList v = valores(recibo);
        v << *original;
        const auto n = conexion.execCount(
            QStringLiteral("UPDATE T_RECIBOS SET COD_REC = ?, FECHA_REC = ?, CLIENTE_REC = ?, CANTTXT_REC = ?, "
                           "CONCEP_REC = ?, CANTNUM_REC = ? WHERE COD_REC = ?"),
            v);
        // No count means the statement failed; a count of 0 means no row with the original number
        // was there to change.
        if (!n)
            return Resultado::Error;
        return *n == 0 ? Resultado::NoExiste : Resultado::Guardado;
    };
    // The number is checked only for a new receipt or a changed number. Saving receipt 7 still as
    // 7 must skip the check, which would find the receipt's own row and refuse it.
    return Numerados::Guardar(conexion, {QStringLiteral("T_RECIBOS"), QStringLiteral("COD_REC")}, recibo.COD_REC,
                              !original || *original != recibo.COD_REC, escribir, error);
}

bool Borrar(db::Connection &conexion, qint32 numero, QString *error)
{
    // The number of rows removed is not looked at, so deleting a receipt that is already gone also
    // gives true.
    if (conexion.exec(QStringLiteral("DELETE FROM T_RECIBOS WHERE COD_REC = ?"), {numero}))
        return true;
    if (error)
        *error = conexion.lastError();
    return false;
}

}  // namespace Recibos
