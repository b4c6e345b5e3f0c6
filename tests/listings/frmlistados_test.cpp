// The listing viewer as the preparation window drives it: columns, real
// statements on the firm's data base, totals boxes and VAT grid, the printed
// width and its orientation, grid lines and the resize layout.
#include "listings/frmlistados.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "printing/frmconfigimpresionlistados.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/cola_pdf.h"
#include "support/pdf.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Listados;

namespace {

class ViewerDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.resize(1024, 740);
        padre.show();
    }

    void articulo(const QString &codigo, const QVariant &pvd, const QVariant &iva)
    {
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, PVD_ART, IVA_ART) VALUES (?, ?, ?)"),
                         {codigo, pvd, iva});
    }

    // Three columns over the articles: code, purchase price, VAT rate, with
    // the sum of the purchase prices as the listing's one amount.
    Preparacion preparar(FrmListados &v, const QList<int> &linea = {10, 10, 8})
    {
        Modelo m;
        m.Linea = linea;
        while (m.Linea.size() < 20)
            m.Linea << 0;
        m.Linea << 10;
        m.DCampos = {"COD_ART", "PVD_ART", "IVA_ART"};
        m.DField = m.DCampos;
        m.TCampos = {"SUM(PVD_ART) AS S_PVD"};
        m.TField = {"S_PVD"};
        m.DJustif = {0, 1, 1};
        m.DFormato = {"", "###,###,##0.00", ""};
        m.Clases = {Clase::Texto, Clase::Numero, Clase::Numero};
        Marcas mk;
        mk.captionsCampos = {"Codigo", "P.Compra", "IVA"};
        mk.captionsCantidades = {"Suma"};
        mk.campos[0] = mk.campos[1] = mk.campos[2] = true;
        mk.cantidades[0] = true;
        const Preparacion p = Preparar_Columnas(m, mk);
        v.Preparar_Grid(p, m.DFormatoImprimir, m.DFormatoExcel);
        totales = Preparar_Totales(m, mk);
        return p;
    }

    QString celda(FrmListados &v, int fila, int columna)
    {
        return v.DTA_Listado->model()->index(fila, columna).data().toString();
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    std::array<CajaTotal, MaxCantidades> totales;
};

TEST_F(ViewerDb, ShowsTheRowsOfARealStatementWithTheirFormatsAndTheTotals)
{
    articulo("A2", 1234.5, 21);
    articulo("A1", -1, 10);
    articulo("A3", QVariant(), 4);
    FrmListados &v = FrmListados::Instancia(padre);
    EXPECT_EQ(&FrmListados::Instancia(padre), &v);  // one instance
    preparar(v);
    QString error;
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by COD_ART ASC, 1, 2, 3",
                                 {}},
                                &error))
        << error.toStdString();
    ASSERT_TRUE(v.Fijar_Totales({"select SUM(PVD_ART) AS S_PVD from T_ALMACEN", {}}, &error)) << error.toStdString();
    v.FraTotales->show();
    v.Preparar_Totales(totales);
    v.Title = "LISTADO DE ARTICULOS";
    v.Mostrar();

    EXPECT_EQ(v.windowTitle(), "Listados");
    ASSERT_EQ(v.DTA_Listado->model()->rowCount(), 3);
    ASSERT_EQ(v.DTA_Listado->model()->columnCount(), 3);
    EXPECT_EQ(v.DTA_Listado->model()->headerData(1, Qt::Horizontal).toString(), "P.Compra");
    // Fields found whatever letter case the engine gives their names.
    EXPECT_EQ(celda(v, 0, 0), "A1");
    EXPECT_EQ(celda(v, 0, 1), "-1,00");
    EXPECT_EQ(celda(v, 1, 1), "1.234,50");
    EXPECT_EQ(celda(v, 1, 2), "21");
    EXPECT_EQ(celda(v, 2, 1), "");  // NULL stays blank
    EXPECT_EQ(v.DTA_Listado->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_TRUE(v.Label2[0]->isVisible());
    EXPECT_EQ(v.Label2[0]->text(), "Suma");
    EXPECT_EQ(v.TxtTotal[0]->text(), "1.233,50");
    for (int k = 1; k < MaxCantidades; ++k)
        EXPECT_FALSE(v.TxtTotal[k]->isVisible()) << k;
    // Columns of 1000, 1000 and 800 twips.
    int cancel = 0;
    v.DTA_Listado_ColResize(0, cancel);
    EXPECT_EQ(v.LblMaxOrientacion->text(), "69");
    EXPECT_EQ(v.LblOrientacion->text(), "Impresion en Vertical");
    EXPECT_TRUE(v.CmdImprimir->isEnabled());
}

