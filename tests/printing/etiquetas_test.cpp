// Price labels and shipping labels: the layout files, the sheets on the
// recording surface and once in a PDF, and both windows driven as a user
// drives them.

#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmbuscarcliente.h"
#include "platform/print/paintersurface.h"
#include "platform/text/dates.h"
#include "platform/text/linefiles.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/bascode39.h"
#include "printing/etiquetas.h"
#include "printing/frmetiquetas.h"
#include "printing/frmimpresionetiquetas.h"
#include "printing/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace Etiquetas {
namespace {

using Item = print::RecordingSurface::Item;
using Kind = print::RecordingSurface::Kind;

// A layout of `n` positions: Y 10 * i, X 100 + i.
QStringList disposicion(int n)
{
    QStringList l{text::quoted(QStringLiteral("N=%1").arg(n))};
    for (int i = 0; i < n; ++i)
        l << text::quoted(QStringLiteral("Y=%1").arg(10 * i));
    for (int i = 0; i < n; ++i)
        l << text::quoted(QStringLiteral("X=%1").arg(100 + i));
    return l;
}

TEST(CargarPosiciones, ReadsUpToTheFirstBadValueAndAtMost31Positions)
{
    TempProgramFolder carpeta;
    const QString f = carpeta.file(QStringLiteral("CFGPOS.CFG"));
    ASSERT_TRUE(text::writeLines(f, disposicion(12)));
    Posiciones p = Cargar_Posiciones(f);
    EXPECT_EQ(p.N, 12);
    // Y is 10 * i and X is 100 + i, so index 11 gives 110 and 111. The last index shows that the
    // reading did not shift by a line.
    EXPECT_EQ(p.Y[11], 110);
    EXPECT_EQ(p.X[0], 100);
    EXPECT_EQ(p.X[11], 111);

    // A bad line ends the reading: the Ys before it stay, no X is read.
    QStringList l = disposicion(4);
    l[3] = text::quoted(QStringLiteral("Y=veinte"));
    ASSERT_TRUE(text::writeLines(f, l));
    p = Cargar_Posiciones(f);
    // N is the number the file states, not how many positions were read, so it stays 4 after a
    // broken reading.
    EXPECT_EQ(p.N, 4);
    EXPECT_EQ(p.Y[1], 10);
    EXPECT_EQ(p.Y[2], 0);
    EXPECT_EQ(p.X[0], 0);

    // 40 positions: the 32nd Y ends the reading.
    ASSERT_TRUE(text::writeLines(f, disposicion(40)));
    p = Cargar_Posiciones(f);
    EXPECT_EQ(p.N, 40);
    // Index 30 is the 31st Y and the last one stored: 10 * 30 = 300. The reading ends before the X
    // lines, so even X[0] is 0 although N says 40.
    EXPECT_EQ(p.Y[30], 300);
    EXPECT_EQ(p.X[0], 0);

    // A bare number loses its last character.
    ASSERT_TRUE(text::writeLines(f, {QStringLiteral("12")}));
    EXPECT_EQ(Cargar_Posiciones(f).N, 1);

    // A missing file is no failure for the caller: it yields N = 0, the case that the drawing test
    // below covers as one label a page.
    EXPECT_EQ(Cargar_Posiciones(carpeta.file(QStringLiteral("falta.cfg"))).N, 0);
}

// The layout of disposicion(10) built in memory, so the drawing tests need no file. Each position
// has its own X and Y, so a label's coordinates tell which position it took.
Posiciones diez()
{
    Posiciones p;
    p.N = 10;
    for (int i = 0; i < 10; ++i) {
        p.Y[size_t(i)] = qint16(10 * i);
        p.X[size_t(i)] = qint16(100 + i);
    }
    return p;
}

// Price and extra text are fixed, so a test varies only code, units and description. The price
// 1234,5 has one decimal and no thousands mark; the label must show it as "1.234,50 €".
Fila fila(const char *codigo, qint64 unidades, const QString &descripcion = QStringLiteral("Martillo"))
{
    return {QString::fromLatin1(codigo), descripcion, db::Money::parse(QStringLiteral("1234,5")), unidades,
            QStringLiteral("Oferta")};
}

// Each label's description as (page, X centre, Y top).
std::vector<std::tuple<int, double, double>> descripciones(const print::RecordingSurface &hoja)
{
    // The font size picks out the description: it is the 9 point text of a label, against 16 for
    // the price and 11 for the extra text. Texts are centred on the label's X, so the centre is
    // rebuilt from the left edge plus half the width.
    std::vector<std::tuple<int, double, double>> d;
    for (const Item &t : hoja.texts())
        if (t.font.size == 9)
            d.emplace_back(t.page, t.x + t.width / 2, t.y);
    return d;
}

TEST(DibujarEtiquetas, PositionsFollowTheLayoutAndANewSheetStartsAtN)
{
    // inicio is the zero-based position of the first label. unidades holds one entry for each row,
    // and esperado lists the labels in drawing order.
    struct Caso {
        int n;
        qint64 inicio;
        std::vector<qint64> unidades;
        std::vector<std::pair<int, int>> esperado;  // page, position
    };
    // With N 10 and 12 units, positions 0 to 9 fill page 1 and the remaining two take 0 and 1 on
    // page 2. The change of sheet is checked before a label is drawn: a start of 10 is already at
    // N, so page 1 stays empty. With N 0 that holds for each label, so three labels land on pages
    // 2, 3 and 4.
    const Caso casos[] = {
        {10, 0, {12}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {2, 0}, {2, 1}}},
        {10, 10, {2}, {{2, 0}, {2, 1}}},          // an empty first page
        {10, 3, {0, 2}, {{1, 3}, {1, 4}}},        // no units: no label, no move
        {0, 0, {3}, {{2, 0}, {3, 0}, {4, 0}}},    // no layout: one label a page
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << " from " << c.inicio);
        // Without a layout file every position is 0.
        Posiciones p = c.n ? diez() : Posiciones{};
        p.N = c.n;
        std::vector<Fila> filas;
        for (const qint64 u : c.unidades)
            filas.push_back(fila("A1", u));
        print::RecordingSurface hoja;
        ASSERT_TRUE(Dibujar_Etiquetas(hoja, filas, p, c.inicio, nullptr));
        // The description lies 25 mm below the label's Y. Position 3 is thus expected at X 103 and
        // Y 30 + 25 = 55, and without a layout each label is at X 0, Y 25.
        std::vector<std::tuple<int, double, double>> esperado;
        for (const auto &[pagina, pos] : c.esperado)
            esperado.emplace_back(pagina, c.n ? 100 + pos : 0, (c.n ? 10 * pos : 0) + 25);
        const auto d = descripciones(hoja);
        // This must be an ASSERT, because the loop below indexes both vectors with the same i.
        ASSERT_EQ(d.size(), esperado.size());
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(std::get<0>(d[i]), std::get<0>(esperado[i])) << i;
            // The centre went through a subtraction and an addition of half the text width, so it
            // is compared with a tolerance; the Y can be compared as an exact double.
            EXPECT_NEAR(std::get<1>(d[i]), std::get<1>(esperado[i]), 1e-9) << i;
            EXPECT_DOUBLE_EQ(std::get<2>(d[i]), std::get<2>(esperado[i])) << i;
        }
    }
}

