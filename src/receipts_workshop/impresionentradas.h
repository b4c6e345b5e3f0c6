#pragma once
// The printouts of a workshop entry: the A4 sheet of the card, under one of
// three titles and with the firm's conditions text at its foot, and the
// ticket receipt of the list's current entry.

#include "printing/rollo.h"
#include "receipts_workshop/entradas.h"
#include "shell/sesion.h"

#include <QString>
#include <array>
#include <optional>

namespace print {
class Surface;
}

namespace ImpresionEntradas {

// `texto` split at each CR LF: each line at `x` with its top at `y`, `y`
// growing by 4 after every line but the last; long lines are not wrapped.
void Imprimir_Texto_Lineas(print::Surface &hoja, const QString &texto, int x, int &y);

// The conditions file of the open firm: the first character of CFG_FILE
// followed by "-CONDICIONES.TXT".
QString Fichero_Condiciones(const Sesion &sesion);

// What the sheet prints: the card's boxes 0 to 15 as they stand and the
// chosen title.
struct Hoja {
    std::array<QString, 16> cajas;
    QString titulo;
};
// The sheet on an opened A4 page, the conditions file's lines at its foot
// (none when the file is missing or unreadable).
void Dibujar_Hoja(const Sesion &sesion, print::Surface &hoja, const Hoja &datos);
// Prints the sheet on the printer called exactly ImpresoraDefault. Tells the
// user when there is no such printer or the job fails. True when the sheet
// went to the printer.
bool Imprimir_Hoja(const Sesion &sesion, const Hoja &datos);

// The ticket receipt of `entrada` on the 80 mm roll.
void Dibujar_Resguardo(const Sesion &sesion, const Entradas::Entrada &entrada, Rollo::Ticket &rollo);
// Prints it on the printer called exactly ImpresoraTickets; without an entry
// (an empty list) tells "No hay articulos que imprimir". True when printed.
bool Imprimir_Resguardo_Taller(const Sesion &sesion, const std::optional<Entradas::Entrada> &entrada);

}  // namespace ImpresionEntradas
