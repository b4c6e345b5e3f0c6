/*
 * Reads a simplified invoice's lines, serial numbers and VAT sums, draws it as a ticket or as a
 * gift ticket without amounts, and sends it to the ticket printer. Leer_Lineas fills the line and
 * rate lists of a Ticket; the drawing functions only read it. Positions are fixed down to the
 * first article line; from there each block returns the height at which the next one starts.
 * Imprimir chooses the drawing and leaves the printer check, the roll, the drawer kick and the
 * error messages to Imprimir_En_Rollo.
 */
#include "printing/ticketsimplificado.h"

#include "platform/print/printers.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "printing/documentoa4.h"
#include "printing/impresiones.h"
#include "shell/configuracion.h"

#include <stdexcept>

namespace TicketSimplificado {

namespace {

void texto(print::Surface &hoja, double x, double y, const QString &t, Alineacion a = Izquierda)
{
    Texto(hoja, x, y, t, a);
}

const QString Euros = QStringLiteral("###,##0.00 €");
const QString FormatoFilas = QStringLiteral("#,###,###,##0.00");

// Where the two rolls differ.
struct Medidas {
    int subrayado;       // underscores of a separator
    double derecha;      // right edge of amounts
    double serie;        // left edge of serial rows
    double iva[3];       // right edges of the VAT heads and rows
    double etiquetas;    // right edge of "Base:" and "Cantidad IVA:"
    double totales;      // left edge of the total, tendered and change labels
    double centro;       // centre of the footers and the banner
    QString avance;      // what each feed line prints
};
// Values follow the order of the members. In both rolls the last VAT edge equals the edge of
// amounts (63 and 46), so the VAT column lines up with the amounts above and below it.
const Medidas Normal{39, 63, 12, {12, 40, 63}, 50, 0, 33, QStringLiteral(" ")};
const Medidas Mini{32, 46, 7, {5, 23, 46}, 25, 2, 25, QStringLiteral(".")};

// A null counts as zero: null units give a zero amount, and a null discount gives no discount row.
double numero(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Number, date and time, seller and payment: the four lines a ticket and
// its gift ticket share.
void identificacion(const Ticket &t, print::Surface &hoja)
{
    Identificacion(hoja, {QStringLiteral("Factura Simplif. Num. : ") + t.numero,
                          QStringLiteral("Fecha y Hora : ") + t.fecha + u' ' + t.hora,
                          QStringLiteral("Le Atendio  : ") + t.vendedor, QStringLiteral("Forma de Pago: ") + t.formaPago});
}

QString dinero(const std::optional<db::Money> &m, const QString &formato = Euros)
{
    // An amount that is absent prints as blank beside its label, which keeps it apart from a real
    // zero.
    return m ? m->format(formato) : QString();
}

}  // namespace

void Identificacion(print::Surface &hoja, const std::array<QString, 4> &lineas)
{
    // The rows fall at 39, 44, 49 and 54 mm, below the header and above the separator at 59.
    for (int i = 0; i < 4; ++i)
        texto(hoja, 0, 39 + 5 * i, lineas[i]);
}

// Returns the height of the next free row. On the wide roll, 3 units from y 71 with a description
// in two pieces use rows 71 and 75, put the unit price at 79 and return 83.
double Bloque_Linea(print::Surface &hoja, bool mini, double y, double unidades, const QString &cantidad,
                    const QString &descripcion, const QString &precio, const db::Money &importe)
{
    const Medidas &m = mini ? Mini : Normal;
    texto(hoja, 5, y, cantidad, Derecha);
    if (!mini)
        texto(hoja, m.derecha, y, importe.format(FormatoFilas), Derecha);
    for (const QString &pieza : Rollo::Partir_Descripcion(descripcion)) {
        texto(hoja, 6, y, pieza);
        y += 4;
    }
    // The narrow roll carries the amount on the unit price row, so that row is printed even for a
    // single unit; the wide roll already has the amount on the first row and adds the detail only
    // above one unit.
    if (mini) {
        texto(hoja, 12, y, cantidad + QStringLiteral(" Unid x ") + precio);
        texto(hoja, m.derecha, y, importe.format(FormatoFilas), Derecha);
        y += 4;
    } else if (unidades > 1) {
        texto(hoja, 12, y, QStringLiteral("( ") + cantidad + QStringLiteral(" Unid x ") + precio + QStringLiteral(" € )"));
        y += 4;
    }
    return y;
}

// Returns the height just below the last rate, from which the summary is placed: with y 80 and two
// rates the rows are at 92 and 96 and the result is 100. The font is left one size under the
// configured one.
double Desglose_Iva(const Sesion &sesion, print::Surface &hoja, bool mini, double y, const std::vector<Tasa> &tasas)
{
    const Medidas &m = mini ? Mini : Normal;
    const QString regla(m.subrayado, QLatin1Char('_'));
    const int tam = sesion.TAMANOFUENTETICKETS;
    // The rules are made of underscores, so their length follows the font size; they are drawn
    // before the size drops for the heads and rows.
    hoja.setFontSize(tam);
    texto(hoja, 0, y + 3, regla);
    texto(hoja, 0, y + 8, regla);
    hoja.setFontSize(tam - 1);
    texto(hoja, m.iva[0], y + 7, QStringLiteral("IVA"), Derecha);
    texto(hoja, m.iva[1], y + 7, QStringLiteral("Base Imp."), Derecha);
    texto(hoja, m.iva[2], y + 7, QStringLiteral("Cant.IVA"), Derecha);
    double r = y + 12;
    for (const Tasa &tasa : tasas) {
        texto(hoja, m.iva[0], r, DocumentoA4::Como_Guardado(tasa.IVA_ART) + QStringLiteral("%"), Derecha);
        texto(hoja, m.iva[1], r, dinero(tasa.base), Derecha);
        texto(hoja, m.iva[2], r, dinero(tasa.cuota), Derecha);
        r += 4;
    }
    return r;
}

void Pie_Ticket(const Sesion &sesion, Rollo::Ticket &rollo, bool mini, double y)
{
    const Medidas &m = mini ? Mini : Normal;
    print::Surface &hoja = rollo.hoja();
    texto(hoja, m.centro, y + 11, sesion.Pie_PaginaT1, Centro);
    texto(hoja, m.centro, y + 17, sesion.Pie_PaginaT2, Centro);
    Rollo::Logo_Final(sesion, hoja, y + 24);
    // The feed comes last because it continues from the print position and its lines count towards
    // the length of the roll.
    rollo.Avance(sesion.NUMLINEAS_FINAL_TICKETS, m.avance);
}

bool Es_Uno(const QString &valor)
{
    // Compares numbers, not spellings; a text that cannot be read as a number gives false.
    const auto n = text::parseNumber(valor);
    return n && *n == 1.0;
}

// Runs three queries: the lines, the serial numbers of each line and the sums by VAT rate. Number,
// date, seller, payment and totals are not touched, so the caller supplies them. On false the
// ticket may be partly filled and should not be printed.
bool Leer_Lineas(db::Connection &conexion, qint32 numero, Ticket &ticket, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT ID_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART FROM T_ARTTICK "
                                            "WHERE COD_ART = ? ORDER BY ID_ART"),
                             {numero});
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return false;
    }
    ticket.lineas.clear();
    while (q->next()) {
        Linea l;
        l.ID_ART = q->value(0).toInt();
        l.CON_ART = q->value(1).toString();
        l.UNI_ART = q->value(2);
        l.PRE_ART = q->value(3);
        l.DESC_ART = q->value(4);
        l.IVA_ART = q->value(5);
        ticket.lineas.push_back(std::move(l));
    }
    for (Linea &l : ticket.lineas) {
        // Serials are tied to both the ticket number and the line's ID_ART, so two lines of the
        // same article keep their own lists.
        auto s = conexion.select(QStringLiteral("SELECT COD_NS FROM T_NSERIE WHERE CPER_NS = ? AND IDPER_NS = ? ORDER BY ID_NS"),
                                 {numero, l.ID_ART});
        if (!s) {
            if (error)
                *error = conexion.lastError();
            return false;
        }
        while (s->next())
            l.series << s->value(0).toString();
    }
    // The stored price includes VAT, so the base is found by division and the VAT is what remains.
    // For price 12.10, 2 units, 10 % discount and 21 % VAT, the net line is 21.78, the base 18.00
    // and the VAT 3.78.
    const QString neto = QStringLiteral("(PRE_ART * UNI_ART) * (1 - (DESC_ART/100))");
    auto t = conexion.select(QStringLiteral("SELECT IVA_ART, Sum(%1 / (1+IVA_ART/100)), Sum(%1 - %1 / (1+IVA_ART/100)) "
                                            "FROM T_ARTTICK WHERE COD_ART = ? GROUP BY IVA_ART ORDER BY IVA_ART")
                                 .arg(neto),
                             {numero});
    if (!t) {
        if (error)
            *error = conexion.lastError();
        return false;
    }
    // Each sum rounded once, at the two decimals the breakdown prints.
    ticket.tasas.clear();
    while (t->next())
        ticket.tasas.push_back({t->value(0), db::Money::fromVariant(t->value(1), 2),
                                db::Money::fromVariant(t->value(2), 2)});
    return true;
}

