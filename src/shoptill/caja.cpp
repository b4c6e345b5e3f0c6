// The cash drawer (see caja.h).
#include "shoptill/caja.h"

#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/spanishcollation.h"
#include "sales/documentos.h"
#include "shoptill/tickets.h"

#include <QSqlError>
#include <map>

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

// The per-article list of the connection's last computation, by position
// from 1: a table of the connection's own, which no other station sees and
// which goes with the connection; its pages stay on disk, not in memory.
const QString ListaArticulos = QStringLiteral("CAJA_LISTA_ARTICULOS");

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
    // Down the numbers' index: the latest tickets normally have lines, so
    // this stops at once.
    auto q = conexion.select(QStringLiteral("SELECT COD_FAC FROM T_TICKETS T WHERE EXISTS (SELECT 1 FROM T_ARTTICK L "
                                            "WHERE L.COD_ART = T.COD_FAC) ORDER BY COD_FAC DESC LIMIT 1"));
    if (!q) {
        r.error = conexion.lastError();
        return r;
    }
    r.ok = true;
    if (q->next())
        r.valor = q->value(0).toInt();
    return r;
}

std::optional<qint64> Ultimo_Numero_Cerrado(db::Connection &conexion, QString *error)
{
    const QVariant mayor = conexion.scalar(QStringLiteral(
        "SELECT MAX(N) FROM (SELECT MAX(ULTIMA_FRA_CAJA) AS N FROM T_CAJA UNION ALL SELECT MAX(TICKET_FINAL) FROM "
        "T_HISTORIALCAJA) X"));
    if (!mayor.isValid()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    return mayor.isNull() ? 0 : mayor.toLongLong();
}

bool Comprobar_Abierto(db::Connection &conexion, qint32 numero, QString *error)
{
    const auto q = conexion.firstRow(QStringLiteral("SELECT ID, FECHA FROM T_HISTORIALCAJA WHERE TICKET_APERTURA <= ? "
                                                    "AND TICKET_FINAL >= ? ORDER BY ID LIMIT 1"),
                                     {numero, numero});
    if (!q) {
        fallo(error, conexion.lastError());
        return false;
    }
    if (q->isEmpty())
        return true;
    const auto fecha = db::fromDbDate(q->at(1));
    fallo(error, QStringLiteral("El ticket %1 pertenece al cierre de caja numero %2%3, ya hecho: no se puede "
                                "modificar ni borrar.")
                     .arg(numero)
                     .arg(q->at(0).toInt())
                     .arg(fecha ? QStringLiteral(" del ") + fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString()));
    return false;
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

namespace {

// The computation, inside the caller's transaction.
std::optional<Calculo> calcular(db::Connection &conexion, qint64 desde, qint64 hasta, QString *error)
{
    const auto falla = [&]() -> std::optional<Calculo> {
        fallo(error, conexion.lastError());
        return std::nullopt;
    };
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

    // One pass over the range's lines gives every figure: they are grouped
    // by article, VAT rate and kind of payment (0 none, 1 cash, 2 card), in
    // that order, and those groups are added up here into the per-article
    // list (neighbouring groups of one article), the cash and the card sums
    // and the VAT breakdown of the tickets with a payment form.
    const QString importe = Tickets::Importe_Linea();
    const QString pasada =
        QStringLiteral("SELECT L.REF_ART, L.CON_ART, L.IVA_ART, CASE WHEN T.FPAGO_FAC IS NULL THEN 0 WHEN "
                       "T.FPAGO_FAC = ? THEN 2 ELSE 1 END, SUM(L.UNI_ART), SUM(%1), SUM(%3), SUM(%1 - %3), %4%2 "
                       "GROUP BY L.REF_ART, L.CON_ART, L.IVA_ART, 4 ORDER BY L.REF_ART, L.CON_ART, L.IVA_ART, 4")
            .arg(importe, LineasDelRango, Tickets::Base_Linea(), Tickets::Lineas_Sin_Base());
    const QVariantList valores = {QStringLiteral("Tarjeta"), desde, hasta};
    constexpr int Columnas = 9;

    if (!conexion.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (N INTEGER PRIMARY KEY, REF_ART TEXT, "
                                      "CON_ART TEXT, UNIDADES DOUBLE PRECISION, IMPORTE BIGINT)")
                           .arg(ListaArticulos)) ||
        !conexion.exec(QStringLiteral("DELETE FROM %1").arg(ListaArticulos)))
        return falla();
    // The list is written LoteLista rows at a time.
    constexpr int LoteLista = 256;
    static const QString GuardarFila =
        QStringLiteral("INSERT INTO %1 (N, REF_ART, CON_ART, UNIDADES, IMPORTE) VALUES (?, ?, ?, ?, ?)")
            .arg(ListaArticulos);
    QVariantList pendientes;
    QString fallido;
    const auto escribir = [&](bool todas) {
        if (pendientes.size() < 5 * LoteLista && !(todas && !pendientes.isEmpty()))
            return true;
        if (!conexion.insertRows(GuardarFila, 5, pendientes)) {
            fallido = conexion.lastError();
            return false;
        }
        pendientes.clear();
        return true;
    };

    // A sum as the data base gives it: none while no value was added.
    struct Suma {
        double valor = 0;
        bool hay = false;
        void sumar(const QVariant &v)
        {
            if (!v.isNull()) {
                valor += v.toDouble();
                hay = true;
            }
        }
        QVariant variante() const { return hay ? QVariant(valor) : QVariant(); }
    };
    struct PorTasa {
        Suma unidades, base, cuota;
    };
    Calculo c;
    // The article being added up; stored when the next one starts.
    std::optional<Articulo> articulo;
    Suma suyo;  // its amount
    const auto guardarArticulo = [&]() -> bool {
        if (!articulo)
            return true;
        // Its figure is rounded once, at the two decimals it is shown with.
        const auto suma = db::Money::fromVariant(suyo.variante(), 2);
        if (!suma) {
            fallido = Documentos::Importe_Fuera_De_Rango();
            return false;
        }
        pendientes << ++c.articulos << articulo->REF_ART << articulo->CON_ART << articulo->unidades
                   << qlonglong(suma->units());
        return escribir(false);
    };
    Suma pagos[3];
    qint64 sinBase = 0;
    // By rate ascending, a line without rate first.
    std::map<std::pair<bool, double>, PorTasa> tasas;
    // One group of the pass added up.
    const auto sumar = [&](const auto &valor) {
        const QVariant r = valor(0), n = valor(1);
        const QString ref = r.toString(), con = n.toString();
        // Texts equal as they stand are equal for the data base too.
        const auto igual = [](const QString &a, const QString &b) { return a == b || db::spanishCompare(a, b) == 0; };
        const bool nuevo = !articulo || !igual(articulo->REF_ART, ref) || !igual(articulo->CON_ART, con) ||
                           articulo->REF_ART.isNull() != r.isNull() ||
                           articulo->CON_ART.isNull() != n.isNull();
        if (nuevo) {
            if (!guardarArticulo())
                return false;
            articulo = Articulo{ref, con, 0, {}};
            suyo = {};
        }
        const QVariant unidades = valor(4), importe = valor(5);
        articulo->unidades += unidades.toDouble();
        suyo.sumar(importe);
        const int pago = valor(3).toInt();
        if (pago <= 0)
            return true;
        pagos[pago].sumar(importe);
        sinBase += valor(8).toLongLong();
        const QVariant iva = valor(2);
        PorTasa &t = tasas[{!iva.isNull(), iva.toDouble()}];
        t.unidades.sumar(unidades);
        t.base.sumar(valor(6));
        t.cuota.sumar(valor(7));
        return true;
    };
    const auto leer = [&](QSqlQuery &q) {
        QVariantList fila;
        fila.reserve(Columnas);
        for (int i = 0; i < Columnas; ++i)
            fila << q.value(i);
        return fila;
    };
    if (conexion.engine() == db::Engine::PostgreSQL) {
        // A server connection reads one result at a time, and the list is
        // written while the pass is read: the pass goes through a cursor,
        // a batch at a time, each batch read whole before it is added up.
        // The cursor's statement takes no parameters: the three values,
        // two numbers and a constant, are written into it.
        QString sql = pasada;
        for (const QString &literal : {QStringLiteral("'Tarjeta'"), QString::number(desde), QString::number(hasta)})
            sql.replace(sql.indexOf(u'?'), 1, literal);
        if (!conexion.exec(QStringLiteral("DECLARE CAJA_PASADA NO SCROLL CURSOR FOR ") + sql))
            return falla();
        for (;;) {
            std::vector<QVariantList> lote;
            {
                auto q = conexion.select(QStringLiteral("FETCH FORWARD 1000 FROM CAJA_PASADA"));
                if (!q)
                    return falla();
                while (q->next())
                    lote.push_back(leer(*q));
                if (q->lastError().isValid()) {
                    fallo(error, q->lastError().text());
                    return std::nullopt;
                }
            }
            if (lote.empty())
                break;
            for (const QVariantList &fila : lote) {
                if (!sumar([&fila](int i) { return fila.at(i); })) {
                    fallo(error, fallido);
                    return std::nullopt;
                }
            }
        }
        if (!conexion.exec(QStringLiteral("CLOSE CAJA_PASADA")))
            return falla();
    } else {
        auto filas = conexion.select(pasada, valores);
        if (!filas)
            return falla();
        while (filas->next()) {
            if (!sumar([&filas](int i) { return filas->value(i); })) {
                fallo(error, fallido);
                return std::nullopt;
            }
        }
        if (filas->lastError().isValid()) {
            fallo(error, filas->lastError().text());
            return std::nullopt;
        }
    }
    if (!guardarArticulo() || !escribir(true)) {
        fallo(error, fallido);
        return std::nullopt;
    }

    // Every figure is rounded once, at the two decimals it is shown with; a
    // sum that is no amount the money type holds stops the computation, and
    // so does a paid line without a taxable base (VAT -100).
    const auto cifra = [](const Suma &s) { return db::Money::fromVariant(s.variante(), 2); };
    const auto fueraDeRango = [&]() -> std::optional<Calculo> {
        fallo(error, Documentos::Importe_Fuera_De_Rango());
        return std::nullopt;
    };
    for (int pago = 1; pago <= 2; ++pago) {
        const auto suma = cifra(pagos[pago]);
        if (!suma || (sinBase > 0 && pagos[pago].hay))
            return fueraDeRango();
        (pago == 2 ? c.tarjeta : c.metalico) = *suma;
    }
    for (const auto &[clave, t] : tasas) {
        const auto base = cifra(t.base);
        const auto cuota = cifra(t.cuota);
        if (!base || !cuota)
            return fueraDeRango();
        c.tasas.push_back({clave.second, *base, *cuota, t.unidades.valor});
    }
    return c;
}

}  // namespace

std::optional<std::vector<Articulo>> Articulos(db::Connection &conexion, qint64 desde, qint64 cuantos,
                                               QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT REF_ART, CON_ART, UNIDADES, IMPORTE FROM %1 WHERE N > ? AND N <= ? "
                                            "ORDER BY N")
                                 .arg(ListaArticulos),
                             {desde, desde + cuantos});
    if (!q) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    std::vector<Articulo> filas;
    while (q->next())
        filas.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2).toDouble(),
                         db::Money::fromUnits(q->value(3).toLongLong())});
    if (q->lastError().isValid()) {
        fallo(error, q->lastError().text());
        return std::nullopt;
    }
    return filas;
}