TEST(DibujarEtiquetas, OneLabelsTextsAndItsBarcodeInUpperCase)
{
    print::RecordingSurface hoja;
    Posiciones p = diez();
    // The start is 2, so the label sits at X 102, Y 20. The code is given in lower case and the
    // description is longer than a label takes.
    ASSERT_TRUE(Dibujar_Etiquetas(hoja, {fila("ab12", 1, QStringLiteral("Destornillador de estrella largo 6 mm"))}, p, 2,
                                  nullptr));
    const auto textos = hoja.texts();
    ASSERT_EQ(textos.size(), 3u);
    struct Texto {
        QString texto;
        double y, puntos;
    };
    // The heights are the label's Y of 20 plus 25, 34 and 44. The description is cut to its first
    // 25 characters, which drops the final "a" of "estrella".
    const Texto esperados[] = {{QStringLiteral("Destornillador de estrell"), 45, 9},
                               {QStringLiteral("1.234,50 €"), 54, 16},
                               {QStringLiteral("Oferta"), 64, 11}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(textos[i].text, esperados[i].texto);
        EXPECT_NEAR(textos[i].x + textos[i].width / 2, 102, 1e-9);
        EXPECT_DOUBLE_EQ(textos[i].y, esperados[i].y);
        EXPECT_EQ(textos[i].font.name, QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(textos[i].font.size, esperados[i].puntos);
        EXPECT_FALSE(textos[i].font.bold);
    }

    // The bars are those of "AB12", centred on the label's X, from Y + 20 mm.
    std::vector<Item> barras;
    for (const Item &i : hoja.items())
        if (i.kind == Kind::FilledBox)
            barras.push_back(i);
    // The reference is drawn straight through basCode39 with the code in capitals, while the row
    // had "ab12". Equal bars therefore prove that the label converts the code first.
    print::RecordingSurface referencia;
    basCode39::Iniciar_Codigo_Barras();
    basCode39::DestinoSuperficie destino(referencia);
    basCode39::Dibujar_Codigo_Barras(destino, QStringLiteral("AB12"), 20);
    // The reference surface holds nothing but bars, so its items need no filter. Equal sizes also
    // make the shared index below valid.
    ASSERT_EQ(barras.size(), referencia.items().size());
    // The two barcodes start at different X values. Taking the first bar's shift and requiring it
    // of the others compares the spacing without fixing where the reference was drawn.
    const double desplazamiento = barras[0].x - referencia.items()[0].x;
    for (size_t i = 0; i < barras.size(); ++i) {
        EXPECT_NEAR(barras[i].x - referencia.items()[i].x, desplazamiento, 1e-9) << i;
        EXPECT_NEAR(barras[i].width, referencia.items()[i].width, 1e-9) << i;
        // The first 20 is the Y of position 2, the second the distance from the label's top to the
        // bars.
        EXPECT_NEAR(barras[i].y, 20 + 20, 1e-6) << i;
    }
    // The centre is the mean of the first bar's left edge and the last bar's right edge.
    EXPECT_NEAR((barras.front().x + barras.back().x + barras.back().width) / 2, 102, 1e-5);
}

TEST(DibujarEtiquetas, ARowWithoutUnitsOrAPositionPastTheSheetStopsTheSheet)
{
    QString error;
    print::RecordingSurface hoja;
    Fila sinUnidades = fila("A1", 0);
    // A row with no value for its units is not the same as a row with 0 units: 0 is accepted and
    // draws nothing, as the case table above shows, but an absent value makes the call fail.
    sinUnidades.unidades.reset();
    // The good row comes first, so the test shows that a later bad row still turns the whole
    // result to false.
    EXPECT_FALSE(Dibujar_Etiquetas(hoja, {fila("A1", 1), sinUnidades}, diez(), 0, &error));
    EXPECT_FALSE(error.isEmpty());

    Posiciones cuarenta = diez();
    // N is raised past the 31 positions a layout can hold. From 30, the first label takes the last
    // position there is. The second would need 31, which is still below N, so no new sheet begins
    // and the call must fail instead of reading past the arrays.
    cuarenta.N = 40;
    // Without this, the message left by the first failure would satisfy the last check.
    error.clear();
    EXPECT_FALSE(Dibujar_Etiquetas(hoja, {fila("A1", 2)}, cuarenta, 30, &error));
    EXPECT_FALSE(error.isEmpty());
}

// On paper: a landscape sheet whose labels' barcodes scan back to their codes.
TEST(EtiquetasEnPdf, DescriptionsWhereTheLayoutSaysAndBarcodesThatScan)
{
    TempProgramFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("hoja.pdf"));
    Posiciones p;
    p.N = 2;
    // Only the first two positions are given; the rest of the arrays is zero, and N = 2 keeps them
    // out of use.
    p.Y = {{20, 100}};
    p.X = {{70, 200}};
    {
        // The sheet is recorded first and then replayed on the PDF surface. The block destroys
        // both surfaces before the file is read back.
        print::RecordingSurface hoja;
        hoja.setOrientation(print::Orientation::Landscape);
        ASSERT_TRUE(Dibujar_Etiquetas(hoja, {fila("tor-6", 1, QStringLiteral("Tornillo")), fila("CLAVO9", 1, QStringLiteral("Clavo"))},
                                      p, 0, nullptr));
        auto papel = print::PainterSurface::forPdf(pdf);
        papel->setOrientation(print::Orientation::Landscape);
        hoja.replay(*papel);
        ASSERT_TRUE(papel->endDoc());
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    // Two labels on a layout of two positions just fill the sheet, so a second page must not
    // appear.
    ASSERT_EQ(texto.pages.size(), 1u);
    EXPECT_GT(texto.pages[0].width(), texto.pages[0].height());
    // X is the centre of the word, and Y is the label's Y plus 25: 20 + 25 = 45 and 100 + 25 =
    // 125.
    for (const auto &[palabra, x, y] : {std::tuple{"Tornillo", 70.0, 45.0}, std::tuple{"Clavo", 200.0, 125.0}}) {
        const testpdf::PdfWord *w = texto.find(QString::fromLatin1(palabra));
        ASSERT_TRUE(w) << palabra << ": " << texto.allWords();
        // The PDF gives points, so they are converted to millimetres. Half a millimetre allows for
        // the gap between the word's box and the nominal text position.
        EXPECT_NEAR((w->xMin + w->xMax) / 2 / testpdf::kPointsPerMm, x, 0.5) << palabra;
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, y, 0.5) << palabra;
    }
    QStringList codigos = testpdf::readBarcodes(pdf);
    // Sorting makes the check independent of the order in which the barcodes are found. "tor-6"
    // scans as TOR-6, since Code 39 has no lower-case letters.
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("CODE-39:CLAVO9"), QStringLiteral("CODE-39:TOR-6")}));
}

