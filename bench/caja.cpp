// mostrador_bench_caja <folder> prepare <tickets>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with
//     <tickets> stored tickets of five lines each (cash and card, two VAT
//     rates, 1,000 articles).
// mostrador_bench_caja <folder> period
//     Runs the measures below in turns, Vueltas rounds, and prints
//     "<measure> <seconds> <peak KB>" for each, the best round of each:
//
//   bare-sums  the cash drawer's aggregate statements (per-article list,
//              cash, card, VAT breakdown) straight over the ticket tables,
//              for the whole period
//   consult    the drawer's computation of the period (scratch copy, then
//              its figures), one transaction
//   close      a closing of the period: the computation and the history row
//              with the next period, each one transaction
//
// The period is every stored ticket.

#include "comun.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "shoptill/caja.h"
#include "shoptill/tickets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Vueltas = 5;
constexpr int Lineas = 5;
constexpr qint32 Base = 25000000;

bool preparar(int tickets)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    db::Transaction t(c);
    QSqlQuery cabecera(c.database()), linea(c.database());
    cabecera.prepare(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, ?)"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                 "IVA_ART) VALUES (?, ?, ?, ?, 12.1, ?, ?)"));
    const QVariant fecha = db::toDbDate(QDate(2025, 6, 1));
    const QVariant hora = db::toDbTime(QTime(10, 0));
    for (int i = 1; i <= tickets; ++i) {
        const qint32 numero = Base + i;
        cabecera.bindValue(0, numero);
        cabecera.bindValue(1, fecha);
        cabecera.bindValue(2, hora);
        cabecera.bindValue(3, i % 3 == 0 ? QStringLiteral("Tarjeta") : QStringLiteral("Contado"));
        if (!cabecera.exec())
            return false;
        for (int l = 0; l < Lineas; ++l) {
            const int articulo = (i * Lineas + l) % 1000;
            linea.bindValue(0, numero);
            linea.bindValue(1, QStringLiteral("A%1").arg(articulo, 5, 10, QLatin1Char('0')));
            linea.bindValue(2, QStringLiteral("ARTICULO %1").arg(articulo));
            linea.bindValue(3, 1 + l % 3);
            linea.bindValue(4, l == 4 ? 10 : 0);
            linea.bindValue(5, articulo % 2 ? 21 : 10);
            if (!linea.exec())
                return false;
        }
    }
    cabecera.finish();
    linea.finish();
    return t.commit() && c.exec(QStringLiteral("ANALYZE"));
}

// The same sums as the drawer's, read straight from the ticket tables.
bool sumasDirectas(db::Connection &c, qint32 desde, qint32 hasta)
{
    const QString importe = Tickets::Importe_Linea();
    const QString rango =
        QStringLiteral(" FROM T_ARTTICK L JOIN T_TICKETS T ON T.COD_FAC = L.COD_ART WHERE T.COD_FAC >= ? AND "
                       "T.COD_FAC <= ?");
    const QStringList sentencias = {
        QStringLiteral("SELECT L.REF_ART, L.CON_ART, SUM(L.UNI_ART), SUM(%1)%2 GROUP BY L.REF_ART, L.CON_ART"),
        QStringLiteral("SELECT SUM(%1)%2 AND NOT (T.FPAGO_FAC = 'Tarjeta')"),
        QStringLiteral("SELECT SUM(%1)%2 AND T.FPAGO_FAC = 'Tarjeta'"),
        QStringLiteral("SELECT L.IVA_ART, SUM(%1 / (1 + L.IVA_ART / 100.0)), SUM(%1 - %1 / (1 + L.IVA_ART / 100.0)), "
                       "SUM(L.UNI_ART)%2 AND T.FPAGO_FAC IS NOT NULL GROUP BY L.IVA_ART ORDER BY L.IVA_ART"),
    };
    db::Transaction t(c);
    for (const QString &s : sentencias) {
        auto q = c.select(s.arg(importe, rango), {desde, hasta});
        if (!q)
            return false;
        while (q->next()) {
        }
    }
    return t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    if (*medida != u"period") {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }
    Sesion sesion;
    auto empresa = bench::abrirEmpresa(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    const auto ultimo = Caja::Ultimo_Ticket(c);
    if (!ultimo.ok || !ultimo.valor) {
        std::fprintf(stderr, "no tickets: %s\n", qPrintable(ultimo.error));
        return 1;
    }
    const qint32 hasta = *ultimo.valor;
    QString error;
    bool fallo = false;
    auto directo = [&] { fallo |= !sumasDirectas(c, Base + 1, hasta); };
    auto consultar = [&] { fallo |= !Caja::Calcular(c, Base + 1, hasta, &error); };
    // Each closing closes a period opened (untimed) at the first ticket.
    std::optional<Caja::Apertura> abierta;
    auto antesDeCerrar = [&] {
        fallo |= !c.exec(QStringLiteral("DELETE FROM T_CAJA")) ||
                 !c.exec(QStringLiteral("INSERT INTO T_CAJA VALUES (1, ?, 0, 0)"), {Base});
        abierta = Caja::Apertura{Base, db::Money()};
    };
    auto cerrar = [&] {
        // The closing computes its period itself.
        fallo |= !Caja::Cerrar(c, *abierta, QDate::currentDate(), db::Money(), &error);
    };
    const struct {
        const char *nombre;
        std::function<void()> antes;
        std::function<void()> vuelta;
    } Medidas[] = {{"bare-sums", {}, directo}, {"consult", {}, consultar}, {"close", antesDeCerrar, cerrar}};
    double mejor[3] = {1e30, 1e30, 1e30};
    QElapsedTimer reloj;
    for (int i = 0; i < Vueltas; ++i) {
        for (int m = 0; m < 3; ++m) {
            if (Medidas[m].antes)
                Medidas[m].antes();
            reloj.start();
            Medidas[m].vuelta();
            mejor[m] = std::min(mejor[m], reloj.nsecsElapsed() / 1e9);
        }
    }
    c.exec(QStringLiteral("DELETE FROM T_HISTORIALCAJA"));
    if (fallo) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(c.lastError()));
        return 1;
    }
    for (int m = 0; m < 3; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    return 0;
}
