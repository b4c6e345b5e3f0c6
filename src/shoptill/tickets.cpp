// Tickets of the shop till (see tickets.h).
#include "shoptill/tickets.h"

#include "masterfiles/articulos.h"
#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/highest.h"
#include "platform/db/values.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "sales/documentos.h"
#include "sales/stock.h"
#include "shoptill/caja.h"

#include <limits>

namespace Tickets {

namespace {

// Numbers, stores, finds, sums and deletes till tickets: a header in T_TICKETS and its lines in
// T_ARTTICK, tied by COD_FAC = COD_ART. New headers get their number in `reservar`; typed lines
// pass `comprobar` before Aceptar_Linea stores them. The edits of stored tickets run in one
// transaction that writes first, asks Caja::Comprobar_Abierto last and then commits, so a refusal
// leaves nothing behind. Nuevo_Ticket, Nuevo_Ticket_Del_Ano and Insertar_Lineas open no
// transaction themselves. Aceptar_Linea and Borrar_Linea tell the user of failures; the others
// hand the text back through `error`.
void fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// For the functions that talk to the user themselves: what could not be done, then the reason on
// the next line.
void informar(const QString &que, const QString &error)
{
    ui::msgBox(que + QStringLiteral("\n") + error, ui::Buttons::Ok, ui::Icon::Critical);
}

// Whether a stored header or line carries `numero`.
std::optional<bool> enUso(db::Connection &conexion, qint64 numero, QString *error)
{
    // Lines count as well as headers, because a number that only left lines behind would hand
    // those lines to the new ticket.
    const QVariant cuenta = conexion.scalar(
        QStringLiteral("SELECT (SELECT count(*) FROM T_TICKETS WHERE COD_FAC = ?) + (SELECT count(*) FROM "
                       "T_ARTTICK WHERE COD_ART = ?)"),
        {numero, numero});
    // A count gives a row even over empty tables, so an invalid value here means the query failed.
    if (!cuenta.isValid()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    return cuenta.toLongLong() > 0;
}

// A line checked and ready to store.
struct Valores {
    // May be empty: `comprobar` does not ask for a reference, so a line can be sold without one.
    QString REF_ART;
    QString CON_ART;
    double UNI_ART = 0;
    db::Money PRE_ART;
    double DESC_ART = 0;
    double IVA_ART = 0;
};

// The checks of the accept, in their order; `avisar` tells the first failure.
std::optional<Valores> comprobar(const Cajas &c, bool avisar)
{
    // REF_ART is left out of the list on purpose of the rule that only these five boxes are
    // required. The first empty one ends the check, before any number is parsed.
    for (const QString *caja : {&c.CON_ART, &c.UNI_ART, &c.PRE_ART, &c.DESC_ART, &c.IVA_ART}) {
        if (caja->isEmpty()) {
            if (avisar)
                ui::msgBox(QStringLiteral("Faltan campos por completar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                           QStringLiteral("Faltan campos"));
            return std::nullopt;
        }
    }
    // Returns nullopt in every case, so a check can tell and leave in one statement; with `avisar`
    // false it is silent.
    auto incorrecto = [avisar](const char *campo) {
        if (avisar)
            ui::msgBox(QStringLiteral("El campo %1 no es correcto.").arg(QLatin1String(campo)), ui::Buttons::Ok,
                       ui::Icon::Exclamation);
        return std::nullopt;
    };
    const auto unidades = text::parseNumber(c.UNI_ART);
    if (!unidades)
        return incorrecto("Und.");
    const auto precio = db::Money::parse(c.PRE_ART);
    if (!precio)
        return incorrecto("Precio/Und");
    const auto descuento = text::parseNumber(c.DESC_ART);
    if (!descuento)
        return incorrecto("Dto. %");
    const auto iva = text::parseNumber(c.IVA_ART);
    if (!iva)
        return incorrecto("IVA %");
    // The totals take the line's amount less its discount, and divide it by
    // 1 + VAT / 100: a discount above 100 cannot be summed, the VAT is a rate
    // an article takes, and each amount must be one the money type holds.
    if (*descuento > 100)
        return incorrecto("Dto. %");
    if (!Articulos::Iva_Valido(*iva))
        return incorrecto("IVA %");
    // Follows the sums of Totales_Ticket. Price 10,00 by 3 units gives 30,00; a 10 % discount
    // leaves 27,00, of which about 22,31 is the base at 21 % VAT.
    const auto bruto = precio->times(*unidades);
    const auto neto = bruto ? bruto->times(1 - *descuento / 100) : std::nullopt;
    // When `bruto` is missing so is `neto`, and the first test ends the condition before `bruto`
    // is read. The discount's own amount is checked too because the totals sum it separately.
    if (!neto || !bruto->times(*descuento / 100))
        return incorrecto("Und.");
    // The quotient itself is not kept; what matters is that it can be computed and held.
    if (!neto->dividedBy(1 + *iva / 100))
        return incorrecto("IVA %");
    // The description is stored in capitals; the reference goes as it was typed.
    return Valores{c.REF_ART, c.CON_ART.toUpper(), *unidades, *precio, *descuento, *iva};
}

}  // namespace

// The last two digits of the year followed by six zeros: 2025 gives 25000000, so that year's first
// ticket is 25000001. The highest base, 99000000, fits in the 32 bits of a ticket number.
qint64 Base_Primer_Numero(const QDate &hoy) { return qint64(hoy.year() % 100) * 1000000; }

namespace {

// Stores a header dated `ahora` with payment `formaPago` under the first
// number after `desde` that no header or line carries. A number another
// station has just stored gives way to the next one.
std::optional<qint32> reservar(db::Connection &conexion, qint64 desde, const QDateTime &ahora,
                               const QString &formaPago, QString *error)
{
    // Never a number the cash drawer has already closed or left behind.
    const auto cerrado = Caja::Ultimo_Numero_Cerrado(conexion, error);
    if (!cerrado)
        return std::nullopt;
    // If the highest stored ticket is 25000041 but the drawer has closed up to 25000050, the
    // search starts at 25000051.
    desde = qMax(desde, *cerrado);
    const QVariantList resto = {db::toDbDate(ahora.date()), db::toDbTime(ahora.time()), formaPago};
    // The counter has 64 bits so that stepping past the largest 32-bit number ends the loop
    // instead of overflowing.
    for (qint64 numero = desde + 1; numero <= std::numeric_limits<qint32>::max(); ++numero) {
        const auto usado = enUso(conexion, numero, error);
        if (!usado)
            return std::nullopt;
        if (*usado)
            continue;
        QVariantList valores = {numero};
        valores << resto;
        // Another station may store the same number between the check above and this insert. The
        // conflict clause then inserts no row instead of failing, and the loop goes on to the next
        // number.
        const auto puestas = conexion.execCount(
            QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT (COD_FAC) DO NOTHING"),
            valores);
        if (!puestas) {
            fallo(error, conexion.lastError());
            return std::nullopt;
        }
        // The narrowing is exact, since the loop's bound keeps `numero` within 32 bits.
        if (*puestas > 0)
            return qint32(numero);
    }
    // Reached only when the numbers run out; a failed query has already returned above.
    fallo(error, QStringLiteral("No quedan numeros de ticket libres"));
    return std::nullopt;
}

}  // namespace

// Continues from the highest number of the whole table, whatever its date, and the payment is
// "Contado". The year does not restart the count here: after 24000310 the next number tried is
// 24000311, even in 2025.
std::optional<qint32> Nuevo_Ticket(db::Connection &conexion, const QDateTime &ahora, QString *error)
{
    const QVariant mayor = conexion.scalar(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS"));
    // MAX over an empty table gives a null, which is a valid answer handled below; an invalid
    // value means the query failed.
    if (!mayor.isValid()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    const qint64 base = mayor.isNull() ? Base_Primer_Numero(ahora.date()) : mayor.toLongLong();
    return reservar(conexion, base, ahora, QStringLiteral("Contado"), error);
}

// Continues from the highest number among the tickets dated in the year of `ahora`, so each year
// starts its own series. With none in 2026 the search begins at 26000001, unless that number is
// taken or the drawer has closed beyond it.
std::optional<qint32> Nuevo_Ticket_Del_Ano(db::Connection &conexion, const QDateTime &ahora, const QString &formaPago,
                                           QString *error)
{
    const int ano = ahora.date().year();
    const QVariant mayor =
        db::highestDated(conexion, QStringLiteral("T_TICKETS"), QStringLiteral("COD_FAC"), QStringLiteral("FEC_FAC"),
                         QDate(ano, 1, 1), QDate(ano, 12, 31));
    if (!mayor.isValid()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    const qint64 base = mayor.isNull() ? Base_Primer_Numero(ahora.date()) : mayor.toLongLong();
    // The base can lie below numbers stored under other dates; `reservar` steps over those that
    // are taken.
    return reservar(conexion, base, ahora, formaPago, error);
}

// The caller must hold the transaction. When this returns false, some or all of the lines may
// already be written, and only the caller's rollback takes them out again.
bool Insertar_Lineas(db::Connection &conexion, qint32 numero, const QList<Linea_Nueva> &lineas, QString *error)
{
    // Prepared once and run for each line. DESC_ART is not named, so it takes the column's
    // default.
    auto insertar = conexion.prepare(QStringLiteral(
        "INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, IVA_ART) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!insertar) {
        fallo(error, conexion.lastError());
        return false;
    }
    for (const Linea_Nueva &l : lineas) {
        if (!insertar->exec({numero, db::textOrNull(l.REF_ART), l.CON_ART, l.UNI_ART, l.PRE_ART.toVariant(), l.IVA_ART})) {
            fallo(error, insertar->lastError());
            return false;
        }
    }
    // Asked after the lines are written, as the other writers of this namespace do.
    return Caja::Comprobar_Abierto(conexion, numero, error);
}

std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, qint32 numero, QString *error)
{
    auto q = conexion.select(
        QStringLiteral("SELECT COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC FROM T_TICKETS WHERE COD_FAC = ?"), {numero});
    if (!q) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    // No such ticket: nullopt as on failure, but `error` is left untouched, which is how the
    // caller tells the two apart.
    if (!q->next())
        return std::nullopt;
    return Cabecera{q->value(0).toInt(), db::fromDbDate(q->value(1)), db::fromDbTime(q->value(2)),
                    q->value(3).toString()};
}

// Rewrites the date, time and payment of a stored header. A number without a header changes
// nothing and still returns true.
bool Guardar_Cabecera(db::Connection &conexion, const Cabecera &c, QString *error)
{
    // Reads lastError when it is called, so it must follow the failing statement directly, with no
    // other use of the connection between them.
    const auto falla = [&] {
        fallo(error, conexion.lastError());
        return false;
    };
    db::Transaction t(conexion);
    if (!t.isActive())
        return falla();
    const auto guardada = conexion.firstRow(QStringLiteral("SELECT FPAGO_FAC FROM T_TICKETS WHERE COD_FAC = ?"),
                                            {c.COD_FAC});
    // A missing result is a failed query; an empty row, handled below, only means that the ticket
    // does not exist.
    if (!guardada)
        return falla();
    // The payment form puts the sale in the cash or the card of its closing:
    // a ticket of a closed period keeps it, as it keeps its lines. Its
    // writer waits for a closing under way as the writers of lines do.
    const bool otraForma = !guardada->isEmpty() && guardada->at(0).toString() != c.FPAGO_FAC;
    // The lock comes before the update and the check comes after it. Some engines may have no lock
    // statement, and the empty text then skips this step. A change of date or time alone takes no
    // lock.
    if (otraForma) {
        const QString cerrojo = db::lockTableStatement(conexion.engine(), QStringLiteral("T_ARTTICK"));
        if (!cerrojo.isEmpty() && !conexion.exec(cerrojo))
            return falla();
    }
    // An invalid QVariant binds as NULL, which is how an unset date or time is stored.
    const QVariant nulo;
    if (!conexion.exec(QStringLiteral("UPDATE T_TICKETS SET FEC_FAC = ?, HOR_FAC = ?, FPAGO_FAC = ? WHERE COD_FAC = ?"),
                       {c.FEC_FAC ? db::toDbDate(*c.FEC_FAC) : nulo, c.HOR_FAC ? db::toDbTime(*c.HOR_FAC) : nulo,
                        db::textOrNull(c.FPAGO_FAC), c.COD_FAC}))
        return falla();
    // Asked only when the payment changes. Returning here skips the commit, so the update above
    // does not stay.
    if (otraForma && !Caja::Comprobar_Abierto(conexion, c.COD_FAC, error))
        return false;
    if (!t.commit())
        return falla();
    return true;
}

// The test for lines and the delete are a single statement, so there is no gap between looking and
// deleting. True means that the statement ran, not that a header was removed: a ticket with lines
// stays and gives true too.
bool Descartar_Si_Vacio(db::Connection &conexion, qint32 numero, QString *error)
{
    const bool ok = conexion.exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC = ? AND NOT EXISTS (SELECT 1 "
                                                 "FROM T_ARTTICK WHERE COD_ART = ?)"),
                                  {numero, numero});
    if (!ok)
        fallo(error, conexion.lastError());
    return ok;
}

std::optional<Filtro> Filtro_Fecha(db::Engine motor, const QString &texto)
{
    // Nothing typed means no filter, and Mover then walks over every ticket.
    if (texto.isEmpty())
        return std::nullopt;
    return Busquedas::Buscar_por_Fecha(motor, texto, QStringLiteral("FEC_FAC"));
}

std::optional<Filtro> Filtro_Numero(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    // Matches the digits anywhere in the number: "12" finds both 25000012 and 25000120. The text
    // is bound as a parameter, but a % or _ typed in it still acts as a LIKE wildcard.
    return Filtro{QStringLiteral("CAST(COD_FAC AS TEXT) LIKE ?"), {QLatin1Char('%') + texto + QLatin1Char('%')}};
}

std::optional<qint32> Mover(db::Connection &conexion, Hacia hacia, qint32 numero, const std::optional<Filtro> &filtro)
{
    // Along the number's index, the first row the filter keeps.
    QStringList condiciones;
    QVariantList valores;
    // Only these two directions start from `numero`; the others ignore it.
    if (hacia == Hacia::Anterior || hacia == Hacia::Siguiente) {
        condiciones << (hacia == Hacia::Anterior ? QStringLiteral("COD_FAC < ?") : QStringLiteral("COD_FAC > ?"));
        valores << numero;
    }
    if (filtro) {
        // The parentheses keep an OR inside the filter from escaping the AND with the number's
        // condition.
        condiciones << QLatin1Char('(') + filtro->where + QLatin1Char(')');
        // Appended after `numero`, because the placeholders are filled in the order in which the
        // conditions were added.
        valores << filtro->params;
    }
    // Going back needs the descending order: from 9, with tickets 5, 8 and 9, it gives 8, where
    // the ascending order would give 5.
    const bool bajando = hacia == Hacia::Ultimo || hacia == Hacia::Anterior;
    // Both places are filled by one call of arg, so a percent sign followed by a digit inside the
    // filter's text is not taken for a place to fill.
    const QString sql = QStringLiteral("SELECT COD_FAC FROM T_TICKETS%1 ORDER BY COD_FAC%2 LIMIT 1")
                            .arg(condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
                                 bajando ? QStringLiteral(" DESC") : QString());
    const QVariant v = conexion.scalar(sql, valores);
    // The end of the tickets and a failed query both give nullopt.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

// The line's amount with VAT, less its discount. The 100.0 keeps the division from being done in
// integers.
QString Importe_Linea() { return QStringLiteral("(PRE_ART * UNI_ART) * (1 - (DESC_ART / 100.0))"); }

// Prices include the VAT, so the base is a division: 24,20 at 21 % is 24,20 / 1,21 = 20,00. A
// divisor of zero becomes NULL instead of an error, and SUM skips that line.
QString Base_Linea() { return Importe_Linea() + QStringLiteral(" / NULLIF(1 + IVA_ART / 100.0, 0)"); }

// Counts the lines that SUM skips in the base: -100 is the one rate that makes 1 + VAT / 100 zero.
QString Lineas_Sin_Base() { return QStringLiteral("SUM(CASE WHEN IVA_ART = -100 THEN 1 ELSE 0 END)"); }

std::optional<Totales> Totales_Ticket(db::Connection &conexion, qint32 numero, QString *error)
{
    // The columns come as base, VAT, discount, total and count of lines without a base; the loop
    // below relies on that order. The VAT is the difference between amount and base.
    static const QString Sumas = QStringLiteral("SELECT SUM(%2), SUM(%1 - %2), SUM((PRE_ART * UNI_ART) * (DESC_ART / "
                                                "100.0)), SUM(%1), %3 FROM T_ARTTICK WHERE COD_ART = ?")
                                     .arg(Importe_Linea(), Base_Linea(), Lineas_Sin_Base());
    const auto q = conexion.firstRow(Sumas, {numero});
    if (!q || q->size() < 5) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    // With such a line the base and the VAT would be sums over only part of the ticket, so no
    // totals are given at all. On a ticket without lines the count is null, which reads as 0.
    if (q->at(4).toLongLong() > 0) {
        fallo(error, Documentos::Importe_Fuera_De_Rango());
        return std::nullopt;
    }
    Totales t;
    // The order must match the first four columns of the query.
    std::optional<db::Money> *sumas[] = {&t.Base, &t.Iva, &t.Descuento, &t.Total};
    for (int i = 0; i < 4; ++i) {
        const QVariant valor = q->at(i);
        // A ticket without lines has null sums: its totals stay unset and the call still succeeds.
        if (valor.isNull())
            continue;
        // Rounded once, at the two decimals the till shows.
        *sumas[i] = db::Money::fromVariant(valor, 2);
        if (!*sumas[i]) {
            fallo(error, Documentos::Importe_Fuera_De_Rango());
            return std::nullopt;
        }
    }
    return t;
}

// The same checks as Aceptar_Linea, without messages, so what passes here also passes there before
// anything is written.
bool Linea_Valida(const Cajas &cajas) { return comprobar(cajas, false).has_value(); }

// Stores a new line, or rewrites line `id` of this ticket, and returns the line's id. Nullopt
// means that nothing was stored and the user has been told.
std::optional<qint32> Aceptar_Linea(db::Connection &conexion, const Sesion &sesion, qint32 numero,
                                    std::optional<qint32> id, const Cajas &cajas, Totales *totales)
{
    const auto v = comprobar(cajas, true);
    if (!v)
        return std::nullopt;
    const QString noGrabada = QStringLiteral("No se ha podido grabar la linea.");
    db::Transaction t(conexion);
    if (!t.isActive()) {
        informar(noGrabada, conexion.lastError());
        return std::nullopt;
    }
    // Shared by both statements below: the update adds the id at the end, the insert puts the
    // ticket number in front.
    const QVariantList valores = {db::textOrNull(v->REF_ART), v->CON_ART,       v->UNI_ART,
                                  v->PRE_ART.toVariant(),  v->DESC_ART,     v->IVA_ART};
    // Stays empty for a new line. When a line of 2 units is changed to 5, it holds the 2 and
    // Stock::Mover_Linea gets both figures.
    Stock::Linea_Stock antes;  // what the stored line held
    qint32 linea = 0;
    if (id) {
        // Asking for the ticket as well as the id keeps a line of another ticket from being
        // rewritten.
        auto q = conexion.select(
            QStringLiteral("SELECT REF_ART, UNI_ART FROM T_ARTTICK WHERE ID_ART = ? AND COD_ART = ?"), {*id, numero});
        if (!q) {
            informar(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        if (!q->next()) {
            informar(noGrabada, QStringLiteral("La linea ya no existe: otro usuario la ha borrado."));
            return std::nullopt;
        }
        antes = {q->value(0).toString(), q->value(1).toDouble()};
        // What is needed has been copied into `antes`; the query is released before the update and
        // must not be read again.
        q.reset();
        QVariantList p = valores;
        p << *id;
        if (!conexion.exec(QStringLiteral("UPDATE T_ARTTICK SET REF_ART = ?, CON_ART = ?, UNI_ART = ?, PRE_ART = ?, "
                                          "DESC_ART = ?, IVA_ART = ? WHERE ID_ART = ?"),
                           p)) {
            informar(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        linea = *id;
    } else {
        QVariantList p = {numero};
        p << valores;
        const QVariant nuevo = conexion.insertReturning(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, "
                                                                       "CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                                        QStringLiteral("ID_ART"), p);
        if (!nuevo.isValid()) {
            informar(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        linea = nuevo.toInt();
    }
    QString error;
    // The ticket's totals must still be computable with the line in it.
    const auto suma = Totales_Ticket(conexion, numero, &error);
    // The line passed on its own, but the sum with the ticket's other lines can still exceed what
    // the money type holds.
    if (!suma) {
        // Told apart by the text of the error: an amount out of range is put down to the units
        // typed, anything else is reported as a failure to store.
        if (error == Documentos::Importe_Fuera_De_Rango())
            ui::msgBox(QStringLiteral("El campo Und. no es correcto."), ui::Buttons::Ok, ui::Icon::Exclamation);
        else
            informar(noGrabada, error);
        return std::nullopt;
    }
    bool avisar = false;
    // Runs only when the session controls stock. It is in the same transaction, so the line and
    // the stock change together or not at all.
    if (Stock::Control_Stock(sesion) &&
        !Stock::Mover_Linea(conexion, antes, {v->REF_ART, v->UNI_ART}, &avisar, &error)) {
        informar(noGrabada, error);
        return std::nullopt;
    }
    if (!Caja::Comprobar_Abierto(conexion, numero, &error)) {
        informar(noGrabada, error);
        return std::nullopt;
    }
    if (!t.commit()) {
        informar(noGrabada, conexion.lastError());
        return std::nullopt;
    }
    // Handed over only once the commit has succeeded; until then the caller's totals stay as they
    // were.
    if (totales)
        *totales = *suma;
    // Waits for the commit, so the notice never speaks of a line that was not stored and the
    // transaction is not held open behind it.
    if (avisar)
        Stock::Avisar_Stock_Minimo();
    return linea;
}

bool Borrar_Linea(db::Connection &conexion, const Sesion &sesion, qint32 numero, qint32 id)
{
    const QString noBorrada = QStringLiteral("No se ha podido borrar la linea.");
    db::Transaction t(conexion);
    if (!t.isActive()) {
        informar(noBorrada, conexion.lastError());
        return false;
    }
    auto q = conexion.select(QStringLiteral("SELECT REF_ART, UNI_ART FROM T_ARTTICK WHERE ID_ART = ? AND COD_ART = ?"),
                             {id, numero});
    if (!q) {
        informar(noBorrada, conexion.lastError());
        return false;
    }
    // Also the case of a line that belongs to another ticket: it is reported as nothing to delete
    // and left alone.
    if (!q->next()) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("No hay articulos"));
        return false;
    }
    // Copied before the query is released, because returning the stock needs both values.
    const QString ref = q->value(0).toString();
    const double unidades = q->value(1).toDouble();
    q.reset();
    QString error;
    // If the stock cannot be returned the line is not deleted, and leaving without a commit drops
    // any part already done.
    if (Stock::Control_Stock(sesion) && !Stock::Devolver_Linea(conexion, ref, unidades, &error)) {
        informar(noBorrada, error);
        return false;
    }
    if (!conexion.exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE ID_ART = ?"), {id})) {
        informar(noBorrada, conexion.lastError());
        return false;
    }
    if (!Caja::Comprobar_Abierto(conexion, numero, &error)) {
        informar(noBorrada, error);
        return false;
    }
    if (!t.commit()) {
        informar(noBorrada, conexion.lastError());
        return false;
    }
    return true;
}

bool Borrar_Ticket(db::Connection &conexion, const Sesion &sesion, qint32 numero, QString *error)
{
    db::Transaction t(conexion);
    if (!t.isActive()) {
        fallo(error, conexion.lastError());
        return false;
    }
    // Must come before the deletes: it works from the ticket's lines in T_ARTTICK, which are gone
    // afterwards.
    if (Stock::Control_Stock(sesion) &&
        !Stock::Devolver_Documento(conexion, {QStringLiteral("T_ARTTICK"), QStringLiteral("REF_ART"),
                                              QStringLiteral("UNI_ART"), QStringLiteral("ID_ART")},
                                   numero, error))
        return false;
    // Lines first, then the header; if the first delete fails the second is not tried. A number
    // with no rows deletes nothing and is not an error here.
    if (!conexion.exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE COD_ART = ?"), {numero}) ||
        !conexion.exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC = ?"), {numero})) {
        fallo(error, conexion.lastError());
        return false;
    }
    // Asked by number, after the rows are gone but before the commit, so a refusal brings back the
    // lines, the header and the stock.
    if (!Caja::Comprobar_Abierto(conexion, numero, error))
        return false;
    if (!t.commit()) {
        fallo(error, conexion.lastError());
        return false;
    }
    return true;
}

}  // namespace Tickets
