// mostrador_bench_iva <folder> prepare <invoices>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with, in one
//     year, <invoices> sales invoices and as many tickets, three lines each,
//     and a tenth as many purchase invoices of two lines.
// mostrador_bench_iva <folder> year
//     Runs the measures below in turns, Vueltas rounds, and prints
//     "<measure> <seconds> <peak KB>" for each, the best round of each, then
//     "connections-opened <n>": the data-base logins the rounds made.
//
//   bare-sums  the year's counts and plain sums of the three kinds of
//              document straight over their tables, no rounding
//   bare-rounded  the same, each sales and ticket line's amounts rounded
//              to cents by the engine's ROUND before they are added: the
//              figures the relation shows, by the plainest statements
//   calculate  the VAT relation of the year, every sales and ticket line
//              rounded to cents before it is added, on the session's
//              connection as the window takes it

#include "comun.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "tax/calculoiva.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

constexpr int Vueltas = 5;
constexpr int Lineas = 3;
const QDate Inicio(2025, 1, 1);
const QDate Fin(2025, 12, 31);

bool preparar(int facturas)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    db::Transaction t(c);
    QSqlQuery venta(c.database()), lineaVenta(c.database()), ticket(c.database()), lineaTicket(c.database()),
        compra(c.database()), lineaCompra(c.database());
    venta.prepare(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE, TIPO) VALUES (?, ?, 1, 'Venta')"));
    lineaVenta.prepare(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ) "
                                      "VALUES (?, 'ARTICULO', ?, ?, ?, ?, ?)"));
    ticket.prepare(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"));
    lineaTicket.prepare(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                       "VALUES (?, 'ARTICULO', ?, ?, ?, ?)"));
    compra.prepare(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR) VALUES (?, ?, 1)"));
    lineaCompra.prepare(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) "
                                       "VALUES (?, ?, 21, ?, 0, 0, 0, 0)"));
    for (int i = 1; i <= facturas; ++i) {
        const QVariant fecha = db::toDbDate(Inicio.addDays(i % 365));
        venta.bindValue(0, i);
        venta.bindValue(1, fecha);
        ticket.bindValue(0, i);
        ticket.bindValue(1, fecha);
        if (!venta.exec() || !ticket.exec())
            return false;
        for (int l = 0; l < Lineas; ++l) {
            const double precio = 0.125 + (i * Lineas + l) % 997 * 0.37;
            lineaVenta.bindValue(0, i);
            lineaVenta.bindValue(1, 1 + l);
            lineaVenta.bindValue(2, precio);
            lineaVenta.bindValue(3, l == 2 ? 10 : 21);
            lineaVenta.bindValue(4, l == 1 ? 15 : 0);
            lineaVenta.bindValue(5, l == 0 ? 5.2 : 0);
            lineaTicket.bindValue(0, i);
            lineaTicket.bindValue(1, 1 + l);
            lineaTicket.bindValue(2, precio * 1.21);
            lineaTicket.bindValue(3, l == 2 ? 10 : 0);
            lineaTicket.bindValue(4, l == 2 ? 10 : 21);
            if (!lineaVenta.exec() || !lineaTicket.exec())
                return false;
        }
        if (i % 10 == 0) {
            compra.bindValue(0, i / 10);
            compra.bindValue(1, fecha);
            if (!compra.exec())
                return false;
            for (int l = 0; l < 2; ++l) {
                lineaCompra.bindValue(0, i / 10);
                lineaCompra.bindValue(1, 100 + l);
                lineaCompra.bindValue(2, (100 + l) * 0.21);
                if (!lineaCompra.exec())
                    return false;
            }
        }
    }
    for (QSqlQuery *q : {&venta, &lineaVenta, &ticket, &lineaTicket, &compra, &lineaCompra})
        q->finish();
    return t.commit() && c.exec(QStringLiteral("ANALYZE"));
}