// Draws from top to bottom with two running heights: p moves through the article lines, and r,
// returned by the VAT breakdown, anchors the summary and the footer. A ticket with more lines or
// rates therefore pushes everything below it down without overlapping.
void Dibujar_Ticket(const Sesion &sesion, const Ticket &t, bool mini, Rollo::Ticket &rollo)
{
    const Medidas &m = mini ? Mini : Normal;
    print::Surface &hoja = rollo.hoja();
    const QString regla(m.subrayado, QLatin1Char('_'));
    const int tam = sesion.TAMANOFUENTETICKETS;
    // A setting that is not a number counts as zero, and the lines then show prices without VAT.
    const bool conIva = text::parseNumber(sesion.PRECIOIVA_INCLUIDO_EN_TICKETS).value_or(0) != 0;

    Cabecera(sesion, hoja, mini);
    // Set after the header, which changes size and weight when it prints the firm's text.
    hoja.setFont({sesion.FUENTETICKETS, double(tam), false, false});
    identificacion(t, hoja);
    texto(hoja, 0, 59, regla);
    texto(hoja, 0, 63, QStringLiteral("Cant.  Descripcion"));
    texto(hoja, m.derecha, 63, QStringLiteral("Importe"), Derecha);
    texto(hoja, 0, 67, regla);

    // One block per line.
    hoja.setFontSize(tam - 1);
    double p = 71;
    for (const Linea &l : t.lineas) {
        const double unidades = numero(l.UNI_ART);
        const double iva = numero(l.IVA_ART);
        const double descuento = numero(l.DESC_ART);
        // The price as the till shows it, two decimals.
        const db::Money guardado = db::Money::fromVariant(l.PRE_ART).value_or(db::Money());
        // Rounding before multiplying makes the amount agree with the price shown: a stored 2.344
        // times 10 gives 23.40, not 23.44.
        const db::Money precio = guardado.rounded(2).value_or(guardado);
        // Each figure printed is worked out from the price and rounded once,
        // at the two decimals shown. A stored line's amount is one the money
        // type holds: the till refuses any other.
        const double divisorIva = 1 + iva / 100;
        // Without VAT the division is applied to the whole line, not to a rounded unit price: 3
        // units at 1.00 with 21 % give 2.48, while three times the printed 0.83 would give 2.49.
        const db::Money importe =
            (conIva ? precio.times(unidades, 2) : precio.scaled({unidades}, {divisorIva}, 2)).value_or(db::Money());
        const QString cantidad = DocumentoA4::Como_Guardado(l.UNI_ART);
        const QString precioFila =
            conIva ? precio.format(QStringLiteral("###,##0.00"))
                   : precio.dividedBy(divisorIva, 2).value_or(db::Money()).format(QStringLiteral("#,##0.00"));

        p = Bloque_Linea(hoja, mini, p, unidades, cantidad, l.CON_ART, precioFila, importe);
        if (descuento != 0) {
            // Net of VAT whatever the configuration.
            const db::Money rebaja =
                precio.scaled({unidades, descuento}, {100, divisorIva}, 2).value_or(db::Money());
            texto(hoja, 6, p, DocumentoA4::Como_Guardado(l.DESC_ART) + QStringLiteral("% Descuento"));
            texto(hoja, m.derecha, p, (-rebaja).format(QStringLiteral("##0.00")), Derecha);
            p += 4;
        }
        for (const QString &serie : l.series) {
            texto(hoja, m.serie, p, QStringLiteral("S/N ") + serie);
            p += 4;
        }
        // One extra millimetre separates this article from the next.
        p += 1;
    }

    // The summary.
    const double r = Desglose_Iva(sesion, hoja, mini, p, t.tasas);
    texto(hoja, 0, r + 3, regla);
    texto(hoja, m.etiquetas, r + 7, QStringLiteral("Base:"), Derecha);
    texto(hoja, m.derecha, r + 7, dinero(t.base), Derecha);
    texto(hoja, m.etiquetas, r + 11, QStringLiteral("Cantidad IVA:"), Derecha);
    texto(hoja, m.derecha, r + 11, dinero(t.iva), Derecha);
    // Only the total is large and bold; weight and size are put back before the tendered and
    // change rows.
    hoja.setFontSize(tam + 6);
    hoja.setFontBold(true);
    texto(hoja, m.totales, r + 17, QStringLiteral("  Total "));
    texto(hoja, m.derecha, r + 17, dinero(t.total), Derecha);
    hoja.setFontBold(false);
    hoja.setFontSize(tam);

    // Tendered and change: a tendered text that is not a number prints as it
    // stands, with no change.
    const auto entregado = db::Money::parse(t.entregado);
    texto(hoja, m.totales, r + 29, QStringLiteral("Cantidad Entregada...: "));
    texto(hoja, m.derecha, r + 29, entregado ? entregado->format(Euros) : t.entregado, Derecha);
    texto(hoja, m.totales, r + 33, QStringLiteral("Cantidad a Devolver..: "));
    // The change is taken from the total as printed, at two decimals: 20.00 tendered for 18.50
    // gives 1.50. With no total, or a subtraction without a result, the label stands alone.
    const auto total = t.total ? t.total->rounded(2) : std::nullopt;
    const auto cambio = entregado && total ? *entregado - *total : std::nullopt;
    if (cambio)
        texto(hoja, m.derecha, r + 33, cambio->format(Euros), Derecha);
    texto(hoja, 0, r + 37, regla);
    Pie_Ticket(sesion, rollo, mini, r + 37);
}

