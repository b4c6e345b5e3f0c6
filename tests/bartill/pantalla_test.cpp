// The bar till's screen as a waiter touches it: family buttons and their
// pages, article cells with and without pictures and their pages, vendors,
// opening from the main window and closing.
#include "bartill/frmtpvbar.h"
#include "bartill/ventanas.h"
#include "masterfiles/frmbuscararticulo.h"
#include "platform/os/processes.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Opens the till through the main window after each test has filled the firm's tables, then
// compares what the buttons and cells show with what the touches stored. The rows must go in
// before abrir(), since the till loads families, articles and vendors as it opens. A test that
// changes a table later has to press a family button or call the matching Cargar_ method before
// the screen follows. familias() and celdas() turn the screen into plain lists, and guardadas()
// reads the counter's stored lines.
class FrmTPVBARPantallaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in openFirm would otherwise end only that call and let the rest of SetUp
        // run without a firm.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        BarTill::Registrar_Ventanas(padre);
        padre.resize(1400, 1000);
        padre.show();
    }

    // Values are bound rather than pasted into the SQL, so names with accents or quotes and typed
    // nulls reach the table as they are.
    bool ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const bool ok = c.exec(sql, valores);
        EXPECT_TRUE(ok) << c.lastError().toStdString();
        return ok;
    }
    void familia(const QString &nombre) { ejecutar(QStringLiteral("INSERT INTO T_FAMILIAS (NOM_FAM) VALUES (?)"), {nombre}); }
    // Description, family, price and rate are variants so that a test can pass a typed null; the
    // defaults give a priced article without a picture.
    void articulo(const QString &codigo, const QVariant &descripcion, const QVariant &familia, const QVariant &precio = 2,
                  const QString &imagen = QString(), const QVariant &iva = 10)
    {
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVP1_ART, IMG_ART, IVA_ART) VALUES "
                                "(?, ?, ?, ?, ?, ?)"),
                 {codigo, descripcion, familia, precio, imagen, iva});
    }
    // The articles of family `nombre`, coded 100001 on, described "ART <n>".
    void articulos(const QString &nombre, int cuantos)
    {
        // The number is padded to five digits, so 1 becomes 100001 and 27 becomes 100027. With
        // equal lengths, sorting the codes as text keeps them in numeric order.
        for (int i = 1; i <= cuantos; ++i)
            articulo(QStringLiteral("1%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("ART %1").arg(i), nombre);
    }
    QStringList guardadas()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        QStringList filas;
        // Table 0 is the counter, where a newly opened till starts. A failed read counts as no
        // lines. Units are left out, so two touches on one article still give a single entry.
        for (const auto &l : Preventas::Lineas_Mesa(c, 0, nullptr).value_or(QList<Preventas::Linea>{}))
            filas << QStringLiteral("%1 %2 %3").arg(l.COD_PREV, l.DES_PREV, l.PVP_PREV.format(QStringLiteral("0.00")));
        return filas;
    }
    // Goes through the main window's launch key, so the registration made in SetUp is exercised
    // too. The checks don't stop the test, because gtest's fatal ones can't be used in a function
    // that returns a value.
    FrmTPVBAR *abrir()
    {
        EXPECT_TRUE(padre.lanzar(QStringLiteral("TPV_BAR")));
        FrmTPVBAR *w = padre.hija<FrmTPVBAR>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList familias(FrmTPVBAR *w)
    {
        QStringList t;
        for (QPushButton *b : w->CmdFam)
            t << b->text();
        return t;
    }
    // What each cell shows: its label's text, "[img]" for a picture, then
    // "|" and the strip.
    static QStringList celdas(FrmTPVBAR *w)
    {
        QStringList t;
        for (int i = 0; i < 26; ++i) {
            // A cell shows either its picture or its label, never both or neither. isVisibleTo(w)
            // asks about the widget's own state within the till, so it doesn't depend on the
            // window being on screen.
            EXPECT_NE(w->ImgSel[i]->isVisibleTo(w), w->LblBoton[i]->isVisibleTo(w)) << i;
            t << (w->ImgSel[i]->isVisibleTo(w) ? QStringLiteral("[img]") : w->LblBoton[i]->text()) + u'|' +
                     w->LblSel[i]->text();
        }
        return t;
    }
    // An unused cell has neither label text nor strip text, which leaves only the separator.
    static QStringList blancas(int n) { return QStringList(n, QStringLiteral("|")); }
    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void tocar(QWidget *celda) { QTest::mouseClick(celda, Qt::LeftButton); }
    void imagen(const QString &fichero, Qt::GlobalColor color)
    {
        // One flat colour, so a single pixel is enough to tell which picture a cell has loaded.
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(color);
        ASSERT_TRUE(i.save(folder.file(fichero), "PNG"));
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmTPVBARPantallaDb, SinFamiliasSeVenArticulosSinFamilia)
{
    // A null family and an empty one both count as no family. The codes are inserted as 2, 1, 3 so
    // that the expected order shows the cells sorted by code.
    articulo(QStringLiteral("2"), QStringLiteral("CAFE"), QVariant(QMetaType(QMetaType::QString)));
    articulo(QStringLiteral("1"), QStringLiteral("AGUA"), QString());
    articulo(QStringLiteral("3"), QStringLiteral("VINO"), QStringLiteral("BEBIDAS"));
    FrmTPVBAR *w = abrir();
    EXPECT_EQ(familias(w), QStringList(6, QString()));
    // VINO stays out: its family is named in the article but has no row among the families.
    EXPECT_EQ(celdas(w), QStringList({"AGUA|AGUA", "CAFE|CAFE"}) + blancas(24));
    tocar(w->LblBoton[1]);
    tocar(w->LblBoton[2]);  // blank: adds nothing
    EXPECT_EQ(guardadas(), QStringList({"2 CAFE 2,00"}));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTPVBARPantallaDb, FamiliaSinArticulosDaCeldasInertes)
{
    familia(QStringLiteral("VACIA"));
    articulo(QStringLiteral("1"), QStringLiteral("AGUA"), QString());
    FrmTPVBAR *w = abrir();
    EXPECT_EQ(familias(w), QStringList({"VACIA", "", "", "", "", ""}));
    // The first family is chosen on opening. It has no articles, and AGUA, which has no family,
    // must not fill in for it.
    EXPECT_EQ(celdas(w), blancas(26));
    for (int i = 0; i < 26; ++i)
        tocar(w->LblBoton[i]);
    EXPECT_TRUE(guardadas().isEmpty());
    // The empty button next to it lists the articles without family.
    clic(w->CmdFam[1]);
    EXPECT_EQ(celdas(w).first(), QStringLiteral("AGUA|AGUA"));
}

TEST_F(FrmTPVBARPantallaDb, PaginasDeArticulos)
{
    familia(QStringLiteral("BEBIDAS"));
    familia(QStringLiteral("TAPAS"));
    // One more than the 26 cells, so the second page holds exactly one article.
    articulos(QStringLiteral("bebidas"), 27);  // the family name in another case
    articulo(QStringLiteral("200001"), QStringLiteral("CROQUETAS"), QStringLiteral("TAPAS"));
    FrmTPVBAR *w = abrir();
    QStringList pagina0;
    for (int i = 1; i <= 26; ++i)
        pagina0 << QStringLiteral("ART %1|ART %1").arg(i);
    // Both places of each entry carry the same name: the strip's text is set even when the cell
    // has no picture.
    EXPECT_EQ(celdas(w), pagina0);
    clic(w->CmdAnterior);  // nothing before page 0
    EXPECT_EQ(w->Pagina_Articulos, 0);
    EXPECT_EQ(celdas(w), pagina0);
    clic(w->CmdSiguiente);
    EXPECT_EQ(celdas(w), QStringList({"ART 27|ART 27"}) + blancas(25));
    clic(w->CmdSiguiente);  // no wrap
    EXPECT_EQ(w->Pagina_Articulos, 1);
    // The first cell of page 1 is article 1 × 26 + 0 + 1 = 27, so a touch has to follow the page
    // being shown and not the first one.
    tocar(w->LblBoton[0]);
    tocar(w->LblBoton[1]);
    EXPECT_EQ(guardadas(), QStringList({"100027 ART 27 2,00"}));

    // Another family starts at its first page; back to the first, too.
    clic(w->CmdFam[1]);
    // Without this reset, a one-page family opened from page 1 would come up blank.
    EXPECT_EQ(w->Pagina_Articulos, 0);
    EXPECT_EQ(celdas(w), QStringList({"CROQUETAS|CROQUETAS"}) + blancas(25));
    clic(w->CmdFam[0]);
    EXPECT_EQ(celdas(w), pagina0);

    // 26 articles make one page.
    ejecutar(QStringLiteral("DELETE FROM T_ALMACEN WHERE COD_ART = '100027'"));
    clic(w->CmdFam[0]);
    clic(w->CmdSiguiente);
    EXPECT_EQ(w->Pagina_Articulos, 0);
    EXPECT_EQ(celdas(w), pagina0);
}

TEST_F(FrmTPVBARPantallaDb, PaginasDeFamilias)
{
    // One more than the six buttons, so the second page has a single family and five empty
    // buttons.
    for (const char *f : {"F1", "F2", "F3", "F4", "F5", "F6", "F7"})
        familia(QString::fromLatin1(f));
    articulo(QStringLiteral("1"), QStringLiteral("DE F1"), QStringLiteral("F1"));
    FrmTPVBAR *w = abrir();
    EXPECT_EQ(familias(w), QStringList({"F1", "F2", "F3", "F4", "F5", "F6"}));
    // Back on page 0 changes nothing; the next button, Command8, goes forward and stops at the
    // last page in the same way.
    clic(w->Command7);
    EXPECT_EQ(w->Pagina_Familias, 0);
    clic(w->Command8);
    EXPECT_EQ(familias(w), QStringList({"F7", "", "", "", "", ""}));
    // Turning the family page leaves the cells alone.
    EXPECT_EQ(celdas(w).first(), QStringLiteral("DE F1|DE F1"));
    clic(w->Command8);
    EXPECT_EQ(w->Pagina_Familias, 1);
    clic(w->Command7);
    EXPECT_EQ(familias(w).first(), QStringLiteral("F1"));

    // With six there is one page.
    ejecutar(QStringLiteral("DELETE FROM T_FAMILIAS WHERE NOM_FAM = 'F7'"));
    clic(w->Command7);  // re-reads nothing: page 0 already
    // The till still holds the seven families it read on opening, so they are loaded again before
    // the page limit is tried.
    w->Cargar_Familias();
    clic(w->Command8);
    EXPECT_EQ(w->Pagina_Familias, 0);
}

TEST_F(FrmTPVBARPantallaDb, ImagenesDeLasCeldas)
{
    familia(QStringLiteral("TAPAS"));
    ASSERT_NO_FATAL_FAILURE(imagen(QStringLiteral("tortilla.png"), Qt::yellow));
    ASSERT_NO_FATAL_FAILURE(imagen(QStringLiteral("absoluta.png"), Qt::red));
    // A file that exists but holds no picture. Together with falta.png, which is never written, it
    // shows that both cases fall back to the name.
    folder.write(QStringLiteral("roto.png"), "no es una imagen");
    articulo(QStringLiteral("1"), QStringLiteral("TORTILLA"), QStringLiteral("TAPAS"), QStringLiteral("3.5"),
             QStringLiteral("tortilla.png"));
    // This picture is stored with its full path, the one before by name alone, which is looked up
    // in the program folder.
    articulo(QStringLiteral("2"), QStringLiteral("PATATAS"), QStringLiteral("TAPAS"), 4, folder.file(QStringLiteral("absoluta.png")));
    articulo(QStringLiteral("3"), QStringLiteral("OLIVAS"), QStringLiteral("TAPAS"), 1);
    articulo(QStringLiteral("4"), QStringLiteral("PAN"), QStringLiteral("TAPAS"), 1, QStringLiteral("roto.png"));
    articulo(QStringLiteral("5"), QStringLiteral("ALIOLI"), QStringLiteral("TAPAS"), 1, QStringLiteral("falta.png"));
    // Empty description, price and rate: empty text and zeros.
    articulo(QStringLiteral("6"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("TAPAS"),
             QVariant(QMetaType(QMetaType::Double)), QString(), QVariant(QMetaType(QMetaType::Double)));
    FrmTPVBAR *w = abrir();
    // The sixth cell looks blank although an article stands behind it, because its description is
    // empty.
    EXPECT_EQ(celdas(w), QStringList({"[img]|TORTILLA", "[img]|PATATAS", "OLIVAS|OLIVAS", "PAN|PAN", "ALIOLI|ALIOLI", "|"}) +
                             blancas(20));
    EXPECT_EQ(w->ImgSel[0]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(w->ImgSel[0]->accessibleName(), QStringLiteral("TORTILLA"));
    EXPECT_EQ(w->LblBoton[2]->accessibleName(), QStringLiteral("OLIVAS"));
    EXPECT_EQ(w->Descripcion_Celda[5], QString());
    EXPECT_EQ(w->Precio_Celda[5], 0.0);
    EXPECT_EQ(w->Iva_Celda[5], 0);

    tocar(w->ImgSel[0]);  // the picture and the label do the same
    tocar(w->LblBoton[3]);
    // An article without description is as inert as an unused cell: this touch stores no line.
    tocar(w->LblBoton[5]);
    EXPECT_EQ(guardadas(), QStringList({"1 TORTILLA 3,50", "4 PAN 1,00"}));

    // A family without pictures leaves no picture of the former one behind.
    familia(QStringLiteral("OTRA"));
    articulo(QStringLiteral("7"), QStringLiteral("CAÑA"), QStringLiteral("OTRA"));
    w->Cargar_Familias();
    clic(w->CmdFam[1]);
    EXPECT_EQ(celdas(w), QStringList({"CAÑA|CAÑA"}) + blancas(25));
    // This cell had the picture of PATATAS. It must be dropped and not merely hidden, or it could
    // come back with another article.
    EXPECT_TRUE(w->ImgSel[1]->pixmap().isNull());
}

// A cell drew its article's name twice, the second copy in the strip under it
// cut at both ends and running into the next cell ("CAñ/OCADILLO JAMO"): the
// name shows once, inside its cell, or under the cell's picture.
TEST_F(FrmTPVBARPantallaDb, CadaCeldaMuestraSuNombreUnaVezYDentro)
{
    familia(QStringLiteral("BEBIDAS"));
    ASSERT_NO_FATAL_FAILURE(imagen(QStringLiteral("cana.png"), Qt::yellow));
    articulo(QStringLiteral("1"), QStringLiteral("BOCADILLO DE JAMON SERRANO CON TOMATE Y ACEITE DE OLIVA"),
             QStringLiteral("BEBIDAS"));
    articulo(QStringLiteral("2"), QStringLiteral("CAÑA DE CERVEZA DE BARRIL"), QStringLiteral("BEBIDAS"), 2,
             QStringLiteral("cana.png"));
    // A smaller window than the fixture's makes the cells narrow enough for the long name to need
    // cutting.
    padre.resize(1024, 768);
    FrmTPVBAR *w = abrir();
    // Lets the pending layout work finish, so that the label sizes measured below are the final
    // ones.
    QCoreApplication::processEvents();
    // The texts a cell shows, each checked to lie inside its label.
    const auto dibujados = [w](int i) {
        QStringList textos;
        // The two labels have different types, and the braced list needs one, hence the cast to
        // the class that offers lineas().
        for (TextoCelda *l : {static_cast<TextoCelda *>(w->LblBoton[i]), w->LblSel[i]}) {
            // Both labels may hold the name in text(), so what counts here is whether a label is
            // visible and has lines to draw.
            if (!l->isVisibleTo(w) || l->lineas().isEmpty())
                continue;
            const QFontMetrics fm(l->font());
            const QStringList lineas = l->lineas();
            // Checks the height as line count times line spacing, then the width line by line,
            // against the area inside the label's margins.
            EXPECT_LE(lineas.size() * fm.lineSpacing(), l->contentsRect().height()) << l->objectName().toStdString();
            for (const QString &linea : lineas)
                EXPECT_LE(fm.horizontalAdvance(linea), l->contentsRect().width()) << linea.toStdString();
            textos << lineas.join(u' ');
        }
        return textos;
    };
    const QStringList texto = dibujados(0);
    // One entry means that only one of the cell's two labels drew the name.
    ASSERT_EQ(texto.size(), 1);
    EXPECT_TRUE(texto[0].startsWith(QStringLiteral("BOCADILLO DE JAMON"))) << texto[0].toStdString();
    EXPECT_TRUE(texto[0].endsWith(QStringLiteral("…"))) << texto[0].toStdString();
    EXPECT_TRUE(w->ImgSel[1]->isVisibleTo(w));
    // With a picture in the cell, the name has to come from the strip below it, again just once.
    const QStringList bajoImagen = dibujados(1);
    ASSERT_EQ(bajoImagen.size(), 1);
    EXPECT_TRUE(bajoImagen[0].startsWith(QStringLiteral("CAÑA"))) << bajoImagen[0].toStdString();
    EXPECT_TRUE(w->LblSel[1]->isVisibleTo(w));
    EXPECT_TRUE(dibujados(2).isEmpty());
    // What assistive technology reads stays whole.
    EXPECT_EQ(w->LblBoton[0]->accessibleName(), QStringLiteral("BOCADILLO DE JAMON SERRANO CON TOMATE Y ACEITE DE OLIVA"));
}

TEST_F(FrmTPVBARPantallaDb, Vendedores)
{
    const char *nombres[] = {"ANA", "BEA", "CARMEN", "DIEGO", "ELENA", "FRAN", "GABI", "HUGO", "IRENE"};
    // Inserted out of order: buttons follow the staff code.
    for (int i = 8; i >= 0; --i)
        ejecutar(QStringLiteral("INSERT INTO T_PERSONAL (COD_CLI, NOMBRE) VALUES (?, ?)"),
                 {i + 1, QString::fromLatin1(nombres[i])});
    FrmTPVBAR *w = abrir();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w->CmdVendedor[i]->text(), QString::fromLatin1(nombres[i]));
    // The first vendor by code serves until another is chosen.
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("ANA"));
    EXPECT_EQ(w->LblQuienAtiende->text(), QStringLiteral("ANA"));
    EXPECT_EQ(w->Forma_Pago_Cuenta, QStringLiteral("Contado"));

    w->Colocar_Panel(w->FraVendedor);
    EXPECT_EQ(w->LabelVENDEDOR->text(), QStringLiteral("SELECCION DE VENDEDOR"));
    // The bottom row reads 7 8 6: the seventh at the right, the eighth at
    // the left, the ninth in the middle.
    const QRect septimo = w->CmdVendedor[6]->geometry(), octavo = w->CmdVendedor[7]->geometry(),
                noveno = w->CmdVendedor[8]->geometry();
    EXPECT_EQ(septimo.y(), octavo.y());
    EXPECT_EQ(noveno.y(), octavo.y());
    // The fourth button belongs to a higher row, so together with the equal heights above this
    // places the last three in a row of their own below it.
    EXPECT_GT(septimo.y(), w->CmdVendedor[3]->geometry().y());
    EXPECT_LT(octavo.x(), noveno.x());
    EXPECT_LT(noveno.x(), septimo.x());
    // The third button ends the top row, so sharing its left edge puts the seventh in the
    // right-hand column.
    EXPECT_EQ(septimo.x(), w->CmdVendedor[2]->geometry().x());

    // Chosen by index and not by place: index 6 is the seventh name, GABI, although its button
    // stands last in its row.
    clic(w->CmdVendedor[6]);
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("GABI"));
    EXPECT_EQ(w->LblQuienAtiende->text(), QStringLiteral("GABI"));
    EXPECT_FALSE(w->FraVendedor->isVisible());

    // Fewer staff: empty buttons, which set an empty vendor.
    ejecutar(QStringLiteral("DELETE FROM T_PERSONAL WHERE COD_CLI > 2"));
    // The buttons keep the old names until they are loaded again.
    w->Cargar_Vendedores();
    EXPECT_EQ(w->CmdVendedor[2]->text(), QString());
    w->Colocar_Panel(w->FraVendedor);
    // Index 5 lost its vendor with the delete. The button still answers and clears the current
    // vendor without asking anything.
    clic(w->CmdVendedor[5]);
    EXPECT_EQ(w->Vendedor_Actual, QString());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTPVBARPantallaDb, AbrirYCerrarDesdeLaVentanaPrincipal)
{
    EXPECT_TRUE(padre.Toolbar1->isVisible());
    padre.accion(QStringLiteral("TPV_BAR"))->trigger();
    FrmTPVBAR *w = padre.hija<FrmTPVBAR>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(padre.Toolbar1->isVisible());
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));
    // Goes to the counter, before the move to table 5, and is what the reopened till must find at
    // the end.
    w->Insertar_Articulo(QStringLiteral("9"), QStringLiteral("CAÑA"), 1.2, 10);
    w->Abrir_Seleccion_Mesa();
    clic(w->CmdTecladoMesa[5]);
    clic(w->CmdAceptarMesa);
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("5"));
    // The same pointer and table 5 still current show that the open till is reused and not reset.
    padre.Toolbar1_ButtonClick(12);  // already open: only brought forward
    EXPECT_EQ(padre.hija<FrmTPVBAR>(), w);
    EXPECT_EQ(w->Mesa_Actual, 5);

    clic(w->CmdCerrar);
    // The closed window is only marked for deletion; until this runs, the main window could still
    // find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmTPVBAR>(), nullptr);
    EXPECT_TRUE(padre.Toolbar1->isVisible());

    // Reopened from the toolbar: on the counter, whose lines are still there.
    padre.Toolbar1_ButtonClick(12);
    // The old pointer died with the first till, so it is fetched again before use.
    w = padre.hija<FrmTPVBAR>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(padre.Toolbar1->isVisible());
    // The table chosen before closing is not remembered: a new till starts on the counter.
    EXPECT_EQ(w->Mesa_Actual, 0);
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));
    EXPECT_EQ(w->DTA_Ticket->model()->index(0, 2).data().toString(), QStringLiteral("CAÑA"));
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("1,20"));
}

