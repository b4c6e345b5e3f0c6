/*
 * Reads a document with its customer, lines and totals from the database and prints it on A4
 * pages, in millimetres. Imprimir_Documento_A4 leads: it reads once, then for each copy opens a
 * print job and draws the header, the lines and the totals in that order. The lines may run over
 * several pages, and each break draws the header again. The font is state of the surface that the
 * drawing functions share, so each step depends on what the one before it left set.
 */
#include "printing/documentoa4.h"

#include "masterfiles/nserie.h"
#include "platform/db/money.h"
#include "platform/print/surface.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "printing/bascode39.h"
#include "printing/impresiones.h"
#include "sales/cabeceras.h"
#include "sales/lineas.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"

namespace DocumentoA4 {

namespace {

const QString Verdana = QStringLiteral("Verdana");
const QString FormatoFilas = QStringLiteral("#,###,###,##0.00");

// The values go as plain numbers to the print helpers, so renumbering them would shift the texts.
enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };

// A text placed by its top edge; an empty one leaves no trace.
void texto(print::Surface &impresora, double x, double y, const QString &t, Alineacion alineacion)
{
    if (!t.isEmpty())
        Configuracion::Imprimir_Texto(impresora, x, y, t, alineacion, 3);
}

// Sets name, size, bold and italic together, so nothing of the previous text's font carries over.
void fuente(print::Surface &impresora, double puntos, bool negrita, bool cursiva)
{
    impresora.setFont({Verdana, puntos, negrita, cursiva});
}

// A number as stored: plain, with a decimal comma; nothing for a null.
QString comoGuardado(const QVariant &valor)
{
    return valor.isNull() ? QString() : text::formatNumber(valor.toDouble(), QString());
}

QString importe(const std::optional<db::Money> &valor, const QString &formato)
{
    return valor ? valor->format(formato) : QString();
}

// The X of the base, VAT, withholding, surcharge and total columns.
constexpr double ColumnasTotales[5] = {60, 93, 126, 160, 194};

// Writes the five amounts right-aligned at their columns; a missing amount leaves its column
// blank. Bold is off on return, whatever it was before.
void filaTotales(print::Surface &impresora, double y, const Documentos::Totales &t, const QString &formato,
                 bool totalEnNegrita)
{
    const std::optional<db::Money> *valores[5] = {&t.Base, &t.Iva, &t.Retencion, &t.Recargo, &t.Total};
    for (int i = 0; i < 5; ++i) {
        if (i == 4 && totalEnNegrita)
            impresora.setFontBold(true);
        texto(impresora, ColumnasTotales[i], y, importe(*valores[i], formato), Derecha);
    }
    impresora.setFontBold(false);
}

// The footers are held as pointers to members of Sesion, so the choice is made here and the text
// is read later from the page's own session.
struct Titulo {
    QString titulo;
    QString etiqueta;
    const QString Sesion::*pie1;
    const QString Sesion::*pie2;
};

// `proforma` counts only for a Presupuesto. Albaran and Compra share the title after the switch,
// which also catches a value outside the enumeration.
Titulo tituloDe(const Documento &d, bool proforma)
{
    switch (d.clase) {
    case Documentos::Clase::Factura:
        return {QStringLiteral("FACTURA"), QStringLiteral("Factura Nr.:"), &Sesion::Pie_Pagina1, &Sesion::Pie_Pagina2};
    case Documentos::Clase::Presupuesto:
        if (proforma)
            return {QStringLiteral("FRA.PROFORMA"), QStringLiteral("Fra.Proforma Nr.:"), &Sesion::Pie_PaginaP1,
                    &Sesion::Pie_PaginaP2};
        return {QStringLiteral("PRESUPUESTO"), QStringLiteral("Presupuesto Nr.:"), &Sesion::Pie_PaginaP1,
                &Sesion::Pie_PaginaP2};
    case Documentos::Clase::Albaran:
    case Documentos::Clase::Compra:
        break;
    }
    return {QStringLiteral("ALBARÁN"), QStringLiteral("Albarán Nr.:"), &Sesion::Pie_Pagina1, &Sesion::Pie_Pagina2};
}

bool noCero(const QVariant &valor) { return !valor.isNull() && valor.toDouble() != 0; }

// Prints the figures of a line at the height `y`; the concept is left to Lineas_Documento_A4.
void filaLinea(const Pagina &p, const Linea &l, double y)
{
    print::Surface &imp = p.impresora;
    if (p.sesion.ControlGarantia == QLatin1String("1"))
        texto(imp, 15, y, l.GAR_ART, Derecha);
    if (noCero(l.UNID))
        texto(imp, 126, y, text::formatNumber(l.UNID.toDouble(), FormatoFilas), Derecha);
    // A line with a null or zero price stops here: its units are printed, but neither rates nor
    // amount.
    if (!noCero(l.PREUNID))
        return;
    const auto precio = db::Money::fromVariant(l.PREUNID);
    if (precio)
        texto(imp, 147, y, precio->format(FormatoFilas), Derecha);
    texto(imp, 157, y, comoGuardado(l.IVA), Derecha);
    texto(imp, 165, y, comoGuardado(l.RETENCION), Derecha);
    if (p.documento.RE)
        texto(imp, 175, y, comoGuardado(l.REQ), Derecha);
    // Units may still be null at this point; the amount is then left blank.
    if (const auto suma = Importe_Linea(l))
        texto(imp, 196, y, suma->format(FormatoFilas), Derecha);
}

}  // namespace

