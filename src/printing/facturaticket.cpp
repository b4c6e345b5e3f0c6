/*
 * Draws an invoice as a till ticket on a paper roll, from the header down to the footers and the
 * final feed. Positions are fixed down to 96; below that the content sets the length, first
 * through `y`, an offset from 96, and then through `y2`, an absolute position. Font settings stay
 * on the surface until changed, so each block relies on the size and weight left by the one before
 * it. The document arrives already read and totalled, and only line amounts are worked out here.
 */
#include "printing/facturaticket.h"

#include "platform/text/dates.h"
#include "platform/text/rounding.h"
#include "printing/impresiones.h"
#include "shell/configuracion.h"

#include <stdexcept>

namespace FacturaTicket {

namespace {

const QString ReglaLarga(39, QLatin1Char('_'));
const QString ReglaCorta(37, QLatin1Char('_'));
// Line amounts keep two decimals because Importe_Linea rounds to cents; the totals follow the
// format passed by the caller.
const QString FormatoFilas = QStringLiteral("#,###,###,##0.00");

// The values are handed unchanged to Imprimir_Texto as its alignment argument, so they must not be
// renumbered.
enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };

void texto(print::Surface &hoja, double x, double y, const QString &t, Alineacion a = Izquierda)
{
    Configuracion::Imprimir_Texto(hoja, x, y, t, a, 3);
}

// A missing amount prints as blank, which keeps it distinct from a real zero.
QString dinero(const std::optional<db::Money> &valor, const QString &formato)
{
    return valor ? valor->format(formato) : QString();
}

}  // namespace

