// mostrador_bench_caja <folder>
//     On the firm of a folder that mostrador_bench_tickets prepared (this
//     year's tickets, five lines each), runs the measures below in turns,
//     three rounds (up to fifteen while they take under a second), and
//     prints "<measure> <seconds of the best round> <peak KB>". The period
//     is every stored ticket.
//
//   bare-pass  one grouped pass over the period's lines and their tickets:
//              the lines by article, VAT rate and kind of payment, every
//              figure of a closing added up from those groups
//   close      the drawer's closing of the period as its button runs it: the
//              lines copied into the scratch table and the figures computed
//              (one transaction), then the history row with the next period
//              (another); the period reopened untimed before each

#include "comun.h"
#include "platform/db/connection.h"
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

// The figures of a closing in one grouped pass straight over the ticket
// tables; the rows read.
int pasada(db::Connection &c, qint32 desde, qint32 hasta)
{
    const QString importe = Tickets::Importe_Linea();
    auto q = c.select(QStringLiteral("SELECT L.REF_ART, L.CON_ART, L.IVA_ART, CASE WHEN T.FPAGO_FAC IS NULL THEN 0 "
                                     "WHEN T.FPAGO_FAC = 'Tarjeta' THEN 2 ELSE 1 END, SUM(L.UNI_ART), SUM(%1), SUM(%1 "
                                     "/ (1 + L.IVA_ART / 100.0)), SUM(%1 - %1 / (1 + L.IVA_ART / 100.0)) FROM "
                                     "T_ARTTICK L JOIN T_TICKETS T ON T.COD_FAC = L.COD_ART WHERE T.COD_FAC >= ? AND "
                                     "T.COD_FAC <= ? GROUP BY L.REF_ART, L.CON_ART, L.IVA_ART, 4")
                          .arg(importe),
                      {desde, hasta});
    int filas = 0;
    while (q && q->next())
        ++filas;
    return q ? filas : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    Sesion sesion;
    auto empresa = bench::abrirEmpresa(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    const QVariant primero = c.scalar(QStringLiteral("SELECT MIN(COD_FAC) FROM T_TICKETS"));
    const auto ultimo = Caja::Ultimo_Ticket(c);
    if (!ultimo.ok || !ultimo.valor || primero.isNull()) {
        std::fprintf(stderr, "no tickets: %s\n", qPrintable(ultimo.error));
        return 1;
    }
    const qint32 desde = primero.toInt(), hasta = *ultimo.valor;
    QString error;
    bool fallo = false;
    auto directo = [&] { fallo |= pasada(c, desde, hasta) <= 0; };
    std::optional<Caja::Apertura> abierta;
    auto abrir = [&] {
        fallo |= !c.exec(QStringLiteral("DELETE FROM T_CAJA")) ||
                 !c.exec(QStringLiteral("INSERT INTO T_CAJA VALUES (1, ?, 0, 0)"), {desde - 1});
        abierta = Caja::Apertura{desde - 1, db::Money()};
    };
    auto cerrar = [&] {
        // The closing computes its period itself.
        fallo |= !Caja::Cerrar(c, *abierta, QDate::currentDate(), db::Money(), &error);
    };
    const struct {
        const char *nombre;
        std::function<void()> antes;
        std::function<void()> vuelta;
    } Medidas[] = {{"bare-pass", {}, directo}, {"close", abrir, cerrar}};
    double mejor[2] = {1e30, 1e30};
    const double inicio = bench::cpuSeconds();
    for (int ronda = 0; bench::otraRonda(ronda, inicio); ++ronda) {
        for (int m = 0; m < 2; ++m) {
            if (Medidas[m].antes)
                Medidas[m].antes();
            const double antes = bench::cpuSeconds();
            Medidas[m].vuelta();
            mejor[m] = std::min(mejor[m], bench::cpuSeconds() - antes);
        }
    }
    // The closings of the measure go again, and the scratch copy with them.
    c.exec(QStringLiteral("DELETE FROM T_HISTORIALCAJA"));
    c.exec(QStringLiteral("DELETE FROM T_CAJA"));
    Caja::Vaciar_Copia(c, nullptr);
    if (fallo) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(c.lastError()));
        return 1;
    }
    for (int m = 0; m < 2; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    return 0;
}
