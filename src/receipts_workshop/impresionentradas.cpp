/*
 * Prints a workshop entry in two forms: an A4 sheet from texts already prepared in a Hoja, and a
 * ticket receipt from a stored Entrada. For the sheet, Imprimir_Hoja chooses and opens the
 * printer, has Dibujar_Hoja draw on it and ends the job. For the ticket, Imprimir_Resguardo_Taller
 * passes Dibujar_Resguardo to the shared roll printing. Positions are fixed coordinates, and the
 * font set on the surface stays in force for the lines that follow, so the order of the drawing
 * calls matters.
 */
#include "receipts_workshop/impresionentradas.h"

#include "platform/os/programfolder.h"
#include "platform/print/printers.h"
#include "platform/print/surface.h"
#include "platform/text/dates.h"
#include "platform/text/linefiles.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "printing/impresiones.h"
#include "printing/ticketsimplificado.h"
#include "shell/configuracion.h"

namespace ImpresionEntradas {

namespace {

const QString Titulo = QStringLiteral("Impresiones");

// Left edge at x, top at y.
void texto(print::Surface &hoja, double x, double y, const QString &t, int horizontal = 2)
{
    Configuracion::Imprimir_Texto(hoja, x, y, t, horizontal, 3);
}

// A grey strip 5 high from x 6 to 205. It is painted before the heading that lies on it, since
// filling it afterwards would cover the text.
void banda(print::Surface &hoja, double y)
{
    hoja.fillBox(6, y, 205 - 6, 5, QColor(192, 192, 192));
}

}  // namespace

// Writes one line every 4 units and leaves `y` on the last line written, not below it: three lines
// from 107 go at 107, 111 and 115, and `y` ends at 115. Only CR LF separates lines, and an empty
// text still counts as one line.
void Imprimir_Texto_Lineas(print::Surface &hoja, const QString &t, int x, int &y)
{
    const QStringList lineas = t.split(QStringLiteral("\r\n"));
    for (int i = 0; i < lineas.size(); ++i) {
        texto(hoja, x, y, lineas[i]);
        if (i + 1 < lineas.size())
            y += 4;
    }
}

// Takes just the first character of CFG_FILE, so a name starting with 3 gives "3-CONDICIONES.TXT".
// With an empty CFG_FILE the name starts at the hyphen.
QString Fichero_Condiciones(const Sesion &sesion)
{
    return sesion.CFG_FILE.left(1) + QStringLiteral("-CONDICIONES.TXT");
}

void Dibujar_Hoja(const Sesion &sesion, print::Surface &hoja, const Hoja &d)
{
    using namespace Entradas;
    Impresiones::Cabecera_Empresa_A4(sesion, hoja);
    hoja.setFont({QStringLiteral("Verdana"), 16, true, true});
    texto(hoja, 158, 7, d.titulo.toUpper(), 1);
    hoja.setFontItalic(false);
    hoja.setFontBold(false);
    hoja.setFontSize(10);
    texto(hoja, 130, 28, QStringLiteral("Reparación Nr.:"));
    texto(hoja, 130, 38, QStringLiteral("Fecha Entrada:"));
    texto(hoja, 130, 45, QStringLiteral("Fecha Reparación:"));
    hoja.setFontSize(16);
    texto(hoja, 193, 26, d.cajas[C_COD_ENT], 0);
    hoja.setFontSize(13);
    texto(hoja, 193, 37, d.cajas[C_FECHA_ENT], 0);
    texto(hoja, 193, 44, d.cajas[C_FECHAREP_ENT], 0);

    hoja.setFontSize(10);
    // Bold is switched on for the heading alone and off again, so the field texts that follow come
    // out in the regular weight.
    const auto titular = [&hoja](double x, double y, const QString &t) {
        hoja.setFontBold(true);
        texto(hoja, x, y, t);
        hoja.setFontBold(false);
    };
    banda(hoja, 57);
    titular(40, 57, QStringLiteral("DATOS CLIENTE"));
    texto(hoja, 15, 65, QStringLiteral("CLIENTE: ") + d.cajas[C_NOMBRE_ENT]);
    texto(hoja, 130, 65, QStringLiteral("TELEFONO: ") + d.cajas[C_TEL_ENT]);
    banda(hoja, 79);
    titular(40, 79, QStringLiteral("DATOS ARTICULO"));
    texto(hoja, 15, 90, QStringLiteral("MARCA: ") + d.cajas[C_TIPO_ENT]);
    texto(hoja, 130, 90, QStringLiteral("MODELO: ") + d.cajas[C_MOD_ENT]);
    texto(hoja, 15, 95, QStringLiteral("NUMERO DE SERIE: ") + d.cajas[C_NS_ENT]);
    titular(15, 100, QStringLiteral("AVERIA DETECTADA "));
    titular(15, 130, QStringLiteral("OBSERVACIONES "));
    banda(hoja, 159);
    titular(40, 159, QStringLiteral("REPARACIONES EFECTUADAS "));
    // Each block sets `y` afresh because the call before moved it. The first has room for six
    // lines, 107 to 127, before the next heading at 130.
    int y = 107;
    Imprimir_Texto_Lineas(hoja, d.cajas[C_AVERIA_ENT], 25, y);
    y = 137;
    Imprimir_Texto_Lineas(hoja, d.cajas[C_OBSER_ENT], 25, y);
    y = 167;
    Imprimir_Texto_Lineas(hoja, d.cajas[C_REPAR_ENT], 25, y);
    titular(150, 200, QStringLiteral("TOTAL"));
    hoja.setFontBold(true);
    hoja.setFontSize(16);
    texto(hoja, 195, 198, d.cajas[C_TOTAL_ENT] + QStringLiteral(" €"), 0);
    hoja.setFontBold(false);
    hoja.setFontSize(10);
    hoja.drawLine(6, 207, 205, 207);

    hoja.setFont({QStringLiteral("Verdana"), 6, false, false});
    // A missing or unreadable file ends the sheet without conditions.
    const auto lineas = text::readLines(os::pathOf(Fichero_Condiciones(sesion)));
    if (!lineas)
        return;
    // The lines are 3 apart in the small font set above: the first at 213, the tenth at 240.
    for (int i = 0; i < lineas->size(); ++i)
        texto(hoja, 15, 213 + 3 * i, lineas->at(i));
}

// True only when the job was ended without error. If the printer cannot be chosen, it returns
// before anything is opened or drawn; later failures show their own message here.
bool Imprimir_Hoja(const Sesion &sesion, const Hoja &datos)
{
    if (!Impresiones::Elegir_Impresora(sesion.ImpresoraDefault, QStringLiteral("No se encuentra la impresora seleccionada")))
        return false;
    QString error;
    auto hoja = print::openCurrentPrinter(&error);
    if (hoja) {
        Dibujar_Hoja(sesion, *hoja, datos);
        if (hoja->endDoc())
            return true;
        // The surface's own explanation is preferred; the general text naming the printer is used
        // only when it gives none.
        error = hoja->errorString();
        if (error.isEmpty())
            error = QStringLiteral("No se ha podido imprimir en la impresora %1").arg(sesion.ImpresoraDefault);
    }
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, Titulo);
    return false;
}