void Dibujar(const Sesion &sesion, const DocumentoA4::Documento &d, const QString &formatoTotales, Rollo::Ticket &rollo,
             const std::function<void(double)> &progreso)
{
    print::Surface &hoja = rollo.hoja();
    double avance = 0;
    // Remembers the last value reported, so the line loop can add its share to it; the callback
    // itself may be empty.
    const auto paso = [&](double valor) {
        avance = valor;
        if (progreso)
            progreso(avance);
    };
    try {
        Impresiones::Cabecera_Ticket(sesion, hoja);
    } catch (const std::runtime_error &) {
        // Without its logo the ticket still prints.
    }
    paso(20);
    const int t = sesion.TAMANOFUENTETICKETS;
    hoja.setFont({sesion.FUENTETICKETS, double(t), false, false});
    texto(hoja, 0, 39, QStringLiteral("Factura Num. : ") + d.numero);
    texto(hoja, 0, 44, QStringLiteral("Fecha y Hora : ") + text::formatDate(d.FECHA));
    texto(hoja, 0, 49, QStringLiteral("Le Atendio  : "));
    texto(hoja, 0, 54, QStringLiteral("Forma de Pago: ") + d.FORMA_PAGO);
    texto(hoja, 0, 56, ReglaLarga);
    texto(hoja, 0, 62, ReglaLarga);
    hoja.setFontSize(t + 3);
    hoja.setFontBold(true);
    texto(hoja, 0, 60, QStringLiteral("* * DATOS DEL CLIENTE * *"));
    hoja.setFontSize(t);
    hoja.setFontBold(false);
    // Without a customer the space stays blank, since the rules and headings below have fixed
    // positions.
    if (d.hayCliente) {
        texto(hoja, 0, 68, d.NOMBRE);
        texto(hoja, 0, 73, d.DOMICILIO);
        texto(hoja, 0, 78, d.CP + QStringLiteral("  ") + d.POBLACION);
        texto(hoja, 0, 83, QStringLiteral("NIF/CIF:") + d.DNI);
    }
    texto(hoja, 0, 84, ReglaLarga);
    texto(hoja, 0, 88, ReglaLarga);
    texto(hoja, 0, 92, QStringLiteral("Cant. Descripcion"));
    texto(hoja, 63, 92, QStringLiteral("Importe"), Derecha);
    texto(hoja, 0, 96, ReglaLarga);

    // Line rows.
    double y = 4;
    hoja.setFontSize(t - 1);
    // The lines share the stretch from 20 to 90: four lines advance 17.5 each. An empty document
    // takes 0 and avoids the division.
    const double pasoLinea = d.lineas.empty() ? 0 : 70.0 / double(d.lineas.size());
    for (const DocumentoA4::Linea &l : d.lineas) {
        // Quantity and amount are printed before `y` moves, so they stand beside the first piece
        // of the description. Three pieces starting at 100 go to 100, 104 and 108, and the next
        // row starts at 112.
        texto(hoja, 5, 96 + y, DocumentoA4::Como_Guardado(l.UNID), Derecha);
        texto(hoja, 63, 96 + y, dinero(DocumentoA4::Importe_Linea(l), FormatoFilas), Derecha);
        for (const QString &pieza : Rollo::Partir_Descripcion(l.CONCEPTO)) {
            texto(hoja, 6, 96 + y, pieza);
            y += 4;
        }
        // Serial numbers get a margin of 1.5 above and below. After a description ending with `y`
        // at 12, two serials print at 109.5 and 113.5 and the next row starts at 119.
        if (!l.series.isEmpty()) {
            y += 1.5;
            for (const QString &serie : l.series) {
                texto(hoja, 12, 96 + y, QStringLiteral("S/N ") + serie);
                y += 4;
            }
            y += 1.5;
        }
        paso(avance + pasoLinea);
    }

    // The VAT breakdown.
    const QString formato = formatoTotales + QStringLiteral(" €");
    hoja.setFontSize(t);
    texto(hoja, 0, 96 + y + 3, ReglaLarga);
    y += 7;
    // From here on positions are absolute. With a single one-piece row `y` ends at 8, the rule
    // goes to 107 and the headings to 111.
    double y2 = double(text::roundHalfEven(96 + y));
    texto(hoja, 0, y2 + 1, ReglaLarga);
    hoja.setFontSize(t - 1);
    texto(hoja, 12, y2, QStringLiteral("IVA"), Derecha);
    texto(hoja, 40, y2, QStringLiteral("Base Imp."), Derecha);
    texto(hoja, 63, y2, QStringLiteral("Cant.IVA"), Derecha);
    y2 += 5;
    // Each rate pushes the totals down by 4; with none, they follow the headings directly.
    for (const DocumentoA4::Tasa &tasa : d.tasas) {
        texto(hoja, 12, y2, DocumentoA4::Como_Guardado(tasa.IVA) + QStringLiteral("%"), Derecha);
        texto(hoja, 40, y2, dinero(tasa.totales.Base, formato), Derecha);
        texto(hoja, 63, y2, dinero(tasa.totales.Iva, formato), Derecha);
        y2 += 4;
    }

    // Totals.
    hoja.setFontSize(t);
    y2 += 1;
    texto(hoja, 0, y2, ReglaCorta);
    y2 += 4;
    texto(hoja, 0, y2, QStringLiteral("Suma Base............:"));
    texto(hoja, 63, y2, dinero(d.totales.Base, formato), Derecha);
    y2 += 4;
    texto(hoja, 0, y2, QStringLiteral("Cantidad IVA.........:"));
    texto(hoja, 63, y2, dinero(d.totales.Iva, formato), Derecha);
    y2 += 5;
    hoja.setFontBold(true);
    // Label and amount share the larger bold type, which is undone before the closing rule so that
    // the rule keeps its normal width.
    hoja.setFontSize(t + 6);
    texto(hoja, 0, y2, QStringLiteral("TOTAL"));
    texto(hoja, 63, y2, dinero(d.totales.Total, formato), Derecha);
    hoja.setFontBold(false);
    hoja.setFontSize(t);
    texto(hoja, 0, y2 + 4, ReglaCorta);

    // Footers and the feed.
    y2 += 13;
    hoja.setFontSize(t - 1);
    texto(hoja, 33, y2, sesion.Pie_PaginaT1, Centro);
    y2 += 6;
    texto(hoja, 33, y2, sesion.Pie_PaginaT2, Centro);
    // The feed comes after the last text, so the configured blank lines fall below the footers.
    rollo.Avance(sesion.NUMLINEAS_FINAL_TICKETS);
    paso(100);
}

}  // namespace FacturaTicket
