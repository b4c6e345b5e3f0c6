#pragma once
// What the journal window lists: the journal itself, the journal listing
// between two entries and two dates, the ledger of an account and the two
// trial balances, each as a list read a page at a time, with its totals.
//
// The column aliases are part of each statement's format: the grid binds
// them by name (letter case ignored) and the printouts read them in order.
// Every journal view also carries the line's ID and its stored amounts
// (IMPORTE_DEBE, IMPORTE_HABER), which the entry boxes show.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "platform/ui/lazylist.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace Consultas {

struct Periodo {
    QDate inicio;
    QDate fin;
};

struct Asientos {
    qint32 desde = 0;
    qint32 hasta = 0;
};

// The editing view: every line of the year, by entry number and date (and
// account with `conCuenta`), with "SALDO" = Haber − Debe.
ui::ListQuery Vista_Diario(const QString &tabla, bool conCuenta);

// The journal listing: "debe" and "haber" only where greater than zero,
// "Saldo" = Haber − Debe; by entry number, date and account. Without entry
// numbers or period, the whole year.
ui::ListQuery Listado_Diario(const QString &tabla, const std::optional<Asientos> &asientos,
                             const std::optional<Periodo> &periodo = std::nullopt);

// The ledger of the accounts matching `cuenta` (a LIKE pattern) within the
// period, by entry number and date; "Saldo" is each line's own.
ui::ListQuery Mayor(const QString &tabla, const QString &cuenta, const Periodo &periodo);

// The trial balance of the chart's groups that the first three characters
// of the accounts name, within the period; with `conSaldo` only the groups
// whose debit and credit differ. By group code.
ui::ListQuery Balance(const QString &tabla, const Periodo &periodo, bool conSaldo);

// The trial balance of the nine-character accounts from `desde` to `hasta`
// (text comparison) within the period, each with its chart name (empty when
// the chart lacks it); with `conSaldo` only the accounts whose debit and
// credit differ. By account.
ui::ListQuery Auxiliar(const QString &tabla, const QString &desde, const QString &hasta, const Periodo &periodo,
                       bool conSaldo);

// The three one-row totals the totals boxes show, each empty when its
// statement gives no row: "S_DEUDOR", "S_ACREEDOR", and "S_DEBE" with
// "S_HABER".
struct Totales {
    bool ok = false;
    QString error;
    QVariantMap deudor;
    QVariantMap acreedor;
    QVariantMap sumas;
};

// Over the lines of the journal listing: the balances as positive amounts
// or 0, the sums empty when no line qualifies.
Totales Totales_Diario(db::Connection &conexion, const QString &tabla, const std::optional<Asientos> &asientos,
                       const std::optional<Periodo> &periodo = std::nullopt);

// Over the lines of the ledger: the debit balance as a negative amount and
// only when the credit minus debit is below zero, the credit balance only
// when above; the sums of the whole period (empty without lines).
Totales Totales_Mayor(db::Connection &conexion, const QString &tabla, const QString &cuenta,
                      const Periodo &periodo);

// The totals of a trial balance: "0" to begin with, then each non-empty
// cell of the third to sixth column (s_debe, S_Haber, S_DEUDOR, S_acreedor)
// added to what the box shows, formatted "###,##0.00" at every step.
struct SumasBalance {
    QString debe = QStringLiteral("0");
    QString haber = QStringLiteral("0");
    QString deudor = QStringLiteral("0");
    QString acreedor = QStringLiteral("0");
    // Adds one row's four amounts (an invalid or null value adds nothing).
    void sumar(const QVariant &sDebe, const QVariant &sHaber, const QVariant &sDeudor, const QVariant &sAcreedor);
};

}  // namespace Consultas
