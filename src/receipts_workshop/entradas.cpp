/*
 * Reads, checks, stores and deletes workshop entries and the history of their states. An entry
 * travels as an array in column order: Leer_Cajas builds it from the typed boxes, Guardar writes
 * it and Leer brings it back. The names, the captions and the Columna values share that order and
 * must change together. The history hangs on the entry's number written as text, and Guardar adds
 * its first row itself when a card comes without a state. Functions that touch the data base
 * report failure through their return value and put the text in `error` when the caller gave one.
 */
#include "receipts_workshop/entradas.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <QSqlQuery>
#include <limits>

namespace Entradas {

namespace {

bool esFecha(int columna) { return columna == C_FECHA_ENT || columna == C_FECHAREP_ENT; }

// The values to bind, in column order, with dates in the data base's form. Nulls stay null, so an
// empty box ends as an empty column.
QVariantList valores(const Entrada &e)
{
    QVariantList v;
    for (int i = 0; i < NumColumnas; ++i) {
        const QVariant &x = e.c[i];
        v << (esFecha(i) && !x.isNull() ? db::toDbDate(x.toDate()) : x);
    }
    return v;
}

// Hands back the caller's own failure value, so a failing call can store the engine's text and
// return in one statement.
template <class T>
T fallo(db::Connection &conexion, QString *error, T valor)
{
    if (error)
        *error = conexion.lastError();
    return valor;
}

}  // namespace

// SELECT, INSERT and UPDATE are built from this list and matched by position, so a name out of
// step with Columna would put values in the wrong column.
const QStringList &Nombres_Columnas()
{
    static const QStringList nombres{
        "COD_ENT",    "FECHA_ENT",  "NOMBRE_ENT", "TEL_ENT",      "TIPO_ENT",       "MOD_ENT",
        "NS_ENT",     "AVERIA_ENT", "OBSER_ENT",  "REPAR_ENT",    "TOTAL_ENT",      "ESTADO_ENT",
        "DNI_ENT",    "FECHAREP_ENT", "ACCESORIOS_ENT", "CORREO_ENT", "TIPOART_ENT", "ENGARANTIA_ENT"};
    return nombres;
}

QString Columnas() { return Nombres_Columnas().join(QStringLiteral(", ")); }

// An index out of range gives an empty text. The captions are read as Latin-1, so an accented
// letter saved in a UTF-8 source would show as two wrong characters.
QString Rotulo(int columna)
{
    static const char *const rotulos[NumColumnas] = {
        "Reparacion Nr.",         "Fecha Entrada",           "Nombre y Apellidos",
        "Telefono",               "Marca",                   "Modelo",
        "Numero de Serie / IMEI", "Averias o fallos detectados", "Observaciones",
        "Reparaciones Efectuadas", "Total",                   "Estado Actual",
        "DNI/NIF",                "Fecha Reparacion",        "Accesorios Incluidos",
        "Correo Electronico",     "Tipo de Articulo",        "En Garantia"};
    return columna >= 0 && columna < NumColumnas ? QString::fromLatin1(rotulos[columna]) : QString();
}

// The first state is also the default that Estado_Entrada gives, so reordering changes it. Rows
// store the text, not the index: a renamed state leaves the old wording in stored rows.
const QStringList &Estados()
{
    static const QStringList estados{"Entrada", "En S.A.T.", "Espera de Pieza", "Envio Externo",
                                     "Finalizado Para Entregar", "Archivado"};
    return estados;
}

QString Estado_Entrada() { return Estados().first(); }

// With an empty table in 2025 the base is 20250000 and the result 20250001. With 20240317 as the
// highest, the next is 20240318 even in 2025: the year counts only for the first entry. Nothing is
// reserved here; a number taken meanwhile is refused by Guardar.
std::optional<qint32> Siguiente_Numero(db::Connection &conexion, const QDate &hoy, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT COD_ENT FROM T_ENTRADATALLER ORDER BY COD_ENT DESC LIMIT 1"));
    if (!q)
        return fallo<std::optional<qint32>>(conexion, error, std::nullopt);
    const qint64 base = q->next() ? q->value(0).toLongLong() : qint64(hoy.year()) * 10000;
    // Checked in 64 bits before adding: at 2147483647 one more would no longer fit the 32-bit
    // number.
    if (base >= std::numeric_limits<qint32>::max()) {
        if (error)
            *error = QStringLiteral("No quedan numeros de entrada libres");
        return std::nullopt;
    }
    return qint32(base + 1);
}

QString Consulta_Entrada()
{
    return QStringLiteral("SELECT ") + Columnas() + QStringLiteral(" FROM T_ENTRADATALLER WHERE COD_ENT = ?");
}

std::optional<Entrada> Leer(db::Connection &conexion, qint32 numero, QString *error)
{
    // Cleared first, so that an empty `error` beside nullopt can only mean that the entry is not
    // stored.
    if (error)
        error->clear();
    auto q = conexion.select(Consulta_Entrada(), {numero});
    if (!q)
        return fallo<std::optional<Entrada>>(conexion, error, std::nullopt);
    if (!q->next())
        return std::nullopt;
    Entrada e;
    for (int i = 0; i < NumColumnas; ++i) {
        const QVariant v = q->value(i);
        // Null and empty text both stay a null QVariant, so callers have a single form of "empty"
        // to test.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        if (i == C_COD_ENT)
            e.c[i] = v.toInt();
        else if (esFecha(i)) {
            if (const auto fecha = db::fromDbDate(v))
                e.c[i] = *fecha;
        } else if (i == C_TOTAL_ENT)
            e.c[i] = v.toDouble();
        else
            e.c[i] = v.toString();
    }
    return e;
}

// Stops at the first box that fails. `entrada` is filled only at the very end, so the result holds
// either an entry or a message, never both.
Lectura Leer_Cajas(const Cajas &cajas)
{
    Lectura l;
    Entrada e;
    bool ok = false;
    const qint64 n = cajas.txt[C_COD_ENT].trimmed().toLongLong(&ok);
    // Read as 64 bits and then bounded, because narrowing alone would wrap: 4294967297 would
    // become entry 1.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        l.error = QStringLiteral("El numero de reparacion no es correcto");
        return l;
    }
    e.c[C_COD_ENT] = qint32(n);
    // Box 0 is done above, and the last two columns come from the lists below. Only dates and the
    // total ignore surrounding spaces; other texts are kept as typed, so a single space counts as
    // content.
    for (int i = 1; i < 16; ++i) {
        const QString &t = cajas.txt[i];
        if (esFecha(i)) {
            if (t.trimmed().isEmpty())
                continue;
            const auto fecha = text::parseDate(t);
            if (!fecha) {
                l.error = i == C_FECHA_ENT ? QStringLiteral("La fecha de entrada no es correcta")
                                           : QStringLiteral("La fecha de reparacion no es correcta");
                return l;
            }
            e.c[i] = *fecha;
        } else if (i == C_TOTAL_ENT) {
            if (t.trimmed().isEmpty())
                continue;
            const auto decimal = text::normalizeNumber(t);
            // Rounded as decimal text before becoming a double: 1.005 gives 1.01, while the double
            // nearest to 1.005 lies just under it and would round to 1.00.
            const QString redondeado = decimal ? text::roundDecimal(*decimal, 2) : QString();
            // Figures beyond what a double keeps to the cent are no amount either.
            if (redondeado.isEmpty() || redondeado.size() > 17) {
                l.error = QStringLiteral("El total no es correcto");
                return l;
            }
            e.c[i] = redondeado.toDouble();
        } else if (!t.isEmpty()) {
            e.c[i] = t;
        }
    }
    if (!cajas.tipo.isEmpty())
        e.c[C_TIPOART_ENT] = cajas.tipo;
    if (!cajas.garantia.isEmpty())
        e.c[C_ENGARANTIA_ENT] = cajas.garantia;
    if (const QString largo = Texto_Largo(e); !largo.isEmpty()) {
        l.error = largo;
        return l;
    }
    l.entrada = e;
    return l;
}

