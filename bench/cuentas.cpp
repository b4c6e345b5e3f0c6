// mostrador_bench_cuentas <folder>
//     On the firm of a folder that mostrador_bench_tickets prepared (its
//     articles and this year's tickets), runs the two measures below in
//     turns, one settlement of each per turn, Vueltas turns a round, three
//     rounds, and prints "<measure> <seconds of the best round> <peak KB>".
//     Filling the table before each settlement is not timed.
//
// Measures:
//   bare-settle  the rows a settlement writes (header numbered after the
//                highest ticket, 20 lines, 20 stock moves, the table's lines
//                removed) in one bare transaction of prepared statements
//   settle       the bar till's settlement with stock control on, as the
//                payment panel's accept runs it: the year's next number,
//                header, lines, stock and removal
//
// Both store tickets of today among the year's; the run removes them at the end.

#include "bartill/cuenta.h"
#include "comun.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

constexpr int Vueltas = 50;
constexpr int Lineas = 20;
constexpr int Articulos = 1000;

QString codigo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    ui::ScriptedDialogs dialogos;
    ui::ScopedProvider alcance(dialogos);
    Sesion sesion;
    auto empresa = bench::empresaConStock(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    QSqlQuery servir(c.database());
    servir.prepare(QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, "
                                  "IVA_PREV) VALUES ('7', ?, 'ARTICULO', 1, 1.5, 10)"));
    bool fallo = false;
    QString error;
    auto llenarMesa = [&](int i) {
        db::Transaction t(c);
        for (int k = 0; k < Lineas; ++k) {
            servir.bindValue(0, codigo(1 + (i * Lineas + k) % Articulos));
            if (!servir.exec()) {
                fallo = true;
                error = servir.lastError().text();
            }
        }
        fallo |= !t.commit();
    };

    QSqlQuery cabecera(c.database()), linea(c.database()), stock(c.database()), quitar(c.database());
    cabecera.prepare(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, "
                                    "'Contado')"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, IVA_ART) VALUES "
                                 "(?, ?, 'ARTICULO', 1, 1.5, 10)"));
    stock.prepare(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = STK_ART - 1 WHERE COD_ART = ?"));
    quitar.prepare(QStringLiteral("DELETE FROM T_PREVENTAS WHERE MESA_PREV = '7'"));
    QList<qint64> hechos;
    auto bare = [&](int i) {
        db::Transaction t(c);
        const QDateTime ahora = QDateTime::currentDateTime();
        const qint64 numero = c.scalar(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS")).toLongLong() + 1;
        hechos << numero;
        cabecera.bindValue(0, numero);
        cabecera.bindValue(1, db::toDbDate(ahora.date()));
        cabecera.bindValue(2, db::toDbTime(ahora.time()));
        fallo |= !cabecera.exec();
        for (int k = 0; k < Lineas; ++k) {
            const QString ref = codigo(1 + (i * Lineas + k) % Articulos);
            linea.bindValue(0, numero);
            linea.bindValue(1, ref);
            stock.bindValue(0, ref);
            fallo |= !linea.exec() || !stock.exec();
        }
        fallo |= !quitar.exec() || !t.commit();
        if (fallo && error.isEmpty())
            error = c.lastError() + cabecera.lastError().text() + linea.lastError().text() + quitar.lastError().text();
    };
    auto cerrar = [&](int) {
        const auto t = Cuenta::Cerrar_Cuenta(c, sesion, 7, QStringLiteral("Contado"), QDateTime::currentDateTime(),
                                             &error);
        if (t && t->lineas.size() != Lineas)
            error = QStringLiteral("%1 lines settled").arg(t->lineas.size());
        fallo |= !t || t->lineas.size() != Lineas;
        if (t)
            hechos << t->Numero_Ticket.toLongLong();
    };
    const struct {
        const char *nombre;
        std::function<void(int)> vuelta;
    } Medidas[] = {{"bare-settle", bare}, {"settle", cerrar}};
    double mejor[2] = {1e30, 1e30};
    for (int ronda = 0; ronda < 3; ++ronda) {
        double segundos[2] = {0, 0};
        for (int i = 0; i < Vueltas; ++i) {
            for (int m = 0; m < 2; ++m) {
                llenarMesa(i);
                const double antes = bench::cpuSeconds();
                Medidas[m].vuelta(i);
                segundos[m] += bench::cpuSeconds() - antes;
            }
        }
        for (int m = 0; m < 2; ++m)
            mejor[m] = std::min(mejor[m], segundos[m]);
    }
    // The tickets of the measure go again.
    for (const qint64 n : std::as_const(hechos)) {
        c.exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE COD_ART = ?"), {n});
        c.exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC = ?"), {n});
    }
    if (fallo || !dialogos.asked().empty()) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    for (int m = 0; m < 2; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    return 0;
}