// The viewer cut its captions ("DNI/CIF") and dates ("01/04/20…") at the
// listing's widths with half the grid empty: on screen a column shows its
// caption and text, while the printout keeps the listing's widths.
TEST_F(ViewerDb, ColumnsShowTheirTextAndThePrintoutKeepsItsWidths)
{
    articulo("A2", 1234.5, 21);
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v, {10, 3, 8});
    v.Mostrar();
    int cancel = 0;
    v.DTA_Listado_ColResize(0, cancel);
    const QString impreso = v.LblMaxOrientacion->text();
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by COD_ART ASC", {}}));
    const QFontMetrics fm(v.DTA_Listado->font());
    EXPECT_GT(v.DTA_Listado->columnWidth(1), fm.horizontalAdvance(QStringLiteral("1.234,50")));
    EXPECT_GE(v.DTA_Listado->columnWidth(1), v.DTA_Listado->horizontalHeader()->sectionSizeHint(1));
    v.DTA_Listado_ColResize(0, cancel);
    EXPECT_EQ(v.LblMaxOrientacion->text(), impreso);
    EXPECT_EQ(v.Ancho_Columna(1), 300);
}

// The print button through the printer-and-copies dialog: each copy a
// document of its own; a printer that fails is reported with its reason.
TEST_F(ViewerDb, PrintsTheCopiesChosenInThePrinterDialog)
{
    articulo("A1", 5, 21);
    int documentos = 0;
    bool falla = false;
    print::PrinterBackend b;
    b.list = [] { return QStringList{"Oficina"}; };
    b.defaultPrinter = [] { return QString("Oficina"); };
    b.open = [&](const QString &, QString *error) -> std::unique_ptr<print::Surface> {
        if (falla) {
            *error = "la cola no acepta trabajos";
            return nullptr;
        }
        ++documentos;
        return std::make_unique<print::RecordingSurface>();
    };
    print::setPrinterBackend(b);
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v);
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by COD_ART ASC", {}}));
    v.Mostrar();
    QTest::mouseClick(v.CmdImprimir, Qt::LeftButton);
    auto *dialogo = padre.findChild<FrmConfigImpresionListados *>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->Llamado, "LISTADOS");
    dialogo->TxtCopias->setText("3");
    dialogo->CmdImprimir_Click();
    EXPECT_EQ(documentos, 3);
    EXPECT_TRUE(dialogs.asked().empty());
    falla = true;
    v.CopiasAImprimir = 2;
    v.Imprimelo_Ya();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains("la cola no acepta trabajos"));
    EXPECT_EQ(dialogs.last().title, "Impresiones");
    print::setPrinterBackend({});
}

