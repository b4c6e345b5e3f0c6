// The document kinds and the totals of sales documents (see documentos.h).
#include "sales/documentos.h"

#include "platform/db/dates.h"
#include "platform/db/identifiers.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Documentos {

// Built once and kept for the whole run, so the references and pointers handed out by the lookups
// stay valid. The entries are filled by position and leave out Clave, which then takes its default
// COD_FACTV.
const std::array<TipoDocumento, 3> &Tipos_Documento()
{
    static const std::array<TipoDocumento, 3> tipos = {{
        {Clase::Factura, QStringLiteral("T_FACTVENTAS"), QStringLiteral("T_ARTFACTVENT"), QStringLiteral("FACTURAS"),
         QStringLiteral("Facturas de Ingresos"), 13, QStringLiteral("Listado de Facturas de Ingresos"),
         QStringLiteral("FACTURAS DE INGRESOS"), QStringLiteral("Detallado de Factura Numero "),
         QStringLiteral("FACTURA Nr...."), true},
        {Clase::Presupuesto, QStringLiteral("T_PRESUPUESTOS"), QStringLiteral("T_ARTPRESUPUESTOS"),
         QStringLiteral("PRESUPUESTOS"), QStringLiteral("Presupuestos"), 14, QStringLiteral("Listado de Presupuestos"),
         QStringLiteral("PRESUPUESTOS"), QStringLiteral("Detallado de Presupuesto Numero "),
         QStringLiteral("PRESUPUESTO Nr."), false},
        {Clase::Albaran, QStringLiteral("T_ALBARANES"), QStringLiteral("T_ARTALBARANES"), QStringLiteral("ALBARANES"),
         QStringLiteral("Albaranes"), 15, QStringLiteral("Listado de Albaranes"), QStringLiteral("ALBARANES"),
         QStringLiteral("Detallado de Albaran Numero "), QStringLiteral("ALBARAN Nr...."), true},
    }};
    return tipos;
}

const TipoDocumento &Tipo_Compras()
{
    // The twelfth value replaces the default of Clave, as the purchase header has its number in
    // COD_FACTC.
    static const TipoDocumento compras = {Clase::Compra,
                                          QStringLiteral("T_FACTCOMPRAS"),
                                          QStringLiteral("T_ARTFACTCOMP"),
                                          QStringLiteral("FACTCOMPRAS"),
                                          QStringLiteral("Facturas de Compras"),
                                          10,
                                          QStringLiteral("Listado de Facturas de Compras"),
                                          QStringLiteral("FACTURAS DE COMPRAS"),
                                          QStringLiteral("Detallado de Factura Numero "),
                                          QStringLiteral("FACTURA Nr."),
                                          false,
                                          QStringLiteral("COD_FACTC")};
    return compras;
}

const TipoDocumento &Tipo_Documento(Clase clase)
{
    for (const TipoDocumento &tipo : Tipos_Documento())
        if (tipo.clase == clase)
            return tipo;
    // Reached for Compra, which is not in the list: the result is then the invoice entry.
    // Purchases have to be taken from Tipo_Compras().
    return Tipos_Documento().front();
}

const TipoDocumento *Tipo_Documento(const QString &T_Principal)
{
    for (const TipoDocumento &tipo : Tipos_Documento())
        if (tipo.T_Principal == T_Principal)
            return &tipo;
    return nullptr;
}

bool Tablas_Validas(const TipoDocumento &tipo, QString *error)
{
    // Both names must pass, since either may be put into statement text. The message names the
    // header table even when the line table is the unknown one.
    if (db::isProgramTableName(tipo.T_Principal) && db::isProgramTableName(tipo.T_Articulos))
        return true;
    if (error)
        *error = QStringLiteral("Tabla desconocida: ") + tipo.T_Principal;
    return false;
}

std::optional<int> Ano_Trabajo(const Sesion &sesion)
{
    static const QRegularExpression anyo(QStringLiteral("^[0-9]{4}$"));
    // A text shorter than four characters comes back whole from right(4), so "17" fails the
    // pattern, as "T_17" does; only four digits pass.
    const QString texto = sesion.AnoActual.right(4);
    if (!anyo.match(texto).hasMatch())
        return std::nullopt;
    return texto.toInt();
}

// The order is that of Totales, and Leer_Totales reads by position. For 2 units at 50 with IVA 21,
// RETENCION 15 and REQ 0 the sums are 100, 21, 15, 0 and 100 * (1 + 6/100.0) = 106, which equals
// 100 + 21 - 15 + 0.
const QStringList &Expresiones_Totales()
{
    // Every percentage is divided by 100.0, so that no engine divides whole
    // numbers (21/100 would be 0).
    static const QStringList expresiones = {
        QStringLiteral("SUM(PREUNID*UNID)"),
        QStringLiteral("SUM(PREUNID*UNID*(IVA/100.0))"),
        QStringLiteral("SUM(PREUNID*UNID*(RETENCION/100.0))"),
        QStringLiteral("SUM(PREUNID*UNID*(REQ/100.0))"),
        QStringLiteral("SUM(PREUNID*UNID*(1+(IVA+REQ-RETENCION)/100.0))"),
    };
    return expresiones;
}