// Shows only the identification, the banner and the footers, so neither articles nor prices
// appear. All heights are fixed, since nothing here grows with the number of lines, and the final
// picture is not drawn.
void Dibujar_Regalo(const Sesion &sesion, const Ticket &t, bool mini, Rollo::Ticket &rollo)
{
    const Medidas &m = mini ? Mini : Normal;
    print::Surface &hoja = rollo.hoja();
    const int tam = sesion.TAMANOFUENTETICKETS;
    // Shorter than the ticket's separators because it is drawn bold and five sizes larger.
    const QString regla(25, QLatin1Char('_'));
    Cabecera(sesion, hoja, mini);
    hoja.setFont({sesion.FUENTETICKETS, double(tam), false, false});
    identificacion(t, hoja);
    hoja.setFontBold(true);
    hoja.setFontSize(tam + 5);
    texto(hoja, 0, 56, regla);
    texto(hoja, m.centro, 63, QStringLiteral(" * * TICKET REGALO * * "), Centro);
    texto(hoja, 0, 67, regla);
    hoja.setFontBold(false);
    hoja.setFontSize(tam - 1);
    texto(hoja, m.centro, 75, sesion.Pie_PaginaT1, Centro);
    texto(hoja, m.centro, 81, sesion.Pie_PaginaT2, Centro);
    rollo.Avance(sesion.NUMLINEAS_FINAL_TICKETS);
}