void Dibujar_Resguardo(const Sesion &sesion, const Entradas::Entrada &e, Rollo::Ticket &rollo)
{
    using namespace Entradas;
    print::Surface &hoja = rollo.hoja();
    Rollo::Cabecera(sesion, hoja, false);
    const QString regla(39, u'_');
    // A null column becomes an empty text, so its label is still printed and the layout does not
    // move. The entry date is the one column here that needs formatting.
    const auto columna = [&e](int i) {
        const QVariant &v = e.c[i];
        if (v.isNull())
            return QString();
        if (i == C_FECHA_ENT)
            return text::formatDate(v.toDate());
        return v.toString();
    };
    // Without a stored total, only the label and the euro sign are printed, not a zero amount.
    const QString total = e.c[C_TOTAL_ENT].isNull()
                              ? QString()
                              : text::formatNumber(e.c[C_TOTAL_ENT].toDouble(), QStringLiteral("#,##0.00"));
    // Each pair is a height and its line. The heights are absolute and begin at 39, below the
    // header drawn first, so a line added in between means moving those after it by hand.
    const std::pair<double, QString> lineas[] = {
        {39, QStringLiteral("Repacion Num. : ") + QString::number(e.numero())},
        {43, QStringLiteral("Fecha........ : ") + columna(C_FECHA_ENT)},
        {48, regla},
        {54, QStringLiteral("Nombre....... : ") + columna(C_NOMBRE_ENT)},
        {58, QStringLiteral("Telefono..... : ") + columna(C_TEL_ENT)},
        {65, regla},
        {70, QStringLiteral("Marca........ : ") + columna(C_TIPO_ENT)},
        {74, QStringLiteral("Modelo....... : ") + columna(C_MOD_ENT)},
        {78, QStringLiteral("Num/Serie.... : ") + columna(C_NS_ENT)},
        {85, regla},
        {90, QStringLiteral("Averias...... : ") + columna(C_AVERIA_ENT)},
        {100, QStringLiteral("Observaciones: ") + columna(C_OBSER_ENT)},
        {105, QStringLiteral("Rep.Efect... : ") + columna(C_REPAR_ENT)},
        {110, QStringLiteral("TOTAL ...... : ") + total + QStringLiteral(" €")},
    };
    for (const auto &[y, t] : lineas)
        Rollo::Texto(hoja, 0, y, t);
    // Eleven blank lines feed the roll past the cutter.
    hoja.moveTo(0, 110);
    rollo.Avance(10);
}

bool Imprimir_Resguardo_Taller(const Sesion &sesion, const std::optional<Entradas::Entrada> &entrada)
{
    const TicketSimplificado::Avisos avisos{QStringLiteral("No se encuentra la impresora de tickets"),
                                            QStringLiteral("No hay articulos que imprimir")};
    // has_value() tells the roll printing whether there is anything to print. The lambda
    // dereferences `entrada`, so it must not run when that is false. It captures by reference,
    // which holds only if it is called before this function returns.
    return TicketSimplificado::Imprimir_En_Rollo(sesion, entrada.has_value(), false, avisos, false,
                                                 [&](Rollo::Ticket &rollo) { Dibujar_Resguardo(sesion, *entrada, rollo); });
}

}  // namespace ImpresionEntradas
