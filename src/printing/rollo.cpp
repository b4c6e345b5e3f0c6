/*
 * Lays a ticket out on a recording surface and replays it on the printer once its length is known.
 * A caller draws through hoja(), ends with Avance() for the paper feed and then calls Imprimir(),
 * whose printer-name form opens the printer and passes it to the form that takes an opened
 * surface. The free functions draw the pieces that tickets share and skip a picture that cannot be
 * loaded.
 */
#include "printing/rollo.h"

#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"
#include "printing/impresiones.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"

#include <stdexcept>

namespace Rollo {

namespace {

// Tall enough for any ticket while it is laid out.
constexpr double LargoMaximo = 100000;

}  // namespace

QStringList Partir_Descripcion(const QString &texto) { return Impresiones::Partir_Texto(texto, 23); }

void Texto(print::Surface &hoja, double x, double y, const QString &texto, Alineacion a)
{
    Configuracion::Imprimir_Texto(hoja, x, y, texto, a, 3);
}

void Cabecera(const Sesion &sesion, print::Surface &hoja, bool mini)
{
    // Only the loading error is swallowed. The space of the header stays blank, and callers that
    // draw at fixed heights are not affected.
    try {
        if (mini)
            Impresiones::Cabecera_Ticket_Mini(sesion, hoja);
        else
            Impresiones::Cabecera_Ticket(sesion, hoja);
    } catch (const std::runtime_error &) {
    }
}

void Logo_Final(const Sesion &sesion, print::Surface &hoja, double y)
{
    if (sesion.LOGOFINALTICKETS.isEmpty())
        return;
    try {
        hoja.drawPicture(Impresiones::Imagen_Programa(sesion, sesion.LOGOFINALTICKETS), 3, y,
                         sesion.ANCHOLOGOFINALTICKETS, sesion.ALTOLOGOFINALTICKETS);
    } catch (const std::runtime_error &) {
        // A missing picture prints no picture.
    }
}

Ticket::Ticket(double ancho) : ancho_(ancho), hoja_(ancho, LargoMaximo) {}

void Ticket::Avance(int lineas, const QString &texto)
{
    // With 5 lines the text is printed 6 times, with 0 once and with -1 not at all.
    for (int i = 0; i < lineas + 1; ++i)
        hoja_.printLine(texto);
}

bool Ticket::Imprimir(const QString &impresora, QString *error, const std::function<void()> &antesDeTerminar) const
{
    auto destino = print::openPrinter(impresora, error);
    if (!destino)
        return false;
    if (Imprimir(*destino, antesDeTerminar))
        return true;
    // The surface's own message is preferred; the general one covers a job that failed without
    // giving a reason.
    if (error)
        *error = destino->errorString().isEmpty()
                     ? QStringLiteral("No se ha podido imprimir en la impresora %1").arg(impresora)
                     : destino->errorString();
    return false;
}

bool Ticket::Imprimir(print::Surface &destino, const std::function<void()> &antesDeTerminar) const
{
    // The page size goes first, since the replayed items must land on a page already cut to
    // length: content ending at 120 mm gives a page of 121 mm.
    destino.setPageSize(ancho_, Largo());
    hoja_.replay(destino);
    if (antesDeTerminar)
        antesDeTerminar();
    return destino.endDoc();
}

}  // namespace Rollo
