// mostrador_bench_cierre <folder> prepare <rows>
//     Makes a program folder holding firm 1 with a chart of 210 accounts in
//     groups 1 to 7 (129000000 and 120000000 among them) and a journal
//     "T_2024" of <rows> lines (entries of two lines spread over the year).
// mostrador_bench_cierre <folder> <measure>
//     Runs the measure Vueltas times on that folder, each time on the same
//     year (a temporary result line added before, the closing's entries
//     removed after, neither timed), and prints "<measure> <best seconds>
//     <peak KB>", the seconds being the processor time of this process.
//
// Measures:
//   bare   the statements a closing needs, run bare in one transaction: the
//          entries' balance checked, the temporary line deleted, the group 6
//          and group 7 balances, the highest entry read before each entry,
//          the same rows inserted
//   close  the year's closing through the program (Cierre_de_Ejercicio)

#include "comun.h"
#include "journal/cierre.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Vueltas = 3;
constexpr int CuentasPorGrupo = 30;
const QString Tabla = QStringLiteral("T_2024");

QString cuenta(int i)
{
    const int grupo = 1 + i / CuentasPorGrupo % 7;
    return QStringLiteral("%1%2").arg(grupo).arg(i % CuentasPorGrupo, 8, 10, QLatin1Char('0'));
}

bool preparar(int filas)
{
    QList<std::pair<QString, QString>> plan{{Cierre::CuentaResultado, QStringLiteral("RESULTADO DEL EJERCICIO")},
                                            {Cierre::CuentaRemanente, QStringLiteral("REMANENTE")}};
    for (int i = 0; i < 7 * CuentasPorGrupo; ++i)
        plan << std::make_pair(cuenta(i), QStringLiteral("CUENTA ") + cuenta(i));
    return bench::nuevoDiario(
        plan, filas, [](int asiento, int lado) { return cuenta((asiento * 7 + lado * 13) % (7 * CuentasPorGrupo)); },
        [](int asiento) { return 10.25 + (asiento % 997); });
}

// The statements of a closing, bare: what the data base must do for it.
bool bare(db::Connection &c)
{
    // SQLite takes the write lock at once, as the program's transaction does.
    bool ok = c.exec(c.engine() == db::Engine::PostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery descuadrados(c.database());
    ok = ok && descuadrados.exec(QStringLiteral("SELECT Asiento, SUM(Debe), SUM(Haber) FROM T_2024 WHERE Asiento <> -1 "
                                                "GROUP BY Asiento HAVING SUM(Debe) <> SUM(Haber) OR SUM(Debe) IS NULL "
                                                "OR SUM(Haber) IS NULL ORDER BY Asiento"));
    while (ok && descuadrados.next())
        ok = false;  // the bench's year balances
    ok = ok && c.exec(QStringLiteral("DELETE FROM T_2024 WHERE Asiento = -1"));
    QSqlQuery insertar(c.database());
    ok = ok && insertar.prepare(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                               "VALUES (?, '2024-12-31', ?, 'Asiento de Cierre', ?, ?)"));
    auto escribir = [&](int asiento, const QString &cuentaLinea, double debe, double haber) {
        insertar.bindValue(0, asiento);
        insertar.bindValue(1, cuentaLinea);
        insertar.bindValue(2, debe);
        insertar.bindValue(3, haber);
        ok = ok && insertar.exec();
    };
    auto maximo = [&] {
        QSqlQuery q(c.database());
        ok = ok && q.exec(QStringLiteral("SELECT MAX(Asiento) FROM T_2024")) && q.next();
        return q.value(0).toInt();
    };
    auto grupo = [&](const char *digito, const char *expresion, bool alHaber) {
        QSqlQuery q(c.database());
        ok = ok && q.exec(QStringLiteral("SELECT d.Cuenta, c.DESCRIPCION, SUM(%1) AS SALDO FROM T_2024 d LEFT JOIN "
                                         "T_CUENTAS c ON c.COD_CUENTA = d.Cuenta WHERE d.Cuenta LIKE '%2%' GROUP BY "
                                         "d.Cuenta, c.DESCRIPCION HAVING SUM(%1) <> 0 ORDER BY d.Cuenta")
                                  .arg(QString::fromLatin1(expresion), QString::fromLatin1(digito)));
        QList<std::pair<QString, double>> filas;
        while (q.next())
            filas << std::make_pair(q.value(0).toString(), q.value(2).toDouble());
        if (filas.isEmpty())
            return;
        const int asiento = maximo() + 1;
        double total = 0;
        for (const auto &[cuentaFila, saldo] : std::as_const(filas)) {
            const double a = std::abs(saldo);
            escribir(asiento, cuentaFila, (saldo > 0) != alHaber ? a : 0, (saldo > 0) != alHaber ? 0 : a);
            total += saldo;
        }
        escribir(asiento, Cierre::CuentaResultado, (total > 0) == alHaber ? std::abs(total) : 0,
                 (total > 0) == alHaber ? 0 : std::abs(total));
    };
    grupo("6", "d.Debe - d.Haber", true);
    grupo("7", "d.Haber - d.Debe", false);
    QSqlQuery comprobar(c.database());
    ok = ok && comprobar.exec(QStringLiteral("SELECT d.Cuenta, c.DESCRIPCION, SUM(d.Haber - d.Debe) FROM T_2024 d INNER "
                                             "JOIN T_CUENTAS c ON c.COD_CUENTA = d.Cuenta WHERE d.Cuenta = '129000000' "
                                             "GROUP BY d.Cuenta, c.DESCRIPCION")) &&
         comprobar.next();
    const double b = comprobar.value(2).toDouble();
    if (b != 0) {
        const int asiento = maximo() + 1;
        escribir(asiento, Cierre::CuentaResultado, b > 0 ? b : 0, b > 0 ? 0 : -b);
        escribir(asiento, Cierre::CuentaRemanente, b > 0 ? 0 : -b, b > 0 ? b : 0);
    }
    comprobar.finish();
    return c.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")) && ok;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    Sesion sesion;
    auto empresa = bench::abrirEmpresa(sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    std::function<bool()> medir;
    if (*medida == u"bare")
        medir = [&] { return bare(c); };
    else if (*medida == u"close")
        medir = [&] { return Cierre::Cierre_de_Ejercicio(sesion, c, Tabla).fin == Cierre::Resultado::Fin::Hecho; };
    else {
        std::fprintf(stderr, "unknown measure %s\n", qPrintable(*medida));
        return 2;
    }
    const int ultimo = c.scalar(QStringLiteral("SELECT MAX(Asiento) FROM T_2024")).toInt();
    double mejor = 1e9;
    qint64 escritas = -1;
    for (int i = 0; i < Vueltas; ++i) {
        c.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES (-1, "
                              "'2024-12-31', '129000000', 'Resultado', 0, 123)"));
        const double antes = bench::cpuSeconds();
        const bool ok = medir();
        mejor = std::min(mejor, bench::cpuSeconds() - antes);
        const qint64 n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_2024 WHERE Asiento > ?"), {ultimo}).toLongLong();
        c.exec(QStringLiteral("DELETE FROM T_2024 WHERE Asiento > ?"), {ultimo});
        if (!ok || n == 0 || (escritas >= 0 && n != escritas)) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(*medida));
            return 1;
        }
        escritas = n;
    }
    std::printf("%s %.4f %ld %lld\n", qPrintable(*medida), mejor, bench::peakKb(), escritas);
    return 0;
}
