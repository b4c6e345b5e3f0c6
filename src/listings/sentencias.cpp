/*
 * Turns a listing type and the user's filters into SQL for the main rows, their totals and the tax
 * breakdown. A table of types gives the join, date column, filters and statement shape, and
 * Construir_Sentencias follows the entry it finds there. Filters are checked in turn, adding
 * conditions and bound values in the same order so that the '?' marks stay in step. The resulting
 * WHERE text and values serve the statements built afterwards. The first bad input ends the build
 * with an error.
 */
#include "listings/sentencias.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"

#include <QRegularExpression>

namespace Listados {

namespace {

// Sales documents: header with its customer, then its lines, so that a
// header without lines is listed with empty amounts.
QString joinVentas(const char *cabecera, const char *lineas)
{
    // With T_ALBARANES and T_ARTALBARANES the last join reads T_ARTALBARANES.COD_ART =
    // T_ALBARANES.COD_FACTV: a line's COD_ART holds the number of its document. A header table
    // passed here must have CLIENTE and COD_FACTV.
    return QStringLiteral("%1 LEFT JOIN T_CLIENTES ON %1.CLIENTE = T_CLIENTES.COD_CLI LEFT JOIN %2 ON %2.COD_ART = "
                          "%1.COD_FACTV")
        .arg(QLatin1String(cabecera), QLatin1String(lineas));
}

const QString JoinTickets = QStringLiteral("T_TICKETS LEFT JOIN T_ARTTICK ON T_ARTTICK.COD_ART = T_TICKETS.COD_FAC");
const QString JoinCompras = QStringLiteral(
    "T_FACTCOMPRAS LEFT JOIN T_PROVEEDORES ON T_FACTCOMPRAS.PROVEEDOR = T_PROVEEDORES.COD_PRO LEFT JOIN T_ARTFACTCOMP "
    "ON T_ARTFACTCOMP.COD_ART = T_FACTCOMPRAS.COD_FACTC");
// Starts from the lines, so a purchase without lines adds nothing to the totals or the breakdown.
// The header is still joined because the filters test its columns.
const QString JoinLineasCompras =
    QStringLiteral("T_ARTFACTCOMP LEFT JOIN T_FACTCOMPRAS ON T_ARTFACTCOMP.COD_ART = T_FACTCOMPRAS.COD_FACTC");

// Forma picks the shape of the main statement: Fichero and Libro select distinct rows, Agrupada
// sums amounts per group, and PorCantidad keeps the groups whose total lies in a range.
enum class Forma { Fichero, Agrupada, Libro, PorCantidad };
enum class Parte { Ninguna, Cliente, Proveedor };
enum class Desglose { Ninguno, Ventas, Tickets, Compras };

// One listing type. With a null `fecha` the date boxes are not read and no period is shown;
// `parte` decides which party box is checked. A new type that fits the existing shapes needs just
// an entry in clases().
struct Clase_Listado {
    const char *tipo;
    Forma forma;
    QString origen;       // table or join
    const char *fecha;    // the dated column, or nullptr
    Parte parte;
    bool codigos;         // code range, reverse charge and quarter (purchases)
    bool otrasOpciones;   // reverse charge and quarter
    bool distinct;        // grouped rows selected distinct (purchases)
    bool totales;
    QString origenTotales;  // empty: the main one
    Desglose desglose;
    const char *titulo;
};

// clase hands out pointers into this list, which stay valid because it is static and const.
const QList<Clase_Listado> &clases()
{
    static const QList<Clase_Listado> c = {
        {"ARTICULOS", Forma::Fichero, "T_ALMACEN", nullptr, Parte::Ninguna, false, false, false, false, {},
         Desglose::Ninguno, "LISTADO DE ARTICULOS"},
        {"CLIENTES", Forma::Fichero, "T_CLIENTES", nullptr, Parte::Ninguna, false, false, false, false, {},
         Desglose::Ninguno, "LISTADO DE CLIENTES"},
        {"PROVEEDORES", Forma::Fichero, "T_PROVEEDORES", nullptr, Parte::Ninguna, false, false, false, false, {},
         Desglose::Ninguno, "LISTADO DE PROVEEDORES"},
        {"SERVICIOTECNICO", Forma::Fichero, "T_ENTRADATALLER", "FECHA_ENT", Parte::Ninguna, false, false, false, false,
         {}, Desglose::Ninguno, "LISTADO SERVICIO TECNICO"},
        {"FICOMP", Forma::Agrupada, joinVentas("T_FACTVENTAS", "T_ARTFACTVENT"), "FECHA", Parte::Ninguna, false, false,
         false, true, {}, Desglose::Ventas, "LISTADO DE FACTURAS DE INGRESOS"},
        {"FICLIENTE", Forma::Agrupada, joinVentas("T_FACTVENTAS", "T_ARTFACTVENT"), "FECHA", Parte::Cliente, false,
         false, false, true, {}, Desglose::Ventas, "LISTADO DE FACTURAS DE INGRESOS"},
        {"PRESCOMP", Forma::Agrupada, joinVentas("T_PRESUPUESTOS", "T_ARTPRESUPUESTOS"), "FECHA", Parte::Ninguna,
         false, false, false, true, {}, Desglose::Ventas, "LISTADO DE PRESUPUESTOS"},
        {"PRESCLIENTE", Forma::Agrupada, joinVentas("T_PRESUPUESTOS", "T_ARTPRESUPUESTOS"), "FECHA", Parte::Cliente,
         false, false, false, true, {}, Desglose::Ventas, "LISTADO DE PRESUPUESTOS"},
        {"ALBCOMP", Forma::Agrupada, joinVentas("T_ALBARANES", "T_ARTALBARANES"), "FECHA", Parte::Ninguna, false,
         false, false, true, {}, Desglose::Ventas, "LISTADO DE ALBARANES"},
        {"ALBCLIENTE", Forma::Agrupada, joinVentas("T_ALBARANES", "T_ARTALBARANES"), "FECHA", Parte::Cliente, false,
         false, false, true, {}, Desglose::Ventas, "LISTADO DE ALBARANES"},
        {"TICKETS", Forma::Agrupada, JoinTickets, "FEC_FAC", Parte::Ninguna, false, false, false, true, {},
         Desglose::Tickets, "LISTADO DE FACTURAS SIMPLIFICADAS"},
        {"FCCOMP", Forma::Agrupada, JoinCompras, "FECHA", Parte::Ninguna, true, true, true, true, JoinLineasCompras,
         Desglose::Compras, "LISTADO DE FACTURAS DE COMPRAS"},
        {"FCPROVEEDOR", Forma::Agrupada, JoinCompras, "FECHA", Parte::Proveedor, false, true, true, true,
         JoinLineasCompras, Desglose::Compras, "LISTADO DE FACTURAS DE COMPRAS"},
        {"FICANTIDAD", Forma::PorCantidad, joinVentas("T_FACTVENTAS", "T_ARTFACTVENT"), "FECHA", Parte::Ninguna,
         false, false, false, true, {}, Desglose::Ninguno, "LISTADO DE FACTURAS DE INGRESOS"},
        {"LIBROGI", Forma::Libro, "T_LIBROGI", "FECHA_ES", Parte::Ninguna, false, false, false, true, {},
         Desglose::Ninguno, "LISTADO DEL LIBRO DE GASTOS E INGRESOS"},
    };
    return c;
}

const Clase_Listado *clase(const QString &tipo)
{
    for (const Clase_Listado &c : clases())
        if (tipo == QLatin1String(c.tipo))
            return &c;
    return nullptr;
}

// A whole number as typed (blanks around allowed), or nothing.
std::optional<qlonglong> entero(const QString &texto)
{
    // At most 15 digits, so the conversion cannot overflow 64 bits. " 12 " gives 12; "1.5", "1
    // 000" and an empty box give nothing.
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d{1,15}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

// An amount with "." or "," as its decimal sign and no grouping, or nothing.
std::optional<double> cantidad(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d{1,15}([.,]\\d*)?|[.,]\\d+)$"));
    QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The total order of a listing: the sort key, then every field in turn, so
// that ties come out the same way on every reading and every page. Empty
// values come first going up and last going down, on every engine.
QString nulos(const QString &direccion)
{
    // Left to themselves, PostgreSQL puts NULLs last going up and SQLite puts them first. An empty
    // direction counts as ascending.
    return direccion.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" NULLS LAST")
                                                                                          : QStringLiteral(" NULLS FIRST");
}

// Ties are broken by column position: FECHA, " DESC" and 2 give " order by FECHA DESC NULLS LAST,
// 1 NULLS FIRST, 2 NULLS FIRST". No blank is added after the key, so `direccion` must bring its
// own, and `campos` must not exceed the number of selected columns.
QString orden(const QString &clave, const QString &direccion, int campos)
{
    QString o = QStringLiteral(" order by ") + clave + direccion + nulos(direccion);
    for (int i = 1; i <= campos; ++i)
        o += QStringLiteral(", %1 NULLS FIRST").arg(i);
    return o;
}

}  // namespace

bool Tipo_Conocido(const QString &tipo) { return clase(tipo) != nullptr; }

// The fragments in `p` become part of the SQL text, while what the user typed in `f` reaches the
// data base as bound values and is otherwise used just for the caption.
std::variant<Sentencias, ErrorEntrada> Construir_Sentencias(const QString &tipo, const Preparacion &p, const Filtros &f)
{
    const Clase_Listado *c = clase(tipo);
    if (!c)
        return ErrorEntrada{QStringLiteral("Este listado no esta disponible"), {}};
    if (p.NumCampos == 0)
        return ErrorEntrada{QStringLiteral("Marque al menos un campo para listar"), QStringLiteral("Campo_0")};
    if (c->totales && p.NumCantidades == 0)
        return ErrorEntrada{QStringLiteral("Marque al menos una cantidad para listar"), QStringLiteral("Cantidades_0")};

    QStringList condiciones;
    QVariantList valores;
    QDate desde, hasta;
    if (c->fecha) {
        const auto d1 = text::parseDate(f.FechaIni);
        if (!d1)
            return ErrorEntrada{QStringLiteral("La Fecha Inicial no es una fecha. Escribala como DD/MM/AAAA"),
                                QStringLiteral("TxtFechaIni")};
        const auto d2 = text::parseDate(f.FechaFin);
        if (!d2)
            return ErrorEntrada{QStringLiteral("La Fecha Final no es una fecha. Escribala como DD/MM/AAAA"),
                                QStringLiteral("TxtFechaFin")};
        desde = *d1;
        hasta = *d2;
        const QString col = QString::fromLatin1(c->fecha);
        condiciones << col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" <= ?");
        valores << db::toDbDate(desde) << db::toDbDate(hasta);
    }
    // A party box may stay empty: nothing then matches it.
    auto codigoParte = [](const QString &texto) -> std::optional<QVariant> {
        // Binds a NULL typed as an integer: a comparison with NULL is true for no row, so the
        // listing comes out empty instead of failing.
        if (texto.trimmed().isEmpty())
            return QVariant(QMetaType(QMetaType::LongLong));
        if (const auto n = entero(texto))
            return QVariant(*n);
        return std::nullopt;
    };
    if (c->parte == Parte::Cliente) {
        const auto codigo = codigoParte(f.Cliente);
        if (!codigo)
            return ErrorEntrada{QStringLiteral("El Codigo Cliente debe ser un numero entero"), QStringLiteral("TxtCliente")};
        condiciones << QStringLiteral("COD_CLI = ?");
        valores << *codigo;
    }
    if (c->codigos) {
        const auto c1 = entero(f.CodigoIni);
        if (!c1)
            return ErrorEntrada{QStringLiteral("El codigo inicial debe ser un numero entero"),
                                QStringLiteral("TxtCodigoInicial")};
        const auto c2 = entero(f.CodigoFin);
        if (!c2)
            return ErrorEntrada{QStringLiteral("El codigo final debe ser un numero entero"),
                                QStringLiteral("TxtCodigoFinal")};
        condiciones << QStringLiteral("T_FACTCOMPRAS.COD_FACTC >= ? AND T_FACTCOMPRAS.COD_FACTC <= ?");
        valores << *c1 << *c2;
    }
    // A reverse charge choice other than Si or No adds no condition. In the column, -1 means yes
    // and 0 means no.
    if (c->otrasOpciones) {
        if (f.SujetoPasivo == QLatin1String("Si"))
            condiciones << QStringLiteral("T_FACTCOMPRAS.SUJETOPASIVO = -1");
        else if (f.SujetoPasivo == QLatin1String("No"))
            condiciones << QStringLiteral("T_FACTCOMPRAS.SUJETOPASIVO = 0");
        if (!f.Trimestre.isEmpty() && f.Trimestre != QLatin1String("Indiferente")) {
            condiciones << QStringLiteral("T_FACTCOMPRAS.TRIMESTRE = ?");
            valores << f.Trimestre;
        }
    }
    if (c->parte == Parte::Proveedor) {
        const auto codigo = codigoParte(f.Proveedor);
        if (!codigo)
            return ErrorEntrada{QStringLiteral("El Codigo Proveedor debe ser un numero entero"),
                                QStringLiteral("TxtProveedor")};
        condiciones << QStringLiteral("PROVEEDOR = ?");
        valores << *codigo;
    }
    if (c->forma == Forma::Libro) {
        // In this shape the Cliente box holds text to find in the description: "luz" binds %luz%.
        // An empty box binds %%, which matches rows whose DESC_ES is not NULL.
        condiciones << QStringLiteral("DESC_ES LIKE ?");
        valores << QString(u'%' + f.Cliente + u'%');
    }
    double a1 = 0, a2 = 0;
    if (c->forma == Forma::PorCantidad) {
        const auto v1 = cantidad(f.CantIni);
        if (!v1)
            return ErrorEntrada{QStringLiteral("La Cantidad Inicial debe ser un numero, sin separador de miles"),
                                QStringLiteral("TxtCantIni")};
        const auto v2 = cantidad(f.CantFin);
        if (!v2)
            return ErrorEntrada{QStringLiteral("La Cantidad Final debe ser un numero, sin separador de miles"),
                                QStringLiteral("TxtCantFin")};
        a1 = *v1;
        a2 = *v2;
    }