// Only texts are measured; dates and numbers are skipped. Length is in UTF-16 units, so 255 pass,
// 256 do not, and a character outside the basic plane counts as two.
QString Texto_Largo(const Entrada &entrada)
{
    for (int i = 0; i < NumColumnas; ++i) {
        const QVariant &v = entrada.c[i];
        if (v.typeId() == QMetaType::QString && v.toString().size() > LargoTexto)
            return QStringLiteral("El campo %1 admite como mucho %2 caracteres").arg(Rotulo(i)).arg(LargoTexto);
    }
    return {};
}

Resultado Guardar(db::Connection &conexion, const Entrada &entrada, bool nueva, const QDate &hoy, QString *error)
{
    // What the columns cannot hold is refused here, the same on every engine.
    if (const QString largo = Texto_Largo(entrada); !largo.isEmpty()) {
        if (error)
            *error = largo;
        return Resultado::Error;
    }
    Entrada e = entrada;
    // Noted before the default is filled in, since afterwards the state is no longer empty and the
    // need for a history row could not be told. The work is done on a copy, so the caller's entry
    // keeps its blank state.
    const bool sinEstado = e.c[C_ESTADO_ENT].toString().isEmpty();
    if (sinEstado)
        e.c[C_ESTADO_ENT] = Estado_Entrada();
    // The write itself, run by Numerados::Guardar. It captures by reference and is valid only
    // during this call.
    const auto escribir = [&] {
        bool escrito = false;
        if (nueva) {
            QStringList marcas;
            for (int i = 0; i < NumColumnas; ++i)
                marcas << QStringLiteral("?");
            escrito = conexion.exec(QStringLiteral("INSERT INTO T_ENTRADATALLER (") + Columnas() +
                                        QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')',
                                    valores(e));
        } else {
            QStringList asignaciones;
            // The number is not rewritten: the assignments start at column 1, mid(1) drops its
            // value, and it is added last for the WHERE, making 17 values plus the key.
            for (int i = 1; i < NumColumnas; ++i)
                asignaciones << Nombres_Columnas()[i] + QStringLiteral(" = ?");
            QVariantList v = valores(e).mid(1);
            v << e.numero();
            const auto n = conexion.execCount(QStringLiteral("UPDATE T_ENTRADATALLER SET ") +
                                                  asignaciones.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" WHERE COD_ENT = ?"),
                                              v);
            // Leaves before the history step, so an entry deleted meanwhile gets no history row
            // without an entry.
            if (n && *n == 0)
                return Resultado::NoExiste;
            escrito = n.has_value();
        }
        // Only a defaulted state is recorded here; a state the card already carries adds no row.
        // If the history row fails, the whole save counts as an error.
        if (escrito && sinEstado)
            escrito = Anotar_Estado(conexion, QString::number(e.numero()), hoy, Estado_Entrada(), error).has_value();
        return escrito ? Resultado::Guardado : Resultado::Error;
    };
    return Numerados::Guardar(conexion, {QStringLiteral("T_ENTRADATALLER"), QStringLiteral("COD_ENT")}, e.numero(),
                              nueva, escribir, error);
}

