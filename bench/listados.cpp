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
//                  until the viewer shows its first rows (the listing
//                  computed whole first)
//   bare-margin    the listing sorted by the margin (an expression: every
//                  row is sorted before the first comes)
//   list-margin    the same through the windows
//   bare-end       the listing by code, every row read to the last one and
//                  the last rows shown in a plain grid of the viewer's size
//   list-end       the same listed through the windows and the viewer's
//                  grid taken to its last row with Ctrl+End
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
#include <QKeyEvent>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

constexpr int Vueltas = 5;
constexpr int Pagina = Listados::ModeloListado::Pagina;
// The size of the viewer's grid in a main window of 1024x768.
constexpr QSize RejillaDelVisor(743, 579);

bool preparar(int articulos)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    // Written by the data base itself, on either engine: codes "A0000000"
    // on, scattered over the rows.
    if (!empresa->exec(QStringLiteral(
            "INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, STK_ART, IVA_ART) "
            "WITH RECURSIVE N(I) AS (SELECT CAST(0 AS BIGINT) UNION ALL SELECT I + 1 FROM N WHERE I + 1 < ?) "
            "SELECT 'A' || SUBSTR(CAST(10000000 + (I * 7919) % ? AS TEXT), 2), 'ARTICULO NUMERO ' || CAST(I AS TEXT), "
            "'FAMILIA', 1 + (I % 997) * 0.37, 2 + (I % 991) * 0.51, I % 50, 21 FROM N"),
            {articulos, articulos})) {
        std::fprintf(stderr, "%s\n", qPrintable(empresa->lastError()));
        return false;
    }
    return true;
}

// The first page of the viewer's grid, each cell as the grid shows it.
bool primerasFilas(QAbstractItemModel *m)
{
    if (m->rowCount() < Pagina)
        return false;
    for (int r = 0; r < Pagina; ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            m->index(r, c).data();
    return true;
}

// Every row of `sql`, each value read, as a bare forward query does, the
// last `grid` can show kept and shown there, painted: the code of the last
// row. `grid` is a plain table of the viewer's grid's size.
QString hastaElFinal(db::Connection &c, const QString &sql, QTableView &grid)
{
    auto q = c.select(sql);
    if (!q)
        return {};
    const int campos = q->record().count();
    const int vistas = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize() + 1;
    std::deque<QVariantList> ultimas;
    while (q->next()) {
        QVariantList fila;
        fila.reserve(campos);
        for (int i = 0; i < campos; ++i)
            fila << q->value(i);
        ultimas.push_back(std::move(fila));
        if (int(ultimas.size()) > vistas)
            ultimas.pop_front();
    }
    if (ultimas.empty())
        return {};
    QStandardItemModel modelo(int(ultimas.size()), campos);
    for (int r = 0; r < int(ultimas.size()); ++r)
        for (int i = 0; i < campos; ++i)
            modelo.setData(modelo.index(r, i), ultimas[r][i]);
    grid.setModel(&modelo);
    grid.setCurrentIndex(modelo.index(modelo.rowCount() - 1, 0));
    grid.scrollToBottom();
    grid.viewport()->repaint();
    const QString ultima = modelo.index(modelo.rowCount() - 1, 0).data().toString();
    grid.setModel(nullptr);
    return ultima;
}

// The viewer's grid taken to its last row with Ctrl+End, as a user does,
// and painted there once (the repaint paints all the window has to, the
// viewer with its grid): the code the grid shows in that row.
QString alFinal(QTableView *grid)
{
    // The focus the listing gives the grid stands it on its first row (an
    // offscreen window is never active, and gets no focus event).
    if (!grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(0, 0));
    QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid, &fin);
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    const QModelIndex actual = grid->currentIndex();
    if (actual.row() != grid->model()->rowCount() - 1) {
        std::fprintf(stderr, "the grid stands at row %d of %d\n", actual.row(), grid->model()->rowCount());
        return {};
    }
    return grid->model()->index(actual.row(), 0).data().toString();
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
    const bool final = medida->endsWith(QLatin1String("-end"));
    if (!exportar && !margen && !final && !medida->endsWith(QLatin1String("code"))) {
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
    if (final) {
        padre.resize(1024, 768);
        padre.show();
        // The bare side shows its rows in a plain table of the size the
        // viewer's grid takes in that main window.
        QTableView plana;
        if (!ventanas) {
            // Its rows as many and as high as the viewer's, in its font,
            // with no row numbers, as the viewer shows them.
            plana.setFont(QFont(QStringLiteral("Arial"), 8));
            plana.verticalHeader()->setDefaultSectionSize(plana.fontMetrics().height() + 4);
            plana.verticalHeader()->hide();
            plana.resize(RejillaDelVisor);
            plana.show();
        }
        // Either window shown on screen before the rounds, so what they
        // paint is painted.
        QCoreApplication::processEvents();
        // Two rounds, and more while they add up to under two seconds.
        QElapsedTimer total;
        total.start();
        for (int v = 0; v < Vueltas && (v < 2 || total.elapsed() < 2000); ++v) {
            reloj.start();
            const QString ultima = ventanas ? (w.CmdListar_Click() ? alFinal(FrmListados::Instancia(padre).DTA_Listado)
                                                                   : QString())
                                            : hastaElFinal(*empresa, sql, plana);
            if (ultima.isEmpty()) {
                std::fprintf(stderr, "failed: %s\n", qPrintable(empresa->lastError()));
                return 1;
            }
            mejor = std::min(mejor, reloj.nsecsElapsed() / 1e9);
        }
        std::printf("%s %.4f %ld\n", qPrintable(*medida), mejor, bench::peakKb());
        return 0;
    }
    for (int v = 0; v < Vueltas; ++v) {
        reloj.start();
        bool ok;
        if (ventanas) {
            ok = w.CmdListar_Click() && primerasFilas(FrmListados::Instancia(padre).DTA_Listado->model());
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
