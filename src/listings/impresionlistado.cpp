/*
 * Prints a listing on paper, reading its rows anew for each copy. Imprimir_Listado chooses
 * portrait or landscape from the column widths, works out where the columns start, and prints
 * header, rows, totals and IVA breakdown on a surface opened for that copy. The methods of Copia
 * that print the body take the current height y and return the height where printing goes on;
 * Comprobar_Salto_Listado turns a y past the limit into the top of a new page.
 */
#include "listings/impresionlistado.h"

#include "platform/db/values.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"
#include "shell/configuracion.h"

#include <QSqlRecord>
#include <cmath>

namespace Listados {

namespace {

constexpr double Margen = 9;
// The x given to texto() depends on these: callers pass the right edge of the text for Derecho,
// the left edge for Izquierdo and the middle for Centrado.
constexpr int Derecho = 0, Centrado = 1, Izquierdo = 2, Arriba = 3;
const QString FormatoSuma = QStringLiteral("###,##0.00");

const QString Aviso = QStringLiteral("Ha seleccionado demasiadas columnas y no caben en un A4 en ninguna de sus "
                                     "orientaciones");
const QString TituloAviso = QStringLiteral("Error en Impresion: Demasiadas columnas");

}  // namespace

void Copia::texto(double x, double y, const QString &t, int horizontal) const
{
    Configuracion::Imprimir_Texto(hoja_, x, y, t, horizontal, Arriba);
}

// Leaves the font at size 8 without bold or italic, so a caller has to set its own font afterwards
// or, as Comprobar_Salto_Listado does, save and restore it.
void Copia::Cabecera_Listado() const
{
    hoja_.setFontBold(true);
    hoja_.setFontSize(16);
    texto(pagina_.centro, 15, datos_.Title, Centrado);
    hoja_.setFontSize(9);
    hoja_.setFontItalic(true);
    texto(pagina_.centro, 23, datos_.Condition, Centrado);
    texto(20, 28, datos_.Empresa, Izquierdo);
    hoja_.setFontItalic(false);
    texto(pagina_.numero, 28, QStringLiteral("PAGINA........ %1").arg(hoja_.page()), Izquierdo);
    hoja_.setFontSize(8);
    hoja_.drawBox(10, 10, pagina_.marco - 10, 24);
    hoja_.setFontBold(false);
}

// A new page with its header when `y` has passed the page's limit.
double Copia::Comprobar_Salto_Listado(double y) const
{
    // A y equal to the limit still fits: with a limit of 265, 265 is kept, while 266 starts a new
    // page and becomes 40.
    if (y > pagina_.limite) {
        const print::FontState fuente = hoja_.font();
        hoja_.newPage();
        Cabecera_Listado();
        hoja_.setFont(fuente);
        return 40;
    }
    return y;
}

// Prints the article lines of one ticket 4 apart, the first 5 below the given y. From y = 60, two
// lines land at 65 and 69 and 73 is returned. A failed query or a ticket without lines gives y
// back unchanged.
double Copia::Imprimir_Lineas_Ticket(db::Connection &conexion, const QVariant &ticket, double y) const
{
    auto q = conexion.select(QStringLiteral("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART FROM "
                                            "T_ARTTICK WHERE COD_ART = ? ORDER BY ID_ART"),
                             {ticket});
    if (!q)
        return y;
    bool primera = true;
    while (q->next()) {
        if (primera) {
            y += 5;
            primera = false;
        }
        hoja_.setFontSize(7);
        const QString ref = q->value(0).toString();
        if (!ref.isEmpty())
            texto(15, y, ref, Izquierdo);
        if (!q->value(1).isNull())
            texto(40, y, q->value(1).toString(), Izquierdo);
        texto(140, y, db::numberText(q->value(2)) + QStringLiteral(" Und"), Derecho);
        texto(155, y, db::numberText(q->value(3), QStringLiteral("#,###0.00")) + QStringLiteral(" €"), Derecho);
        texto(170, y, db::numberText(q->value(4)) + QStringLiteral(" %"), Derecho);
        texto(185, y, db::numberText(q->value(5)) + QStringLiteral(" %"), Derecho);
        texto(199, y,
              text::formatNumber(q->value(2).toDouble() * q->value(3).toDouble(), QStringLiteral("#,##0.00")) +
                  QStringLiteral(" €"),
              Derecho);
        y += 4;
        y = Comprobar_Salto_Listado(y);
    }
    hoja_.setFontSize(8);
    return y;
}

double Copia::Imprimir_Totales_Listado(double y) const
{
    hoja_.setFontBold(true);
    int k = 0;
    for (int i = 0; i < MaxCantidades; ++i) {
        if (!datos_.Totales[i])
            continue;
        texto(25 * i + 40, y, datos_.Totales[i]->Etiqueta, Derecho);
        k = i;
    }
    hoja_.setFontBold(false);
    // The place of a total depends on its slot, so empty slots leave gaps, and k is the last slot
    // in use. With k = 2 that total ends at 90 and the box is 95 wide, from 10 to 105.
    hoja_.drawBox(10, y - 3, 25 * k + 55 - 10, 15);
    y = Comprobar_Salto_Listado(y + 5);
    for (int i = 0; i < MaxCantidades; ++i)
        if (datos_.Totales[i])
            texto(25 * i + 40, y, datos_.Totales[i]->Texto, Derecho);
    return y;
}

double Copia::Imprimir_Desglose_IVA(db::Connection &conexion, double y) const
{
    auto q = conexion.select(datos_.Desglose.sql, datos_.Desglose.params);
    // This next() already stands on the first row, hence the do-while below: calling next() again
    // before reading would drop that row.
    if (!q || !q->next())
        return y;
    const double cabeceras[4] = {40, 65, 90, 115};
    const char *const titulos[4] = {"Suma Base", "IVA %", "Suma IVA", "Total"};
    for (int c = 0; c < 4; ++c)
        texto(cabeceras[c], y, QString::fromLatin1(titulos[c]), Derecho);
    y = Comprobar_Salto_Listado(y + 5);
    hoja_.drawLine(10, y - 1, 140, y - 1);
    // The sums add the amounts as printed, in cents.
    qint64 sumas[3] = {0, 0, 0};
    const int campos[3] = {1, 2, 3};
    const double columnas[3] = {40, 90, 115};
    do {
        for (int c = 0; c < 3; ++c) {
            const QVariant v = q->value(campos[c]);
            if (v.isNull())
                continue;
            // Rounding before adding keeps the sum equal to the printed rows: two amounts of
            // 10.125 print as 10.13 and add up to 2026 cents, 20.26, where the raw values would
            // give 20.25.
            const double redondeado = text::roundHalfAwayFromZero(v.toDouble(), 2);
            sumas[c] += std::llround(redondeado * 100);
            texto(columnas[c], y, text::formatNumber(redondeado, FormatoSuma), Derecho);
        }
        if (!q->value(0).isNull())
            texto(65, y, db::numberText(q->value(0)), Derecho);
        y = Comprobar_Salto_Listado(y + 4);
    } while (q->next());
    hoja_.setFontBold(true);
    hoja_.drawLine(10, y, 140, y);
    for (int c = 0; c < 3; ++c)
        texto(columnas[c], y + 1, text::formatNumber(sumas[c] / 100.0, FormatoSuma), Derecho);
    hoja_.setFontBold(false);
    return y;
}

const Pagina &Vertical()
{
    static const Pagina p{1, 265, 100, 160, 200};
    return p;
}

const Pagina &Horizontal()
{
    static const Pagina p{0, 185, 149, 256, 289};
    return p;
}

bool Imprimir_Listado(db::Connection &conexion, db::Connection &detalle, const DatosListado &datos, int copias,
                      const std::function<std::unique_ptr<print::Surface>(QString *)> &abrir, QString *error)
{
    QList<int> anchos;
    for (const ColumnaGrid &c : datos.Columnas)
        anchos << c.Ancho;
    const int anchura = Anchura_Impresa(anchos);
    // The message has already told the user, so true here means that no error is left to report,
    // not that something was printed.
    if (anchura > MaxHorizontal) {
        ui::msgBox(Aviso, ui::Buttons::Ok, ui::Icon::Exclamation, TituloAviso);
        return true;
    }
    const Pagina &pagina = anchura <= MaxVertical ? Vertical() : Horizontal();
    // Where each column starts, past the margin.
    QList<double> x;
    double siguiente = 0;
    // A column takes its width divided by 50 plus a gap of 2. Widths of 1000 and 1500 start at 0
    // and 22, which become 9 and 31 once Margen is added.
    for (const ColumnaGrid &c : datos.Columnas) {
        x << siguiente;
        siguiente += c.Ancho / 50.0 + 2;
    }
    for (int copia = 1; copia <= copias; ++copia) {
        std::unique_ptr<print::Surface> hoja = abrir(error);
        if (!hoja)
            return false;
        hoja->setOrientation(pagina.flag == 1 ? print::Orientation::Portrait : print::Orientation::Landscape);
        hoja->setFont(print::FontState{QStringLiteral("Arial"), 8, true, false});
        const Copia c(*hoja, datos, pagina);
        c.Cabecera_Listado();
        hoja->setFontSize(8);
        hoja->setFontBold(true);
        for (int i = 0; i < datos.Columnas.size(); ++i) {
            const ColumnaGrid &col = datos.Columnas[i];
            const double izquierda = Margen + x[i];
            const double ancho = col.Ancho / 50.0;
            hoja->fillBox(izquierda, 39, ancho, 5, QColor(192, 192, 192));
            hoja->drawBox(izquierda, 39, ancho, 5);
            const QString titulo = col.Cabecera.toUpper();
            if (i > 0 && col.Alineacion == Derecha)
                c.texto(izquierda + ancho, 40, titulo, Derecho);
            else
                c.texto(izquierda, 40, titulo, Izquierdo);
        }
        hoja->setFontBold(false);
        // A row adds 4 before it prints, so the first one lands at 47, below the heading band that
        // runs from 39 to 44.
        double y = 43;
        QList<int> indices;
        auto q = Recorrer(conexion, datos.Listado, datos.Calculado, datos.Columnas, &indices, error);
        if (!q)
            return false;
        // Ticket lines only under ticket numbers.
        const int ticket = datos.TicketDetallado && !datos.Columnas.isEmpty() &&
                                   datos.Columnas.first().Campo.compare(QLatin1String("COD_FAC"), Qt::CaseInsensitive) == 0
                               ? indices.value(0, -1)
                               : -1;
        bool filas = false;
        while (q->next()) {
            filas = true;
            y = c.Comprobar_Salto_Listado(y + 4);
            for (int i = 0; i < datos.Columnas.size(); ++i) {
                // A negative index marks a column without a field in the result; its place on the
                // paper stays blank.
                if (indices[i] < 0)
                    continue;
                const QVariant v = q->value(indices[i]);
                const ColumnaGrid &col = datos.Columnas[i];
                const QString t = Texto_Valor(v, col.clase, datos.DFormatoImprimir.value(i));
                if (t.isEmpty())
                    continue;
                if (col.Alineacion == Derecha)
                    c.texto(Margen + x[i] + col.Ancho / 50.0, y, t, Derecho);
                else
                    c.texto(Margen + x[i], y, t, Izquierdo);
            }
            // The article lines are read through the second connection while q is still open on
            // the first.
            if (ticket >= 0 && !q->value(ticket).isNull())
                y = c.Imprimir_Lineas_Ticket(detalle, q->value(ticket), y);
        }
        // next() returns false both after the last row and on a read error, so the error text is
        // what tells them apart.
        if (!q->error().isEmpty()) {
            if (error)
                *error = q->error();
            return false;
        }
        // Releases the row query before the breakdown runs its own on the same connection.
        q.reset();
        if (filas) {
            if (datos.ConTotales)
                y = c.Imprimir_Totales_Listado(c.Comprobar_Salto_Listado(y + 12));
            if (datos.ConDesglose && !datos.Desglose.vacia())
                y = c.Imprimir_Desglose_IVA(conexion, c.Comprobar_Salto_Listado(y + 12));
        }
        if (!hoja->endDoc()) {
            if (error)
                *error = hoja->errorString();
            return false;
        }
        // An empty listing prints a single sheet with its headings, however many copies were asked
        // for.
        if (!filas)
            break;
    }
    return true;
}

}  // namespace Listados
