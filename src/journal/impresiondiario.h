#pragma once
// The printouts of the journal window, laid out on a printer surface in
// millimetres: the journal, the two trial balances and the ledger. Each
// function prints one complete document (one copy) from its first page; the
// caller ends it.

#include "platform/db/money.h"
#include "platform/print/surface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ImpresionDiario {

// What every page header shows.
struct Cabecera {
    QString titulo;
    QString empresa;
    QString fechaIni;
    QString fechaFin;
};

enum class Columnas { SumasSaldos, Diario, Mayor };

// The boxed page header with the title, the period, the firm, the page
// number and the printout's column heads; the font is left at 8 points.
void Imprimir_Cabecera(print::Surface &impresora, const Cabecera &cabecera, Columnas columnas, int pagina);

// One journal line as the listing gives it.
struct LineaDiario {
    QString asiento;
    QString fecha;
    QString cuenta;
    QString descripcion;
    std::optional<db::Money> debe;
    std::optional<db::Money> haber;
};

// The journal: the entry number and date on an entry's first line only,
// sums carried from page to page, the total line. `nombreCuenta` gives the
// chart name of an account, nullopt when the chart lacks it (the line then
// prints without one and `faltaCuenta` is told).
void Libro_Diario(print::Surface &impresora, const Cabecera &cabecera, const QList<LineaDiario> &lineas,
                  const std::function<std::optional<QString>(const QString &)> &nombreCuenta,
                  const std::function<void(const QString &)> &faltaCuenta);

// One row of a trial balance.
struct FilaBalance {
    QString cuenta;
    QString descripcion;
    std::optional<db::Money> importes[4];  // debit, credit, debit balance, credit balance
};

// A trial balance: sums carried from page to page and, last, the total line
// with the four texts of the window's totals boxes.
void Balance(print::Surface &impresora, const Cabecera &cabecera, const QList<FilaBalance> &filas,
             const QStringList &totales);

// The movements of one account in the period, by date.
struct Movimiento {
    QString asiento;
    QString fecha;
    QString concepto;
    db::Money debe;
    db::Money haber;
};
struct CuentaMayor {
    QString cuenta;
    QString descripcion;
    QList<Movimiento> movimientos;
};

// The ledger: one block per account with its movements, its running balance
// (credit minus debit over the period) and its totals.
void Libro_Mayor(print::Surface &impresora, const Cabecera &cabecera, const QList<CuentaMayor> &cuentas);

// The ledger's page break: below 265 mm a new page with its header, and the
// line position 40; otherwise `y` as it is.
double Salto_Pagina_Mayor(print::Surface &impresora, const Cabecera &cabecera, double y);

}  // namespace ImpresionDiario