TEST_F(FrmTPVBARPantallaDb, AbiertoAlCargarSoloConUnoExacto)
{
    // The value with a leading blank must not open the till, so the text is compared as it stands
    // and not read as a number.
    for (const auto &[valor, abre] : {std::pair{QByteArray("1"), true}, {QByteArray(" 1"), false}, {QByteArray("0"), false}}) {
        QByteArray cfg;
        // Builds 48 quoted lines ending in CR LF, with the setting under test at index 28 counting
        // from zero and a filler in the others.
        for (int n = 0; n < 48; ++n)
            cfg += n == 28 ? "\"TPVTACTIL_INICIO=" + valor + "\"\r\n" : QByteArray("\"CLAVE=0\"\r\n");
        folder.write(QStringLiteral("1.CFG"), cfg);
        // A new main window for each value, since opening the till at start happens just once per
        // window, as the second mostrar() below checks.
        FrmPadre otro;
        otro.sesion = padre.sesion;
        BarTill::Registrar_Ventanas(otro);
        otro.mostrar();
        EXPECT_EQ(otro.hija<FrmTPVBAR>() != nullptr, abre) << valor.constData();
        EXPECT_EQ(otro.Toolbar1->isVisible(), !abre) << valor.constData();
        // Only the first firm opened in the session.
        if (FrmTPVBAR *w = otro.hija<FrmTPVBAR>())
            w->CmdCerrar_Click();
        // Removes the till just closed, so a window found after the next mostrar() could only be a
        // newly opened one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        otro.mostrar();
        EXPECT_EQ(otro.hija<FrmTPVBAR>(), nullptr);
        otro.sesion.CFG_FILE.clear();
    }
}

