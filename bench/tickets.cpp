// mostrador_bench_tickets <folder> prepare <tickets>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with 1,000
//     articles and <tickets> stored tickets of one line each.
// mostrador_bench_tickets <folder> lines
//     Runs the three measures below in turns, one operation of each per
//     round, so that the disk's changing speed at committing weighs on all
//     three alike, and prints "<measure> <seconds> <peak KB>" for each: the
//     time of Vueltas operations, each its own transaction.
//
// Measures:
//   bare-line    the rows one accepted line writes (the line, the article's
//                stock), in one bare transaction of prepared statements
//   accept-line  the till's accept of a new line with stock control on
//   new-ticket   the till's new ticket (numbered and its header stored)
//
// Every run adds its rows to the folder's firm; the tickets it makes lie
// above the prepared ones, so later runs measure on the same numbers of rows
// give or take a few thousand.

#include "comun.h"
#include "platform/db/connection.h"
#include "platform/db/datalink.h"
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "shoptill/tickets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

constexpr int Vueltas = 300;
constexpr int Articulos = 1000;

QString codigo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }

bool preparar(int tickets)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    db::Transaction t(c);
    QSqlQuery articulo(c.database()), cabecera(c.database()), linea(c.database());
    articulo.prepare(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, IVA_ART) VALUES (?, "
                                    "?, 12.1, 30000, 21)"));
    for (int i = 1; i <= Articulos; ++i) {
        articulo.bindValue(0, codigo(i));
        articulo.bindValue(1, QStringLiteral("ARTICULO %1").arg(i));
        if (!articulo.exec())
            return false;
    }
    cabecera.prepare(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, "
                                    "'Contado')"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                 "IVA_ART) VALUES (?, ?, 'ARTICULO', 1, 12.1, 0, 21)"));
    const QVariant fecha = db::toDbDate(QDate(2025, 6, 1));
    const QVariant hora = db::toDbTime(QTime(10, 0));
    for (int i = 1; i <= tickets; ++i) {
        const qint32 numero = 25000000 + i;
        cabecera.bindValue(0, numero);
        cabecera.bindValue(1, fecha);
        cabecera.bindValue(2, hora);
        linea.bindValue(0, numero);
        linea.bindValue(1, codigo(1 + i % Articulos));
        if (!cabecera.exec() || !linea.exec())
            return false;
    }
    articulo.finish();
    cabecera.finish();
    linea.finish();
    return t.commit() && c.exec(QStringLiteral("ANALYZE"));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;

    ui::ScriptedDialogs dialogos;
    ui::ScopedProvider alcance(dialogos);
    Sesion sesion;
    auto empresa = bench::empresaConStock(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    // The lines of the measures go into one ticket of their own.
    QString error;
    const auto ticket = Tickets::Nuevo_Ticket(c, QDateTime::currentDateTime(), &error);
    if (!ticket) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (*medida != u"lines") {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }
    bool fallo = false;
    QSqlQuery linea(c.database()), stock(c.database());
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                 "IVA_ART) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    stock.prepare(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = STK_ART - ? WHERE COD_ART = ?"));
    auto bare = [&](int i) {
        db::Transaction t(c);
        const QVariantList v = {*ticket, codigo(1 + i % Articulos), QStringLiteral("ARTICULO"), 1.0,
                                QStringLiteral("12.1000"), 0.0, 21.0};
        for (int k = 0; k < v.size(); ++k)
            linea.bindValue(k, v.at(k));
        stock.bindValue(0, 1);
        stock.bindValue(1, codigo(1 + i % Articulos));
        fallo |= !linea.exec() || !stock.exec() || !t.commit();
    };
    auto aceptar = [&](int i) {
        const Tickets::Cajas cajas{codigo(1 + i % Articulos), QStringLiteral("articulo"), QStringLiteral("1"),
                                   QStringLiteral("12,10"), QStringLiteral("0"), QStringLiteral("21")};
        fallo |= !Tickets::Aceptar_Linea(c, sesion, *ticket, std::nullopt, cajas);
    };
    auto nuevo = [&](int) { fallo |= !Tickets::Nuevo_Ticket(c, QDateTime::currentDateTime(), &error); };
    const struct {
        const char *nombre;
        std::function<void(int)> vuelta;
    } Medidas[] = {{"bare-line", bare}, {"accept-line", aceptar}, {"new-ticket", nuevo}};
    double segundos[3] = {0, 0, 0};
    QElapsedTimer reloj;
    for (int i = 0; i < Vueltas; ++i) {
        for (int m = 0; m < 3; ++m) {
            reloj.start();
            Medidas[m].vuelta(i);
            segundos[m] += reloj.nsecsElapsed() / 1e9;
        }
    }
    if (fallo || !dialogos.asked().empty()) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    for (int m = 0; m < 3; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, segundos[m], bench::peakKb());
    return 0;
}