// The history goes first, matched by the number as text, then the entry, matched as an integer. A
// failing step skips the commit. A number that is not stored is no failure.
bool Borrar(db::Connection &conexion, qint32 numero, QString *error)
{
    db::Transaction t(conexion);
    if (t.isActive() &&
        conexion.exec(QStringLiteral("DELETE FROM T_ESTADOS_ENTRADAS WHERE COD_ESTADO_ENT = ?"), {QString::number(numero)}) &&
        conexion.exec(QStringLiteral("DELETE FROM T_ENTRADATALLER WHERE COD_ENT = ?"), {numero}) && t.commit())
        return true;
    return fallo(conexion, error, false);
}

// Rows of the same day follow their identifiers. An entry without history gives an empty vector;
// nullopt is kept for failure.
std::optional<std::vector<Estado>> Historial(db::Connection &conexion, const QString &numero, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT ID_ESTADO, COD_ESTADO_ENT, FECHA_ESTADO, DESC_ESTADO "
                                            "FROM T_ESTADOS_ENTRADAS WHERE COD_ESTADO_ENT = ? "
                                            "ORDER BY FECHA_ESTADO, ID_ESTADO"),
                             {numero});
    if (!q)
        return fallo<std::optional<std::vector<Estado>>>(conexion, error, std::nullopt);
    std::vector<Estado> filas;
    while (q->next()) {
        Estado e;
        e.ID_ESTADO = q->value(0).toInt();
        e.COD_ESTADO_ENT = q->value(1).toString();
        e.FECHA_ESTADO = db::fromDbDate(q->value(2)).value_or(QDate());
        e.DESC_ESTADO = q->value(3).toString();
        filas.push_back(e);
    }
    return filas;
}

// Opens no transaction of its own, so that Guardar can include it in the one around the entry.
// RETURNING gives the identifier from the insert itself. The entry's own ESTADO_ENT is not
// touched.
std::optional<qint32> Anotar_Estado(db::Connection &conexion, const QString &numero, const QDate &fecha,
                                    const QString &estado, QString *error)
{
    const QVariant id = conexion.scalar(QStringLiteral("INSERT INTO T_ESTADOS_ENTRADAS (COD_ESTADO_ENT, FECHA_ESTADO, "
                                                       "DESC_ESTADO) VALUES (?, ?, ?) RETURNING ID_ESTADO"),
                                        {numero, db::toDbDate(fecha), estado});
    if (!id.isValid())
        return fallo<std::optional<qint32>>(conexion, error, std::nullopt);
    return id.toInt();
}

// An empty list succeeds without opening a transaction. Identifiers that are repeated or already
// gone delete nothing and do not count as failures; a real error returns before the commit.
bool Borrar_Estados(db::Connection &conexion, const QList<qint32> &ids, QString *error)
{
    if (ids.isEmpty())
        return true;
    db::Transaction t(conexion);
    if (!t.isActive())
        return fallo(conexion, error, false);
    for (qint32 id : ids) {
        if (!conexion.exec(QStringLiteral("DELETE FROM T_ESTADOS_ENTRADAS WHERE ID_ESTADO = ?"), {id}))
            return fallo(conexion, error, false);
    }
    if (!t.commit())
        return fallo(conexion, error, false);
    return true;
}

}  // namespace Entradas