// The article search opened for the bar till hands the article to it, and
// opens the till first when it is closed.
TEST_F(FrmTPVBARPantallaDb, BusquedaDeArticulosAnadeALaMesa)
{
    articulo(QStringLiteral("100001"), QStringLiteral("VERMUT"), QString(), QStringLiteral("2.75"), QString(), 21);
    // The first round finds the till closed and has to open it; the second finds it open and must
    // add to the same line.
    for (int vez = 0; vez < 2; ++vez) {
        FrmBuscarArticulo &b = FrmBuscarArticulo::Instancia(padre);
        b.Llamado = QStringLiteral("TPVBAR");
        b.setReceptor(&BarTill::Receptor_TPVBAR(padre));
        b.Mostrar();
        b.DTA_Articulos_DblClick();
        // Carries out the deletions left by the hand-back before the next round asks for the
        // search window again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(padre.hija<FrmTPVBAR>(), nullptr);
    }
    EXPECT_EQ(guardadas(), QStringList({"100001 VERMUT 2,75"}));
    // The stored list shows one line, so the total proves the second unit: 2 × 2,75 = 5,50.
    EXPECT_EQ(padre.hija<FrmTPVBAR>()->TxtTotal->text(), QStringLiteral("5,50"));
}

TEST_F(FrmTPVBARPantallaDb, TecladoEnPantalla)
{
    FrmTPVBAR *w = abrir();
    w->Abrir_Articulo_Manual();
    EXPECT_TRUE(w->CmdVerTeclado->isVisible());
    // A program that doesn't exist can't be started, which must give one message naming it.
    os::setOnScreenKeyboard({QStringLiteral("no-hay-tal-teclado")});
    clic(w->CmdVerTeclado);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("no-hay-tal-teclado")));
    // This command starts and ends at once without showing anything, so it stands for a keyboard
    // that opens well; the dialog count must stay at one.
    os::setOnScreenKeyboard({QStringLiteral("true")});
    clic(w->CmdVerTeclado);
    os::setOnScreenKeyboard({QStringLiteral("onboard")});
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(w->FraArticuloManual->isVisible());
}

}  // namespace
