// The cash closing printout (see cierrecaja.h).
#include "shoptill/cierrecaja.h"

#include "platform/db/money.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "printing/documentoa4.h"
#include "printing/impresiones.h"

namespace CierreCaja {

namespace {

using Rollo::Derecha;
using Rollo::Texto;

const QString Euros = QStringLiteral("###,##0.00 €");

// Where the two rolls differ.
struct Medidas {
    int reglaCabecera;  // rules above and below the column heads
    int reglaLista;     // the rule under the list
    int reglaTotales;   // the rule under the totals
    int reglaIva;       // the two rules around the VAT heads
    double unidades;    // right edge of an article's units
    double descripcion; // left edge of its description
    double importe;     // right edge of its amount
    double totales;     // right edge of the totals
    double iva[3];      // right edges of the VAT columns
};
// Both sets are filled by position, in member order, so a field added in the middle of Medidas has
// to go in at the same place here. The rule lengths count characters, while the edges are
// positions across the roll.
const Medidas Normal{39, 37, 37, 39, 7, 8, 64, 63, {12, 40, 63}};
const Medidas Mini{29, 26, 27, 27, 4, 6, 46, 46, {5, 23, 46}};

QString regla(int largo) { return QString(largo, QLatin1Char('_')); }

// An amount box as printed: read back the Spanish way; nothing when it is
// not an amount.
QString euros(const QString &caja)
{
    // An empty or mistyped box gives an empty string, which the totals of the printout take as the
    // sign to print the label alone.
    const auto m = db::Money::parse(caja);
    return m ? m->format(Euros) : QString();
}

}  // namespace

// The heads stand at fixed heights down to 56. The list starts at 65 and moves y on, and
// everything under it is placed relative to the y it leaves, so the totals and the VAT table slide
// down with its length.
void Dibujar_Cierre(const Sesion &sesion, const Figuras &f, bool mini, Rollo::Ticket &rollo)
{
    const Medidas &m = mini ? Mini : Normal;
    print::Surface &hoja = rollo.hoja();
    const int tam = sesion.TAMANOFUENTETICKETS;
    Rollo::Cabecera(sesion, hoja, mini);
    hoja.setFont({sesion.FUENTETICKETS, double(tam), false, false});
    Texto(hoja, 0, 34, QStringLiteral("FECHA DE CIERRE.....: ") + f.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    Texto(hoja, 0, 39, QStringLiteral("FRA. SIMP. INICIO...: ") + f.TxtTicketIni);
    Texto(hoja, 0, 44, QStringLiteral("FRA. SIMP. FINAL....: ") + f.TxtTicketFin);
    Texto(hoja, 0, 48, regla(m.reglaCabecera));
    if (mini) {
        Texto(hoja, 0, 52, QStringLiteral("UND   ARTICULO"));
        Texto(hoja, 46, 52, QStringLiteral("IMPORTE"), Derecha);
    } else {
        Texto(hoja, 0, 52, QStringLiteral("UND   ARTICULO                      IMPORTE"));
    }
    Texto(hoja, 0, 56, regla(m.reglaCabecera));

    hoja.setFontSize(tam - 1);
    double y = 65;
    for (const Caja::Articulo &a : f.articulos) {
        const QString importe = a.importe.format(QStringLiteral("#,###,###,##0.00"));
        Texto(hoja, m.unidades, y, DocumentoA4::Como_Guardado(a.unidades), Derecha);
        // On the wide roll the amount shares the first line of the description, so it is drawn
        // before the loop moves y.
        if (!mini)
            Texto(hoja, m.importe, y, importe, Derecha);
        // Each piece of the description takes a line of 4, with 1 more between articles. With two
        // pieces from y = 65 the wide roll goes on at 74; the narrow one puts the amount on a line
        // of its own at 73 and goes on at 78.
        for (const QString &pieza : Rollo::Partir_Descripcion(a.CON_ART)) {
            Texto(hoja, m.descripcion, y, pieza);
            y += 4;
        }
        if (mini) {
            Texto(hoja, m.importe, y, importe, Derecha);
            y += 4;
        }
        y += 1;
    }

    Texto(hoja, 0, y + 7, regla(m.reglaLista));
    const auto total = [&](double dy, const char *etiqueta, const QString &caja) {
        Texto(hoja, 0, y + dy, QString::fromLatin1(etiqueta));
        const QString importe = euros(caja);
        if (!importe.isEmpty())
            Texto(hoja, m.totales, y + dy, importe, Derecha);
    };
    total(11, "Total Ventas Metalico", f.TxtTotal);
    total(16, "Total Ventas Tarjeta", f.TxtTotalTarjeta);
    hoja.setFontSize(tam + 4);
    total(21, "Total Ventas", f.TxtTotalVentas);
    // Among the totals only the grand total is larger; the size has to go back before the lines
    // after it, the VAT table included.
    hoja.setFontSize(tam - 1);
    total(30, "Cambio Inicial", f.TxtCantidadCambio);
    total(35, "Total en Cajon", f.TxtTotalCajon);
    Texto(hoja, 0, y + 40, regla(m.reglaTotales));
    Texto(hoja, 0, y + 43, regla(m.reglaIva));
    Texto(hoja, 0, y + 48, regla(m.reglaIva));
    Texto(hoja, m.iva[0], y + 47, QStringLiteral("IVA"), Derecha);
    Texto(hoja, m.iva[1], y + 47, QStringLiteral("Base Imp."), Derecha);
    Texto(hoja, m.iva[2], y + 47, QStringLiteral("Cant.IVA"), Derecha);
    // The VAT rows follow the order of f.tasas, 4 apart; with no rates only the heads are printed.
    double r = y + 52;
    for (const Caja::Tasa &t : f.tasas) {
        Texto(hoja, m.iva[0], r, DocumentoA4::Como_Guardado(t.IVA_ART) + u'%', Derecha);
        Texto(hoja, m.iva[1], r, t.base.format(Euros), Derecha);
        Texto(hoja, m.iva[2], r, t.cuota.format(Euros), Derecha);
        r += 4;
    }
}

// The printer is chosen before the list is checked, so with an empty list it has already been
// chosen although nothing is drawn. True comes back only after the roll has reported success.
bool Imprimir(const Sesion &sesion, const Figuras &f, bool mini)
{
    const QString titulo = QStringLiteral("Impresiones");
    if (!Impresiones::Elegir_Impresora(sesion.ImpresoraTickets, QStringLiteral("No se encuentra la impresora de tickets")))
        return false;
    if (f.articulos.empty()) {
        ui::msgBox(QStringLiteral("No hay nada que imprimir"), ui::Buttons::Ok, ui::Icon::Critical, titulo);
        return false;
    }
    Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
    Dibujar_Cierre(sesion, f, mini, rollo);
    QString error;
    if (!rollo.Imprimir(sesion.ImpresoraTickets, &error)) {
        ui::msgBox(error);
        return false;
    }
    return true;
}

}  // namespace CierreCaja