TEST(DatosEnvio, FieldsRoundTripAndReadingStopsAtABadLine)
{
    TempProgramFolder carpeta;
    const QString f = carpeta.file(QStringLiteral("etiquetas.dat"));
    QStringList campos;
    for (int i = 0; i < NumCampos; ++i)
        campos << QStringLiteral("campo %1").arg(i);
    // Inner quotes are the hard case: they are written as they are, not doubled, so reading must
    // strip only the outer pair. The empty field that follows must keep its own "" line, or the
    // later fields would move up by one.
    campos[1] = QStringLiteral("C/ \"La Paz\" 3");
    campos[2] = QString();
    ASSERT_TRUE(Guardar_Datos(f, campos, nullptr));
    EXPECT_TRUE(carpeta.read(QStringLiteral("etiquetas.dat")).startsWith("\"campo 0\"\r\n\"C/ \"La Paz\" 3\"\r\n\"\"\r\n"));
    auto leidos = Leer_Datos(f);
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->campos, campos);
    EXPECT_TRUE(leidos->completo);

    // The third line has no quotes and ends the reading. The two fields before it are kept,
    // "cuatro" is never reached, and completo tells the caller that the list is short.
    carpeta.write(QStringLiteral("etiquetas.dat"), "\"uno\"\r\n\"dos\"\r\nx\r\n\"cuatro\"\r\n");
    leidos = Leer_Datos(f);
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->campos, (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
    EXPECT_FALSE(leidos->completo);
    // A missing file gives no value at all, unlike a broken one, which gives the fields read so
    // far.
    EXPECT_FALSE(Leer_Datos(carpeta.file(QStringLiteral("no.dat"))));
}