QString Formato_Totales(qint16 decimales) { return Lineas::Formato_Precio(decimales); }

// The price times the units, to 2 decimals: 12.50 by 3 gives 37.50. A null in either gives no
// amount, which prints as a blank and not as zero.
std::optional<db::Money> Importe_Linea(const Linea &linea)
{
    const auto precio = linea.PREUNID.isNull() ? std::nullopt : db::Money::fromVariant(linea.PREUNID);
    if (!precio || linea.UNID.isNull())
        return std::nullopt;
    return precio->times(linea.UNID.toDouble(), 2);
}

QString Como_Guardado(const QVariant &valor) { return comoGuardado(valor); }

// An empty result has two meanings, told apart by `error`: empty when there is no such document,
// filled when a read failed. Imprimir_Documento_A4 relies on this to choose between No_Existe and
// Fallo.
std::optional<Documento> Leer_Documento(db::Connection &conexion, const Documentos::TipoDocumento &tipo,
                                        qint64 numero, QString *error, int decimalesTotales)
{
    QString fallo;
    const auto cabecera = Documentos::Leer_Cabecera(conexion, tipo, numero, &fallo);
    if (error)
        *error = fallo;
    if (!cabecera)
        return std::nullopt;
    Documento d;
    d.clase = tipo.clase;
    d.numero = QString::number(cabecera->COD_FACTV);
    d.FECHA = cabecera->FECHA;
    d.FORMA_PAGO = cabecera->FORMA_PAGO;
    d.OBSER = cabecera->OBSER;

    const auto cliente = Documentos::Leer_Cliente(conexion, cabecera->CLIENTE, &fallo);
    // The error text decides here, not the missing customer: a document whose customer is not
    // found is still printed, without the address block.
    if (!fallo.isEmpty()) {
        if (error)
            *error = fallo;
        return std::nullopt;
    }
    if (cliente) {
        d.hayCliente = true;
        d.NOMBRE = cliente->cajas[1];
        d.DNI = cliente->cajas[2];
        d.DOMICILIO = cliente->cajas[3];
        d.CP = cliente->cajas[4];
        d.POBLACION = cliente->cajas[5];
        d.RE = cliente->re;
    }

    const qint64 cod = cabecera->COD_FACTV;
    // The table and the order are put into the text because a placeholder can stand only for a
    // value; the number is bound. Columns are read below by position, so the list and the indexes
    // must change together.
    auto lineas = conexion.select(QStringLiteral("SELECT ID, REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ, GAR_ART "
                                                 "FROM %1 WHERE COD_ART = ? ORDER BY %2")
                                      .arg(tipo.T_Articulos, Documentos::Orden_Lineas()),
                                  {cod});
    if (!lineas) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    while (lineas->next()) {
        Linea l;
        l.ID = lineas->value(0).toInt();
        l.REF = lineas->value(1).toString();
        l.CONCEPTO = lineas->value(2).toString();
        l.UNID = lineas->value(3);
        l.PREUNID = lineas->value(4);
        l.IVA = lineas->value(5);
        l.RETENCION = lineas->value(6);
        l.REQ = lineas->value(7);
        l.GAR_ART = lineas->value(8).toString();
        d.lineas.push_back(std::move(l));
    }
    // Only invoices look up serial numbers, with one call per line; in other kinds `series` stays
    // empty and nothing is printed for it.
    if (tipo.clase == Documentos::Clase::Factura)
        for (Linea &l : d.lineas)
            l.series = NSerie::Series_De_Linea(conexion, qint32(cod), l.ID);

    // Both queries below use the same sums, so the row of each rate and the final row have the
    // same columns.
    const QString sumas = Documentos::Expresiones_Totales().join(QStringLiteral(", "));
    // The CASE puts lines with a null rate first, then the rates upwards: null, 10, 21. The rate
    // takes column 0, so the sums are read from column 1.
    auto tasas = conexion.select(QStringLiteral("SELECT IVA, %1 FROM %2 WHERE COD_ART = ? "
                                                "GROUP BY IVA ORDER BY CASE WHEN IVA IS NULL THEN 0 ELSE 1 END, IVA")
                                     .arg(sumas, tipo.T_Articulos),
                                 {cod});
    while (tasas && tasas->next())
        d.tasas.push_back({tasas->value(0), Documentos::Leer_Totales(*tasas, 1, decimalesTotales).value_or(Documentos::Totales{})});
    // No rate column here, so the sums start at 0.
    auto total = conexion.select(QStringLiteral("SELECT %1 FROM %2 WHERE COD_ART = ?").arg(sumas, tipo.T_Articulos), {cod});
    if (total && total->next())
        d.totales = Documentos::Leer_Totales(*total, 0, decimalesTotales).value_or(Documentos::Totales{});
    return d;
}