    // Used once in each statement, which lets them bind the same `valores`. Its conditions may
    // name only columns present in both the main join and the one used for totals.
    const QString donde = condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(" AND ");
    const QString A = p.Cantidades;
    // The amounts are appended straight to a field list, so they begin with a two-character
    // separator. Where they open a select it is cut off: ", SUM(X) AS T" becomes "SUM(X) AS T".
    const QString Aprima = A.mid(2);
    Sentencias s;
    s.Title = QString::fromLatin1(c->titulo);
    const QString periodo = QStringLiteral(" Desde ") + f.FechaIni + QStringLiteral(" a ") + f.FechaFin;
    if (!c->fecha)
        s.Condition = QStringLiteral("Completo");
    else if (c->forma == Forma::Fichero)
        s.Condition = QStringLiteral("Completo");
    else if (c->parte == Parte::Cliente)
        s.Condition = QStringLiteral("Del Cliente: ") + f.Cliente + periodo;
    else if (c->parte == Parte::Proveedor)
        s.Condition = QStringLiteral("Del Proveedor: ") + f.Proveedor + periodo;
    else if (c->forma == Forma::PorCantidad)
        s.Condition = QStringLiteral("Con Totales entre ") + f.CantIni + QStringLiteral(" € y ") + f.CantFin +
                      QStringLiteral(" €") + periodo;
    else
        s.Condition = QStringLiteral("Completo") + periodo;

