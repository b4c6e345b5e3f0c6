// mostrador_bench_diario <folder> prepare <rows>
//     Makes a program folder holding firm 1 with a chart of 20 groups and 200
//     accounts and a journal "T_2024" of <rows> lines (entries of two lines
//     spread over the year).
// mostrador_bench_diario <folder> <measure>
//     Runs one measure Vueltas times on that folder and prints
//     "<measure> <best seconds> <peak KB>".
//
// Measures:
//   open           the journal window opened from its menu item, its first
//                  lines shown
//   save           one line added and saved in the open window
//   bare-ledger    the grouped statement of one account's sums in the year
//   ledger         the ledger of that account in the window (listing and totals)
//   bare-balance   the grouped statement of the year's sums per three-digit group
//   balance        the trial balance in the window (listing and totals)
//   bare-auxiliar  the grouped statement of the year's sums per account
//   auxiliar       the auxiliary trial balance in the window

#include "comun.h"
#include "journal/frmlibrodiario.h"
#include "journal/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <cstdio>
#include <functional>

namespace {

constexpr int Vueltas = 5;
constexpr int Grupos = 20;
constexpr int CuentasPorGrupo = 10;
const QString Tabla = QStringLiteral("T_2024");

QString grupo(int g) { return QString::number(100 + g * 31); }
QString cuenta(int i) { return grupo(i / CuentasPorGrupo) + QStringLiteral("%1").arg(i % CuentasPorGrupo, 6, 10, QLatin1Char('0')); }

bool preparar(int filas)
{
    QList<std::pair<QString, QString>> plan;
    for (int g = 0; g < Grupos; ++g)
        plan << std::make_pair(grupo(g), QStringLiteral("GRUPO %1").arg(g));
    for (int i = 0; i < Grupos * CuentasPorGrupo; ++i)
        plan << std::make_pair(cuenta(i), QStringLiteral("CUENTA %1").arg(i));
    return bench::nuevoDiario(
        plan, filas,
        [](int asiento, int lado) { return cuenta((asiento * 7 + lado * 13) % (Grupos * CuentasPorGrupo)); },
        [](int asiento) { return 10.0 + (asiento % 997); });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    ui::ScriptedDialogs dialogos;
    ui::ScopedProvider alcance(dialogos);
    FrmPadre padre;
    auto empresa = bench::abrirEmpresa(padre.sesion);
    if (!empresa)
        return 1;
    db::Connection &c = *empresa;
    padre.sesion.AnoActual = Tabla;
    padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    Journal::Registrar_Ventanas(padre);
    padre.resize(1024, 768);
    padre.show();
    QApplication::processEvents();

    const QString unaCuenta = cuenta(77);
    const QVariantList periodo{QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")};
    bool fallo = false;
    auto bare = [&](const QString &sql, const QVariantList &params) {
        return [&, sql, params] {
            QSqlQuery q(c.database());
            q.prepare(sql);
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params.at(i));
            fallo |= !q.exec();
            int filas = 0;
            while (q.next())
                ++filas;
            fallo |= filas == 0;
        };
    };
    FrmLibroDiario *w = nullptr;
    std::function<void()> antes = [] {};
    std::function<void()> medir;
    if (*medida == u"open") {
        medir = [&] {
            w = FrmLibroDiario::LibroDiario_Click(padre);
            QApplication::processEvents();
            fallo |= w->DataGrid1->model()->rowCount() == 0;
        };
    } else if (*medida == u"save") {
        w = FrmLibroDiario::LibroDiario_Click(padre);
        medir = [&] {
            int i = 0;
            w->CmdCliente_Click(i);
            w->TxtCuenta->setText(unaCuenta);
            w->TxtDescripcion->setText(QStringLiteral("Linea del banco de pruebas"));
            w->TxtDebe->setText(QStringLiteral("12,50"));
            i = 2;
            w->CmdCliente_Click(i);
            QApplication::processEvents();
            fallo |= w->estado() != FrmLibroDiario::Estado::Navegando;
        };
    } else if (*medida == u"bare-ledger") {
        medir = bare(QStringLiteral("SELECT Cuenta, SUM(Debe), SUM(Haber) FROM T_2024 WHERE Cuenta = ? AND Fecha BETWEEN ? "
                                    "AND ? GROUP BY Cuenta"),
                     QVariantList{unaCuenta} + periodo);
    } else if (*medida == u"bare-balance") {
        medir = bare(QStringLiteral("SELECT SUBSTR(Cuenta, 1, 3), SUM(Debe), SUM(Haber) FROM T_2024 WHERE Fecha BETWEEN ? "
                                    "AND ? GROUP BY SUBSTR(Cuenta, 1, 3)"),
                     periodo);
    } else if (*medida == u"bare-auxiliar") {
        medir = bare(QStringLiteral("SELECT Cuenta, SUM(Debe), SUM(Haber) FROM T_2024 WHERE Fecha BETWEEN ? AND ? GROUP BY "
                                    "Cuenta"),
                     periodo);
    } else if (*medida == u"ledger" || *medida == u"balance" || *medida == u"auxiliar") {
        const bool mayor = *medida == u"ledger";
        w = mayor ? FrmLibroDiario::LibroMayor_Click(padre)
                  : *medida == u"balance" ? FrmLibroDiario::BalanceS_Click(padre) : FrmLibroDiario::Auxiliar_Click(padre);
        if (mayor)
            w->TxtCCuenta->setText(unaCuenta);
        antes = [&] {
            if (!mayor)
                dialogos.thenAnswer(ui::Answer::No);
        };
        medir = [&] {
            w->CmdConsultar_Click();
            QApplication::processEvents();
            fallo |= w->DataGrid1->model()->rowCount() == 0 || w->TxtTotalDebe->text().isEmpty();
        };
    } else {
        std::fprintf(stderr, "unknown measure %s\n", qPrintable(*medida));
        return 2;
    }
    double mejor = 1e9;
    QElapsedTimer reloj;
    for (int i = 0; i < Vueltas; ++i) {
        antes();
        reloj.start();
        medir();
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e9);
    }
    if (*medida == u"save")
        c.exec(QStringLiteral("DELETE FROM T_2024 WHERE Descripcion = 'Linea del banco de pruebas'"));
    const auto preguntas = dialogos.asked().size();
    const bool esperadas = preguntas == (*medida == u"balance" || *medida == u"auxiliar" ? size_t(Vueltas) : 0u);
    if (fallo || !esperadas) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(*medida), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    std::printf("%s %.4f %ld\n", qPrintable(*medida), mejor, bench::peakKb());
    return 0;
}
