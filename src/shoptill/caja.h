#pragma once
// The cash drawer of the tills. A cash period is a range of ticket numbers,
// never of dates: it starts after the highest ticket number that had lines
// when the drawer was opened and ends at the highest one with lines at the
// moment it is consulted or closed, whichever till wrote the tickets. Every
// sale falls in exactly one period: a ticket of a closed period can no
// longer change, and a new ticket is numbered above every closed range.
// T_CAJA holds the open period, T_HISTORIALCAJA one row per closing,
// T_ARTTICKTOTAL the lines of the range last computed.
//
// Every change is one transaction: an opening replaces the open period
// whole, a closing writes its history row and the next period together, and
// a computation empties and refills the scratch copy and reads its figures
// while no other station can write it.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace Caja {

// The open period as T_CAJA holds it.
struct Apertura {
    qint32 ULTIMA_FRA_CAJA = 0;  // the last ticket before the period
    db::Money CAMBIO_INICIAL_CAJA;
};

// A read that may find nothing: `ok` false with `error` when the data base
// failed, otherwise `valor` (nullopt when there is none).
template <class T>
struct Lectura {
    bool ok = false;
    std::optional<T> valor;
    QString error;
};

// The open drawer; none when it is not open.
Lectura<Apertura> Leer_Caja(db::Connection &conexion);

// The highest number of a ticket that has lines; none when there is none.
// A ticket started but not yet rung up is not a sale yet: its lines, when
// they come, belong to the period open then.
Lectura<qint32> Ultimo_Ticket(db::Connection &conexion);

// The highest ticket number the drawer has left behind: the last ticket
// before the open period or the last of a closing, 0 when there is none. A
// new ticket takes a number above it. nullopt with `error` on failure.
std::optional<qint64> Ultimo_Numero_Cerrado(db::Connection &conexion, QString *error);

// Whether ticket `numero` may still change: false, with the reason for the
// clerk in `error`, when it lies in a closed period (or the data base
// failed). Writers call it inside their transaction after their own write to
// the ticket's lines, so that a closing running at the same time is either
// seen or waits for them.
bool Comprobar_Abierto(db::Connection &conexion, qint32 numero, QString *error);

// Opens a new period with `cambio` in the drawer, replacing the open one:
// it starts after the current highest ticket (0 with no ticket at all).
// The period stored; nullopt with `error` when nothing changed.
std::optional<Apertura> Abrir(db::Connection &conexion, db::Money cambio, QString *error);

// One row of the per-article list.
struct Articulo {
    QString REF_ART;
    QString CON_ART;
    double unidades = 0;
    db::Money importe;
};

// One VAT rate of the range's tickets that have a payment form.
struct Tasa {
    double IVA_ART = 0;
    db::Money base;
    db::Money cuota;
    double unidades = 0;
};

// What a computation gives: the lines of the tickets numbered `desde` to
// `hasta` (both included) by article, the cash sales (tickets whose payment
// form is not "Tarjeta", letter case ignored), the card sales, and the VAT
// breakdown by rate ascending. A ticket without payment form counts in the
// list only. Each figure is the exact sum rounded once at the two decimals
// it is shown and printed with. The per-article list, which grows with the
// articles sold, stays with the connection that computed it (Articulos);
// here is its length.
struct Calculo {
    qint64 articulos = 0;
    db::Money metalico;
    db::Money tarjeta;
    std::vector<Tasa> tasas;
};

// Copies the range's lines into T_ARTTICKTOTAL (emptied first) and computes
// over them, in one transaction. nullopt with `error` when it failed, or
// when a figure is no amount the money type holds ("Importe fuera de rango").
std::optional<Calculo> Calcular(db::Connection &conexion, qint32 desde, qint32 hasta, QString *error);

// Rows `desde` (from 0) to `desde + cuantos` (not included) of the
// per-article list of the last computation made on `conexion`, in the
// list's order. nullopt with `error` when they cannot be read.
std::optional<std::vector<Articulo>> Articulos(db::Connection &conexion, qint64 desde, qint64 cuantos,
                                               QString *error);

// Empties the scratch copy.
bool Vaciar_Copia(db::Connection &conexion, QString *error);

// A closing as recorded, with the figures of the period it closed.
struct Cierre {
    qint32 ID = 0;
    qint64 TICKET_APERTURA = 0;
    qint32 TICKET_FINAL = 0;
    Calculo calculo;
};

// The closing of the open period `abierta` on `hoy`, in one transaction
// during which no station can write ticket lines: the period ends at the
// highest ticket with lines (Ultimo_Ticket; the period's own start when
// there is none since), its history row (first ticket, last ticket, date)
// is written, its figures are computed (as Calcular does) and the next
// period starts after it with `cambio`. Refused,
// with nothing written, when the open period is no longer `abierta`
// (another station opened or closed it meanwhile). nullopt with `error` when
// nothing was written.
std::optional<Cierre> Cerrar(db::Connection &conexion, const Apertura &abierta, const QDate &hoy, db::Money cambio,
                             QString *error);

// The history list's statement: every column, newest date first and, on one
// date, the latest closing first.
QString Consulta_Historial();

}  // namespace Caja