TEST_F(ViewerDb, AnEmptyResultShowsTheHeadersWithEmptyTotals)
{
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v);
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN WHERE COD_ART = ? "
                                 "order by COD_ART ASC, 1, 2, 3",
                                 {QStringLiteral("nada")}}));
    ASSERT_TRUE(v.Fijar_Totales({"select SUM(PVD_ART) AS S_PVD from T_ALMACEN WHERE COD_ART = ?", {"nada"}}));
    v.FraTotales->show();
    v.Preparar_Totales(totales);
    v.Mostrar();
    EXPECT_EQ(v.DTA_Listado->model()->rowCount(), 0);
    EXPECT_EQ(v.DTA_Listado->model()->columnCount(), 3);
    EXPECT_EQ(v.DTA_Listado->model()->headerData(0, Qt::Horizontal).toString(), "Codigo");
    EXPECT_EQ(v.TxtTotal[0]->text(), "");
    // A statement the data base refuses is reported, and empties the grid.
    QString error;
    EXPECT_FALSE(v.Fijar_Listado({"Select NO_HAY from T_ALMACEN order by 1", {}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(v.DTA_Listado->model()->rowCount(), 0);
}

// Fault: the grid read each page by running the whole statement again with
// LIMIT and OFFSET, and held every row it had shown: scrolling a sorted
// listing to its end cost its whole result per page and memory kept growing.
TEST_F(ViewerDb, EveryRowIsThereAtOnceTheLastReadWithoutTheOnesBefore)
{
    // B0000 to B0449, priced 0 to 6 in turn.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ALMACEN (COD_ART, PVD_ART, IVA_ART) WITH RECURSIVE N(I) AS (SELECT 0 "
                                   "UNION ALL SELECT I + 1 FROM N WHERE I < 449) SELECT 'B' || SUBSTR(CAST(10000 + I AS "
                                   "TEXT), 2), I % 7, 21 FROM N");
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v);
    // Sorted by a key with many ties: the listing's total order still tells
    // every row apart.
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by PVD_ART DESC, 1, 2, 3",
                                 {}}));
    v.Mostrar();
    QAbstractItemModel *m = v.DTA_Listado->model();
    // Where the rows are computed as they are read, the first page comes
    // alone and the printout and the export read on from it.
    const bool porPartes = testdb::engine() == db::Engine::SQLite;
    ASSERT_EQ(m->rowCount(), porPartes ? 200 : 450);
    EXPECT_EQ(m->canFetchMore({}), porPartes);
    {
        const DatosListado parcial = v.Datos_Listado();
        ASSERT_TRUE(parcial.Calculado);
        QList<int> indices;
        QString error;
        auto filas = Recorrer(parcial.Calculado->connection(), parcial.Listado, parcial.Calculado, parcial.Columnas, &indices, &error);
        ASSERT_TRUE(filas) << error.toStdString();
        int leidas = 0;
        QString ultima;
        while (filas->next()) {
            ++leidas;
            ultima = filas->value(indices[0]).toString();
        }
        EXPECT_EQ(leidas, 450);
        EXPECT_EQ(ultima, "B0448");
    }
    // The rows the printout computed are still to come into the grid.
    EXPECT_EQ(m->canFetchMore({}), porPartes);
    // The last row first, as Ctrl+End asks for it.
    v.DTA_Listado->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(v.DTA_Listado, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v.DTA_Listado->currentIndex().row(), 449);
    EXPECT_EQ(m->index(449, 0).data().toString(), "B0448");
    EXPECT_EQ(m->index(449, 1).data().toString(), "0,00");
    EXPECT_EQ(m->index(0, 0).data().toString(), "B0006");
    EXPECT_EQ(m->index(0, 1).data().toString(), "6,00");
    QSet<QString> vistos;
    for (int r = 0; r < 450; ++r)
        vistos.insert(m->index(r, 0).data().toString());
    EXPECT_EQ(vistos.size(), 450);
    // The printout and the export walk the very rows the grid shows.
    const DatosListado d = v.Datos_Listado();
    EXPECT_EQ(d.Calculado, v.ADO_Listado->resultado());
    ASSERT_TRUE(d.Calculado);
    EXPECT_EQ(d.Calculado->rows(), 450);

    // Opened again and left alone, the listing computes itself to its end
    // while the window waits for the user.
    ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by 1", {}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount() == 450 && !m->canFetchMore({}); }, 5000)) << m->rowCount();
    EXPECT_EQ(m->index(449, 0).data().toString(), "B0449");
}

// Fault: a listing whose rows, totals or VAT table the data base refused
// kept the totals and the VAT table of the listing before it, and printed
// and exported them.
TEST_F(ViewerDb, AnyOfItsThreeStatementsFailingEmptiesTheWholeListing)
{
    articulo("A1", 5, 21);
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v);
    const Sentencia filas{"Select distinct COD_ART , PVD_ART , IVA_ART from T_ALMACEN order by COD_ART ASC", {}};
    const Sentencia suma{"select SUM(PVD_ART) AS S_PVD from T_ALMACEN", {}};
    const Sentencia iva{"select IVA_ART AS IVA, SUM(PVD_ART) AS S_BASE, 0 AS S_IVA, SUM(PVD_ART) AS S_TOTAL from "
                        "T_ALMACEN GROUP BY IVA_ART ORDER BY IVA_ART",
                        {}};
    const Sentencia mala{"Select NO_HAY from T_ALMACEN order by 1", {}};
    for (int falla = 0; falla < 3; ++falla) {
        ASSERT_TRUE(v.Fijar_Listado(filas) && v.Fijar_Totales(suma) && v.Fijar_Desglose(iva));
        v.Preparar_Totales(totales);
        ASSERT_EQ(v.TxtTotal[0]->text(), "5,00");
        ASSERT_EQ(v.ADO_Totales->rowCount(), 1);
        ASSERT_TRUE(v.CmdImprimir->isEnabled());
        QString error;
        EXPECT_FALSE(v.Fijar_Listado(falla == 0 ? mala : filas, &error) &&
                     v.Fijar_Totales(falla == 1 ? mala : suma, &error) &&
                     v.Fijar_Desglose(falla == 2 ? mala : iva, &error));
        EXPECT_FALSE(error.isEmpty()) << falla;
        v.Preparar_Totales(totales);
        EXPECT_EQ(v.ADO_Listado->rowCount(), 0) << falla;
        EXPECT_EQ(v.ADO_Totales->rowCount(), 0) << falla;
        EXPECT_EQ(v.TxtTotal[0]->text(), "") << falla;
        EXPECT_FALSE(v.CmdImprimir->isEnabled()) << falla;
        EXPECT_FALSE(v.CmdExportarExcel->isEnabled()) << falla;
        EXPECT_FALSE(v.Datos_Listado().Calculado) << falla;
        EXPECT_TRUE(v.Datos_Listado().Desglose.vacia()) << falla;
    }
}