    switch (c->forma) {
    case Forma::Fichero:
    case Forma::Libro:
        // With DISTINCT, PostgreSQL accepts only ORDER BY expressions that are in the select list,
        // so p.Orden must be one of the selected fields.
        s.principal = {QStringLiteral("Select distinct ") + p.Campos + QStringLiteral(" from ") + c->origen + donde +
                           orden(p.Orden, p.Direccion, p.NumCampos),
                       valores};
        break;
    case Forma::Agrupada:
        // The tie-break covers the first p.NumCampos columns, which are the row fields; the
        // amounts after them take no part in it.
        s.principal = {(c->distinct ? QStringLiteral("select distinct ") : QStringLiteral("SELECT ")) + p.Campos + A +
                           QStringLiteral(" from ") + c->origen + donde + QStringLiteral(" GROUP BY ") + p.Agrupacion +
                           orden(p.Orden, p.Direccion, p.NumCampos),
                       valores};
        break;
    case Forma::PorCantidad: {
        // The inner query sums per NOMBRE and DNI and the outer one tests S_TOTAL, since a WHERE
        // cannot test an aggregate of its own level. The amounts must therefore include S_BASE,
        // S_IVA and S_TOTAL. For a range of 100 to 500, a total of 99.99 is left out and 500 is
        // kept.
        const QString interior = QStringLiteral("SELECT NOMBRE, DNI") + A + QStringLiteral(" from ") + c->origen +
                                 donde + QStringLiteral(" GROUP BY NOMBRE, DNI");
        const QString rango = QStringLiteral(" WHERE S_TOTAL >= ? AND S_TOTAL <= ?");
        // The range marks follow the inner WHERE in the text, so the values run: initial date,
        // final date, lower amount, upper amount.
        QVariantList conRango = valores;
        conRango << a1 << a2;
        s.principal = {QStringLiteral("SELECT DISTINCT NOMBRE, DNI, S_BASE, S_IVA , S_TOTAL FROM (") + interior +
                           QStringLiteral(") CLIENTES_EN_RANGO") + rango + orden(QStringLiteral("1"), QStringLiteral(" ASC"), 5),
                       conRango};
        // Sums the groups that passed the range, not the whole period, so the totals match the
        // rows listed.
        s.totales = {QStringLiteral("SELECT SUM(S_BASE) AS S_BASE, SUM(S_IVA) AS S_IVA, SUM(S_TOTAL) AS S_TOTAL FROM "
                                    "(SELECT S_BASE , S_IVA , S_TOTAL FROM (") +
                         interior + QStringLiteral(") CLIENTES_EN_RANGO") + rango + QStringLiteral(") SUMAS"),
                     conRango};
        break;
    }
    }
    if (c->totales) {
        s.conTotales = true;
        // PorCantidad has set its totals above. The other shapes total the whole selection in one
        // row, with the same conditions and no GROUP BY.
        if (c->forma != Forma::PorCantidad)
            s.totales = {QStringLiteral("select ") + Aprima + QStringLiteral(" from ") +
                             (c->origenTotales.isEmpty() ? c->origen : c->origenTotales) + donde,
                         valores};
    }
    switch (c->desglose) {
    case Desglose::Ninguno:
        break;
    case Desglose::Ventas:
        // CENTIMOS is applied line by line, before the sum. 3 units at 10 with IVA 21 give 30
        // base, 6.30 tax and 36.30 total. The 100.0 prevents integer division, where 21/100 would
        // be 0. Documents without lines form a group with NULL IVA, which comes first.
        s.desglose = {QStringLiteral("select IVA, SUM(CENTIMOS(PREUNID*UNID)) AS S_BASE, "
                                     "SUM(CENTIMOS(PREUNID*UNID*(IVA/100.0))) AS S_IVA, "
                                     "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA)/100.0))) AS S_TOTAL from ") +
                          c->origen + donde + QStringLiteral(" GROUP BY IVA ORDER BY IVA NULLS FIRST"),
                      valores};
        break;
    case Desglose::Tickets: {
        // Ticket prices include the tax, so the base is worked back from the amount charged. 2
        // units at 24.20 with 50 percent discount charge 24.20; at IVA 21 the base is 24.20/1.21 =
        // 20.
        const QString cobrado = QStringLiteral("(PRE_ART*UNI_ART)*(1-(DESC_ART/100.0))");
        const QString base = QStringLiteral("CENTIMOS(%1/(1+(IVA_ART/100.0)))").arg(cobrado);
        // The tax is the charged amount less the base, not a product of its own, so on each line
        // base and tax add up to CENTIMOS of the charge: 20 and 4.20 make 24.20.
        s.desglose = {QStringLiteral("select IVA_ART AS IVA, SUM(%1) AS S_BASE, SUM(CENTIMOS(%2) - %1) AS S_IVA, "
                                     "SUM(%2) AS S_TOTAL from ")
                              .arg(base, cobrado) +
                          c->origen + donde + QStringLiteral(" GROUP BY IVA_ART ORDER BY IVA_ART NULLS FIRST"),
                      valores};
        break;
    }
    case Desglose::Compras:
        // Purchase lines already store their base and tax amounts, so these are summed as they
        // are. It reads the same join as the purchase totals, and both therefore cover the same
        // lines.
        s.desglose = {QStringLiteral("select T_ARTFACTCOMP.IVA AS IVA, sum(BASE) AS S_BASE, sum(C_IVA) AS S_IVA, "
                                     "SUM(BASE+C_IVA) AS S_TOTAL from ") +
                          JoinLineasCompras + donde +
                          QStringLiteral(" group by T_ARTFACTCOMP.IVA ORDER BY T_ARTFACTCOMP.IVA NULLS FIRST"),
                      valores};
        break;
    }
    s.conDesglose = c->desglose != Desglose::Ninguno;
    return s;
}

}  // namespace Listados
