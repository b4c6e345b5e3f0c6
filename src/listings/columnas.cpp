/*
 * Turns the ticked slots of a listing into what its viewer needs: packed grid columns, SQL lists,
 * a sort key and totals boxes. Preparar_Columnas and Preparar_Totales read the same model and
 * ticks, and both find amount j at element MaxCampos + j of the per-slot lists. Separately,
 * Anchura_Impresa reduces column widths to a printed width, which Orientacion turns into a page
 * message.
 */
#include "listings/columnas.h"

#include "platform/text/rounding.h"

namespace Listados {

// Tracks parenthesis depth and quotes so that the AS in "CAST(X AS INTEGER)" is not taken for an
// alias. Each later match replaces `corte`, so the last one wins. Without a match the whole
// expression is returned, trimmed.
QString sinAlias(const QString &expresion)
{
    // The last " AS " outside parentheses and quotes.
    int profundidad = 0;
    bool comillas = false;
    int corte = -1;
    for (int i = 0; i < expresion.size(); ++i) {
        const QChar c = expresion[i];
        // A doubled quote inside a literal flips the flag twice and so leaves it as it was.
        if (c == u'\'')
            comillas = !comillas;
        if (comillas)
            continue;
        if (c == u'(')
            ++profundidad;
        else if (c == u')')
            --profundidad;
        else if (profundidad == 0 && c.isSpace() && i + 3 < expresion.size() &&
                 expresion.mid(i + 1, 2).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0 &&
                 expresion[i + 3].isSpace())
            corte = i;
    }
    return corte < 0 ? expresion.trimmed() : expresion.left(corte).trimmed();
}

Preparacion Preparar_Columnas(Modelo &modelo, const Marcas &marcas)
{
    Preparacion p;
    p.Direccion = marcas.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Both lists must reach MaxColumnas first, because `columna` assigns by index and a short list
    // would be overrun.
    while (modelo.DFormatoImprimir.size() < MaxColumnas)
        modelo.DFormatoImprimir << QString();
    while (modelo.DFormatoExcel.size() < MaxColumnas)
        modelo.DFormatoExcel << QString();
    QStringList campos, grupos;
    int k = 0;
    // Grid column k for slot `slot` of the arrays, unless it is 0 wide.
    auto columna = [&](int slot, const QString &cabecera, const QString &campo, Clase clase) {
        // A width of 12 gives 1200 twips. A slot of width 0 returns before `k` advances, so the
        // shown columns stay contiguous.
        const int ancho = modelo.linea(slot) * 100;
        if (ancho <= 0 || k >= MaxColumnas)
            return;
        ColumnaGrid &c = p.Columnas[k];
        c.Cabecera = cabecera;
        c.Campo = campo;
        c.Ancho = ancho;
        c.Alineacion = modelo.justif(slot);
        c.Formato = Modelo::en(modelo.DFormato, slot);
        c.clase = clase;
        c.Oculta = false;
        modelo.DFormatoImprimir[k] = c.Formato;
        modelo.DFormatoExcel[k] = Modelo::en(modelo.DFormatoTipoExcel, slot);
        ++k;
    };
    int primero = -1;
    for (int i = 0; i < MaxCampos; ++i) {
        if (!marcas.campos[i])
            continue;
        if (primero < 0)
            primero = i;
        if (marcas.orden == i)
            p.Orden = Modelo::en(modelo.DField, i);
        columna(i, Modelo::en(marcas.captionsCampos, i), Modelo::en(modelo.DField, i), modelo.clase(i));
        campos << Modelo::en(modelo.DCampos, i);
        // GROUP BY takes the bare expression, while the select list keeps the alias that DField
        // and the sort key refer to.
        grupos << sinAlias(Modelo::en(modelo.DCampos, i));
    }
    // Also reached when `orden` is -1. With no field ticked the key stays empty.
    if (p.Orden.isEmpty() && primero >= 0)
        p.Orden = Modelo::en(modelo.DField, primero);
    for (int j = 0; j < MaxCantidades; ++j) {
        if (!marcas.cantidades[j])
            continue;
        // The leading separator lets this text follow Campos directly.
        p.Cantidades += QStringLiteral(" , ") + Modelo::en(modelo.TCampos, j);
        ++p.NumCantidades;
        if (modelo.Totales_en_Columnas)
            columna(MaxCampos + j, Modelo::en(marcas.captionsCantidades, j), Modelo::en(modelo.TField, j),
                    Clase::Numero);
    }
    p.NumColumnas = k;
    p.NumCampos = int(campos.size());
    p.Campos = campos.join(QStringLiteral(" , "));
    p.Agrupacion = grupos.join(QStringLiteral(" , "));
    return p;
}

std::array<CajaTotal, MaxCantidades> Preparar_Totales(const Modelo &modelo, const Marcas &marcas)
{
    std::array<CajaTotal, MaxCantidades> cajas;
    int k = 0;
    for (int j = 0; j < MaxCantidades; ++j) {
        if (!marcas.cantidades[j])
            continue;
        // Boxes fill without gaps: ticked amounts 0 and 3 go to boxes 0 and 1. Width is not looked
        // at, so an amount without a grid column still gets its box.
        CajaTotal &c = cajas[k++];
        c.Visible = true;
        c.Etiqueta = Modelo::en(marcas.captionsCantidades, j);
        c.Campo = Modelo::en(modelo.TField, j);
        c.Alineacion = modelo.justif(MaxCampos + j);
        c.Formato = Modelo::en(modelo.DFormato, MaxCampos + j);
    }
    return cajas;
}

int Anchura_Impresa(const QList<int> &anchosTwips)
{
    if (anchosTwips.isEmpty())
        return 9;
    qint64 w = text::roundHalfEven(9 + anchosTwips.first() / 50.0);
    // Rounding at each step matters: three columns of 1210 twips give 33, 59 and 85, while
    // rounding 85.6 once at the end would give 86.
    for (int i = 1; i < anchosTwips.size(); ++i)
        w = text::roundHalfEven(double(w) + anchosTwips[i] / 50.0 + 2);
    return int(w);
}

QString Orientacion(int anchura)
{
    if (anchura <= MaxVertical)
        return QStringLiteral("Impresion en Vertical");
    if (anchura <= MaxHorizontal)
        return QStringLiteral("Impresion en Horizontal");
    return QStringLiteral("Fuera del area de impresion");
}

}  // namespace Listados
