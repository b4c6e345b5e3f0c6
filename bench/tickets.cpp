// mostrador_bench_tickets <folder> prepare <tickets>
//     Adds to firm 1 of a folder that mostrador_bench prepared (its articles)
//     <tickets> tickets of this year, five lines each, numbered in the order
//     of their dates as the tills number them (cash and card, two VAT rates).
//     Every article gets stock enough and no minimum.
// mostrador_bench_tickets <folder> enter
//     The shop till's line by code and Enter against the bare work, in turns
//     (one unmeasured turn of each, then Vueltas operations of each per round,
//     three rounds), and prints
//     "<measure> <seconds of the best round> <peak KB>":
//
//   bare-enter  the article read on its key, its line stored, its stock
//               lowered, one bare transaction, then the ticket's lines and
//               totals read as the grid and the boxes show them
//   enter       the till window from the main window's menu, scanner mode: a
//               code typed into the reference box and Enter, through to the
//               stored line, the stock and the totals shown
//
// The lines go into one ticket the run starts; the run removes it at the end.

#include "comun.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/tickets.h"
#include "shoptill/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Vueltas = 100;
constexpr int Lineas = 5;

QString codigo(qint64 i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }

bool preparar(int tickets)
{
    db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
    const int articulos = c.scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN")).toInt();
    if (articulos == 0) {
        std::fprintf(stderr, "no articles: run mostrador_bench <folder> prepare first\n");
        return false;
    }
    db::Transaction t(c);
    if (!c.exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 30000, STKM_ART = 0")))
        return false;
    QSqlQuery cabecera(c.database()), linea(c.database());
    cabecera.prepare(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, ?)"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                 "IVA_ART) VALUES (?, ?, ?, ?, 12.1, ?, ?)"));
    const QDate hoy = QDate::currentDate();
    const QDate enero(hoy.year(), 1, 1);
    const qint64 dias = enero.daysTo(hoy) + 1;
    const QVariant hora = db::toDbTime(QTime(10, 0));
    for (qint64 i = 0; i < tickets; ++i) {
        const qint64 numero = Tickets::Base_Primer_Numero(hoy) + i + 1;
        cabecera.bindValue(0, numero);
        cabecera.bindValue(1, db::toDbDate(enero.addDays(i * dias / tickets)));
        cabecera.bindValue(2, hora);
        cabecera.bindValue(3, i % 3 == 0 ? QStringLiteral("Tarjeta") : QStringLiteral("Contado"));
        if (!cabecera.exec())
            return false;
        for (int l = 0; l < Lineas; ++l) {
            const qint64 articulo = 1 + (i * Lineas + l) % articulos;
            linea.bindValue(0, numero);
            linea.bindValue(1, codigo(articulo));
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

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    if (*medida != u"enter") {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }

    ui::ScriptedDialogs dialogos;
    ui::ScopedProvider alcance(dialogos);
    FrmPadre padre;
    auto empresa = bench::empresaConStock(padre.sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    padre.sesion.IVA_DEFAULT = 21;
    ShopTill::Registrar_Ventanas(padre);
    padre.resize(1024, 768);
    padre.show();
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    FrmTickets *till = padre.hija<FrmTickets>();
    if (!till) {
        std::fprintf(stderr, "no till window\n");
        return 1;
    }
    // A new ticket, its first line open.
    QTest::mouseClick(till->CmdPrincipal[0], Qt::LeftButton);
    bool ok = false;
    const qint32 ticket = till->TxtFinal[0]->text().toInt(&ok);
    const int articulos = c.scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN")).toInt();
    if (!ok || articulos == 0) {
        std::fprintf(stderr, "no ticket started or no articles\n");
        return 1;
    }
    // Codes spread over the whole article file.
    auto codigoDe = [&](int i) { return codigo(1 + (qint64(i) * 7919) % articulos); };

    bool fallo = false;
    QSqlQuery articulo(c.database()), linea(c.database()), stock(c.database()), totales(c.database()),
        lineas(c.database());
    lineas.prepare(QStringLiteral("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, COD_ART, TOT_ART, "
                                  "ID_ART FROM T_ARTTICK WHERE COD_ART = ? ORDER BY ID_ART"));
    articulo.prepare(QStringLiteral("SELECT COD_ART, DES_ART, PVP1_ART, IVA_ART FROM T_ALMACEN WHERE COD_ART = ?"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                 "IVA_ART) VALUES (?, ?, ?, 1, ?, 0, ?)"));
    stock.prepare(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = STK_ART - 1 WHERE COD_ART = ?"));
    const QString importe = Tickets::Importe_Linea();
    totales.prepare(QStringLiteral("SELECT SUM(%1 / (1 + IVA_ART / 100.0)), SUM(%1 - %1 / (1 + IVA_ART / 100.0)), "
                                   "SUM((PRE_ART * UNI_ART) * (DESC_ART / 100.0)), SUM(%1) FROM T_ARTTICK WHERE "
                                   "COD_ART = ?")
                        .arg(importe));
    auto bare = [&](int i) {
        db::Transaction t(c);
        articulo.bindValue(0, codigoDe(i));
        fallo |= !articulo.exec() || !articulo.next();
        const QVariantList v = {ticket, articulo.value(0), articulo.value(1), articulo.value(2), articulo.value(3)};
        articulo.finish();
        for (int k = 0; k < v.size(); ++k)
            linea.bindValue(k, v.at(k));
        stock.bindValue(0, codigoDe(i));
        totales.bindValue(0, ticket);
        fallo |= !linea.exec() || !stock.exec();
        fallo |= !t.commit();
        lineas.bindValue(0, ticket);
        fallo |= !lineas.exec();
        QVariantList vistas;
        while (lineas.next())
            for (int k = 0; k < 9; ++k)
                vistas << lineas.value(k);
        lineas.finish();
        fallo |= vistas.isEmpty() || !totales.exec() || !totales.next();
        totales.finish();
    };
    auto enter = [&](int i) {
        QLineEdit *referencia = till->TxtArticulo[1];
        referencia->setText(codigoDe(i));
        QTest::keyClick(referencia, Qt::Key_Return);
    };
    const struct {
        const char *nombre;
        std::function<void(int)> vuelta;
    } Medidas[] = {{"bare-enter", bare}, {"enter", enter}};
    // One turn of each first, unmeasured: what a session does once (the
    // search dialog made, the statements prepared) is not a line's work.
    for (int m = 0; m < 2; ++m)
        Medidas[m].vuelta(3 * Vueltas + m);
    double mejor[2] = {1e30, 1e30};
    for (int ronda = 0; ronda < 3; ++ronda) {
        double segundos[2] = {0, 0};
        for (int i = 0; i < Vueltas; ++i) {
            for (int m = 0; m < 2; ++m) {
                const double antes = bench::cpuSeconds();
                Medidas[m].vuelta(ronda * Vueltas + i);
                segundos[m] += bench::cpuSeconds() - antes;
            }
        }
        for (int m = 0; m < 2; ++m)
            mejor[m] = std::min(mejor[m], segundos[m]);
    }
    // Each turn of each, the unmeasured ones too, stored one line of the ticket.
    const int guardadas =
        c.scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICK WHERE COD_ART = ?"), {ticket}).toInt();
    if (fallo || !dialogos.asked().empty() || guardadas != 2 * (3 * Vueltas + 1)) {
        std::fprintf(stderr, "failed: %d lines stored; %s %s\n", guardadas, qPrintable(c.lastError()),
                     qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    for (int m = 0; m < 2; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    // The measure's ticket goes again.
    till->close();
    c.exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE COD_ART = ?"), {ticket});
    c.exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC = ?"), {ticket});
    return 0;
}