// The font name must already be set. Leaves 10 point, upright and not bold, which the date and
// payment labels of the header are then drawn in.
void Imprimir_Titulo_Documento(print::Surface &impresora, const QString &titulo, const QString &etiqueta)
{
    impresora.setFontItalic(true);
    impresora.setFontBold(true);
    impresora.setFontSize(26);
    texto(impresora, 164, 7, titulo, Centro);
    impresora.setFontItalic(false);
    impresora.setFontBold(false);
    impresora.setFontSize(10);
    texto(impresora, 138, 26, etiqueta, Izquierda);
}

// Draws all that repeats on a page, and so runs once for the first page and again after each
// break. Pictures go first so that the texts lie over them. Callers must set their own font
// afterwards.
void Cabecera_Documento_A4(const Pagina &p)
{
    const Sesion &s = p.sesion;
    const Opciones &o = p.opciones;
    const Documento &d = p.documento;
    print::Surface &imp = p.impresora;

    // A picture that cannot be drawn is left out.
    if (!s.formato.isEmpty() && o.formato && !o.picture1.isNull())
        imp.drawPicture(o.picture1, 0, 0, s.AnchoFormato, s.AltoFormato);
    // Without a logo in the session the company's data are drawn instead; with one, a null
    // picture2 leaves the place empty.
    if (o.logo) {
        if (s.Logo.isEmpty())
            Impresiones::Cabecera_Empresa_A4(s, imp);
        else if (!o.picture2.isNull())
            imp.drawPicture(o.picture2, 0, 0, s.AnchoLogo, s.AltoLogo);
    }

    // Starts the font afresh, since the company header or the page before may have left another.
    imp.setFontName(Verdana);
    imp.setFontItalic(false);
    imp.setFontSize(8);
    const Titulo t = tituloDe(d, o.proforma);
    Imprimir_Titulo_Documento(imp, t.titulo, t.etiqueta);
    texto(imp, 138, 30, QStringLiteral("Fecha :"), Izquierda);
    texto(imp, 138, 34, QStringLiteral("Forma Pago:"), Izquierda);
    // The label's width is measured a few lines down, so the size has to be the one the label was
    // drawn in.
    imp.setFontSize(10);
    texto(imp, 193, 26, d.numero, Derecha);
    texto(imp, 193, 30, text::formatDate(d.FECHA), Derecha);
    // A long payment form is drawn smaller rather than over its label.
    const double trasEtiqueta = 138 + imp.textWidth(QStringLiteral("Forma Pago: "));
    Impresiones::Imprimir_Texto_Ajustado(imp, 193, 34, d.FORMA_PAGO, Derecha, trasEtiqueta, 193);

    if (d.hayCliente) {
        fuente(imp, 10, true, false);
        texto(imp, 129, 50, d.NOMBRE, Izquierda);
        imp.setFontBold(false);
        texto(imp, 129, 62, d.DNI, Izquierda);
        texto(imp, 129, 54, d.DOMICILIO, Izquierda);
        texto(imp, 129, 58, d.CP + QStringLiteral("  ") + d.POBLACION, Izquierda);
    }

    imp.drawLine(6, 80, 205, 80);
    imp.setFontSize(8);
    imp.setFontBold(true);
    struct Encabezado {
        const char *texto;
        double x;
    };
    if (s.ControlGarantia == QLatin1String("1"))
        texto(imp, 6, 81, QStringLiteral("GARANTIA"), Izquierda);
    // These X are left edges, while filaLinea gives right edges for the figures: PVP/UND starts at
    // 130 and its prices end at 147. A column is moved in both places.
    for (const Encabezado &e : {Encabezado{"CONCEPTO", 32}, Encabezado{"UND", 118}, Encabezado{"PVP/UND", 130},
                                Encabezado{"%IVA", 147}, Encabezado{"%RET", 158}, Encabezado{"%R.E.", 170},
                                Encabezado{"IMPORTE", 183}})
        texto(imp, e.x, 81, QString::fromLatin1(e.texto), Izquierda);
    imp.setFontBold(false);
    imp.setFontSize(10);
    imp.drawLine(6, 85, 205, 85);

    // The data-protection legend.
    fuente(imp, 6, false, false);
    // Lines go down from 270 in steps of 3, so a third one stands at 276.
    const QStringList ley = Impresiones::Partir_Texto(s.LeyPD, 170);
    for (int k = 0; k < ley.size(); ++k)
        texto(imp, 105, 270 + 3 * k, ley[k], Centro);

    imp.drawLine(6, 225, 205, 225);
    imp.drawLine(6, 260, 205, 260);
    imp.setFontSize(9);
    imp.setFontItalic(true);
    // The number is the surface's current page, so a new page must be started before the header is
    // drawn.
    texto(imp, 200, 75, QStringLiteral("Página: %1").arg(imp.page()), Derecha);

    // The footer lines of the kind.
    imp.setFontSize(7);
    texto(imp, 105, 219, s.*t.pie1, Centro);
    texto(imp, 105, 264, s.*t.pie2, Centro);
    imp.setFontItalic(false);

    // The tables are loaded again on each page, which is harmless. The bars stand at about 72 to
    // 75 mm, above the rule at 80.
    if (s.ImprimirCodigoBarras == QLatin1String("1")) {
        basCode39::Iniciar_Codigo_Barras();
        basCode39::DestinoSuperficie destino(imp);
        basCode39::Dibujar_Codigo_Barras(destino, d.numero.toUpper(), 35);
    }
    imp.setFontSize(10);
}

