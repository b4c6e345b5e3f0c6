#pragma once
// The printout of a listing on A4: a framed page header with title,
// condition, firm and page number, the grey column header cells, one line per
// row laid out like the grid's columns (under each ticket, its lines when the
// listing is detailed), then the totals block and the VAT table. Portrait or
// landscape as the printed width allows; too wide for both, nothing prints.
// Each copy is a document of its own with pages from 1. The listing's
// computed rows are walked once per copy, a page at a time.

#include "listings/columnas.h"
#include "listings/modelolistado.h"
#include "platform/db/connection.h"
#include "platform/print/surface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Listados {

struct TotalImpreso {
    QString Etiqueta;  // caption of Label2(k)
    QString Texto;     // text shown in TxtTotal(k)
};

struct DatosListado {
    QString Title;
    QString Condition;
    QString Empresa;
    // The printed columns: caption, width in twips, alignment, kind.
    QList<ColumnaGrid> Columnas;
    QStringList DFormatoImprimir;  // per column
    Sentencia Listado;
    // The rows of `Listado` as the viewer computed them; none: computed
    // again when they are walked.
    std::shared_ptr<const db::StoredResult> Calculado;
    bool TicketDetallado = false;
    bool ConTotales = false;  // FraTotales visible
    std::array<std::optional<TotalImpreso>, MaxCantidades> Totales;  // the visible boxes
    bool ConDesglose = false;  // DTA_Totales visible
    Sentencia Desglose;
};

// Page limits and places of the two orientations.
struct Pagina {
    int flag;        // 1 portrait, 0 landscape
    double limite;   // a line below this starts a new page
    double centro;   // title and condition
    double numero;   // the page number's start
    double marco;    // right edge of the header frame
};
const Pagina &Vertical();
const Pagina &Horizontal();

// One copy of a listing being printed on `hoja` in the orientation of
// `pagina`: the engine's procedures, each placing what it prints at the line
// position it is given and giving back where the next line goes.
class Copia {
public:
    Copia(print::Surface &hoja, const DatosListado &datos, const Pagina &pagina)
        : hoja_(hoja), datos_(datos), pagina_(pagina)
    {
    }
    // Text with its top at y: horizontal 0 ends it at x, 1 centres it, 2 starts it.
    void texto(double x, double y, const QString &t, int horizontal) const;
    // The framed page header of the orientation, with the page's number.
    void Cabecera_Listado() const;
    // A new page with its header (the line position back at 40) when `y`
    // has passed the page's limit.
    double Comprobar_Salto_Listado(double y) const;
    // The lines of ticket `ticket` under its row at `y`.
    double Imprimir_Lineas_Ticket(db::Connection &conexion, const QVariant &ticket, double y) const;
    double Imprimir_Totales_Listado(double y) const;
    double Imprimir_Desglose_IVA(db::Connection &conexion, double y) const;

private:
    print::Surface &hoja_;
    const DatosListado &datos_;
    const Pagina &pagina_;
};

// Prints `copias` copies, walking the rows on `conexion` and reading each
// ticket's lines on `detalle` (a connection of its own: the rows' statement
// stays open meanwhile), each copy on a surface `abrir` gives (null: the printer
// could not be opened, with the reason in its argument). Too many columns
// shows the warning and prints nothing. False (with `error`) when a copy
// could not be printed; the copies printed before it stay printed.
bool Imprimir_Listado(db::Connection &conexion, db::Connection &detalle, const DatosListado &datos, int copias,
                      const std::function<std::unique_ptr<print::Surface>(QString *)> &abrir, QString *error);

}  // namespace Listados
