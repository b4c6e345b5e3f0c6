#pragma once
// The printouts of the journal window, laid out on a printer surface in
// millimetres: the journal, the two trial balances and the ledger. Each
// prints one complete document (one copy) from its first page; the caller
// ends it.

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

// Sums carried from page to page by the journal and the trial balances.
struct Arrastre {
    QList<double> columnas;  // x of each sum, printed at the right
    QList<db::Money> sumas;
    double paso;
    double yAnterior;  // where "SUMA ANTERIOR" goes on the next page

    void imprimirSumas(print::Surface &p, const QString &rotulo, double y) const;
    // The step after a row: below 260 mm the page ends with the sums so far
    // and the next one starts with them.
    double siguiente(print::Surface &p, double y, const std::function<void()> &cabecera) const;
    // The total line two steps below the last row, on a new page when it
    // does not fit.
    void total(print::Surface &p, double y, const QStringList &textos, const std::function<void()> &cabecera) const;
};

// The printouts are laid out as their rows come, one row at a time, so a
// printout of any length needs the memory of one page: each is made on its
// surface (which prints the header of page 1), given its rows in order, and
// ended with its total line.

// The journal: the entry number and date on an entry's first line only,
// sums carried from page to page, the total line.
class PaginasDiario {
public:
    PaginasDiario(print::Surface &impresora, const Cabecera &cabecera);
    // `nombreCuenta`: the chart name of the line's account; nullopt when the
    // chart lacks it, and the line prints without one.
    void linea(const LineaDiario &l, const std::optional<QString> &nombreCuenta);
    void terminar();

private:
    print::Surface &p_;
    Cabecera c_;
    Arrastre a_;
    double y_ = 45;
    qint64 anterior_ = -1;  // the previous line's entry number
};

// One row of a trial balance.
struct FilaBalance {
    QString cuenta;
    QString descripcion;
    std::optional<db::Money> importes[4];  // debit, credit, debit balance, credit balance
};

// A trial balance: sums carried from page to page and, last, the total line
// with the four texts of the window's totals boxes.
class PaginasBalance {
public:
    PaginasBalance(print::Surface &impresora, const Cabecera &cabecera);
    void fila(const FilaBalance &f);
    void terminar(const QStringList &totales);

private:
    print::Surface &p_;
    Cabecera c_;
    Arrastre a_;
    double y_ = 45;
};

// One movement of an account in the period, by date.
struct Movimiento {
    QString asiento;
    QString fecha;
    QString concepto;
    db::Money debe;
    db::Money haber;
};

// The ledger: one block per account with its movements, its running balance
// (credit minus debit over the period) and its totals.
class PaginasMayor {
public:
    PaginasMayor(print::Surface &impresora, const Cabecera &cabecera);
    // Starts an account's block: its line and the column heads.
    void cuenta(const QString &cuenta, const QString &descripcion);
    void movimiento(const Movimiento &m);
    // The account's total line.
    void totalCuenta();

private:
    double salto(double y);

    print::Surface &p_;
    Cabecera c_;
    double y_ = 40;
    db::Money debe_, haber_, saldo_;
};

// The ledger's page break: below 265 mm a new page with its header, and the
// line position 40; otherwise `y` as it is.
double Salto_Pagina_Mayor(print::Surface &impresora, const Cabecera &cabecera, double y);

}  // namespace ImpresionDiario