TEST(LugaresEnvio, MissingShortOrNonNumericFilesAreDescribed)
{
    TempProgramFolder carpeta;
    const QString f = carpeta.file(QStringLiteral("Posiciones.txt"));
    QString error;
    EXPECT_FALSE(Leer_Lugares(f, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Posiciones.txt")));
    QStringList lineas;
    for (int i = 0; i < NumCampos; ++i)
        lineas << QStringLiteral("Campo %1").arg(i) << QString::number(i) << QString::number(2 * i);
    ASSERT_TRUE(text::writeLines(f, lineas));
    const auto lugares = Leer_Lugares(f, &error);
    ASSERT_TRUE(lugares);
    EXPECT_EQ((*lugares)[14].x, 14);
    EXPECT_EQ((*lugares)[14].y, 28);
    for (const auto &[linea, valor] : {std::pair{44, QStringLiteral("")}, std::pair{10, QStringLiteral("tres")}}) {
        QStringList malas = lineas;
        if (valor.isEmpty())
            malas = malas.mid(0, linea);
        else
            malas[linea] = valor;
        ASSERT_TRUE(text::writeLines(f, malas));
        error.clear();
        EXPECT_FALSE(Leer_Lugares(f, &error)) << linea;
        EXPECT_FALSE(error.isEmpty()) << linea;
    }
}

TEST(Instalacion, ExampleLayoutsAreWrittenOnceAndRead)
{
    TempProgramFolder carpeta;
    QString error;
    ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
    const Posiciones p = Cargar_Posiciones(carpeta.file(QStringLiteral("CFGPOS.CFG")));
    EXPECT_EQ(p.N, 12);
    EXPECT_TRUE(Leer_Lugares(carpeta.file(QStringLiteral("Posiciones.txt")), &error)) << error.toStdString();
    // A layout that differs from the example stands for one the user has edited. The second
    // Preparar must succeed and leave its bytes alone.
    carpeta.write(QStringLiteral("CFGPOS.CFG"), "\"N=3\"\r\n");
    ASSERT_TRUE(Instalacion::Preparar(&error));
    EXPECT_EQ(carpeta.read(QStringLiteral("CFGPOS.CFG")), QByteArray("\"N=3\"\r\n"));
}

// The two windows on an open firm, with stand-in printers.
class EtiquetasDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside a helper only leaves the helper. The wrapper makes SetUp stop too when
        // the firm cannot be opened.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Printing::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        // The only article and the only customer inserted here are the ones the search windows
        // hand back in the tests. The code is in lower case and the price has one decimal, so
        // changes of form show up.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, IVA_ART) VALUES "
                                          "('ab12', 'Destornillador de estrella largo', 12.1, 21)")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DOMICILIO, CP, POBLACION) VALUES "
                                          "(7, 'Zurita Gil, Ana', 'C/ Mayor 1', '28001', 'Madrid')")));
        // The layout has to be in the folder before a test opens the label window, which then
        // reports N = 10.
        ASSERT_TRUE(text::writeLines(folder.file(QStringLiteral("CFGPOS.CFG")), disposicion(10)));
    }
    // Typing key by key, unlike setText, goes through the box's own input limits, as the
    // five-character field in the shipping test shows.
    static void teclear(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    static void pulsar(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Counts through a connection of its own, so the result is what the data base holds and not
    // what the window's table shows.
    qint64 cuenta()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_IMPETIQUETA")).toLongLong();
    }
    void cerrar(QWidget *w)
    {
        w->close();
        // Qt holds a deferred delete back until control returns to an event loop. Sending it by
        // hand destroys the closed window now, so the next Mostrar builds a new one. The caller's
        // pointer is dead after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are built in this order and destroyed in reverse. The folder, the scripted dialogs
    // and the printers thus exist before padre and outlast it and its windows.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    testprint::Impresoras impresoras{{QStringLiteral("Etiquetadora"), QStringLiteral("Oficina")}};
    FrmPadre padre;
};

TEST_F(EtiquetasDb, TheQueueIsBuiltFromTheArticleSearchAndKeptInTheDataBase)
{
    // The menu entry is disabled even with a firm open, so the tests open this window through
    // Mostrar.
    EXPECT_FALSE(padre.accion(QStringLiteral("MnuImpEtiquetas"))->isEnabled());
    FrmImpresionEtiquetas *w = FrmImpresionEtiquetas::Mostrar(padre);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Impresion de Etiquetas"));
    EXPECT_EQ(w->TxtProducto[5]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->posiciones.N, 10);

    pulsar(w->CmdBoton[0]);
    FrmBuscarArticulo *buscador = padre.hija<FrmBuscarArticulo>();
    ASSERT_NE(buscador, nullptr);
    EXPECT_EQ(buscador->Llamado, QStringLiteral("ImpresionEtiquetas"));
    // The handler is called directly instead of clicking a row. It takes the article inserted in
    // SetUp and fills code, description and price, then focus moves on to the first box left to
    // the user.
    buscador->DTA_Articulos_DblClick();
    EXPECT_EQ(w->TxtProducto[0]->text(), QStringLiteral("ab12"));
    EXPECT_EQ(w->TxtProducto[1]->text(), QStringLiteral("Destornillador de estrella largo"));
    EXPECT_EQ(w->TxtProducto[2]->text(), QStringLiteral("12,1"));
    EXPECT_EQ(w->focusWidget(), w->TxtProducto[3]);

    // Units and price must be numbers.
    teclear(w->TxtProducto[2], QStringLiteral("12,10"));
    // Empty, a word and a fraction: units must be a whole number. Each refusal shows exactly one
    // message, and the count after the loop proves that none of them left a row.
    for (const char *unidades : {"", "dos", "1,5"}) {
        dialogs.clear();
        teclear(w->TxtProducto[4], QString::fromLatin1(unidades));
        pulsar(w->CmdBoton[1]);
        EXPECT_EQ(dialogs.texts().size(), 1) << unidades;
    }
    EXPECT_EQ(cuenta(), 0);
    dialogs.clear();
    teclear(w->TxtProducto[3], QStringLiteral("Oferta"));
    teclear(w->TxtProducto[4], QStringLiteral("3"));
    pulsar(w->CmdBoton[1]);
    pulsar(w->CmdBoton[1]);  // the same article again: two rows
    EXPECT_EQ(cuenta(), 2);
    const QAbstractItemModel *m = w->DTA_Impresion->model();
    ASSERT_EQ(m->rowCount(), 2);
    // The table shows the price with two decimals, whereas the search had put "12,1" in the box.
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("12,10"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Destornillador de estrella largo"));

    pulsar(w->CmdBoton[2]);
    // The two rows are identical, so this also shows that deleting removes one row and not all
    // rows of the same article.
    EXPECT_EQ(cuenta(), 1);
    cerrar(w);
    w = FrmImpresionEtiquetas::Mostrar(padre);
    // The new window starts with the row that was left, so the queue is loaded from T_IMPETIQUETA
    // and survives closing.
    EXPECT_EQ(w->DTA_Impresion->model()->rowCount(), 1);
    pulsar(w->CmdBoton[3]);
    EXPECT_EQ(cuenta(), 0);
    EXPECT_EQ(w->DTA_Impresion->model()->rowCount(), 0);
    pulsar(w->CmdBoton[2]);  // nothing left to delete
    // The dialogs were last cleared before the first valid row was added. None of the adding,
    // deleting and emptying since then may have asked or reported anything.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(EtiquetasDb, PrintingLaysTheSheetOutOnTheChosenPrinterAndLeavesTheQueue)
{
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    // The row goes in before the window opens, so the window finds it in the queue. Its 12 units
    // are more than one sheet of ten positions can take.
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_IMPETIQUETA (COD_IMP, DES_IMP, PVP1_IMP, UNI_IMP, OTRO_IMP) VALUES "
                                      "('ab12', 'Destornillador', 12.1, 12, '')")));
    FrmImpresionEtiquetas *w = FrmImpresionEtiquetas::Mostrar(padre);

    // A start that is not a number from 0 up is refused.
    for (const char *inicio : {"", "x", "-1"}) {
        dialogs.clear();
        teclear(w->TxtProducto[5], QString::fromLatin1(inicio));
        pulsar(w->CmdBoton[4]);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("El valor de la primera pagina debe ser mayor de 0")});
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Entrada Erronea"));
    }
    // Cancelled: nothing; to a file: refused.
    teclear(w->TxtProducto[5], QStringLiteral("2,5"));
    dialogs.clear();
    // Answers are queued before the click that uses them: first a cancelled printer dialog, then a
    // choice with an output file.
    dialogs.thenCancel();
    pulsar(w->CmdBoton[4]);
    ui::PrinterChoice fichero;
    fichero.printerName = QStringLiteral("Etiquetadora");
    fichero.outputFile = folder.file(QStringLiteral("x.pdf"));
    dialogs.thenPrinter(fichero);
    pulsar(w->CmdBoton[4]);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("No es posible imprimir en archivo, pruebe a imprimir en la impresora."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("ERROR EN IMPRESION"));
    // Checked after both attempts, so neither the cancelled nor the refused one may have started a
    // job.
    EXPECT_TRUE(impresoras.trabajos.empty());

    ui::PrinterChoice etiquetadora;
    etiquetadora.printerName = QStringLiteral("Etiquetadora");
    dialogs.thenPrinter(etiquetadora);
    pulsar(w->CmdBoton[4]);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("Etiquetadora"));
    EXPECT_EQ(t.orientacion, print::Orientation::Landscape);
    // The end mark has to be the last item, which shows that the job was closed after its last
    // label.
    EXPECT_EQ(t.items.back().kind, Kind::EndDoc);
    // "2,5" starts at position 2: eight labels on the first sheet, four on the second.
    std::vector<std::pair<int, double>> lugares;
    for (const Item &i : t.textos())
        if (i.font.size == 16)
            lugares.emplace_back(i.page, i.y);
    ASSERT_EQ(lugares.size(), 12u);
    EXPECT_EQ(lugares[0], (std::pair<int, double>{1, 20 + 34}));
    // The eighth label is at position 2 + 7 = 9, whose Y is 90. That is the last of the ten, so
    // the ninth label opens page 2 at position 0.
    EXPECT_EQ(lugares[7], (std::pair<int, double>{1, 90 + 34}));
    EXPECT_EQ(lugares[8], (std::pair<int, double>{2, 0 + 34}));
    // The single queue row is still there, so the same labels can be printed again.
    EXPECT_EQ(cuenta(), 1);
}