// A listing of 20,000 rows open when the server dropped the viewer's
// connection: rows past the pages held showed empty cells without a word,
// and the export wrote the captions and no row and reported success. Now a
// row, the export and the printout each say the listing is to be listed
// again, empty it, write no file and send no job; the next listing of the
// same window shows every row.
TEST_F(ViewerDb, AListingLostWithItsServerConnectionIsToBeListedAgain)
{
    if (!testdb::postgres())
        GTEST_SKIP() << "connections of a server";
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ALMACEN (COD_ART, PVD_ART, IVA_ART) WITH RECURSIVE N(I) AS (SELECT 0 "
                                   "UNION ALL SELECT I + 1 FROM N WHERE I < 19999) SELECT 'B' || CAST(100000 + I AS "
                                   "TEXT), I % 7, 21 FROM N");
    const auto enlace = db::readDataLink(QStringLiteral("1.UDL"));
    ASSERT_TRUE(enlace);
    testprint::ColaPdf cola(QStringLiteral("Listados"));
    print::setPrinterBackend({});
    print::setCurrentPrinter(cola.nombre());
    FrmListados &v = FrmListados::Instancia(padre);
    preparar(v);
    QAbstractItemModel *m = v.DTA_Listado->model();
    const auto listar = [&](const QString &donde) {
        const QString desde = QStringLiteral(" from T_ALMACEN ") + donde;
        ASSERT_TRUE(v.Fijar_Listado({"Select distinct COD_ART , PVD_ART , IVA_ART" + desde + " order by COD_ART ASC", {}}) &&
                    v.Fijar_Totales({"select SUM(PVD_ART) AS S_PVD" + desde, {}}));
        v.FraTotales->show();
        v.Preparar_Totales(totales);
        v.Mostrar();
        ASSERT_EQ(celda(v, 0, 0), "B100000");
        ASSERT_TRUE(v.CmdImprimir->isEnabled());
        dialogs.clear();
    };
    // The message is the last thing asked (the export asks for the file first).
    const auto perdido = [&](const char *que, std::size_t preguntas = 1) {
        ASSERT_EQ(dialogs.asked().size(), preguntas) << que;
        EXPECT_TRUE(dialogs.last().text.contains(Listado_Perdido())) << que << ": " << dialogs.last().text.toStdString();
        EXPECT_EQ(m->rowCount(), 0) << que;
        EXPECT_EQ(v.TxtTotal[0]->text(), "") << que;
        EXPECT_FALSE(v.CmdImprimir->isEnabled() || v.CmdExportarExcel->isEnabled()) << que;
    };

    ASSERT_NO_FATAL_FAILURE(listar(""));
    ASSERT_EQ(m->rowCount(), 20000);
    EXPECT_EQ(celda(v, 199, 0), "B100199");
    ASSERT_GE(testdb::endSessions(*enlace), 1);
    EXPECT_EQ(celda(v, 5000, 0), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.asked().empty(); }, 5000));
    perdido("fila");

    ASSERT_NO_FATAL_FAILURE(listar(""));
    ASSERT_GE(testdb::endSessions(*enlace), 1);
    dialogs.thenText(folder.file("listado"));
    EXPECT_FALSE(v.CmdExportarExcel_Click());
    perdido("exportacion", 2);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.xlsx", "*.tmp"}, QDir::Files | QDir::Hidden), QStringList());

    ASSERT_NO_FATAL_FAILURE(listar(""));
    ASSERT_GE(testdb::endSessions(*enlace), 1);
    v.CopiasAImprimir = 1;
    v.Imprimelo_Ya();
    perdido("impresion");
    EXPECT_EQ(dialogs.last().title, "Impresiones");
    // The queue's first job is the one-row listing printed next.
    ASSERT_NO_FATAL_FAILURE(listar("WHERE COD_ART = 'B100000'"));
    v.Imprimelo_Ya();
    EXPECT_TRUE(dialogs.asked().empty());
    const QStringList trabajos = cola.pdfs(1);
    ASSERT_EQ(trabajos.size(), 1);
    const testpdf::PdfText pdf = testpdf::readPdf(trabajos[0]);
    EXPECT_EQ(pdf.pages.size(), 1u);
    EXPECT_NE(pdf.find("B100000"), nullptr);
    EXPECT_EQ(cola.recibidos(), 1);

    ASSERT_NO_FATAL_FAILURE(listar(""));
    EXPECT_EQ(celda(v, 19999, 0), "B119999");
    print::setPrinterBackend({});
}

