// The bar till's ticket (see ticketbar.h).
#include "bartill/ticketbar.h"

#include "platform/text/numbers.h"
#include "printing/ticketsimplificado.h"


namespace TicketBar {

namespace {

using TicketSimplificado::Derecha;

void texto(print::Surface &hoja, double x, double y, const QString &t,
           TicketSimplificado::Alineacion a = TicketSimplificado::Izquierda)
{
    TicketSimplificado::Texto(hoja, x, y, t, a);
}

const QString Filas = QStringLiteral("#,###,###,##0.00");
const QString Importes = QStringLiteral("###,##0.00");

// An unset amount prints as empty text, so a total without a value leaves a blank instead of 0.
QString importe(const std::optional<db::Money> &m) { return m ? m->format(Importes) : QString(); }

// A box's amount as printed: formatted when it holds a number, empty when
// empty, as it stands otherwise.
QString caja(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {};
    const auto m = db::Money::parse(t);
    return m ? m->format(Importes) : t;
}

// Both roll widths go through here. Imprimir_En_Rollo is told whether there are lines and gets the
// drawing as a callback, which captures by reference, the local `mini` included, and so must not
// outlive this call.
bool imprimir(const Sesion &sesion, const Cuenta::Ticket &ticket, bool mini)
{
    const TicketSimplificado::Avisos avisos{QStringLiteral("No se encuentra la impresora de tickets"),
                                            QStringLiteral("NO HAY NINGUN ARTICULO EN ESTA MESA")};
    return TicketSimplificado::Imprimir_En_Rollo(sesion, !ticket.lineas.isEmpty(), mini, avisos, true,
                                                 [&](Rollo::Ticket &rollo) {
                                                     Dibujar_Ticket_Bar(sesion, ticket, mini, rollo);
                                                 });
}

}  // namespace

// Draws from top to bottom. The rules and column titles stand at fixed heights down to 67; from 72
// on, y is carried along, because the article lines and the VAT breakdown return where the next
// item goes.
void Dibujar_Ticket_Bar(const Sesion &sesion, const Cuenta::Ticket &t, bool mini, Rollo::Ticket &rollo)
{
    print::Surface &hoja = rollo.hoja();
    const int tam = sesion.TAMANOFUENTETICKETS;
    const QString regla(mini ? 32 : 39, QLatin1Char('_'));
    // Right-aligned texts take these x values: the amounts end at derecha, the labels of base and
    // VAT at etiquetas. They go with the roll's width, as the length of the rule does.
    const double derecha = mini ? 46 : 63;
    const double etiquetas = mini ? 25 : 50;

    TicketSimplificado::Cabecera(sesion, hoja, mini);
    hoja.setFont({sesion.FUENTETICKETS, double(tam), false, false});
    TicketSimplificado::Identificacion(
        hoja, {QStringLiteral("Factura Simplif. Num. : ") + t.Numero_Ticket,
               QStringLiteral("Fecha y Hora: ") + t.ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
               QStringLiteral("Le Atendio  : ") + t.vendedor, QStringLiteral("Forma Pago  : ") + t.Forma_Pago});
    texto(hoja, 0, 59, regla);
    texto(hoja, 0, 63, QStringLiteral("Cant. Descripcion"));
    texto(hoja, derecha, 63, QStringLiteral("Importe"), Derecha);
    texto(hoja, 0, 67, regla);

    hoja.setFontSize(tam - 1);
    double y = 72;
    for (const Preventas::Linea &l : t.lineas) {
        // The amount shown is rounded to 2 decimals for this line alone, and one outside Money's
        // range prints as 0. The Total below comes from t.totales and is not added up from these
        // figures.
        y = TicketSimplificado::Bloque_Linea(hoja, mini, y, l.UNID_PREV, text::formatNumber(l.UNID_PREV, QString()),
                                             l.DES_PREV, l.PVP_PREV.format(Filas),
                                             l.PVP_PREV.times(l.UNID_PREV, 2).value_or(db::Money()));
        y += 1;
    }

    // From the y returned here the steps are fixed: with 100, the rule is at 100, the base at 107,
    // the VAT at 111, the total at 117, the two cash lines at 129 and 133 and the last rule at
    // 137.
    y = TicketSimplificado::Desglose_Iva(sesion, hoja, mini, y, t.tasas);
    texto(hoja, 2, y, regla);
    y += 7;
    texto(hoja, etiquetas, y, QStringLiteral("Base:"), Derecha);
    texto(hoja, derecha, y, importe(t.totales.BASE), Derecha);
    y += 4;
    texto(hoja, etiquetas, y, QStringLiteral("Cantidad IVA:"), Derecha);
    texto(hoja, derecha, y, importe(t.totales.CANT_IVA), Derecha);
    y += 6;
    hoja.setFontSize(tam + 6);
    hoja.setFontBold(true);
    texto(hoja, 2, y, QStringLiteral("Total"));
    texto(hoja, derecha, y, importe(t.totales.TOTAL), Derecha);
    // Bold and size are put back, or the cash lines below would print like the total.
    hoja.setFontBold(false);
    hoja.setFontSize(tam);
    y += 12;
    texto(hoja, 2, y, QStringLiteral("Cantidad Entregada...: "));
    texto(hoja, derecha, y, caja(t.entregado), Derecha);
    y += 4;
    texto(hoja, 2, y, QStringLiteral("Cantidad a Devolver..: "));
    texto(hoja, derecha, y, caja(t.devolver), Derecha);
    y += 4;
    texto(hoja, 2, y, regla);
    TicketSimplificado::Pie_Ticket(sesion, rollo, mini, y);
}

bool Imprimir_Ticket_Bar(const Sesion &sesion, const Cuenta::Ticket &ticket) { return imprimir(sesion, ticket, false); }

bool Imprimir_Ticket_Bar_Mini(const Sesion &sesion, const Cuenta::Ticket &ticket)
{
    return imprimir(sesion, ticket, true);
}

}  // namespace TicketBar