std::optional<Calculo> Calcular(db::Connection &conexion, qint32 desde, qint32 hasta, QString *error)
{
    db::Transaction t(conexion);
    if (!t.isActive()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    auto c = calcular(conexion, desde, hasta, error);
    if (c && !t.commit()) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    return c;
}

std::optional<Cierre> Cerrar(db::Connection &conexion, const Apertura &abierta, const QDate &hoy, db::Money cambio,
                             QString *error)
{
    const auto falla = [&]() -> std::optional<Cierre> {
        fallo(error, conexion.lastError());
        return std::nullopt;
    };
    db::Transaction t(conexion);
    if (!t.isActive())
        return falla();
    // No line is written while the period's end is taken and recorded: a
    // writer that comes after sees the closing (Comprobar_Abierto).
    const QString cerrojo = db::lockTableStatement(conexion.engine(), QStringLiteral("T_ARTTICK"));
    if (!cerrojo.isEmpty() && !conexion.exec(cerrojo))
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
    const auto ultimo = Ultimo_Ticket(conexion);
    if (!ultimo.ok) {
        fallo(error, ultimo.error);
        return std::nullopt;
    }
    Cierre cierre;
    cierre.TICKET_APERTURA = qint64(abierta.ULTIMA_FRA_CAJA) + 1;
    cierre.TICKET_FINAL = qMax(abierta.ULTIMA_FRA_CAJA, ultimo.valor.value_or(abierta.ULTIMA_FRA_CAJA));
    if (!conexion.exec(QStringLiteral("INSERT INTO T_HISTORIALCAJA (TICKET_APERTURA, TICKET_FINAL, FECHA) VALUES (?, "
                                      "?, ?)"),
                       {cierre.TICKET_APERTURA, cierre.TICKET_FINAL, db::toDbDate(hoy)}))
        return falla();
    auto calculo = calcular(conexion, cierre.TICKET_APERTURA, cierre.TICKET_FINAL, error);
    if (!calculo)
        return std::nullopt;
    cierre.calculo = std::move(*calculo);
    const QVariant id = conexion.scalar(QStringLiteral("SELECT MAX(ID) FROM T_HISTORIALCAJA"));
    if (!id.isValid() || !guardarApertura(conexion, cierre.TICKET_FINAL, cambio) || !t.commit())
        return falla();
    cierre.ID = id.toInt();
    return cierre;
}

QString Consulta_Historial()
{
    return QStringLiteral("SELECT ID, FECHA, TICKET_APERTURA, TICKET_FINAL, FRA_FINAL, CAMBIO_CAJA, FECHA FROM "
                          "T_HISTORIALCAJA ORDER BY FECHA DESC, ID DESC");
}

}  // namespace Caja
