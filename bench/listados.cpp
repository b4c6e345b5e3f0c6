// mostrador_bench_listados <folder> prepare <articles>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with
//     <articles> articles.
// mostrador_bench_listados <folder> <measure>
//     Runs one measure in turns, Vueltas rounds, and prints
//     "<measure> <seconds> <peak KB>", the best round:
//
//   bare-code      the article listing's statement by code, its first page
//                  of rows read straight from the data base
//   list-code      the same listing prepared and listed in the windows
//                  until the viewer shows its first rows
//   bare-margin    the listing sorted by the margin (an expression: every
//                  row is sorted before the first comes)
//   list-margin    the same through the windows
//   bare-xlsx      the listing by code written cell by cell into a workbook
//                  straight from the statement, one round
//   export         the viewer's export of the same listing, one round
//
// Each measure runs in a process of its own, so its peak memory is its own.

#include "comun.h"
#include "listings/conjuntos.h"
#include "listings/exportacionlistado.h"
#include "platform/spreadsheet/xlsx.h"
#include "listings/frmlistados.h"
#include "listings/frmselcampos.h"
#include "shell/frmpadre.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Vueltas = 5;
constexpr int Pagina = Listados::ModeloListado::Pagina;

bool preparar(int articulos)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    db::Transaction t(c);
    QSqlQuery q(c.database());
    q.prepare(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, STK_ART, IVA_ART) "
                             "VALUES (?, ?, 'FAMILIA', ?, ?, ?, 21)"));
    for (int i = 0; i < articulos; ++i) {
        q.bindValue(0, QStringLiteral("A%1").arg((i * 7919) % articulos, 7, 10, QChar(u'0')));
        q.bindValue(1, QStringLiteral("ARTICULO NUMERO %1").arg(i));
        q.bindValue(2, 1 + i % 997 * 0.37);
        q.bindValue(3, 2 + i % 991 * 0.51);
        q.bindValue(4, i % 50);
        if (!q.exec())
            return false;
    }
    return t.commit();
}

// The first page of `sql`, read as a bare forward query does.
bool primeraPagina(db::Connection &c, const QString &sql)
{
    auto q = c.select(sql);
    if (!q)
        return false;
    int n = 0;
    while (n < Pagina && q->next()) {
        for (int i = 0; i < q->record().count(); ++i)
            q->value(i);
        ++n;
    }
    return n == Pagina;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    FrmPadre padre;
    auto empresa = bench::abrirEmpresa(padre.sesion);
    if (!empresa)
        return 1;
    const bool exportar = *medida == u"export" || *medida == u"bare-xlsx";
    const bool margen = medida->endsWith(QLatin1String("margin"));
    const bool ventanas = medida->startsWith(QLatin1String("list"));
    if (!exportar && !margen && !medida->endsWith(QLatin1String("code"))) {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }
    const QString sql = QStringLiteral("Select distinct COD_ART , DES_ART , PVD_ART , (PVP1_ART / (1 + (IVA_ART / 100))"
                                       "-PVD_ART) AS MARGEN_ART from T_ALMACEN order by %1 ASC NULLS FIRST, 1 NULLS "
                                       "FIRST, 2 NULLS FIRST, 3 NULLS FIRST, 4 NULLS FIRST")
                            .arg(margen ? QStringLiteral("MARGEN_ART") : QStringLiteral("COD_ART"));
    FrmSelCampos &w = FrmSelCampos::Instancia(padre);
    w.Cargar_Campos(*Listados::Conjunto(QStringLiteral("Cargar_Campos_Articulos")));
    for (int i : {1, 4, 5}) {
        w.Campo[i]->setChecked(true);
        w.Campo_Click(i);
    }
    w.OptOrden[margen ? 5 : 0]->setChecked(true);
    double mejor = 1e30;
    QElapsedTimer reloj;
    if (exportar) {
        reloj.start();
        bool ok = w.CmdListar_Click();
        const QString fichero = QStringLiteral("listado.xlsx");
        QString error;
        if (*medida == u"export") {
            FrmListados &v = FrmListados::Instancia(padre);
            reloj.start();
            ok = ok && Listados::Exportar_Listado(*empresa, v.Datos_Listado(), v.DFormatoExcel(), fichero, &error);
        } else {
            reloj.start();
            auto q = empresa->select(sql);
            xlsx::Escritor hoja(fichero);
            hoja.formatoColumna(2, QStringLiteral("###,###,##0.00"));
            hoja.formatoColumna(3, QStringLiteral("###,###,##0.00"));
            ok = ok && q.has_value();
            while (ok && q->next())
                ok = hoja.anadirFila({q->value(0), q->value(1), q->value(2), q->value(3)});
            ok = hoja.terminar(&error) && ok;
        }
        if (!ok) {
            std::fprintf(stderr, "failed: %s %s\n", qPrintable(error), qPrintable(empresa->lastError()));
            return 1;
        }
        std::printf("%s %.4f %ld\n", qPrintable(*medida), reloj.nsecsElapsed() / 1e9, bench::peakKb());
        return 0;
    }
    for (int v = 0; v < Vueltas; ++v) {
        reloj.start();
        bool ok;
        if (ventanas) {
            ok = w.CmdListar_Click() &&
                 FrmListados::Instancia(padre).DTA_Listado->model()->rowCount() == Pagina;
        } else {
            ok = primeraPagina(*empresa, sql);
        }
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(empresa->lastError()));
            return 1;
        }
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e9);
    }
    std::printf("%s %.4f %ld\n", qPrintable(*medida), mejor, bench::peakKb());
    return 0;
}