// `y` is an offset from 86, the top of the lines. Up to 125 (211 on the page) it comes back
// unchanged; beyond that the page is closed with a notice and 4 is returned, so the text goes on
// at 90. Callers must draw at the returned value, and after a break the font is always 9 point
// regular.
float Control_Salto_Pagina_A4(const Pagina &p, float y)
{
    if (y <= 125)
        return y;
    print::Surface &imp = p.impresora;
    imp.setFontItalic(true);
    imp.setFontBold(false);
    texto(imp, 120, 253, QStringLiteral("Continúa en la siguiente página . . ."), Izquierda);
    imp.setFontItalic(false);
    imp.newPage();
    Cabecera_Documento_A4(p);
    fuente(imp, 9, false, false);
    return 4;
}

// Each row of text first moves `y` and then asks for room, so any of them may be the one that
// starts a page, even halfway through a concept.
void Lineas_Documento_A4(const Pagina &p, const std::function<void()> &trasLinea)
{
    print::Surface &imp = p.impresora;
    fuente(imp, 9, false, false);
    // The first line adds 6.5 and so starts at 5, which is 91 on the page.
    float y = -1.5f;
    for (const Linea &l : p.documento.lineas) {
        y += 6.5f;
        y = Control_Salto_Pagina_A4(p, y);
        filaLinea(p, l, 86 + y);

        // Undoes the step the loop adds first, so the first piece of the concept shares the row of
        // the figures. With `y` at 5 the pieces go at 5, 9.5 and 14.
        y -= 4.5f;
        for (const QString &pieza : Impresiones::Partir_Texto(l.CONCEPTO, 42)) {
            y += 4.5f;
            y = Control_Salto_Pagina_A4(p, y);
            texto(imp, 20, 86 + y, pieza, Izquierda);
        }

        if (!l.REF.isEmpty()) {
            y += 4.5f;
            y = Control_Salto_Pagina_A4(p, y);
            // Set after the check for room, because a page break would put the font back to 9
            // point regular.
            imp.setFontItalic(true);
            imp.setFontSize(7);
            texto(imp, 20, 86 + y, QStringLiteral("Ref.: ") + l.REF, Izquierda);
            imp.setFontItalic(false);
            imp.setFontSize(9);
        }

        if (!l.series.isEmpty()) {
            // With the 3 added in the loop, the first serial number stands 4.5 below the previous
            // row and the rest 3 apart: from 50 they go at 54.5, 57.5 and so on.
            y += 1.5f;
            for (const QString &serie : l.series) {
                y += 3;
                y = Control_Salto_Pagina_A4(p, y);
                // Set for each serial number, since a break between two of them resets the font.
                fuente(imp, 8, true, true);
                texto(imp, 25, 86 + y, QStringLiteral("S/N ") + serie, Izquierda);
            }
            fuente(imp, 9, false, false);
        }
        // The callback may be empty; it runs once a line is complete with its reference and serial
        // numbers.
        if (trasLinea)
            trasLinea();
    }
}

