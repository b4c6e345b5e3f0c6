// Purchase invoices (see compras.h).
#include "purchases/compras.h"

#include "platform/db/dates.h"
#include "platform/text/numbers.h"
#include "sales/documentos.h"

#include <QSqlQuery>
#include <algorithm>
#include <iterator>

namespace Compras {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList &Tipos_Gasto()
{
    static const QStringList tipos = {
        QStringLiteral("Personal"),   QStringLiteral("S. Social"), QStringLiteral("Compras"),
        QStringLiteral("Servicios"),  QStringLiteral("Ener. Agua"), QStringLiteral("Alquileres"),
        QStringLiteral("Seguros"),    QStringLiteral("Trb. No Esta. "), QStringLiteral("Int. G/Finan."),
        QStringLiteral("Ret. Imputab."),
    };
    return tipos;
}

// Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December 11 / 3 + 1
// = 4. An invalid date has month 0 and also gives "1", because -1 / 3 truncates to 0.
QString Trimestre(const QDate &fecha) { return QString::number((fecha.month() - 1) / 3 + 1); }

// The columns must be appended in the order of ColumnaListado, since that enum gives their
// positions in the result.
Documentos::ConsultaListado Consulta_Listado()
{
    const Documentos::TipoDocumento &tipo = Documentos::Tipo_Compras();
    QStringList columnas = {QStringLiteral("D.COD_FACTC"), QStringLiteral("D.FECHA"), QStringLiteral("P.NOMBRE"),
                            QStringLiteral("P.DNI")};
    const QStringList &sumas = Documentos::Expresiones_Totales(tipo);
    // These aliases pair by position with the expressions of Expresiones_Totales, which must
    // therefore return at most five, in this order.
    const char *const Nombres[5] = {"S_BASE", "S_IVA", "S_RET", "S_REFC", "S_TOTAL"};
    // Each sum is a subquery of its own rather than a join with the lines, so an invoice with
    // three lines still gives one row.
    for (int i = 0; i < sumas.size(); ++i)
        columnas << QStringLiteral("(SELECT %1 FROM %2 L WHERE L.COD_ART = D.COD_FACTC) AS %3")
                        .arg(sumas.at(i), tipo.T_Articulos, QString::fromLatin1(Nombres[i]));
    columnas << QStringLiteral("D.GASTO") << QStringLiteral("D.OBRA") << QStringLiteral("D.NFACT")
             << QStringLiteral("D.TRIMESTRE") << QStringLiteral("D.SUJETOPASIVO");
    return {columnas.join(QStringLiteral(", ")),
            QStringLiteral("%1 D LEFT JOIN T_PROVEEDORES P ON P.COD_PRO = D.PROVEEDOR").arg(tipo.T_Principal)};
}

namespace {

// Lets callers pass a null `error` when they don't want the text.
void poner(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

}  // namespace

std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, qint64 numero, QString *error)
{
    // Cleared first, so that nullopt with an empty text can only mean that no row was found.
    poner(error, QString());
    auto query = conexion.select(QStringLiteral("SELECT COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, TRIMESTRE, "
                                                "SUJETOPASIVO FROM T_FACTCOMPRAS WHERE COD_FACTC = ?"),
                                 {numero});
    if (!query) {
        poner(error, conexion.lastError());
        return std::nullopt;
    }
    if (!query->next())
        return std::nullopt;
    Cabecera c;
    c.COD_FACTC = query->value(0).toLongLong();
    // A date that can't be read becomes an invalid QDate, the same form in which mismaFactura and
    // escribirCabecera expect a missing date.
    c.FECHA = db::fromDbDate(query->value(1)).value_or(QDate());
    c.PROVEEDOR = query->value(2);
    c.NFACT = query->value(3).toString();
    c.GASTO = query->value(4).toString();
    c.TRIMESTRE = query->value(5).toString();
    c.SUJETOPASIVO = query->value(6).toLongLong() != 0;
    return c;
}

namespace {

// The stored row that is still the invoice `g` describes: its number and
// every column the editor writes as `g` holds them (text compared as typed,
// an empty text matching an empty column).
std::pair<QString, QVariantList> mismaFactura(const Cabecera &g)
{
    // Conditions and values grow side by side: each "?" added here needs its value appended at the
    // same moment, because they are bound by position.
    QStringList condiciones = {QStringLiteral("COD_FACTC = ?")};
    QVariantList valores = {g.COD_FACTC};
    if (g.FECHA.isValid()) {
        condiciones << QStringLiteral("FECHA = ?");
        valores << db::toDbDate(g.FECHA);
    } else {
        // In SQL a comparison with NULL is never true, so a missing date needs IS NULL and adds no
        // value to the list. The supplier below follows the same rule.
        condiciones << QStringLiteral("FECHA IS NULL");
    }
    if (g.PROVEEDOR.isNull()) {
        condiciones << QStringLiteral("PROVEEDOR IS NULL");
    } else {
        condiciones << QStringLiteral("PROVEEDOR = ?");
        valores << g.PROVEEDOR;
    }
    for (const auto &[columna, texto] : {std::pair{QStringLiteral("NFACT"), g.NFACT},
                                         std::pair{QStringLiteral("GASTO"), g.GASTO},
                                         std::pair{QStringLiteral("TRIMESTRE"), g.TRIMESTRE}}) {
        condiciones << QStringLiteral("COALESCE(%1, '') = ?").arg(columna);
        // A null QString would be bound as NULL and the comparison would never match, so it is
        // replaced by an empty text that is not null.
        valores << (texto.isNull() ? QStringLiteral("") : texto);
    }
    // Compared as a flag, not as a number: any stored value other than 0 counts as set, and NULL
    // counts as not set, just as Leer_Cabecera reads it.
    condiciones << (g.SUJETOPASIVO ? QStringLiteral("SUJETOPASIVO <> 0") : QStringLiteral("COALESCE(SUJETOPASIVO, 0) = 0"));
    return {condiciones.join(QStringLiteral(" AND ")), valores};
}

// Shared by the update and by the check made before writing a line, so both report a lost invoice
// in the same words.
QString textoPerdida(qint64 numero)
{
    return QStringLiteral("La factura %1 ha sido borrada o cambiada en otro puesto: no se ha grabado nada.")
        .arg(numero);
}

// Stores the header inside the caller's transaction (see Guardar_Cabecera).
bool escribirCabecera(db::Connection &conexion, const Cabecera &c, const std::optional<Cabecera> &guardada,
                      QString *error, bool *perdida)
{
    // An invalid date is stored as NULL, which is what mismaFactura looks for when this header is
    // later compared.
    const QVariant fecha = c.FECHA.isValid() ? db::toDbDate(c.FECHA) : QVariant();
    const QVariant sujeto = c.SUJETOPASIVO ? -1 : 0;
    if (!guardada) {
        // Another invoice under this number would merge its lines with ours.
        const QVariant otra =
            conexion.scalar(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE COD_FACTC = ?"), {c.COD_FACTC});
        if (!otra.isValid()) {
            poner(error, conexion.lastError());
            return false;
        }
        if (otra.toLongLong() > 0) {
            poner(error, QStringLiteral("Ya existe otra factura con el numero %1").arg(c.COD_FACTC));
            return false;
        }
        if (conexion.exec(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, "
                                         "TRIMESTRE, SUJETOPASIVO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {c.COD_FACTC, fecha, c.PROVEEDOR, c.NFACT, c.GASTO, c.TRIMESTRE, sujeto}))
            return true;
        poner(error, conexion.lastError());
        return false;
    }
    // The WHERE is built from the header as last stored, not from the new one. Comparison and
    // change thus happen in a single statement, with no gap in which another till could alter the
    // row between them.
    const auto [condicion, identidad] = mismaFactura(*guardada);
    QVariantList valores = {fecha, c.PROVEEDOR, c.NFACT, c.GASTO, c.TRIMESTRE, sujeto};
    // The six SET values must come before the identity values, because the placeholders of SET
    // precede those of WHERE.
    valores << identidad;
    const auto cambiadas = conexion.execCount(QStringLiteral("UPDATE T_FACTCOMPRAS SET FECHA = ?, PROVEEDOR = ?, "
                                                             "NFACT = ?, GASTO = ?, TRIMESTRE = ?, SUJETOPASIVO = ? "
                                                             "WHERE ") +
                                                  condicion,
                                              valores);
    // An empty result is a data base failure, while a count of 0 means the statement ran but the
    // invoice no longer matches. Only the second sets `perdida`.
    if (!cambiadas) {
        poner(error, conexion.lastError());
        return false;
    }
    if (*cambiadas == 0) {
        poner(error, textoPerdida(guardada->COD_FACTC));
        if (perdida)
            *perdida = true;
        return false;
    }
    return true;
}

// Whether the stored invoice is still the one `guardada` describes; false
// with the message (and `perdida` set) when it is not, or the data base fails.
bool sigueIgual(db::Connection &conexion, const Cabecera &guardada, QString *error, bool *perdida)
{
    const auto [condicion, valores] = mismaFactura(guardada);
    const QVariant cuenta = conexion.scalar(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE ") + condicion,
                                            valores);
    // count(*) gives a row even when nothing matches, so an invalid value means the query itself
    // failed. `perdida` is left untouched then, and the caller can tell the two cases apart.
    if (!cuenta.isValid()) {
        poner(error, conexion.lastError());
        return false;
    }
    if (cuenta.toLongLong() > 0)
        return true;
    poner(error, textoPerdida(guardada.COD_FACTC));
    if (perdida)
        *perdida = true;
    return false;
}

}  // namespace

bool Guardar_Cabecera(db::Connection &conexion, const Cabecera &c, const std::optional<Cabecera> &guardada,
                      QString *error, bool *perdida)
{
    // Holds the number check and the insert of a new invoice together. The early returns below
    // leave without a commit.
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive()) {
        poner(error, conexion.lastError());
        return false;
    }
    if (!escribirCabecera(conexion, c, guardada, error, perdida))
        return false;
    if (transaccion.commit())
        return true;
    poner(error, conexion.lastError());
    return false;
}

std::optional<ReceptorParte::ProveedorFactura> Leer_Proveedor(db::Connection &conexion, const QVariant &codigo,
                                                              QString *error)
{
    poner(error, QString());
    auto query = conexion.select(QStringLiteral("SELECT COD_PRO, NOMBRE, DNI, DOMICILIO, CP, POBLACION, CUENTA, "
                                                "CTA_DOT, RE FROM T_PROVEEDORES WHERE COD_PRO = ?"),
                                 {codigo});
    if (!query) {
        poner(error, conexion.lastError());
        return std::nullopt;
    }
    if (!query->next())
        return std::nullopt;
    const auto texto = [&](int i) { return query->value(i).isNull() ? QString() : query->value(i).toString(); };
    ReceptorParte::ProveedorFactura p;
    p.codigo = query->value(0);
    // The five texts are taken in the order of the SELECT: NOMBRE, DNI, DOMICILIO, CP, POBLACION.
    // Changing that column list shifts these indexes and the ones below.
    for (int i = 0; i < 5; ++i)
        p.datos[i] = texto(1 + i);
    p.cuenta = texto(6);
    p.ctaDot = texto(7);
    const QVariant re = query->value(8);
    p.re = !re.isNull() && re.toLongLong() != 0;
    return p;
}

std::optional<db::Money> Importe(const QString &base, const QString &porcentaje)
{
    const auto b = db::Money::parse(base);
    const auto p = text::parseNumber(porcentaje);
    if (!b || !p)
        return std::nullopt;
    // Multiplies and divides in one step, so rounding happens once: 33.33 at 21 % is 699.93 / 100
    // = 6.9993, stored as 7.00.
    return b->scaled({*p}, {100}, 2);
}

namespace {

// Box, caption; amounts are money, percentages numbers.
struct Campo {
    // A pointer to member, so that one loop can check or read the boxes of any line without naming
    // them one by one.
    const QString LineaTecleada::*texto;
    const char *caption;
    bool importe;
};
// The order is relied on elsewhere: it matches the columns of the INSERT and UPDATE in
// Guardar_Linea and the values of LineaGuardada. Money stands at the even positions, and position
// 4 is the withholding, the one amount that is subtracted.
const Campo Campos[7] = {{&LineaTecleada::BASE, "Base Imp.", true},  {&LineaTecleada::IVA, "% I.V.A.", false},
                         {&LineaTecleada::C_IVA, "Cant. IVA", true}, {&LineaTecleada::RET, "%Ret", false},
                         {&LineaTecleada::C_RET, "Cant. Ret.", true}, {&LineaTecleada::REFC, "% R.E.", false},
                         {&LineaTecleada::C_REFC, "Cant R.E.", true}};

// The value of one box to store: empty is 0; nullopt when it is no number.
std::optional<QVariant> valorCampo(const LineaTecleada &linea, const Campo &c)
{
    // Blanks around the text are dropped, so a box holding only spaces counts as empty.
    const QString t = (linea.*c.texto).trimmed();
    // The zero keeps the type of its box, money or plain number, so empty and filled boxes reach
    // the data base alike.
    if (t.isEmpty())
        return c.importe ? db::Money().toVariant() : QVariant(0.0);
    if (c.importe) {
        if (const auto m = db::Money::parse(t))
            return m->toVariant();
    } else if (const auto n = text::parseNumber(t)) {
        return QVariant(*n);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> Error_Linea(const LineaTecleada &linea)
{
    const auto mal = [](const Campo &c) {
        return QStringLiteral("El campo %1 no es correcto.").arg(QString::fromLatin1(c.caption));
    };
    // This pass must come first: it proves that every box has a value, which the loop below
    // dereferences without checking.
    for (const Campo &c : Campos)
        if (!valorCampo(linea, c))
            return mal(c);
    // The line's total, BASE + C_IVA - C_RET + C_REFC, must be an amount the
    // money type holds; the amount that takes it out of range is told.
    std::optional<db::Money> total = db::Money();
    for (const Campo *c : {&Campos[0], &Campos[2], &Campos[4], &Campos[6]}) {
        const auto importe = db::Money::fromVariant(*valorCampo(linea, *c));
        // With base 100, VAT 21, withholding 15 and surcharge 5.20 the total runs 100, 121, 106,
        // 111.20. An empty total means the step just made left the range, so that step's box is
        // the one reported.
        total = importe && total ? (c == &Campos[4] ? *total - *importe : *total + *importe) : std::nullopt;
        if (!total)
            return mal(*c);
    }
    return std::nullopt;
}

std::optional<qint32> Guardar_Linea(db::Connection &conexion, qint64 numero, std::optional<qint32> id,
                                    const LineaTecleada &linea, QString *error, const Factura *factura,
                                    bool *perdida)
{
    // Checked before the transaction opens, so a mistyped box costs no data base work. It also
    // guarantees that each valorCampo below yields a value.
    if (const auto mal = Error_Linea(linea)) {
        poner(error, *mal);
        return std::nullopt;
    }
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive()) {
        poner(error, conexion.lastError());
        return std::nullopt;
    }
    // The transaction is already open, so the header goes through escribirCabecera and not
    // Guardar_Cabecera, which would begin another. For a stored invoice the header is only
    // compared; changes typed in it are not written here.
    if (factura) {
        const bool ok = factura->guardada ? sigueIgual(conexion, *factura->guardada, error, perdida)
                                          : escribirCabecera(conexion, factura->cabecera, std::nullopt, error, perdida);
        if (!ok)
            return std::nullopt;
    }
    QVariantList valores;
    for (const Campo &c : Campos)
        valores << *valorCampo(linea, c);
    // The invoice's totals must stay computable with the line in it.
    const auto guardadas = Leer_Lineas(conexion, numero, error);
    if (!guardadas)
        return std::nullopt;
    // The four sums are checked apart from the total because withholding is subtracted: a large
    // base and a large withholding could cancel out in the total while one of the sums is already
    // out of range.
    std::optional<db::Money> sumas[4] = {db::Money(), db::Money(), db::Money(), db::Money()};
    std::optional<db::Money> total = db::Money();
    const auto sumar = [&](const QVariantList &v) {
        // BASE, C_IVA, C_RET and C_REFC stand at 0, 2, 4 and 6.
        for (int i = 0; i < 4; ++i) {
            const auto importe = db::Money::fromVariant(v.value(2 * i));
            // Once a sum is empty it stays empty through the remaining lines, so a single check at
            // the end is enough.
            sumas[i] = sumas[i] && importe ? *sumas[i] + *importe : std::nullopt;
            total = total && importe ? (i == 2 ? *total - *importe : *total + *importe) : std::nullopt;
        }
    };
    // When a line is being changed its stored version is skipped, as the new values replace it:
    // changing a base from 100 to 150 must count 150, not 250.
    for (const LineaGuardada &g : *guardadas)
        if (!id || g.ID != *id)
            sumar(g.valores);
    sumar(valores);
    if (!total || std::any_of(std::begin(sumas), std::end(sumas), [](const auto &s) { return !s; })) {
        poner(error, QStringLiteral("El campo %1 no es correcto.").arg(QString::fromLatin1(Campos[0].caption)));
        return std::nullopt;
    }
    if (id) {
        QVariantList p = valores;
        // The ID goes last, since WHERE holds the last placeholder, after the seven columns in the
        // order of Campos.
        p << *id;
        const auto cambiadas = conexion.execCount(QStringLiteral("UPDATE T_ARTFACTCOMP SET BASE = ?, IVA = ?, C_IVA = "
                                                                 "?, RET = ?, C_RET = ?, REFC = ?, C_REFC = ? WHERE ID = ?"),
                                                  p);
        // No row changed means the line was deleted in the meantime. It is refused rather than
        // added again, and nothing is committed.
        if (!cambiadas || *cambiadas == 0) {
            poner(error, cambiadas ? QStringLiteral("La linea ya no existe") : conexion.lastError());
            return std::nullopt;
        }
        if (!transaccion.commit()) {
            poner(error, conexion.lastError());
            return std::nullopt;
        }
        return *id;
    }
    // COD_ART of a line holds the invoice number, the same column by which Leer_Lineas finds the
    // lines.
    QVariantList p = {numero};
    p << valores;
    const QVariant nuevo = conexion.scalar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, "
                                                          "C_RET, REFC, C_REFC) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                                          "RETURNING ID"),
                                           p);
    // The commit is tried only if the insert returned an ID, and the ID is handed back only after
    // the commit, so the caller never holds one for a line that was not stored.
    if (!nuevo.isValid() || !transaccion.commit()) {
        poner(error, conexion.lastError());
        return std::nullopt;
    }
    return nuevo.toInt();
}

// Guardar_Linea also calls this inside its transaction, to add up the invoice before writing.
std::optional<QList<LineaGuardada>> Leer_Lineas(db::Connection &conexion, qint64 numero, QString *error)
{
    auto query = conexion.select(QStringLiteral("SELECT ID, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC FROM "
                                                "T_ARTFACTCOMP WHERE COD_ART = ? ORDER BY ID"),
                                 {numero});
    if (!query) {
        poner(error, conexion.lastError());
        return std::nullopt;
    }
    QList<LineaGuardada> lineas;
    while (query->next()) {
        LineaGuardada l;
        l.ID = query->value(0).toInt();
        // Column 0 is the ID, so columns 1 to 7 land at positions 0 to 6 of `valores`. The sums in
        // Guardar_Linea read the amounts at 0, 2, 4 and 6 and depend on it.
        for (int i = 1; i <= 7; ++i)
            l.valores << query->value(i);
        lineas << l;
    }
    return lineas;
}

bool Borrar_Linea(db::Connection &conexion, qint32 id, QString *error)
{
    // A DELETE that finds no row is no error in SQL, so a line already gone counts as deleted,
    // whereas changing such a line in Guardar_Linea is refused.
    if (conexion.exec(QStringLiteral("DELETE FROM T_ARTFACTCOMP WHERE ID = ?"), {id}))
        return true;
    poner(error, conexion.lastError());
    return false;
}

}  // namespace Compras
