/*
 * Reads and prices the open lines of a table and builds the statements that change them. The
 * look-ups and the delete of Tomar_Lineas run on the connection and share one column list and one
 * row reader. The other writes come back as SQL with its values and have changed nothing until the
 * caller, or the runner given to Servir_Articulo, executes them. Totales_Lineas works out the
 * sums; Calculable asks it whether a table can still be billed, and Articulo_Manual asks
 * Calculable before it hands out a new line.
 */
#include "bartill/preventas.h"

#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace Preventas {

namespace {

// leer takes the values by position, so this order and its indexes 0 to 6 must change together.
const QString Columnas = QStringLiteral("ID_PREV, MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, IVA_PREV");

Linea leer(const QSqlQuery &q)
{
    Linea l;
    l.ID_PREV = q.value(0).toLongLong();
    l.MESA_PREV = q.value(1).toString();
    l.COD_PREV = q.value(2).toString();
    l.DES_PREV = q.value(3).toString();
    l.UNID_PREV = q.value(4).toDouble();
    l.PVP_PREV = db::Money::fromVariant(q.value(5)).value_or(db::Money());
    l.IVA_PREV = q.value(6).toDouble();
    return l;
}

}  // namespace

QString Texto_Mesa(qint16 mesa) { return QString::number(mesa); }

QString Display_Mesa(qint16 mesa) { return mesa == Barra ? QStringLiteral("BARRA") : Texto_Mesa(mesa); }

std::optional<qint16> Leer_Mesa(const QString &tecleado, QString *error)
{
    if (tecleado.isEmpty())
        return Barra;
    const auto numero = text::parseNumber(tecleado);
    if (!numero) {
        if (error)
            *error = QStringLiteral("El numero de mesa no es correcto: %1").arg(tecleado);
        return std::nullopt;
    }
    // Rounding down comes before the range check, so 32767,9 passes as 32767 while 32768 is
    // refused. The check comes before the cast because converting a double outside qint16's range
    // is undefined. Negative numbers down to -32768 pass.
    const double entero = std::floor(*numero);
    if (entero > std::numeric_limits<qint16>::max() || entero < std::numeric_limits<qint16>::min()) {
        if (error)
            *error = QStringLiteral("El numero de mesa no puede pasar de %1").arg(std::numeric_limits<qint16>::max());
        return std::nullopt;
    }
    return qint16(entero);
}

namespace {

// The lines a statement on table `mesa` gives, by the order they were added.
std::optional<QList<Linea>> lineas(db::Connection &conexion, const QString &sql, qint16 mesa, QString *error)
{
    auto q = conexion.select(sql.arg(Columnas), {Texto_Mesa(mesa)});
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QList<Linea> leidas;
    while (q->next())
        leidas.append(leer(*q));
    // RETURNING promises no order, so the lines taken by Tomar_Lineas are sorted here; those of
    // Lineas_Mesa already come sorted.
    std::sort(leidas.begin(), leidas.end(), [](const Linea &a, const Linea &b) { return a.ID_PREV < b.ID_PREV; });
    return leidas;
}

}  // namespace

std::optional<QList<Linea>> Lineas_Mesa(db::Connection &conexion, qint16 mesa, QString *error)
{
    return lineas(conexion, QStringLiteral("SELECT %1 FROM T_PREVENTAS WHERE MESA_PREV = ? ORDER BY ID_PREV"), mesa,
                  error);
}

std::optional<QList<Linea>> Tomar_Lineas(db::Connection &conexion, qint16 mesa, QString *error)
{
    return lineas(conexion, QStringLiteral("DELETE FROM T_PREVENTAS WHERE MESA_PREV = ? RETURNING %1"), mesa, error);
}

std::optional<Linea> Buscar_Linea(db::Connection &conexion, qint16 mesa, const QString &codigo)
{
    auto q = conexion.select(
        QStringLiteral("SELECT %1 FROM T_PREVENTAS WHERE MESA_PREV = ? AND COD_PREV = ? ORDER BY ID_PREV").arg(Columnas),
        {Texto_Mesa(mesa), codigo});
    // Thrown because nullopt already means that the table has no line with this code.
    if (!q)
        throw std::runtime_error(conexion.lastError().toStdString());
    if (!q->next())
        return std::nullopt;
    return leer(*q);
}

std::optional<db::Money> Importe(const Linea &linea) { return linea.PVP_PREV.times(linea.UNID_PREV); }

Totales Totales_Lineas(const QList<Linea> &lineas)
{
    Totales t;
    if (lineas.isEmpty())
        return t;
    // The lines' amounts are exact; each rate's base is its amount over
    // 1 + the rate, and the sums of base and VAT are worked out exactly and
    // rounded once, to the cents they are shown and printed with.
    std::optional<db::Money> total = db::Money();
    // Amounts are grouped so that each rate gives one quotient: 1,10 and 2,20 at 10 % make 3,30,
    // whose base is 3,30 * 100 / 110 = 3,00 and whose VAT is 3,30 * 10 / 110 = 0,30.
    std::map<double, std::optional<db::Money>> porTipo;
    for (const Linea &l : lineas) {
        const auto importe = Importe(l);
        // Once an amount or the sum is out of range, total stays nullopt for the rest of the loop;
        // suma does the same within its rate.
        total = total && importe ? *total + *importe : std::nullopt;
        // The divisor 100 + iva would be 0 for this rate. The skip comes after total, which still
        // counts the line.
        if (l.IVA_PREV == -100)
            continue;
        auto &suma = porTipo.try_emplace(l.IVA_PREV, db::Money()).first->second;
        suma = suma && importe ? *suma + *importe : std::nullopt;
    }
    std::vector<db::Money::Quotient> bases, cuotas;
    for (const auto &[iva, suma] : porTipo) {
        if (!suma) {
            t.Fuera_De_Rango = true;
            return t;
        }
        bases.push_back({*suma, 100, 100 + iva});
        cuotas.push_back({*suma, iva, 100 + iva});
    }
    const auto base = db::Money::sumOfQuotients(bases, 2);
    const auto iva = db::Money::sumOfQuotients(cuotas, 2);
    if (!total || !base || !iva) {
        t.Fuera_De_Rango = true;
        return t;
    }
    t.TOTAL = total;
    t.BASE = base;
    t.CANT_IVA = iva;
    return t;
}

