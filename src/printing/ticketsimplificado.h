#pragma once
// The shop till's printouts on the ticket roll: the simplified invoice (the
// ticket) and the gift ticket, each on the 80 mm roll or the narrow one.
// They read the ticket the till shows and write nothing.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "printing/rollo.h"
#include "shell/sesion.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace TicketSimplificado {

struct Linea {
    qint32 ID_ART = 0;
    QString CON_ART;
    QVariant UNI_ART;
    QVariant PRE_ART;  // VAT included
    QVariant DESC_ART;
    QVariant IVA_ART;
    QStringList series;  // by ID_NS
};

// One VAT rate of the ticket: base and VAT summed over its lines.
struct Tasa {
    QVariant IVA_ART;
    std::optional<db::Money> base;
    std::optional<db::Money> cuota;
};

// The ticket as the till shows it.
struct Ticket {
    QString numero;     // COD_FAC
    QString fecha;      // dd/MM/yyyy
    QString hora;       // HH:mm
    QString formaPago;  // as the payment box shows it
    QString vendedor;   // the seller serving
    std::vector<Linea> lineas;  // in the till's order
    std::vector<Tasa> tasas;    // by rate ascending
    // The till's totals as it shows them.
    std::optional<db::Money> base;
    std::optional<db::Money> iva;
    std::optional<db::Money> total;
    QString entregado;  // the tendered box as typed
};

// Reads the lines of ticket `numero` in the till's order (ID_ART) with
// their serial numbers, and its VAT breakdown. False with the engine's text
// on failure.
bool Leer_Lineas(db::Connection &conexion, qint32 numero, Ticket &ticket, QString *error);

// The roll of the ticket: the 80 mm layout, or the narrow one with `mini`.
void Dibujar_Ticket(const Sesion &sesion, const Ticket &ticket, bool mini, Rollo::Ticket &rollo);
// The gift ticket: number, date and time, seller, payment, the banner and
// the footers; no line, amount or drawer kick.
void Dibujar_Regalo(const Sesion &sesion, const Ticket &ticket, bool mini, Rollo::Ticket &rollo);

// Prints the ticket or the gift ticket on the ticket printer
// `ImpresoraTickets` (exact name), which becomes the current printer. Tells
// the user and prints nothing when the printer is not installed or the
// ticket has no lines. The ticket kicks the drawer before its job ends; the
// gift ticket never does. False when nothing was printed.
enum class Cual { Ticket, Regalo };
bool Imprimir(const Sesion &sesion, const Ticket &ticket, Cual cual, bool mini);

// Whether a configuration value such as Imprimir_Ticket_Mini reads as
// exactly the number 1.
bool Es_Uno(const QString &valor);

}  // namespace TicketSimplificado
