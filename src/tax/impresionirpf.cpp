/*
 * Draws the listing of received invoices on a print surface, in millimetres. Imprimir_Listado
 * walks the invoices, starts a new page with its header when one is full, and ends with a rule and
 * the row of totals. Headings, amounts and totals share the positions in ColumnaTipo, which keeps
 * them aligned.
 */
#include "tax/impresionirpf.h"

#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "shell/configuracion.h"

namespace ImpresionIrpf {

namespace {

const QString Formato = QStringLiteral("#,###,###,##0.00");
// Alignment codes for Imprimir_Texto: with Derecha the text ends at x, with Izquierda it starts
// there. Arriba is the vertical one.
constexpr int Derecha = 0, Centro = 1, Izquierda = 2, Arriba = 0;

// The right edges of the ten types' amounts, then of the total.
constexpr double ColumnaTipo[Irpf::NumTipos + 1] = {106, 124, 142, 160, 178, 196, 214, 232, 250, 268, 286};
// Same order as ColumnaTipo: type n is at index n - 1 and the total comes last.
const char *const Cabeceras[Irpf::NumTipos + 1] = {"PERSONAL",  "S.SOCIAL", "COMPRAS",     "SERVICIOS",
                                                   "ENE.AGUA",  "ALQUILER.", "SEGUROS",    "TRB.NO.EST.",
                                                   "INT.G/F.",  "RET.IMP.", "TOT. GASTOS"};

void texto(print::Surface &p, double x, double y, const QString &t, int alineacion)
{
    Configuracion::Imprimir_Texto(p, x, y, t, alineacion, Arriba);
}

// A total box's text as an amount; text that is no amount prints as it stands.
QString importe(const QString &caja)
{
    const auto valor = db::Money::parse(caja);
    return valor ? valor->format(Formato) : caja;
}

void linea(print::Surface &p, double y, const Irpf::Factura &f)
{
    const auto fecha = db::fromDbDate(f.fecha);
    texto(p, 16, y, f.codigo.toString(), Derecha);
    // A date that cannot be read is printed as stored rather than left blank.
    texto(p, 18, y, fecha ? text::formatDate(*fecha) : f.fecha.toString(), Izquierda);
    texto(p, 34, y, f.nombre.toString(), Izquierda);
    texto(p, 70, y, f.dni.toString(), Izquierda);
    const QString cantidad = f.total.format(Formato);
    const int tipo = Irpf::Tipo_Gasto(f.gasto);
    // An invoice of unknown type (0) has its amount only in the total column. Type 3, for example,
    // prints at ColumnaTipo[2], 142 mm, and again at 286 mm.
    if (tipo > 0)
        texto(p, ColumnaTipo[tipo - 1], y, cantidad, Derecha);
    texto(p, ColumnaTipo[Irpf::NumTipos], y, cantidad, Derecha);
}

}  // namespace

void Imprimir_Cabecera_IRPF(print::Surface &impresora, const QString &empresa, const QDate &hoy, int pagina)
{
    impresora.setFont({QStringLiteral("Times New Roman"), 16, false, false});
    texto(impresora, 150, 8, QStringLiteral("LISTADO DE FACTURAS RECIBIDAS"), Centro);
    // The firm, the date and the page, apart by a gap of four blanks each.
    impresora.setFontSize(12);
    const QString hueco(4, u' ');
    texto(impresora, 150, 15,
          empresa + hueco + QStringLiteral("FECHA: ") + text::formatDate(hoy) + hueco + QStringLiteral("PAGINA: ") +
              QString::number(pagina),
          Centro);
    // The rules are rows of underscores; the headings at 26 mm stand between the two.
    const QString regla(132, u'_');
    texto(impresora, 147, 19, regla, Centro);
    texto(impresora, 147, 28, regla, Centro);
    impresora.setFontSize(8);
    texto(impresora, 7, 26, QStringLiteral("NUM."), Izquierda);
    texto(impresora, 18, 26, QStringLiteral("FECHA"), Izquierda);
    texto(impresora, 34, 26, QStringLiteral("NOMBRE CUENTA"), Izquierda);
    texto(impresora, 70, 26, QStringLiteral("NIF"), Izquierda);
    for (int i = 0; i <= Irpf::NumTipos; ++i)
        texto(impresora, ColumnaTipo[i], 26, QString::fromLatin1(Cabeceras[i]), Derecha);
    // Set last, so the headings print in Times New Roman and the invoice lines in Arial.
    impresora.setFontName(QStringLiteral("Arial"));
}

void Imprimir_Listado(print::Surface &impresora, const QString &empresa, const QDate &hoy,
                      const std::vector<Irpf::Factura> &facturas, const QStringList &totales)
{
    int pagina = 1;
    Imprimir_Cabecera_IRPF(impresora, empresa, hoy, pagina);
    impresora.setFont({QStringLiteral("Arial"), 8, false, false});
    int enPagina = 0;
    for (const Irpf::Factura &f : facturas) {
        // Tested before a line is printed, so exactly 38 invoices stay on one page with their
        // totals. With 80 the pages hold 38, 38 and 4.
        if (enPagina == LineasPorPagina) {
            impresora.newPage();
            enPagina = 0;
            Imprimir_Cabecera_IRPF(impresora, empresa, hoy, ++pagina);
        }
        ++enPagina;
        // enPagina is already counted up, so the first line is at 36 mm.
        linea(impresora, 32 + 4 * enPagina, f);
    }
    // The rule and totals follow the last line: after 4 invoices they are at 56 and 60 mm. With no
    // invoices they come right under the header, at 40 and 44 mm.
    texto(impresora, 91, 40 + 4 * enPagina, QString(125, u'_'), Izquierda);
    const double y = 44 + 4 * enPagina;
    texto(impresora, 80, y, QStringLiteral("SUMA TOTAL"), Derecha);
    // A text missing from `totales` counts as "0".
    for (int i = 0; i <= Irpf::NumTipos; ++i)
        texto(impresora, ColumnaTipo[i], y, importe(totales.value(i, QStringLiteral("0"))), Derecha);
}

}  // namespace ImpresionIrpf