// Checks first, then draws, then prints; each false has already been told to the user, so a caller
// need not report it again. `dibujar` runs at most once, and only when there is a printer and
// something to print.
bool Imprimir_En_Rollo(const Sesion &sesion, bool hayLineas, bool mini, const Avisos &avisos, bool cajon,
                       const std::function<void(Rollo::Ticket &)> &dibujar)
{
    const QString titulo = QStringLiteral("Impresiones");
    if (!Impresiones::Elegir_Impresora(sesion.ImpresoraTickets, avisos.sinImpresora))
        return false;
    if (!hayLineas) {
        ui::msgBox(avisos.sinLineas, ui::Buttons::Ok, ui::Icon::Critical, titulo);
        return false;
    }
    Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
    dibujar(rollo);
    // Runs inside rollo.Imprimir, after the drawing is replayed and before the job ends, so the
    // drawer is kicked even if ending the job then fails. The reference to the session is valid
    // because the call finishes before this function returns.
    const auto patada = [&sesion, cajon] {
        if (cajon && !sesion.APERTURA_CAJON.isEmpty()) {
            bool abrir = false;
            Impresiones::Abrir_Cajon(sesion, abrir);
        }
    };
    QString error;
    if (!rollo.Imprimir(sesion.ImpresoraTickets, &error, patada)) {
        // A printing failure is told in its own words, under the program's title.
        ui::msgBox(error);
        return false;
    }
    return true;
}

bool Imprimir(const Sesion &sesion, const Ticket &ticket, Cual cual, bool mini)
{
    const Avisos avisos{QStringLiteral("No se encuentra la impresora de tickets, asegurese de que esta correctamente "
                                       "escrita en la pantalla de configuracion de Mostrador"),
                        QStringLiteral("No hay articulos que imprimir")};
    // Only the real ticket asks for the drawer; a gift ticket leaves it shut. An invoice without
    // lines is refused for both kinds, although the gift ticket does not print them.
    return Imprimir_En_Rollo(sesion, !ticket.lineas.empty(), mini, avisos, cual == Cual::Ticket,
                             [&](Rollo::Ticket &rollo) {
                                 if (cual == Cual::Ticket)
                                     Dibujar_Ticket(sesion, ticket, mini, rollo);
                                 else
                                     Dibujar_Regalo(sesion, ticket, mini, rollo);
                             });
}

}  // namespace TicketSimplificado
