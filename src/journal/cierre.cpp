#include "journal/cierre.h"

#include "journal/diario.h"
#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "platform/db/money.h"
#include "shell/configuracion.h"

#include <QDate>
#include <QList>
#include <stdexcept>

namespace Cierre {

namespace {

const QString DescCierre = QStringLiteral("Asiento de Cierre");
const QString DescApertura = QStringLiteral("Asiento de Apertura");

struct Saldo {
    QString cuenta;
    db::Money importe;
};

// Something that stops the run: the transaction rolls back.
struct Parada : std::runtime_error {
    explicit Parada(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

QString tablaNoValida(const QString &tabla)
{
    return QStringLiteral("El ejercicio \"%1\" no es el nombre de un ejercicio (T_ y el año con cuatro cifras)")
        .arg(tabla);
}

void bloquear(db::Connection &c, const QString &tabla)
{
    const QString cerrojo = db::lockTableStatement(c.engine(), tabla);
    if (!cerrojo.isEmpty() && !c.exec(cerrojo))
        throw Parada(c.lastError());
}

// Checks the working year's table and keeps every other station from
// writing it until the transaction ends: the entry numbers read here are
// the ones written.
void comprobarTabla(db::Connection &c, const QString &tabla)
{
    if (!db::isYearTableName(tabla))
        throw Parada(tablaNoValida(tabla));
    if (!c.tableExists(tabla))
        throw Parada(QStringLiteral("No existe la tabla %1 del ejercicio de trabajo").arg(tabla));
    bloquear(c, tabla);
}

// Refuses a year with an unbalanced entry, before anything is written.
std::optional<Resultado> descuadrado(db::Connection &c, const QString &tabla, const QString &operacion)
{
    QString error;
    const auto asientos = Diario::Asientos_Descuadrados(c, tabla, &error);
    if (!asientos)
        throw Parada(error);
    if (asientos->isEmpty())
        return std::nullopt;
    Resultado r;
    r.fin = Resultado::Fin::Descuadrado;
    r.error = QStringLiteral("No se puede %1: %2 Cuadrelos antes (Analisis de Descuadres).")
                  .arg(operacion, Diario::Lista_Descuadrados(*asientos));
    return r;
}

Resultado fallo(const QString &texto)
{
    Resultado r;
    r.fin = Resultado::Fin::Fallo;
    r.error = texto;
    return r;
}

// The rows of a balance statement: account and amount, in the statement's
// order.
QList<Saldo> saldos(db::Connection &c, const QString &sql, const QVariantList &params = {})
{
    auto q = c.select(sql, params);
    if (!q)
        throw Parada(c.lastError());
    QList<Saldo> filas;
    while (q->next()) {
        const auto m = db::Money::fromVariant(q->value(2));
        if (!m)
            throw Parada(QStringLiteral("El saldo de la cuenta %1 excede el importe maximo").arg(q->value(0).toString()));
        filas << Saldo{q->value(0).toString(), *m};
    }
    return filas;
}

// Balance of every account the LIKE pattern takes, joined with its chart
// name (an account without one counts all the same), by account. The lines
// are summed by account before the chart is joined.
QString consultaGrupo(const QString &tabla, const QString &expresion)
{
    return QStringLiteral("SELECT d.Cuenta, c.DESCRIPCION, d.SALDO FROM (SELECT d.Cuenta, SUM(%2) AS SALDO FROM %1 d "
                          "WHERE d.Cuenta LIKE ? GROUP BY d.Cuenta HAVING SUM(%2) <> 0) d LEFT JOIN T_CUENTAS c "
                          "ON c.COD_CUENTA = d.Cuenta ORDER BY d.Cuenta")
        .arg(tabla, expresion);
}

// The closing's entry numbers: each the next free one, held until the
// closing has ended, so that a window typing a new entry keeps its number.
class Numerador {
public:
    Numerador(const Sesion &sesion, db::Connection &c, const QString &tabla) : sesion_(sesion), c_(c), tabla_(tabla) {}
    ~Numerador()
    {
        for (qint32 n : std::as_const(tomados_))
            Diario::Liberar_Asiento(sesion_, c_, tabla_, n);
    }
    qint32 siguiente()
    {
        QString error;
        const auto n = Diario::Reservar_Asiento(sesion_, c_, tabla_, &error);
        if (!n)
            throw Parada(error);
        tomados_ << *n;
        return *n;
    }

private:
    const Sesion &sesion_;
    db::Connection &c_;
    QString tabla_;
    QList<qint32> tomados_;
};

class Escritor {
public:
    Escritor(db::Connection &c, const QString &tabla, const QDate &fecha, const QString &descripcion)
        : fecha_(db::toDbDate(fecha)), descripcion_(descripcion)
    {
        auto s = c.prepare(QStringLiteral("INSERT INTO %1 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                          "VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(tabla));
        if (!s)
            throw Parada(c.lastError());
        insertar_.emplace(std::move(*s));
    }
    // A line with its amount on the debit side (`alDebe`) or the credit
    // side, and 0 on the other.
    void linea(qint32 asiento, const QString &cuenta, const db::Money &importe, bool alDebe)
    {
        const QVariant cero = db::Money().toVariant();
        const QVariant cantidad = importe.toVariant();
        if (!insertar_->exec({asiento, fecha_, cuenta, descripcion_, alDebe ? cantidad : cero, alDebe ? cero : cantidad}))
            throw Parada(insertar_->lastError());
        ++lineas;
    }
    qint64 lineas = 0;

private:
    QVariant fecha_;
    QString descripcion_;
    std::optional<db::Statement> insertar_;
};

// One group's entry: its accounts brought to zero, then the 129000000 line
// with the net total. `saldoAlHaber`: a positive balance is closed on the
// credit side (expenses), otherwise on the debit side (income).
bool asientoGrupo(Numerador &numerador, Escritor &escritor, const QList<Saldo> &filas, bool saldoAlHaber)
{
    QList<Saldo> cuentas;
    for (const Saldo &s : filas) {
        if (!s.importe.isZero())  // a sum that only differs from zero past the fourth decimal
            cuentas << s;
    }
    if (cuentas.isEmpty())
        return false;
    const qint32 asiento = numerador.siguiente();
    db::Money total;
    for (const Saldo &s : std::as_const(cuentas)) {
        const bool positivo = s.importe > db::Money();
        escritor.linea(asiento, s.cuenta, positivo ? s.importe : -s.importe, positivo != saldoAlHaber);
        total += s.importe;
    }
    const bool positivo = total > db::Money();
    escritor.linea(asiento, CuentaResultado, positivo ? total : -total, positivo == saldoAlHaber);
    return true;
}

// Runs `cuerpo` in one transaction, committed when it returns and rolled
// back when it throws.
template <class Cuerpo>
Resultado enTransaccion(db::Connection &conexion, Cuerpo &&cuerpo)
{
    db::Transaction t(conexion);
    if (!t.isActive())
        return fallo(conexion.lastError());
    Resultado r;
    try {
        r = cuerpo();
    } catch (const std::exception &e) {
        return fallo(QString::fromStdString(e.what()));
    }
    if (!t.commit())
        return fallo(conexion.lastError());
    return r;
}

}  // namespace

Resultado Cierre_de_Ejercicio(const Sesion &sesion, db::Connection &conexion, const QString &tabla)
{
    // Declared first, it lets the numbers go after the transaction has ended.
    Numerador numerador(sesion, conexion, tabla);
    return enTransaccion(conexion, [&] {
        Resultado r;
        comprobarTabla(conexion, tabla);
        if (auto refusal = descuadrado(conexion, tabla, QStringLiteral("cerrar el ejercicio")))
            return *refusal;
        const QDate fecha(tabla.right(4).toInt(), 12, 31);
        if (!conexion.exec(QStringLiteral("DELETE FROM %1 WHERE Asiento = -1").arg(tabla)))
            throw Parada(conexion.lastError());
        const QList<Saldo> gastos =
            saldos(conexion, consultaGrupo(tabla, QStringLiteral("d.Debe - d.Haber")), {QStringLiteral("6%")});
        const QVariant hay = conexion.scalar(QStringLiteral("SELECT MAX(Asiento) FROM %1").arg(tabla));
        if (!hay.isValid())
            throw Parada(conexion.lastError());
        if (hay.isNull()) {
            r.fin = Resultado::Fin::SinLineas;
            return r;
        }
        Escritor escritor(conexion, tabla, fecha, DescCierre);
        r.asientos += asientoGrupo(numerador, escritor, gastos, true);
        const QList<Saldo> ingresos =
            saldos(conexion, consultaGrupo(tabla, QStringLiteral("d.Haber - d.Debe")), {QStringLiteral("7%")});
        r.asientos += asientoGrupo(numerador, escritor, ingresos, false);
        // The result check keeps the chart: 129000000 must be in it.
        const QList<Saldo> resultado =
            saldos(conexion,
                   QStringLiteral("SELECT d.Cuenta, c.DESCRIPCION, d.SALDO FROM (SELECT Cuenta, SUM(Haber - Debe) AS "
                                  "SALDO FROM %1 WHERE Cuenta = ? GROUP BY Cuenta) d INNER JOIN T_CUENTAS c "
                                  "ON c.COD_CUENTA = d.Cuenta")
                       .arg(tabla),
                   {CuentaResultado});
        if (resultado.isEmpty()) {
            r.fin = Resultado::Fin::SinCuenta129;
        } else {
            const db::Money b = resultado.front().importe;
            if (!b.isZero()) {
                const qint32 asiento = numerador.siguiente();
                const bool perdida = b < db::Money();
                const db::Money importe = perdida ? -b : b;
                escritor.linea(asiento, CuentaResultado, importe, !perdida);
                escritor.linea(asiento, CuentaRemanente, importe, perdida);
                ++r.asientos;
            }
            r.fin = Resultado::Fin::Hecho;
        }
        r.lineas = escritor.lineas;
        return r;
    });
}

QString Tabla_Siguiente(const QString &tabla)
{
    if (!db::isYearTableName(tabla))
        return QString();
    const int ano = tabla.right(4).toInt();
    if (ano >= 9999)
        return QString();
    return QStringLiteral("T_%1").arg(ano + 1);
}

Resultado Apertura_de_Ejercicio(db::Connection &conexion, const QString &tabla)
{
    if (!db::isYearTableName(tabla))
        return fallo(tablaNoValida(tabla));
    const QString siguiente = Tabla_Siguiente(tabla);
    if (siguiente.isEmpty())
        return fallo(QStringLiteral("No hay ejercicio siguiente a %1").arg(tabla.right(4)));
    return enTransaccion(conexion, [&] {
        Resultado r;
        comprobarTabla(conexion, tabla);
        if (auto refusal = descuadrado(conexion, tabla, QStringLiteral("abrir el ejercicio siguiente")))
            return *refusal;
        if (!conexion.tableExists(siguiente))
            Configuracion::Crear_Tabla_Ejercicio(conexion, siguiente);
        bloquear(conexion, siguiente);
        auto q = conexion.select(
            QStringLiteral("SELECT d.Cuenta, c.DESCRIPCION, d.s_debe, d.S_Haber FROM (SELECT Cuenta, SUM(Debe) AS "
                           "s_debe, SUM(Haber) AS S_Haber FROM %1 WHERE Asiento IS NULL OR Asiento <> -1 GROUP BY Cuenta "
                           "HAVING SUM(Debe) <> SUM(Haber)) d LEFT JOIN T_CUENTAS c ON c.COD_CUENTA = d.Cuenta "
                           "ORDER BY d.Cuenta")
                .arg(tabla));
        if (!q)
            throw Parada(conexion.lastError());
        QList<Saldo> filas;  // debit minus credit
        while (q->next()) {
            const auto debe = db::Money::fromVariant(q->value(2));
            const auto haber = db::Money::fromVariant(q->value(3));
            const auto saldo = debe && haber ? *debe - *haber : std::nullopt;
            if (!saldo)
                throw Parada(QStringLiteral("El saldo de la cuenta %1 excede el importe maximo").arg(q->value(0).toString()));
            if (!saldo->isZero())
                filas << Saldo{q->value(0).toString(), *saldo};
        }
        Escritor escritor(conexion, siguiente, QDate(tabla.right(4).toInt() + 1, 1, 1), DescApertura);
        for (const Saldo &s : std::as_const(filas)) {
            const bool deudor = s.importe > db::Money();
            escritor.linea(1, s.cuenta, deudor ? s.importe : -s.importe, deudor);
        }
        r.lineas = escritor.lineas;
        r.asientos = filas.isEmpty() ? 0 : 1;
        r.fin = filas.isEmpty() ? Resultado::Fin::SinLineas : Resultado::Fin::Hecho;
        return r;
    });
}

}  // namespace Cierre
