/*
 * Draws a receipt onto a print surface in two layouts, a ticket on the roll and one copy on an A4
 * page. Both share the helpers that turn the date and the amount into text, where an empty column
 * prints as nothing. The ticket flows downwards, each block placed from the y the one before it
 * gave back, while the A4 copy has fixed places that all move with its offset. Font settings stay
 * on the surface until changed, so the order of font calls and texts matters.
 */
#include "receipts_workshop/impresionrecibos.h"

#include "platform/print/surface.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "printing/impresiones.h"
#include "shell/configuracion.h"

#include <stdexcept>

namespace ImpresionRecibos {

namespace {

QString fecha(const Recibos::Recibo &r)
{
    return r.FECHA_REC.isNull() ? QString() : text::formatDate(r.FECHA_REC.toDate());
}

QString cantidad(const Recibos::Recibo &r)
{
    return r.CANTNUM_REC.isNull() ? QString() : text::formatNumber(r.CANTNUM_REC.toDouble(), QStringLiteral("#,##0.00"));
}

// The pieces of `texto` from `y` at x 20, 4 mm apart; the y after them.
double piezas(print::Surface &hoja, const QString &texto, double y)
{
    // Two pieces from 60 print at 60 and 64 and give back 68, the first free line; without pieces
    // `y` comes back unchanged.
    for (const QString &pieza : Rollo::Partir_Descripcion(texto)) {
        Rollo::Texto(hoja, 20, y, pieza);
        y += 4;
    }
    return y;
}

}  // namespace

void Dibujar_Recibo_Ticket(const Sesion &sesion, const Recibos::Recibo &recibo, bool mini, Rollo::Ticket &rollo)
{
    print::Surface &hoja = rollo.hoja();
    const int tam = sesion.TAMANOFUENTETICKETS;
    const QString regla = QStringLiteral("______________________");
    Rollo::Cabecera(sesion, hoja, mini);
    hoja.setFont({sesion.FUENTETICKETS, double(tam + 5), true, false});
    Rollo::Texto(hoja, 0, 33, regla);
    Rollo::Texto(hoja, mini ? 25 : 33, 40, QStringLiteral(" * *   R E C I B O   * * "), Rollo::Centro);
    Rollo::Texto(hoja, 0, 43, regla);
    hoja.setFontBold(false);
    hoja.setFontSize(tam);
    Rollo::Texto(hoja, 0, 50, QStringLiteral("Recibo Nº : "));
    Rollo::Texto(hoja, 20, 50, QString::number(recibo.COD_REC));
    Rollo::Texto(hoja, 0, 55, QStringLiteral("Fecha :"));
    Rollo::Texto(hoja, 20, 55, fecha(recibo));
    Rollo::Texto(hoja, 0, 60, QStringLiteral("Cliente : "));
    // The first piece shares the label's line. A payer of one piece gives 64, so the concept
    // starts at 65; one of two pieces moves it to 69.
    double y = piezas(hoja, recibo.CLIENTE_REC.toString(), 60) + 1;
    Rollo::Texto(hoja, 0, y, QStringLiteral("Concepto: "));
    // The amount's line depends on both texts: a one-piece concept at 65 gives 69, and the amount
    // goes at 76.
    y = piezas(hoja, recibo.CONCEP_REC.toString(), y) + 7;
    hoja.setFontBold(true);
    hoja.setFontSize(tam + 6);
    Rollo::Texto(hoja, 5, y, QStringLiteral("SON ") + cantidad(recibo) + QStringLiteral(" EUROS"));
    hoja.setFontBold(false);
    hoja.setFontSize(tam);
    y += 7;
    Rollo::Logo_Final(sesion, hoja, y);
    // The feed: its empty lines below the amount's line.
    hoja.moveTo(0, y);
    rollo.Avance(sesion.NUMLINEAS_FINAL_TICKETS);
}

void Imprimir_Recibo_A4(const Sesion &sesion, print::Surface &hoja, const Recibos::Recibo &recibo, int offset,
                        int copia)
{
    // Each vertical position below adds `p`, so a new element must add it too or it would land in
    // the same place on both copies.
    const double p = offset;
    const auto texto = [&hoja](double x, double y, const QString &t, int horizontal = 2) {
        Configuracion::Imprimir_Texto(hoja, x, y, t, horizontal, 3);
    };
    // Takes two opposite corners and turns them into the width and height drawBox wants: the outer
    // frame, 10 to 200 across and 10 to 120 down, becomes 190 by 110.
    const auto caja = [&hoja](double x1, double y1, double x2, double y2) { hoja.drawBox(x1, y1, x2 - x1, y2 - y1); };
    const auto banda = [&hoja](double x1, double y1, double x2, double y2) {
        hoja.fillBox(x1, y1, x2 - x1, y2 - y1, QColor(192, 192, 192));
    };
    hoja.setFont({QStringLiteral("Tahoma"), 12, false, false});
    if (!sesion.Logo.isEmpty()) {
        try {
            hoja.drawPicture(Impresiones::Imagen_Programa(sesion, sesion.Logo), 12, p + 12, 80, 40);
        } catch (const std::runtime_error &) {
            // A logo that cannot be loaded is left out.
        }
    }
    hoja.setFontBold(true);
    texto(120, p + 20, QStringLiteral(" R E C I B O      Nº"));
    // The frame is 110 mm high, so two copies whose offsets differ by less overlap.
    caja(10, p + 10, 200, p + 120);
    hoja.drawLine(110, p + 40, 193, p + 40);
    caja(150, p + 15, 193, p + 25);
    hoja.drawLine(50, p + 60, 193, p + 60);
    texto(185, p + 20, QString::number(recibo.COD_REC), 0);
    texto(185, p + 35, fecha(recibo), 0);
    texto(17, p + 55, QStringLiteral("Recibí de D."));
    texto(60, p + 55, recibo.CLIENTE_REC.toString());
    texto(17, p + 65, QStringLiteral("La cantidad de "));
    // The grey band is filled before the text that lies on it, since a later fill would cover the
    // words.
    banda(50, p + 65, 193, p + 70);
    texto(60, p + 65, recibo.CANTTXT_REC.toString() + QStringLiteral(" EUROS"));
    banda(17, p + 75, 193, p + 80);
    hoja.drawLine(50, p + 90, 193, p + 90);
    texto(17, p + 85, QStringLiteral("en concepto de "));
    texto(60, p + 85, recibo.CONCEP_REC.toString());
    banda(35, p + 100, 65, p + 105);
    texto(17, p + 100, QStringLiteral("SON"));
    texto(67, p + 100, QStringLiteral("€UROS"));
    texto(62, p + 100, cantidad(recibo), 0);
    hoja.setFontBold(false);
    hoja.drawLine(120, p + 115, 193, p + 115);
    texto(120, p + 110, QStringLiteral("Fdo.:"));
    hoja.setFontSize(7);
    // Any other `copia` leaves the copy without this line.
    if (copia == 1)
        texto(17, p + 117, QStringLiteral("Ejemplar para el Cliente"));
    else if (copia == 2)
        texto(17, p + 117, QStringLiteral("Ejemplar para la Empresa"));
}

}  // namespace ImpresionRecibos