TEST_F(EtiquetasDb, ShippingFieldsAreKeptOnlyByTheCloseButtonAndPrintWhereTheFileSays)
{
    // Triggering a disabled action does nothing, so finding the window afterwards also proves that
    // this entry is enabled.
    padre.accion(QStringLiteral("ImpEtiquetasEnvios"))->trigger();
    FrmEtiquetas *w = padre.hija<FrmEtiquetas>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Impresion Etiquetas Envios"));
    EXPECT_TRUE(w->TxtDatos[13]->text().isEmpty());  // no file yet: no date either
    for (int i = 0; i < NumCampos; ++i)
        teclear(w->TxtDatos[i], QStringLiteral("dato %1").arg(i));
    teclear(w->TxtDatos[1], QStringLiteral("C/ \"La Paz\" 3"));
    // "dato 6" has six characters, so the last key is refused and the trailing blank stays.
    EXPECT_EQ(w->TxtDatos[6]->text(), QStringLiteral("dato "));  // five characters at most
    // This button saves the fields and closes the window. The pending delete must then be
    // delivered before padre can report that the window is gone.
    pulsar(w->CmdCancelar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmEtiquetas>(), nullptr);

    w = FrmEtiquetas::Mostrar(padre);
    EXPECT_EQ(w->TxtDatos[1]->text(), QStringLiteral("C/ \"La Paz\" 3"));
    EXPECT_EQ(w->TxtDatos[14]->text(), QStringLiteral("dato 14"));
    // The file holds "dato 13" for this field, but once a file exists the window puts today's date
    // there instead.
    EXPECT_EQ(w->TxtDatos[13]->text(), text::formatDate(QDate::currentDate()));
    // Closed by the title bar: the file keeps what it had.
    teclear(w->TxtDatos[0], QStringLiteral("otro"));
    // Closing without the button skips the saving, so "otro" is lost and the next window shows
    // "dato 0" again.
    cerrar(w);
    w = FrmEtiquetas::Mostrar(padre);
    EXPECT_EQ(w->TxtDatos[0]->text(), QStringLiteral("dato 0"));

    // The customer button fills the recipient.
    pulsar(w->CmdBuscarCliente);
    FrmBuscarCliente *buscador = padre.hija<FrmBuscarCliente>();
    ASSERT_NE(buscador, nullptr);
    EXPECT_EQ(buscador->Tabla, QStringLiteral("T_CLIENTES"));
    EXPECT_EQ(buscador->Llamado, QStringLiteral("Etiquetas"));
    buscador->DTA_Cliente_DblClick();
    QStringList destinatario;
    // Fields 4 to 8 are the recipient. The first four arrive in capitals although the customer was
    // stored in mixed case; field 8 keeps its mixed case.
    for (int i = 4; i <= 8; ++i)
        destinatario << w->TxtDatos[i]->text();
    EXPECT_EQ(destinatario, (QStringList{QStringLiteral("ZURITA GIL, ANA"), QStringLiteral("C/ MAYOR 1"),
                                         QStringLiteral("28001"), QStringLiteral("MADRID"), QStringLiteral("Madrid")}));

    // Printing: every field at its place, the two names bold, the form only when asked.
    QString error;
    // This writes the example Posiciones.txt the window needs for printing. Reading it here as
    // well gives the expected places, so the test holds whatever coordinates the example contains.
    ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
    const auto lugares = Leer_Lugares(folder.file(QStringLiteral("Posiciones.txt")), &error);
    ASSERT_TRUE(lugares);
    ui::PrinterChoice oficina;
    oficina.printerName = QStringLiteral("Oficina");
    for (const bool formato : {false, true}) {
        SCOPED_TRACE(formato);
        // Job 0 must be the one from this round. The printer answer is also queued anew each time,
        // since each print asks for a printer.
        impresoras.trabajos.clear();
        w->Check1->setChecked(formato);
        dialogs.thenPrinter(oficina);
        pulsar(w->CmdPrincipal);
        ASSERT_EQ(impresoras.trabajos.size(), 1u);
        const auto &items = impresoras.trabajos[0].items;
        const auto textos = impresoras.trabajos[0].textos();
        // textos() leaves out the picture, so the count is the same with and without the form, and
        // index i is field i.
        ASSERT_EQ(textos.size(), size_t(NumCampos));
        for (int i = 0; i < NumCampos; ++i) {
            EXPECT_EQ(textos[size_t(i)].text, w->TxtDatos[i]->text()) << i;
            EXPECT_DOUBLE_EQ(textos[size_t(i)].x, (*lugares)[size_t(i)].x) << i;
            EXPECT_DOUBLE_EQ(textos[size_t(i)].y, (*lugares)[size_t(i)].y) << i;
            EXPECT_EQ(textos[size_t(i)].font.name, QStringLiteral("ARIAL")) << i;
            EXPECT_DOUBLE_EQ(textos[size_t(i)].font.size, 12) << i;
            EXPECT_EQ(textos[size_t(i)].font.bold, i == 0 || i == 4) << i;
        }
        // The form has to be the first item: what is drawn later lies on top, so the fields stay
        // readable over it.
        const bool conFormulario = items.front().kind == Kind::Picture;
        EXPECT_EQ(conFormulario, formato);
        if (conFormulario) {
            EXPECT_DOUBLE_EQ(items.front().width, 110);
            EXPECT_DOUBLE_EQ(items.front().height, 80);
        }
    }

    // A positions file that cannot be read: its failure, nothing printed.
    impresoras.trabajos.clear();
    // The window is already open and has printed twice, so this shows that the positions are read
    // at each print and not once at opening.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Posiciones.txt"))));
    dialogs.clear();
    dialogs.thenPrinter(oficina);
    pulsar(w->CmdPrincipal);
    // The order shows that the file is read only after a printer has been chosen, yet before a job
    // is begun, as the empty job list confirms.
    ASSERT_EQ(dialogs.asked().size(), 2u);  // the printer dialog, then the failure
    EXPECT_TRUE(dialogs.texts().last().contains(QStringLiteral("Posiciones.txt")));
    EXPECT_TRUE(impresoras.trabajos.empty());
}

}  // namespace
}  // namespace Etiquetas