// Draws on the page where the lines ended. No check for room is needed against them, as they stop
// at 211 and this block starts at 226.
void Totales_Documento_A4(const Pagina &p)
{
    print::Surface &imp = p.impresora;
    const QString &formato = p.opciones.formatoTotales;
    fuente(imp, 10, false, false);
    int y = 230;
    for (const Tasa &t : p.documento.tasas) {
        // A null rate prints as " % IVA" with no figure.
        texto(imp, 25, y, comoGuardado(t.IVA) + QStringLiteral(" % IVA"), Derecha);
        filaTotales(imp, y, t.totales, formato, false);
        y += 5;
    }
    // The rule and the final row follow the rates: with two, at 230 and 235, the rule is at 240
    // and the totals at 241.
    imp.drawLine(20, y, 200, y);
    ++y;

    imp.setFontSize(11);
    const char *encabezados[5] = {"BASE IMP.", "I.V.A.", "RET.", "R.E.", "TOTAL"};
    for (int i = 0; i < 5; ++i)
        texto(imp, ColumnasTotales[i], 226, QString::fromLatin1(encabezados[i]), Derecha);
    filaTotales(imp, y, p.documento.totales, formato, true);
    imp.setFontSize(10);

    imp.setFontBold(true);
    imp.setFontSize(8);
    texto(imp, 10, 251, QStringLiteral("Observaciones:"), Izquierda);
    imp.setFontBold(false);
    texto(imp, 10, 255, p.documento.OBSER, Izquierda);
}

// Gives No_Existe, with `error` empty, for a number that is not an integer or has no document.
// Zero copies give Impreso without opening a job. When a later copy fails, the ones before it have
// already been sent.
Resultado Imprimir_Documento_A4(const Sesion &sesion, db::Connection &conexion, const Documentos::TipoDocumento &tipo,
                                const QString &numero, int copias, const Opciones &opciones,
                                const std::function<std::unique_ptr<print::Surface>()> &abrirTrabajo,
                                const std::function<void(double)> &progreso, QString *error)
{
    if (error)
        error->clear();
    bool esNumero = false;
    const qint64 n = numero.toLongLong(&esNumero);
    if (!esNumero)
        return Resultado::No_Existe;
    QString fallo;
    // The decimals of the totals are taken from the format they will be printed with, so both
    // agree.
    const auto documento =
        Leer_Documento(conexion, tipo, n, &fallo, Documentos::Decimales_Formato(opciones.formatoTotales));
    if (!documento) {
        if (fallo.isEmpty())
            return Resultado::No_Existe;
        if (error)
            *error = fallo;
        return Resultado::Fallo;
    }
    // The lines share the 70 points between 20 and 90: four lines give 17.5 each, so 37.5, 55,
    // 72.5 and 90. No lines must not divide by zero. Each copy starts again at 20.
    const double paso = documento->lineas.empty() ? 0 : 70.0 / double(documento->lineas.size());
    const auto avisar = [&](double valor) {
        if (progreso)
            progreso(valor);
    };
    for (int copia = 0; copia < copias; ++copia) {
        // Each copy is a job of its own. A missing opener and one that returns null end the same
        // way, in Fallo.
        std::unique_ptr<print::Surface> impresora = abrirTrabajo ? abrirTrabajo() : nullptr;
        if (!impresora) {
            if (error)
                *error = QStringLiteral("No se puede abrir el trabajo de impresion");
            return Resultado::Fallo;
        }
        const Pagina pagina{sesion, opciones, *documento, *impresora};
        Cabecera_Documento_A4(pagina);
        double avance = 20;
        avisar(avance);
        Lineas_Documento_A4(pagina, [&] { avisar(avance += paso); });
        Totales_Documento_A4(pagina);
        avisar(90);
        // The copy counts as printed only once the job closes well; the surface's own message is
        // preferred to the general one.
        if (!impresora->endDoc()) {
            if (error)
                *error = impresora->errorString().isEmpty() ? QStringLiteral("No se pudo terminar el documento")
                                                            : impresora->errorString();
            return Resultado::Fallo;
        }
    }
    return Resultado::Impreso;
}

}  // namespace DocumentoA4
