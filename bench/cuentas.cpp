// mostrador_bench_cuentas <folder>
//     On the firm of a folder that mostrador_bench_tickets prepared (its
//     articles and stored tickets), runs the two measures below in turns, one
//     settlement of each per round, and prints "<measure> <seconds> <peak KB>"
//     for each: the time of Vueltas settlements of a 20-line table, each its
//     own transaction. Filling the table before each settlement is not timed.
//
// Measures:
//   bare-settle  the rows a settlement writes (header, 20 lines, 20 stock
//                moves, the table's lines removed) in one bare transaction of
//                prepared statements, with the number given outright
//   settle       the bar till's settlement with stock control on: the year's
//                number, header, lines, stock and removal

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
#include <functional>

namespace {

constexpr int Vueltas = 200;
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
    // The bare tickets take numbers far above any the till gives, dated in a
    // year of their own so that the till's numbering never sees them.
    qint32 numeroBare = qMax(2100000000, c.scalar(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS")).toInt());
    auto bare = [&](int i) {
        db::Transaction t(c);
        const QDateTime ahora = QDateTime::currentDateTime();
        cabecera.bindValue(0, ++numeroBare);
        cabecera.bindValue(1, db::toDbDate(QDate(1990, 1, 1)));
        cabecera.bindValue(2, db::toDbTime(ahora.time()));
        fallo |= !cabecera.exec();
        for (int k = 0; k < Lineas; ++k) {
            const QString ref = codigo(1 + (i * Lineas + k) % Articulos);
            linea.bindValue(0, numeroBare);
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
    };
    // One settlement first: the year's first ticket, when there is none yet,
    // is looked for once among every stored one.
    llenarMesa(0);
    cerrar(0);

    const struct {
        const char *nombre;
        std::function<void(int)> vuelta;
    } Medidas[] = {{"bare-settle", bare}, {"settle", cerrar}};
    double segundos[2] = {0, 0};
    QElapsedTimer reloj;
    for (int i = 0; i < Vueltas; ++i) {
        for (int m = 0; m < 2; ++m) {
            llenarMesa(i);
            reloj.start();
            Medidas[m].vuelta(i);
            segundos[m] += reloj.nsecsElapsed() / 1e9;
        }
    }
    // The bare tickets are the measure's own: they go again.
    c.exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE COD_ART > 2100000000"));
    c.exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC > 2100000000"));
    if (fallo || !dialogos.asked().empty()) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    for (int m = 0; m < 2; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, segundos[m], bench::peakKb());
    return 0;
}