// The counts and the sums of the year, each sales and ticket line's amount
// passed through `linea` first: as it stands (the plain sums) or rounded to
// cents by the engine's own ROUND (the figures the relation shows).
bool sumasDirectas(db::Connection &c, const std::function<QString(const QString &)> &linea)
{
    const QVariantList periodo{db::toDbDate(Inicio), db::toDbDate(Fin)};
    const QString ventas = QStringLiteral("L.PREUNID * L.UNID");
    const QString cobrado = QStringLiteral("L.PRE_ART * L.UNI_ART * (1 - L.DESC_ART / 100)");
    const QString base = QStringLiteral("L.PRE_ART * L.UNI_ART * (1 - L.DESC_ART / 100) / (1 + L.IVA_ART / 100)");
    const QStringList sentencias = {
        QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE FECHA BETWEEN ? AND ?"),
        QStringLiteral("SELECT SUM(L.BASE), SUM(L.C_IVA), SUM(L.C_RET), SUM(L.BASE + L.C_IVA - L.C_RET) "
                       "FROM T_ARTFACTCOMP L INNER JOIN T_FACTCOMPRAS F ON L.COD_ART = F.COD_FACTC "
                       "WHERE F.FECHA BETWEEN ? AND ?"),
        QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE FECHA BETWEEN ? AND ?"),
        QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4) "
                       "FROM T_FACTVENTAS F INNER JOIN T_ARTFACTVENT L ON L.COD_ART = F.COD_FACTV "
                       "WHERE F.FECHA BETWEEN ? AND ?")
            .arg(linea(ventas), linea(ventas + QStringLiteral(" * L.IVA / 100")),
                 linea(ventas + QStringLiteral(" * L.RETENCION / 100")),
                 linea(ventas + QStringLiteral(" * (1 + (L.IVA + L.REQ - L.RETENCION) / 100)"))),
        QStringLiteral("SELECT count(*) FROM T_TICKETS WHERE FEC_FAC BETWEEN ? AND ?"),
        QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4) "
                       "FROM T_TICKETS T INNER JOIN T_ARTTICK L ON L.COD_ART = T.COD_FAC "
                       "WHERE T.FEC_FAC BETWEEN ? AND ?")
            .arg(linea(base), linea(base + QStringLiteral(" * L.IVA_ART / 100")),
                 linea(QStringLiteral("L.PRE_ART * L.UNI_ART * L.DESC_ART / 100")), linea(cobrado)),
    };
    for (const QString &s : sentencias) {
        auto q = c.select(s, periodo);
        if (!q || !q->next())
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    if (*medida != u"year") {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }
    Sesion sesion;
    auto empresa = bench::abrirEmpresa(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    QString error;
    bool fallo = false;
    const auto redondeo = [&c](const QString &x) {
        return c.engine() == db::Engine::PostgreSQL ? QStringLiteral("ROUND(CAST(%1 AS numeric), 2)").arg(x)
                                                    : QStringLiteral("ROUND(%1, 2)").arg(x);
    };
    const struct {
        const char *nombre;
        std::function<void()> vuelta;
    } Medidas[] = {{"bare-sums", [&] { fallo |= !sumasDirectas(c, [](const QString &x) { return x; }); }},
                   {"bare-rounded", [&] { fallo |= !sumasDirectas(c, redondeo); }},
                   // As the window calculates: on the session's connection.
                   {"calculate", [&] {
                        db::Connection ventana = Configuracion::Conexion_Empresa(sesion);
                        fallo |= !CalculoIva::Calcular_Iva(ventana, Inicio, Fin, &error);
                    }}};
    constexpr int N = std::size(Medidas);
    double mejor[N];
    std::fill(mejor, mejor + N, 1e30);
    // The first calculation of a session may log in; the measured ones do not.
    Medidas[N - 1].vuelta();
    const quint64 conexiones = db::Connection::opened();
    QElapsedTimer reloj;
    for (int i = 0; i < Vueltas; ++i) {
        for (int m = 0; m < N; ++m) {
            reloj.start();
            Medidas[m].vuelta();
            mejor[m] = std::min(mejor[m], reloj.nsecsElapsed() / 1e9);
        }
    }
    if (fallo) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(c.lastError()));
        return 1;
    }
    for (int m = 0; m < N; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    std::printf("connections-opened %llu\n", static_cast<unsigned long long>(db::Connection::opened() - conexiones));
    return 0;
}
