#pragma once
// The cash drawer of the tills. A cash period is a range of ticket numbers,
// never of dates: it starts after the highest ticket number that existed when
// the drawer was opened and ends at the highest one at the moment it is
// consulted or closed, whichever till wrote the tickets. T_CAJA holds the
// open period, T_HISTORIALCAJA one row per closing, T_ARTTICKTOTAL the lines
// of the range last computed.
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

// The highest ticket number of T_TICKETS; none when there is no ticket.
Lectura<qint32> Ultimo_Ticket(db::Connection &conexion);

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
// it is shown and printed with.
struct Calculo {
    std::vector<Articulo> articulos;
    db::Money metalico;
    db::Money tarjeta;
    std::vector<Tasa> tasas;
};

// Copies the range's lines into T_ARTTICKTOTAL (emptied first) and computes
// over them, in one transaction. nullopt with `error` when it failed, or
// when a figure is no amount the money type holds ("Importe fuera de rango").
std::optional<Calculo> Calcular(db::Connection &conexion, qint32 desde, qint32 hasta, QString *error);

// Empties the scratch copy.
bool Vaciar_Copia(db::Connection &conexion, QString *error);

// The closing of the open period `abierta` on `hoy`, up to ticket `hasta`:
// the history row (first ticket, last ticket, date) and the next period,
// starting after `hasta` with `cambio`, in one transaction. Refused, with
// nothing written, when the open period is no longer `abierta` (another
// station opened or closed it meanwhile). The history row's ID; nullopt with
// `error` when nothing was written.
std::optional<qint32> Cerrar(db::Connection &conexion, const Apertura &abierta, qint32 hasta, const QDate &hoy,
                             db::Money cambio, QString *error);

// The history list's statement: every column, newest date first and, on one
// date, the latest closing first.
QString Consulta_Historial();

}  // namespace Caja