const QStringList &Expresiones_Totales(const TipoDocumento &tipo)
{
    static const QStringList compras = {
        QStringLiteral("SUM(BASE)"),
        QStringLiteral("SUM(C_IVA)"),
        QStringLiteral("SUM(C_RET)"),
        QStringLiteral("SUM(C_REFC)"),
        QStringLiteral("SUM(BASE + C_IVA - C_RET + C_REFC)"),
    };
    // Both lists have five sums in the same order, so the reader needs no knowledge of the kind.
    return tipo.clase == Clase::Compra ? compras : Expresiones_Totales();
}

std::optional<Totales> Leer_Totales(const QSqlQuery &query, int primera, int decimales)
{
    Totales totales;
    // Pointers to the members in column order let one loop fill them; a changed order here would
    // put sums under the wrong names without any error.
    std::optional<db::Money> *sumas[] = {&totales.Base, &totales.Iva, &totales.Retencion, &totales.Recargo,
                                         &totales.Total};
    for (int i = 0; i < 5; ++i) {
        const QVariant valor = query.value(primera + i);
        // SUM over no rows is null, so the member stays without a value, which is not the same as
        // an amount of 0.
        if (valor.isNull())
            continue;
        // One amount that does not convert discards all five, so a caller never gets a partly
        // filled result.
        const auto importe = db::Money::fromVariant(valor, decimales);
        if (!importe)
            return std::nullopt;
        *sumas[i] = *importe;
    }
    return totales;
}

int Decimales_Formato(const QString &formato)
{
    const qsizetype punto = formato.indexOf(u'.');
    // Counts only the zeros after the first point: "###,##0.00" leaves "00" and gives 2, while a
    // "#" after the point adds nothing.
    return punto < 0 ? 0 : int(formato.mid(punto + 1).count(u'0'));
}

QString Importe_Fuera_De_Rango() { return QStringLiteral("Importe fuera de rango"); }

QString Orden_Lineas()
{
    // Engines differ on where nulls sort, so the CASE gives them 0 and all others 1 ahead of
    // NLINEA itself. ID settles repeated numbers, which a duplicated quotation may carry.
    return QStringLiteral("CASE WHEN NLINEA IS NULL THEN 0 ELSE 1 END, NLINEA, ID");
}

QString Condicion_Ano() { return QStringLiteral("FECHA >= ? AND FECHA <= ?"); }

QVariantList Valores_Ano(int ano)
{
    // The order matches the two placeholders of Condicion_Ano, both ends included: 2017 gives
    // 01/01/2017 and 31/12/2017.
    return {db::toDbDate(QDate(ano, 1, 1)), db::toDbDate(QDate(ano, 12, 31))};
}

namespace {

// Sums read from the lines: nullopt with a message when a sum is no amount
// the money type holds.
std::optional<Totales> leer(const QSqlQuery &query, int primera, QString *error)
{
    // Leaves the decimals at their default, so the sums are rounded to 2.
    auto totales = Leer_Totales(query, primera);
    if (!totales && error)
        *error = Importe_Fuera_De_Rango();
    return totales;
}

}  // namespace

std::optional<Totales> Totales_Documento(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero,
                                         QString *error)
{
    if (!Tablas_Validas(tipo, error))
        return std::nullopt;
    auto query = conexion.select(QStringLiteral("SELECT %1 FROM %2 WHERE COD_ART = ?")
                                     .arg(Expresiones_Totales(tipo).join(QStringLiteral(", ")), tipo.T_Articulos),
                                 {numero});
    // A sum without GROUP BY returns one row even when the document has no lines, so a missing row
    // is treated as a failure and not as an empty document.
    if (!query || !query->next()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    return leer(*query, 0, error);
}

std::optional<QList<TotalesDocumento>> Totales_Por_Documento(db::Connection &conexion, const TipoDocumento &tipo,
                                                             int ano, QString *error)
{
    if (!Tablas_Validas(tipo, error))
        return std::nullopt;
    // Joining from the header keeps documents without lines, whose sums are null, and leaves out
    // lines whose document is not stored. The statement uses COD_FACTV and the sales expressions
    // whatever `tipo` is, so it fits the three sales kinds and not purchases.
    auto query = conexion.select(QStringLiteral("SELECT D.COD_FACTV, %1 FROM %2 D LEFT JOIN %3 L ON L.COD_ART = "
                                                "D.COD_FACTV WHERE %4 GROUP BY D.COD_FACTV ORDER BY D.COD_FACTV")
                                     .arg(Expresiones_Totales().join(QStringLiteral(", ")), tipo.T_Principal,
                                          tipo.T_Articulos, Condicion_Ano()),
                                 Valores_Ano(ano));
    if (!query) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QList<TotalesDocumento> lista;
    while (query->next()) {
        // The sums start at column 1, after the number. A single sum out of range ends the whole
        // list with nullopt, so no shortened list is returned.
        const auto totales = leer(*query, 1, error);
        if (!totales)
            return std::nullopt;
        lista.append({query->value(0).toLongLong(), *totales});
    }
    return lista;
}

}  // namespace Documentos