bool Calculable(const QList<Linea> &lineas)
{
    // An empty table passes: its totals are unset but not out of range. The rate needs its own
    // test, because Totales_Lineas skips a -100 line without setting Fuera_De_Rango.
    return !Totales_Lineas(lineas).Fuera_De_Rango &&
           std::none_of(lineas.cbegin(), lineas.cend(), [](const Linea &l) { return l.IVA_PREV == -100; });
}

Sentencia Nueva_Linea(qint16 mesa, const QString &codigo, const QString &descripcion, double unidades,
                      db::Money precio, double iva)
{
    return {QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, IVA_PREV) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {Texto_Mesa(mesa), codigo, descripcion, unidades, precio.toVariant(), iva}};
}

Sentencia Sumar_Unidad(qint64 id)
{
    // The data base adds to the value it holds at that moment, so a unit added by another station
    // since the line was read is not lost.
    return {QStringLiteral("UPDATE T_PREVENTAS SET UNID_PREV = UNID_PREV + 1 WHERE ID_PREV = ?"), {id}};
}

// With 1.5 units the delete does not match and the update leaves 0.5, which the next call deletes;
// with 2 the line ends at 1. A line with null units is deleted as well.
QList<Sentencia> Quitar_Unidad(qint64 id)
{
    // The line of 1 unit or less goes first, so that the second statement
    // cannot bring a line down to 1 and the first then remove it.
    return {{QStringLiteral("DELETE FROM T_PREVENTAS WHERE ID_PREV = ? AND (UNID_PREV <= 1 OR UNID_PREV IS NULL)"), {id}},
            {QStringLiteral("UPDATE T_PREVENTAS SET UNID_PREV = UNID_PREV - 1 WHERE ID_PREV = ? AND UNID_PREV > 1"), {id}}};
}

Sentencia Borrar_Linea(qint64 id) { return {QStringLiteral("DELETE FROM T_PREVENTAS WHERE ID_PREV = ?"), {id}}; }

Sentencia Cambiar_Unidades(qint64 id, double unidades)
{
    return {QStringLiteral("UPDATE T_PREVENTAS SET UNID_PREV = ? WHERE ID_PREV = ?"), {unidades, id}};
}

Sentencia Cambiar_Precio(qint64 id, db::Money precio)
{
    return {QStringLiteral("UPDATE T_PREVENTAS SET PVP_PREV = ? WHERE ID_PREV = ?"), {precio.toVariant(), id}};
}

std::optional<bool> Servir_Articulo(db::Connection &conexion, const Ejecutor &ejecutar, qint16 mesa,
                                    const QString &codigo, const QString &descripcion, db::Money precio, double iva)
{
    if (const auto linea = Buscar_Linea(conexion, mesa, codigo)) {
        // The stored description and price stay: only the units change.
        const auto cambiadas = ejecutar(Sumar_Unidad(linea->ID_PREV));
        if (!cambiadas)
            return std::nullopt;
        // A statement that ran but changed 0 rows means the line has gone since the look-up, and
        // falls through to the insert below.
        if (*cambiadas > 0)
            return false;
    }
    if (!ejecutar(Nueva_Linea(mesa, codigo, descripcion, 1, precio, iva)))
        return std::nullopt;
    return true;
}

std::optional<Sentencia> Articulo_Manual(qint16 mesa, const Manual &cajas, const QList<Linea> &mesaLineas)
{
    auto falla = [](const QString &texto, ui::Icon icono) {
        ui::msgBox(texto, ui::Buttons::Ok, icono);
        return std::nullopt;
    };
    if (cajas.Concepto.isEmpty())
        return falla(QStringLiteral("Ponga un concepto al articulo"), ui::Icon::Exclamation);
    if (cajas.Unidades.isEmpty() || cajas.Iva.isEmpty() || cajas.Precio.isEmpty())
        return falla(QStringLiteral("faltan datos por introducir"), ui::Icon::Exclamation);
    const auto unidades = text::parseNumber(cajas.Unidades);
    if (!unidades)
        return falla(QStringLiteral("El campo Unid. no es correcto."), ui::Icon::Information);
    const auto iva = text::parseNumber(cajas.Iva);
    if (!iva)
        return falla(QStringLiteral("El campo IVA no es correcto."), ui::Icon::Information);
    const auto precio = db::Money::parse(cajas.Precio);
    if (!precio)
        return falla(QStringLiteral("El campo Precio/Unid. no es correcto."), ui::Icon::Information);
    if (*iva == -100)
        return falla(QStringLiteral("El campo IVA no es correcto."), ui::Icon::Information);
    QList<Linea> con = mesaLineas;
    // The candidate joins a copy of the table's lines with a placeholder identity of 0, just for
    // the sums; the insert returned below carries no ID_PREV.
    con.append({0, Texto_Mesa(mesa), QString(), QString(), *unidades, *precio, *iva});
    if (!Calculable(con))
        return falla(QStringLiteral("El campo Unid. no es correcto."), ui::Icon::Information);
    return Nueva_Linea(mesa, cajas.Referencia.toUpper(), cajas.Concepto.toUpper(), *unidades, *precio, *iva);
}

}  // namespace Preventas
