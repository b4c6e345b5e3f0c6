// The cash drawer (see caja.h).
#include "shoptill/caja.h"

#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "sales/documentos.h"
#include "shoptill/tickets.h"

namespace Caja {

namespace {

void fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// The lines of the tickets numbered ?1 to ?2, joined to their ticket as L and T.
const QString LineasDelRango = QStringLiteral(
    " FROM T_ARTTICKTOTAL L JOIN T_TICKETS T ON T.COD_FAC = L.COD_ART WHERE T.COD_FAC >= ? AND T.COD_FAC <= ?");

}  // namespace

Lectura<Apertura> Leer_Caja(db::Connection &conexion)
{
    Lectura<Apertura> r;
    auto q = conexion.select(
        QStringLiteral("SELECT ULTIMA_FRA_CAJA, CAMBIO_INICIAL_CAJA FROM T_CAJA WHERE CAJA_ID = 1"));
    if (!q) {
        r.error = conexion.lastError();
        return r;
    }
    r.ok = true;
    if (q->next())
        r.valor = Apertura{q->value(0).toInt(), db::Money::fromVariant(q->value(1)).value_or(db::Money())};
    return r;
}

Lectura<qint32> Ultimo_Ticket(db::Connection &conexion)
{
    Lectura<qint32> r;
    const QVariant mayor = conexion.scalar(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS"));
    if (!mayor.isValid()) {
        r.error = conexion.lastError();
        return r;
    }
    r.ok = true;
    if (!mayor.isNull())
        r.valor = mayor.toInt();
    return r;
}

namespace {

// Stores the open period (1, ultima, 0, cambio) in place of any other.
bool guardarApertura(db::Connection &conexion, qint32 ultima, db::Money cambio)
{
    return conexion.exec(QStringLiteral("DELETE FROM T_CAJA WHERE CAJA_ID = 1")) &&
           conexion.exec(QStringLiteral("INSERT INTO T_CAJA (CAJA_ID, ULTIMA_FRA_CAJA, SIN_USO_CAJA, "
                                        "CAMBIO_INICIAL_CAJA) VALUES (1, ?, 0, ?)"),
                         {ultima, cambio.toVariant()});
}

}  // namespace

std::optional<Apertura> Abrir(db::Connection &conexion, db::Money cambio, QString *error)
{
    db::Transaction t(conexion);
    if (!t.isActive()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    const auto ultimo = Ultimo_Ticket(conexion);
    if (!ultimo.ok) {
        fallo(error, ultimo.error);
        return std::nullopt;
    }
    const qint32 ultima = ultimo.valor.value_or(0);
    if (!guardarApertura(conexion, ultima, cambio) || !t.commit()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    return Apertura{ultima, cambio};
}

bool Vaciar_Copia(db::Connection &conexion, QString *error)
{
    if (conexion.exec(QStringLiteral("DELETE FROM T_ARTTICKTOTAL")))
        return true;
    fallo(error, conexion.lastError());
    return false;
}

std::optional<Calculo> Calcular(db::Connection &conexion, qint32 desde, qint32 hasta, QString *error)
{
    const auto falla = [&]() -> std::optional<Calculo> {
        fallo(error, conexion.lastError());
        return std::nullopt;
    };
    db::Transaction t(conexion);
    if (!t.isActive())
        return falla();
    const QString cerrojo = db::lockTableStatement(conexion.engine(), QStringLiteral("T_ARTTICKTOTAL"));
    if (!cerrojo.isEmpty() && !conexion.exec(cerrojo))
        return falla();
    if (!Vaciar_Copia(conexion, error))
        return std::nullopt;
    const QString columnas =
        QStringLiteral("ID_ART, COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, TOT_ART");
    if (!conexion.exec(QStringLiteral("INSERT INTO T_ARTTICKTOTAL (%1) SELECT %2 FROM T_ARTTICK L JOIN T_TICKETS T ON "
                                      "T.COD_FAC = L.COD_ART WHERE T.COD_FAC >= ? AND T.COD_FAC <= ?")
                           .arg(columnas, QString(columnas).replace(QStringLiteral(", "), QStringLiteral(", L."))
                                              .prepend(QStringLiteral("L."))),
                       {desde, hasta}))
        return falla();

    const QString importe = Tickets::Importe_Linea();
    const QVariantList rango = {desde, hasta};
    // Every figure is rounded once, at the two decimals it is shown with; a
    // sum that is no amount the money type holds stops the computation.
    const auto cifra = [](const QVariant &suma) { return db::Money::fromVariant(suma, 2); };
    const auto fueraDeRango = [&]() -> std::optional<Calculo> {
        fallo(error, Documentos::Importe_Fuera_De_Rango());
        return std::nullopt;
    };
    Calculo c;
    auto lista = conexion.select(QStringLiteral("SELECT L.REF_ART, L.CON_ART, SUM(L.UNI_ART), SUM(%1)%2 GROUP BY "
                                                "L.REF_ART, L.CON_ART ORDER BY L.REF_ART, L.CON_ART")
                                     .arg(importe, LineasDelRango),
                                 rango);
    if (!lista)
        return falla();
    while (lista->next()) {
        const auto suma = cifra(lista->value(3));
        if (!suma)
            return fueraDeRango();
        c.articulos.push_back({lista->value(0).toString(), lista->value(1).toString(), lista->value(2).toDouble(), *suma});
    }

    // Cash and card in one pass: a ticket without payment form is neither.
    // A line without a taxable base (VAT -100) leaves the breakdown without
    // a figure.
    auto sumas = conexion.select(QStringLiteral("SELECT SUM(CASE WHEN T.FPAGO_FAC = ? THEN 0 ELSE %1 END), SUM(CASE "
                                                "WHEN T.FPAGO_FAC = ? THEN %1 ELSE 0 END), %3%2 AND T.FPAGO_FAC IS NOT "
                                                "NULL")
                                     .arg(importe, LineasDelRango, Tickets::Lineas_Sin_Base()),
                                 {QStringLiteral("Tarjeta"), QStringLiteral("Tarjeta"), desde, hasta});
    if (!sumas || !sumas->next())
        return falla();
    const auto metalico = cifra(sumas->value(0));
    const auto tarjeta = cifra(sumas->value(1));
    if (!metalico || !tarjeta || sumas->value(2).toLongLong() > 0)
        return fueraDeRango();
    c.metalico = *metalico;
    c.tarjeta = *tarjeta;

    auto iva = conexion.select(QStringLiteral("SELECT L.IVA_ART, SUM(%1), SUM(%3 - %1), SUM(L.UNI_ART)%2 AND "
                                              "T.FPAGO_FAC IS NOT NULL GROUP BY L.IVA_ART ORDER BY L.IVA_ART")
                                   .arg(Tickets::Base_Linea(), LineasDelRango, importe),
                               rango);
    if (!iva)
        return falla();
    while (iva->next()) {
        const auto base = cifra(iva->value(1));
        const auto cuota = cifra(iva->value(2));
        if (!base || !cuota)
            return fueraDeRango();
        c.tasas.push_back({iva->value(0).toDouble(), *base, *cuota, iva->value(3).toDouble()});
    }
    if (!t.commit())
        return falla();
    return c;
}

std::optional<qint32> Cerrar(db::Connection &conexion, const Apertura &abierta, qint32 hasta, const QDate &hoy,
                             db::Money cambio, QString *error)
{
    const auto falla = [&]() -> std::optional<qint32> {
        fallo(error, conexion.lastError());
        return std::nullopt;
    };
    db::Transaction t(conexion);
    if (!t.isActive())
        return falla();
    // The period closed is the one read: another station may have closed or
    // reopened it since.
    const auto quitada = conexion.execCount(
        QStringLiteral("DELETE FROM T_CAJA WHERE CAJA_ID = 1 AND ULTIMA_FRA_CAJA = ?"), {abierta.ULTIMA_FRA_CAJA});
    if (!quitada)
        return falla();
    if (*quitada != 1) {
        fallo(error, QStringLiteral("La caja se ha abierto o cerrado desde otro puesto"));
        return std::nullopt;
    }
    if (!conexion.exec(QStringLiteral("INSERT INTO T_HISTORIALCAJA (TICKET_APERTURA, TICKET_FINAL, FECHA) VALUES (?, "
                                      "?, ?)"),
                       {qint64(abierta.ULTIMA_FRA_CAJA) + 1, hasta, db::toDbDate(hoy)}))
        return falla();
    const QVariant id = conexion.scalar(QStringLiteral("SELECT MAX(ID) FROM T_HISTORIALCAJA"));
    if (!id.isValid() || !guardarApertura(conexion, hasta, cambio) || !t.commit())
        return falla();
    return id.toInt();
}

QString Consulta_Historial()
{
    return QStringLiteral("SELECT ID, FECHA, TICKET_APERTURA, TICKET_FINAL, FRA_FINAL, CAMBIO_CAJA, FECHA FROM "
                          "T_HISTORIALCAJA ORDER BY FECHA DESC, ID DESC");
}

}  // namespace Caja