TEST_F(ViewerDb, WidthLabelsGridLinesAndTheResizeLayout)
{
    FrmListados &v = FrmListados::Instancia(padre);
    Preparacion p;
    p.NumColumnas = 3;
    const int anchos[3] = {1000, 1025, 1025};
    for (int k = 0; k < 3; ++k) {
        p.Columnas[k].Cabecera = QStringLiteral("C%1").arg(k);
        p.Columnas[k].Campo = QStringLiteral("F%1").arg(k);
        p.Columnas[k].Ancho = anchos[k];
        p.Columnas[k].Oculta = false;
    }
    v.Preparar_Grid(p, {}, {});
    v.Mostrar();
    int cancel = 0;
    v.DTA_Listado_ColResize(0, cancel);
    EXPECT_EQ(v.LblMaxOrientacion->text(), "74");
    // Widening column 0 by 500 twips widens the printout by 10 mm.
    v.Fijar_Ancho_Columna(0, 1500);
    EXPECT_EQ(v.LblMaxOrientacion->text(), "84");
    EXPECT_EQ(cancel, 0);
    // A user's drag is taken too.
    v.DTA_Listado->horizontalHeader()->resizeSection(2, v.DTA_Listado->columnWidth(2) * 4);
    EXPECT_GT(v.LblMaxOrientacion->text().toInt(), 84 + 40);
    struct Caso {
        int ancho0;
        const char *texto;
    };
    // Column 0 of 7400 twips: 157, 180, 202; 7500: 204; 11500: 284; 11600: 286.
    for (const Caso &c : {Caso{7400, "Impresion en Vertical"}, Caso{7500, "Impresion en Horizontal"},
                          Caso{11500, "Impresion en Horizontal"}, Caso{11600, "Fuera del area de impresion"}}) {
        v.Fijar_Ancho_Columna(2, 1025);
        v.Fijar_Ancho_Columna(0, c.ancho0);
        EXPECT_EQ(v.LblOrientacion->text(), QString::fromLatin1(c.texto)) << v.LblMaxOrientacion->text().toStdString();
    }

    // Grid lines: the box twice gives back the first look.
    EXPECT_FALSE(v.DTA_Listado->showGrid());
    EXPECT_EQ(v.Check1->text(), "Mostrar Cuadriculas");
    QTest::mouseClick(v.Check1, Qt::LeftButton);
    EXPECT_TRUE(v.DTA_Listado->showGrid());
    EXPECT_EQ(v.Check1->text(), "Ocultar Cuadriculas");
    QTest::mouseClick(v.Check1, Qt::LeftButton);
    EXPECT_FALSE(v.DTA_Listado->showGrid());
    EXPECT_EQ(v.Check1->text(), "Mostrar Cuadriculas");

    // Without totals or VAT grid the grid is the window's height less 2000
    // twips; with totals 3000, with the VAT grid 4300.
    const auto twips = [&](int px) { return px * 1440.0 / v.logicalDpiY(); };
    v.Actualizar_Tamanos();
    EXPECT_NEAR(twips(v.DTA_Listado->height()), twips(v.height()) - 2000, 30);
    v.FraTotales->show();
    v.Actualizar_Tamanos();
    EXPECT_NEAR(twips(v.DTA_Listado->height()), twips(v.height()) - 3000, 30);
    EXPECT_NEAR(twips(v.FraTotales->y()), twips(v.height()) - 1700, 30);
    v.DTA_Totales->show();
    v.Actualizar_Tamanos();
    EXPECT_NEAR(twips(v.DTA_Listado->height()), twips(v.height()) - 4300, 30);
    EXPECT_NEAR(twips(v.DTA_Totales->y()), twips(v.height()) - 2150, 30);
    EXPECT_NEAR(twips(v.DTA_Totales->height()), 1400, 30);
    EXPECT_LE(v.DTA_Listado->geometry().bottom(), v.FraTotales->y());
    EXPECT_LE(v.FraTotales->geometry().bottom(), v.DTA_Totales->y());
}

}  // namespace
