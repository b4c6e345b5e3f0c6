/*
 * Builds the statements behind the journal's listings, ledger and trial balances, and computes the
 * totals of the first two. The list functions only describe a query, while the totals functions
 * run theirs at once, with the same condition builders as the matching list so that both cover the
 * same lines. A table name cannot be a bound parameter and goes into the SQL text, so each public
 * query function first checks it and returns an empty query or an error if it is not a year's
 * table. Other values are bound by position, so params must follow the order of the question marks
 * in the finished statement.
 */
#include "journal/consultas.h"

#include "platform/db/dates.h"
#include "platform/db/identifiers.h"

#include <QStringList>

namespace Consultas {

namespace {

// The amounts as stored, under names of their own: a debit of -5 is NULL in the listing's debe
// column but still -5 in IMPORTE_DEBE.
const QString ColumnasApunte = QStringLiteral("ID, Debe AS IMPORTE_DEBE, Haber AS IMPORTE_HABER");
// The journal listing's and the ledger's: amounts only where above zero.
const QString ColumnasListado =
    QStringLiteral("Asiento, Fecha, Cuenta, Descripcion, CASE WHEN Debe > 0 THEN Debe END AS debe, "
                   "CASE WHEN Haber > 0 THEN Haber END AS haber, Haber - Debe AS Saldo, ") +
    ColumnasApunte;

// Entry, then date, then optionally account; ID comes last to settle the order of lines that tie
// on the rest.
QList<ui::SortKey> orden(bool conCuenta)
{
    QList<ui::SortKey> claves{{QStringLiteral("Asiento"), false, {}},
                              {QStringLiteral("Fecha"), false, QStringLiteral("'0001-01-01'")}};
    if (conCuenta)
        claves << ui::SortKey{QStringLiteral("Cuenta"), true, QStringLiteral("''")};
    claves << ui::SortKey{QStringLiteral("ID"), false, {}};
    return claves;
}

// The journal lines within entry numbers and a period, as a condition.
QString condicionDiario(const std::optional<Asientos> &asientos, const std::optional<Periodo> &periodo,
                        QVariantList *params)
{
    // Values are appended in the order their question marks are written, and both ranges include
    // their ends. Entries 5 to 9 with a period give two BETWEEN terms and four values. With
    // neither filter the result is empty, so a caller writing its own SQL must leave out WHERE.
    QStringList c;
    if (asientos) {
        c << QStringLiteral("Asiento BETWEEN ? AND ?");
        *params << asientos->desde << asientos->hasta;
    }
    if (periodo) {
        c << QStringLiteral("Fecha BETWEEN ? AND ?");
        *params << db::toDbDate(periodo->inicio) << db::toDbDate(periodo->fin);
    }
    return c.join(QStringLiteral(" AND "));
}

// An account pattern: equality when it holds no wildcard, which the
// account's index serves; LIKE otherwise.
QString condicionCuenta(const QString &cuenta)
{
    // "43%" gives LIKE and "430000001" gives equality. Both forms hold one question mark, so
    // callers bind the account the same way in either case.
    const bool comodin = cuenta.contains(u'%') || cuenta.contains(u'_');
    return comodin ? QStringLiteral("Cuenta LIKE ?") : QStringLiteral("Cuenta = ?");
}

// Needs a derived table called R with the sums D and H. For D = 100 and H = 30 it gives 100, 30, a
// debit balance of 70 and a NULL credit balance; when D equals H both balances are NULL.
const QString SumasGrupo =
    QStringLiteral("CASE WHEN R.D > 0 THEN R.D END AS s_debe, CASE WHEN R.H > 0 THEN R.H END AS S_Haber, "
                   "CASE WHEN R.D - R.H > 0 THEN R.D - R.H END AS S_DEUDOR, "
                   "CASE WHEN R.H - R.D > 0 THEN R.H - R.D END AS S_acreedor");

// SQL NULL, such as a SUM over no lines, stays apart from zero, so callers choose whether it
// counts as 0 or stays blank.
std::optional<db::Money> importe(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return db::Money::fromVariant(v);
}

QVariant valor(const std::optional<db::Money> &m) { return m ? m->toVariant() : QVariant(); }

}  // namespace

ui::ListQuery Vista_Diario(const QString &tabla, bool conCuenta)
{
    if (!db::isYearTableName(tabla))
        return {};
    // The whole year without a condition. SALDO is credit minus debit, so a debit line of 50 shows
    // -50.
    return {QStringLiteral("Asiento, Fecha, Cuenta, Descripcion, Debe, Haber, Haber - Debe AS SALDO, ") + ColumnasApunte,
            tabla,
            {},
            {},
            orden(conCuenta)};
}

ui::ListQuery Listado_Diario(const QString &tabla, const std::optional<Asientos> &asientos,
                             const std::optional<Periodo> &periodo)
{
    if (!db::isYearTableName(tabla))
        return {};
    ui::ListQuery q;
    q.columns = ColumnasListado;
    q.from = tabla;
    // Fills q.params along with the condition, which keeps the two in step.
    q.where = condicionDiario(asientos, periodo, &q.params);
    q.order = orden(true);
    return q;
}

ui::ListQuery Mayor(const QString &tabla, const QString &cuenta, const Periodo &periodo)
{
    if (!db::isYearTableName(tabla))
        return {};
    ui::ListQuery q;
    q.columns = ColumnasListado;
    q.from = tabla;
    q.where = condicionCuenta(cuenta) + QStringLiteral(" AND Fecha BETWEEN ? AND ?");
    // The account comes first because its condition opens the WHERE clause.
    q.params = {cuenta, db::toDbDate(periodo.inicio), db::toDbDate(periodo.fin)};
    // The account is not a sort key, so a pattern that takes several accounts mixes their lines by
    // entry and date.
    q.order = orden(false);
    return q;
}

ui::ListQuery Balance(const QString &tabla, const Periodo &periodo, bool conSaldo)
{
    if (!db::isYearTableName(tabla))
        return {};
    // The year's lines summed per three-character group first, then joined
    // to the chart's group rows: lines whose group has no row drop out.
    const QString grupos =
        QStringLiteral("(SELECT C.COD_CUENTA AS cod_cuenta, C.DESCRIPCION AS descripcion, SUM(J.D) AS D, SUM(J.H) AS H "
                       "FROM (SELECT SUBSTR(Cuenta, 1, 3) AS G, SUM(Debe) AS D, SUM(Haber) AS H FROM %1 "
                       "WHERE Fecha BETWEEN ? AND ? GROUP BY SUBSTR(Cuenta, 1, 3)) J "
                       "JOIN T_CUENTAS C ON C.COD_CUENTA = J.G GROUP BY C.COD_CUENTA, C.DESCRIPCION) R")
            .arg(tabla);
    ui::ListQuery q;
    q.columns = QStringLiteral("R.cod_cuenta AS cod_cuenta, R.descripcion AS descripcion, ") + SumasGrupo;
    q.from = grupos;
    // The derived table's parameters are bound with the list's condition.
    q.where = QStringLiteral("R.cod_cuenta IS NOT NULL");
    // Groups whose debits equal their credits drop out, as do those with a NULL sum, since the
    // comparison is then not true.
    if (conSaldo)
        q.where += QStringLiteral(" AND R.D <> R.H");
    // The two dates belong to the question marks inside FROM. The WHERE text adds none, so nothing
    // follows them; a condition with a parameter would need its value after these.
    q.params = {db::toDbDate(periodo.inicio), db::toDbDate(periodo.fin)};
    q.order = {{QStringLiteral("R.cod_cuenta"), true, {}}};
    return q;
}

ui::ListQuery Auxiliar(const QString &tabla, const QString &desde, const QString &hasta, const Periodo &periodo,
                       bool conSaldo)
{
    if (!db::isYearTableName(tabla))
        return {};
    // Every nine-character account the period moves, with its chart name
    // when the chart has one.
    const QString cuentas =
        QStringLiteral("(SELECT J.Cuenta AS Cuenta, C.DESCRIPCION AS Descripcion, J.D AS D, J.H AS H "
                       "FROM (SELECT Cuenta, SUM(Debe) AS D, SUM(Haber) AS H FROM %1 "
                       "WHERE LENGTH(Cuenta) = 9 AND Cuenta >= ? AND Cuenta <= ? AND Fecha BETWEEN ? AND ? "
                       "GROUP BY Cuenta) J LEFT JOIN T_CUENTAS C ON C.COD_CUENTA = J.Cuenta) R")
            .arg(tabla);
    // Unlike the group balance, the left join keeps an account that has no chart row, with a NULL
    // Descripcion.
    ui::ListQuery q;
    q.columns = QStringLiteral("R.Cuenta AS Cuenta, R.Descripcion AS Descripcion, ") + SumasGrupo;
    q.from = cuentas;
    q.where = QStringLiteral("R.Cuenta IS NOT NULL");
    if (conSaldo)
        q.where += QStringLiteral(" AND R.D <> R.H");
    // Account bounds before dates, as in the inner WHERE. The bounds are inclusive and compared
    // with the account codes as stored.
    q.params = {desde, hasta, db::toDbDate(periodo.inicio), db::toDbDate(periodo.fin)};
    q.order = {{QStringLiteral("R.Cuenta"), true, {}}};
    return q;
}

Totales Totales_Diario(db::Connection &conexion, const QString &tabla, const std::optional<Asientos> &asientos,
                       const std::optional<Periodo> &periodo)
{
    Totales t;
    if (!db::isYearTableName(tabla)) {
        t.error = QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla);
        return t;
    }
    QVariantList params;
    const QString condicion = condicionDiario(asientos, periodo, &params);
    auto q = conexion.select(QStringLiteral("SELECT SUM(Debe), SUM(Haber), SUM(Debe - Haber) FROM ") + tabla +
                                 (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
                             params);
    // A SUM without GROUP BY returns one row even when no line matches, so a missing row means
    // failure, not an empty journal.
    if (!q || !q->next()) {
        t.error = conexion.lastError();
        return t;
    }
    // Debit minus credit, with no lines counting as 0. Debits of 100 and credits of 130 give -30,
    // hence S_DEUDOR 0 and S_ACREEDOR 30. The sums below stay null when there is nothing to add.
    const auto saldo = importe(q->value(2)).value_or(db::Money());
    t.deudor.insert(QStringLiteral("S_DEUDOR"), (saldo > db::Money() ? saldo : db::Money()).toVariant());
    t.acreedor.insert(QStringLiteral("S_ACREEDOR"), (-saldo > db::Money() ? -saldo : db::Money()).toVariant());
    t.sumas.insert(QStringLiteral("S_DEBE"), valor(importe(q->value(0))));
    t.sumas.insert(QStringLiteral("S_HABER"), valor(importe(q->value(1))));
    t.ok = true;
    return t;
}

Totales Totales_Mayor(db::Connection &conexion, const QString &tabla, const QString &cuenta, const Periodo &periodo)
{
    Totales t;
    if (!db::isYearTableName(tabla)) {
        t.error = QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla);
        return t;
    }
    // One pass per account: the balances are those of the first account
    // (in code order) whose balance has that sign, the sums those of all.
    auto q = conexion.select(QStringLiteral("SELECT Cuenta, SUM(Debe), SUM(Haber) FROM %1 WHERE %2 AND Fecha BETWEEN ? "
                                            "AND ? GROUP BY Cuenta ORDER BY Cuenta")
                                 .arg(tabla, condicionCuenta(cuenta)),
                             {cuenta, db::toDbDate(periodo.inicio), db::toDbDate(periodo.fin)});
    if (!q) {
        t.error = conexion.lastError();
        return t;
    }
    // Left unset until an account brings an amount, so a period without lines yields null sums
    // instead of zeros.
    std::optional<db::Money> debe, haber;
    while (q->next()) {
        const auto d = importe(q->value(1));
        const auto h = importe(q->value(2));
        if (d)
            debe = (debe.value_or(db::Money()) + *d).value();
        if (h)
            haber = (haber.value_or(db::Money()) + *h).value();
        if (!d && !h)
            continue;
        // Credit minus debit, the reverse of Totales_Diario, and the sign is kept: debit 100 and
        // credit 30 put -70 in S_DEUDOR. With account balances of -70, 20 and -5, S_DEUDOR is -70
        // and S_ACREEDOR 20, because a filled map is not written again. A sign that no account has
        // leaves its map without the key.
        const db::Money saldo = (h.value_or(db::Money()) - d.value_or(db::Money())).value();
        if (saldo < db::Money() && t.deudor.isEmpty())
            t.deudor.insert(QStringLiteral("S_DEUDOR"), saldo.toVariant());
        if (saldo > db::Money() && t.acreedor.isEmpty())
            t.acreedor.insert(QStringLiteral("S_ACREEDOR"), saldo.toVariant());
    }
    t.sumas.insert(QStringLiteral("S_DEBE"), valor(debe));
    t.sumas.insert(QStringLiteral("S_HABER"), valor(haber));
    t.ok = true;
    return t;
}

void SumasBalance::sumar(const QVariant &sDebe, const QVariant &sHaber, const QVariant &sDeudor,
                         const QVariant &sAcreedor)
{
    // Each total is kept as its displayed text, so parse must be able to read what format writes.
    // Every step reads the text back, adds the amount and rounds to two decimals, so smaller
    // fractions do not build up: adding 0.004 three times still shows 0.00. A null amount leaves
    // the text untouched, and text that does not parse counts as zero.
    const auto anadir = [](QString &caja, const QVariant &v) {
        const auto cantidad = importe(v);
        if (!cantidad)
            return;
        const db::Money mostrado = db::Money::parse(caja).value_or(db::Money());
        caja = (mostrado + *cantidad).value().rounded(2).value().format(QStringLiteral("###,##0.00"));
    };
    anadir(debe, sDebe);
    anadir(haber, sHaber);
    anadir(deudor, sDeudor);
    anadir(acreedor, sAcreedor);
}

}  // namespace Consultas
