// The bar till as a waiter uses it: articles added to a table, lines and
// totals, the keypad for tables, units and price, the manual article and the
// change of the payment keys.
#include "bartill/frmtpvbar.h"
#include "platform/text/numbers.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Shared bench for the till tests. The helpers drive the window as a user would, with mouse clicks
// and keypad keys, and results are read from two sides: the grid through rejilla and the stored
// rows through guardadas. A change that updates just one of the two therefore shows up as a
// mismatch.
class FrmTPVBARDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function ends just that function. The wrapper makes
        // SetUp stop as well, so no window is built on a firm that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        // This rate comes back as the preset VAT of the manual article, so the "21" expected in
        // those tests depends on it.
        padre.sesion.IVA_DEFAULT = 21;
        padre.resize(1400, 1000);
        // Qt reports a child widget as visible only while its parents are shown, so the isVisible
        // checks on the panels need the main window on screen.
        padre.show();
    }

    // Opens the till inside the main window. Tests use the returned pointer without deleting it,
    // and set any session option that must hold from the start before calling this.
    FrmTPVBAR *abrir()
    {
        auto *w = new FrmTPVBAR(padre);
        padre.mostrarHija(w, false, true);
        return w;
    }

    // Runs SQL on a connection of its own, behind the window's back: the grid keeps its old rows
    // until the window reads the table again. A failure is recorded with the database's message,
    // but the test goes on.
    bool ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const bool ok = c.exec(sql, valores);
        EXPECT_TRUE(ok) << c.lastError().toStdString();
        return ok;
    }
    // A stored line of a table, as another station or an earlier session left it.
    void lineaGuardada(const char *mesa, const char *codigo, const char *descripcion, double unidades,
                       const char *precio, double iva)
    {
        // The parsed price is dereferenced without a check, so callers must pass text that parses
        // as an amount.
        ejecutar(QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, "
                                "IVA_PREV) VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(mesa), QString::fromLatin1(codigo), QString::fromLatin1(descripcion), unidades,
                  db::Money::parse(QString::fromLatin1(precio))->toVariant(), iva});
    }
    // The lines of a table in the data base: "code description units price".
    QStringList guardadas(const char *mesa)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        QStringList filas;
        // The table number is text here and toInt gives 0 for text that is no number, so a
        // mistyped table would read the counter's lines.
        const auto lineas = Preventas::Lineas_Mesa(c, qint16(QString::fromLatin1(mesa).toInt()), nullptr);
        EXPECT_TRUE(lineas);
        // A failed read has already been recorded, and the empty list keeps the loop valid. The
        // VAT rate follows the price in each entry, as in "100001 CAÑA 3 1,50 10", and a line
        // without a code starts with a space.
        for (const auto &l : lineas.value_or(QList<Preventas::Linea>{}))
            filas << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(l.COD_PREV, l.DES_PREV, text::formatNumber(l.UNID_PREV, QString()), l.PVP_PREV.format(QStringLiteral("0.00")),
                              QString::number(l.IVA_PREV));
        return filas;
    }

    // What the grid shows: "PRODUCTO UND. PRECIO" per row.
    static QStringList rejilla(FrmTPVBAR *w)
    {
        // Reads the model's display text, so the expected strings carry the decimal comma and the
        // two price decimals. Reading starts at column 2 because the first two columns are hidden.
        QStringList filas;
        const QAbstractItemModel *m = w->DTA_Ticket->model();
        for (int f = 0; f < m->rowCount(); ++f)
            filas << QStringLiteral("%1 %2 %3").arg(m->index(f, 2).data().toString(), m->index(f, 3).data().toString(),
                                                    m->index(f, 4).data().toString());
        return filas;
    }
    // Gives -1 when the grid has no current row.
    static int seleccionada(FrmTPVBAR *w) { return w->DTA_Ticket->currentIndex().row(); }
    static QStringList totales(FrmTPVBAR *w)
    {
        // The order is total, base, VAT; the expected lists in the tests follow it.
        return {w->TxtTotal->text(), w->TxtTotalBase->text(), w->TxttotalIva->text()};
    }
    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void tocarFila(FrmTPVBAR *w, int fila)
    {
        // Item rectangles are relative to the viewport, so the click goes there and not to the
        // view itself. Column 2 is used because a hidden column has no area to hit.
        QTest::mouseClick(w->DTA_Ticket->viewport(), Qt::LeftButton, {},
                          w->DTA_Ticket->visualRect(w->DTA_Ticket->model()->index(fila, 2)).center());
    }
    // Indices 0 to 9 type their digit, 10 is the "CE" key that clears and 11 types the decimal
    // comma, so {2, 11, 5} enters "2,5".
    static void teclas(FrmTPVBAR *w, const QList<int> &indices)
    {
        for (int i : indices)
            clic(w->CmdTecladoMesa[i]);
    }
    // Does not check that the table was accepted: with refused text the panel is still open on
    // return, and the caller has to close it.
    static void elegirMesa(FrmTPVBAR *w, const QList<int> &indices)
    {
        w->Abrir_Seleccion_Mesa();
        teclas(w, indices);
        clic(w->CmdAceptarMesa);
    }

    // Members are built from top to bottom and destroyed in reverse. The scope refers to the
    // dialogs and must follow them; the main window comes last so that it goes first, while the
    // folder and the scripted dialogs still exist.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Adding a code already on the table raises its units and leaves the stored description and price
// alone. Three calls give 3 units at the first price, 3 x 1,50 = 4,50, although the third call
// passes 1.8.
TEST_F(FrmTPVBARDb, MismoArticuloSumaUnidadesYGuardaSuPrecio)
{
    FrmTPVBAR *w = abrir();
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));
    // With no lines the totals are blank, not "0,00".
    EXPECT_EQ(totales(w), QStringList({"", "", ""}));
    w->Insertar_Articulo(QStringLiteral("100001"), QStringLiteral("CAÑA"), 1.5, 10);
    w->Insertar_Articulo(QStringLiteral("100001"), QStringLiteral("CAÑA"), 1.5, 10);
    // The article's price changed in the article file meanwhile.
    w->Insertar_Articulo(QStringLiteral("100001"), QStringLiteral("CAÑA NUEVA"), 1.8, 10);
    EXPECT_EQ(guardadas("0"), QStringList({"100001 CAÑA 3 1,50 10"}));
    EXPECT_EQ(rejilla(w), QStringList({"CAÑA 3 1,50"}));
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("4,50"));

    // Once the line is gone, the article comes back at its new price.
    clic(w->Command3);
    w->Insertar_Articulo(QStringLiteral("100001"), QStringLiteral("CAÑA NUEVA"), 1.8, 10);
    EXPECT_EQ(guardadas("0"), QStringList({"100001 CAÑA NUEVA 1 1,80 10"}));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTPVBARDb, SeleccionTrasAnadirYTotales)
{
    FrmTPVBAR *w = abrir();
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 1.5, 10);
    w->Insertar_Articulo(QStringLiteral("B"), QStringLiteral("VINO"), 3, 21);
    w->Insertar_Articulo(QStringLiteral("C"), QStringLiteral("CAFE"), 2, 21);
    // Each new line becomes the current row, so after three different articles the current row is
    // the third, index 2.
    EXPECT_EQ(seleccionada(w), 2);  // the new line
    tocarFila(w, 1);
    // A unit more on an existing line keeps the selection where it was.
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 1.5, 10);
    EXPECT_EQ(seleccionada(w), 1);
    EXPECT_EQ(rejilla(w), QStringList({"TAPA 2 1,50", "VINO 1 3,00", "CAFE 1 2,00"}));
    // Prices include VAT, and each rate is taken out of its own share. TAPA gives 3,00 at 10 %,
    // base 2,73; VINO and CAFE give 5,00 at 21 %, base 4,13. The bases add up to 6,86, which
    // leaves 1,14 of 8,00 as VAT.
    EXPECT_EQ(totales(w), QStringList({"8,00", "6,86", "1,14"}));
    EXPECT_TRUE(w->DTA_Ticket->isColumnHidden(0) && w->DTA_Ticket->isColumnHidden(1));

    // The selection buttons stop at both ends.
    clic(w->Command5);
    // From row 1 the first press reaches row 0 and this one has to stay there.
    clic(w->Command5);
    EXPECT_EQ(seleccionada(w), 0);
    clic(w->Command6);
    clic(w->Command6);
    clic(w->Command6);
    EXPECT_EQ(seleccionada(w), 2);

    // The last line gone: empty grid and empty totals.
    for (int i = 0; i < 3; ++i)
        clic(w->Command3);
    // Three presses without touching a row are enough because a remaining line is selected after
    // each deletion.
    EXPECT_TRUE(rejilla(w).isEmpty());
    EXPECT_EQ(totales(w), QStringList({"", "", ""}));
    EXPECT_TRUE(guardadas("0").isEmpty());
    // On an empty table the line buttons do nothing and say nothing.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(w->Command1), static_cast<QAbstractButton *>(w->Command3),
                               static_cast<QAbstractButton *>(w->Command5), static_cast<QAbstractButton *>(w->Command6),
                               static_cast<QAbstractButton *>(w->CmdModificarUnidades),
                               static_cast<QAbstractButton *>(w->CmdModificarPrecio)})
        clic(b);
    // The units and price buttons need a line to work on, so with none they do not open the keypad
    // panel.
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTPVBARDb, BorrarUnidad)
{
    // Units before the press and the units text expected after it; nullptr means the line goes.
    // The line survives only if something above zero is left: 1.5 leaves "0,5", while 0.5 would
    // fall to -0.5 and is removed.
    const struct {
        double unidades;
        const char *queda;
    } Casos[] = {{2, "1"}, {1, nullptr}, {0.5, nullptr}, {1.5, "0,5"}, {0, nullptr}};
    FrmTPVBAR *w = abrir();
    for (const auto &c : Casos) {
        lineaGuardada("0", "X", "COPA", c.unidades, "2", 21);
        w->Insertar_Articulo(QStringLiteral("Y"), QStringLiteral("OTRA"), 1, 21);  // re-reads the table
        // COPA was stored before OTRA was added, so it is row 0. If the press removes it, OTRA
        // moves up into the first row, which is what the check below looks for.
        tocarFila(w, 0);
        clic(w->Command1);
        EXPECT_EQ(rejilla(w).first(), c.queda ? QStringLiteral("COPA %1 2,00").arg(QString::fromLatin1(c.queda))
                                              : QStringLiteral("OTRA 1 1,00"))
            << c.unidades;
        // The direct delete leaves the window with its old rows. Adding an article makes it read
        // the table again, and deleting that line through the window leaves grid and database both
        // empty for the next case.
        ejecutar(QStringLiteral("DELETE FROM T_PREVENTAS"));
        w->Insertar_Articulo(QStringLiteral("Y"), QStringLiteral("OTRA"), 1, 21);
        clic(w->Command3);
    }

    // On the third of five lines: the third stays selected while the line
    // stays, the first is selected once it goes.
    for (const char *c : {"1", "2", "3", "4", "5"})
        lineaGuardada("0", c, c, 2, "1", 10);
    // Code "1" is already stored, so this adds a unit to it and refreshes the grid without
    // creating a sixth row.
    w->Insertar_Articulo(QStringLiteral("1"), QStringLiteral("1"), 1, 10);
    tocarFila(w, 2);
    clic(w->Command1);
    EXPECT_EQ(seleccionada(w), 2);
    EXPECT_EQ(rejilla(w)[2], QStringLiteral("3 1 1,00"));
    // The first press took the line from 2 units to 1; this one uses up the last unit, so the line
    // goes and the selection returns to the top.
    clic(w->Command1);
    EXPECT_EQ(seleccionada(w), 0);
    EXPECT_EQ(rejilla(w).size(), 4);
    EXPECT_TRUE(dialogs.asked().empty());
}

// Tables 1, 12 and 120 share their leading digits, so a lookup that compared only part of the
// number would show another table's lines.
TEST_F(FrmTPVBARDb, MesasPorTeclado)
{
    lineaGuardada("12", "A", "DOCE", 1, "1", 10);
    lineaGuardada("1", "B", "UNO", 1, "2", 10);
    lineaGuardada("120", "C", "CIENTO VEINTE", 1, "3", 10);
    FrmTPVBAR *w = abrir();
    // The window opens on table 0, and none of the stored lines belongs to it.
    EXPECT_TRUE(rejilla(w).isEmpty());

    w->Abrir_Seleccion_Mesa();
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("SELECCION DE MESA"));
    EXPECT_EQ(w->TxtMesa->text(), QStringLiteral("0"));
    teclas(w, {1, 2});
    // Digits are appended to the opening "0". The text is read as a number, so "012" means table
    // 12.
    EXPECT_EQ(w->TxtMesa->text(), QStringLiteral("012"));
    clic(w->CmdAceptarMesa);
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_EQ(w->Mesa_Actual, 12);
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("12"));
    EXPECT_EQ(rejilla(w), QStringList({"DOCE 1 1,00"}));
    elegirMesa(w, {1});
    EXPECT_EQ(rejilla(w), QStringList({"UNO 1 2,00"}));
    elegirMesa(w, {1, 2, 0});
    EXPECT_EQ(rejilla(w), QStringList({"CIENTO VEINTE 1 3,00"}));
    // A line added goes to the current table only.
    w->Insertar_Articulo(QStringLiteral("D"), QStringLiteral("CAÑA"), 1, 10);
    EXPECT_EQ(guardadas("120").size(), 2);
    EXPECT_EQ(guardadas("12").size(), 1);

    elegirMesa(w, {10});  // "CE" and accept: the counter
    EXPECT_EQ(w->Mesa_Actual, 0);
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));
    // The opening "0" is still in the box, which is the counter's number.
    elegirMesa(w, {});  // accepted at once
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));

    // Keyed text that is no table: told, the table stays, the keypad too.
    elegirMesa(w, {1, 2});
    // A lone comma, two commas, and "032768". The last is one above 32767, the largest value a
    // signed 16-bit table number can hold.
    const QList<QList<int>> Malas = {{10, 11}, {10, 11, 11}, {3, 2, 7, 6, 8}};
    for (const auto &mala : Malas) {
        // Dropping the earlier messages makes the count of one below belong to this case alone.
        dialogs.clear();
        elegirMesa(w, mala);
        EXPECT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(w->Mesa_Actual, 12);
        EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("12"));
        EXPECT_TRUE(w->FraMesa->isVisible());
        clic(w->CmdCancelarMesa);
        EXPECT_FALSE(w->FraMesa->isVisible());
    }
    EXPECT_EQ(rejilla(w), QStringList({"DOCE 1 1,00"}));
}

// The value typed is applied to the row current at the moment of accepting, not to the one current
// when the panel was opened. After the change the selection returns to the first row, so a test
// must touch its row again before the next change.
TEST_F(FrmTPVBARDb, UnidadesYPrecioALaLineaTocadaUltima)
{
    FrmTPVBAR *w = abrir();
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 2, 10);
    w->Insertar_Articulo(QStringLiteral("B"), QStringLiteral("VINO"), 3, 21);
    w->Insertar_Articulo(QStringLiteral("C"), QStringLiteral("CAFE"), 2, 21);

    tocarFila(w, 0);
    clic(w->CmdModificarUnidades);
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("INDIQUE UNIDADES"));
    // Units start from an empty box, unlike the table keypad, which starts from "0".
    EXPECT_TRUE(w->TxtMesa->text().isEmpty());
    teclas(w, {2, 11, 5});
    tocarFila(w, 1);  // the panel is not modal: the line touched last counts
    clic(w->CmdAceptarMesa);
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_EQ(rejilla(w), QStringList({"TAPA 1 2,00", "VINO 2,5 3,00", "CAFE 1 2,00"}));
    // 1 x 2,00 + 2,5 x 3,00 + 1 x 2,00 = 11,50.
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("11,50"));
    EXPECT_EQ(seleccionada(w), 0);

    tocarFila(w, 2);
    clic(w->CmdModificarPrecio);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("MODIFICAR PRECIO"));
    // Zero is a valid price: the line stays at 0,00 and the total falls by its 2,00 to 9,50.
    teclas(w, {0});
    clic(w->CmdAceptarMesa);
    EXPECT_EQ(rejilla(w)[2], QStringLiteral("CAFE 1 0,00"));
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("9,50"));

    // Not a number, or nothing typed: nothing changes, nothing is said.
    for (const QList<int> &mal : QList<QList<int>>{{11}, {1, 11, 11}, {}}) {
        // The cases type ",", "1,," and nothing. Here the panel closes silently, whereas the table
        // keypad reports bad text and stays open.
        tocarFila(w, 1);
        clic(w->CmdModificarUnidades);
        teclas(w, mal);
        clic(w->CmdAceptarMesa);
        EXPECT_FALSE(w->FraMesa->isVisible());
    }
    EXPECT_EQ(guardadas("0"), QStringList({"A TAPA 1 2,00 10", "B VINO 2,5 3,00 21", "C CAFE 1 0,00 21"}));
    EXPECT_TRUE(dialogs.asked().empty());

    // The table emptied while the panel stayed open: told, nothing written.
    clic(w->CmdModificarPrecio);
    teclas(w, {5});
    for (int i = 0; i < 3; ++i)
        clic(w->Command3);
    // No line is left to take the 5, so accepting gives one message and leaves the panel open.
    clic(w->CmdAceptarMesa);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_TRUE(guardadas("0").isEmpty());
}

// 10^15 units of an article totalled -344.674.407.370.955,16 and could be
// settled. Units or a price whose amount the table's sums cannot hold are
// refused with the box's message, the panel stays open and nothing changes.
TEST_F(FrmTPVBARDb, UnidadesOPrecioQueLaMesaNoPuedeSumarSeRechazan)
{
    FrmTPVBAR *w = abrir();
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 2, 10);
    const QList<int> mil_billones = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The parentheses matter: this is fifteen nines, while braces would make a list holding 15 and
    // 9.
    const QList<int> nueves(15, 9);
    // Button to press, keys to type and the message expected. The first case asks for 10^15 units
    // at 2,00, the second for a price of fifteen nines on one unit.
    const std::pair<QAbstractButton *, std::pair<QList<int>, const char *>> casos[] = {
        {w->CmdModificarUnidades, {mil_billones, "El campo Unid. no es correcto."}},
        {w->CmdModificarPrecio, {nueves, "El campo Precio/Unid. no es correcto."}},
    };
    for (const auto &[boton, caso] : casos) {
        dialogs.clear();
        tocarFila(w, 0);
        clic(boton);
        teclas(w, caso.first);
        clic(w->CmdAceptarMesa);
        // Fatal on purpose, because the next line reads the last dialog and needs one to exist.
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromLatin1(caso.second));
        EXPECT_TRUE(w->FraMesa->isVisible());
        EXPECT_EQ(guardadas("0"), QStringList({"A TAPA 1 2,00 10"}));
        EXPECT_EQ(totales(w), (QStringList{"2,00", "1,82", "0,18"}));
        // The refusal left the panel open, so it is closed before the next case opens it for the
        // other field.
        clic(w->CmdCancelarMesa);
    }
}

TEST_F(FrmTPVBARDb, ArticuloManual)
{
    FrmTPVBAR *w = abrir();
    // Leaving the counter first shows that the manual line is stored under the current table, here
    // 4.
    elegirMesa(w, {4});
    w->Abrir_Articulo_Manual();
    EXPECT_TRUE(w->FraArticuloManual->isVisible());
    EXPECT_EQ(w->Label5->text(), QStringLiteral("INSERTAR ARTICULO MANUALMENTE"));
    EXPECT_EQ(w->TxtArtManual3->text(), QStringLiteral("1"));
    // Preset from the session's default VAT rate.
    EXPECT_EQ(w->TxtArtManual4->text(), QStringLiteral("21"));
    EXPECT_EQ(w->TxtArtManual1->maxLength(), 30);
    EXPECT_EQ(w->TxtArtManual2->maxLength(), 50);

    // A failed check keeps the panel and what was typed.
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(dialogs.texts(), QStringList({"Ponga un concepto al articulo"}));
    EXPECT_TRUE(w->FraArticuloManual->isVisible());

    QTest::keyClicks(w->TxtArtManual1, QStringLiteral("ab12"));
    QTest::keyClicks(w->TxtArtManual2, QStringLiteral("tapa variada"));
    // keyClicks types into the existing text, so without clearing, the preset "1" would become
    // "12". The VAT box is cleared for the same reason.
    w->TxtArtManual3->clear();
    QTest::keyClicks(w->TxtArtManual3, QStringLiteral("2"));
    w->TxtArtManual4->clear();
    QTest::keyClicks(w->TxtArtManual4, QStringLiteral("10"));
    QTest::keyClicks(w->TxtArtManual5, QStringLiteral("3.5"));
    // The typed point is turned into a comma in the box itself.
    EXPECT_EQ(w->TxtArtManual5->text(), QStringLiteral("3,5"));
    clic(w->AceptarArticuloManual);
    EXPECT_FALSE(w->FraArticuloManual->isVisible());
    // Code and description were typed in lower case and are stored in capitals.
    EXPECT_EQ(guardadas("4"), QStringList({"AB12 TAPA VARIADA 2 3,50 10"}));
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("7,00"));

    // Cancel writes nothing.
    w->Abrir_Articulo_Manual();
    EXPECT_TRUE(w->TxtArtManual2->text().isEmpty());
    QTest::keyClicks(w->TxtArtManual2, QStringLiteral("nada"));
    QTest::keyClicks(w->TxtArtManual5, QStringLiteral("1"));
    clic(w->CancelarArticuloManual);
    EXPECT_FALSE(w->FraArticuloManual->isVisible());
    EXPECT_EQ(guardadas("4").size(), 1);
}

// Two manual articles without reference share their code: each change
// reaches only the line selected.
TEST_F(FrmTPVBARDb, LineasDeUnMismoCodigoSeCambianPorSeparado)
{
    FrmTPVBAR *w = abrir();
    for (const char *concepto : {"racion", "tapa"}) {
        w->Abrir_Articulo_Manual();
        // The reference box stays empty, and units and VAT keep their presets 1 and 21. Both lines
        // thus have the same empty code and the same price, yet they are stored as two lines.
        QTest::keyClicks(w->TxtArtManual2, QString::fromLatin1(concepto));
        QTest::keyClicks(w->TxtArtManual5, QStringLiteral("4"));
        clic(w->AceptarArticuloManual);
    }
    tocarFila(w, 1);
    clic(w->CmdModificarUnidades);
    teclas(w, {3});
    clic(w->CmdAceptarMesa);
    // Changing the units moved the selection to the first row; without this touch the unit would
    // be taken from RACION.
    tocarFila(w, 1);
    clic(w->Command1);
    tocarFila(w, 0);
    clic(w->CmdModificarPrecio);
    teclas(w, {5});
    clic(w->CmdAceptarMesa);
    // TAPA went from 1 to 3 units and lost one, RACION only got the new price. The leading space
    // is the empty code.
    EXPECT_EQ(guardadas("0"), QStringList({" RACION 1 5,00 21", " TAPA 2 4,00 21"}));
    tocarFila(w, 1);
    clic(w->Command3);
    EXPECT_EQ(guardadas("0"), QStringList({" RACION 1 5,00 21"}));
    EXPECT_TRUE(dialogs.asked().empty());
}

// The change is worked out again on each key, as tendered minus due, and is negative while the
// amount falls short.
TEST_F(FrmTPVBARDb, TeclasDelEntregadoCalculanElCambio)
{
    FrmTPVBAR *w = abrir();
    w->TxtTotalCaja->setText(QStringLiteral("12,50"));
    w->TxtEntregadoCaja->setText(QStringLiteral("12,50"));  // preset by the payment buttons
    // Keys, tendered text and change for 12,50 due. Each case starts with "CE" because digits
    // would otherwise follow the text already there. 20 gives 7,50, 10 gives -2,50, and an empty
    // box gives an empty change instead of -12,50.
    const struct {
        QList<int> teclas;
        const char *entregado;
        const char *cambio;
    } Casos[] = {{{10, 2, 0}, "20", "7,50"}, {{10, 1, 0}, "10", "-2,50"}, {{10}, "", ""}, {{10, 5, 11, 5}, "5,5", "-7,00"}};
    for (const auto &c : Casos) {
        for (int t : c.teclas)
            clic(w->CmdTecladoCaja[t]);
        EXPECT_EQ(w->TxtEntregadoCaja->text(), QString::fromLatin1(c.entregado));
        EXPECT_EQ(w->TxtDevolverCaja->text(), QString::fromLatin1(c.cambio));
    }
    // The last case passed through "5," on its way to "5,5", so a trailing comma counts as a
    // number and brings no message.
    EXPECT_TRUE(dialogs.asked().empty());

    // Thousands in the amount due; a tendered text that is no number is told
    // and the change keeps its text.
    w->TxtTotalCaja->setText(QStringLiteral("1.234,50"));
    for (int t : {10, 2, 0, 0, 0})
        clic(w->CmdTecladoCaja[t]);
    // The point in "1.234,50" is read as a thousands separator: 2000 - 1234,50 = 765,50.
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("765,50"));
    clic(w->CmdTecladoCaja[11]);
    // "2000," is still a number; only this second comma makes the text invalid, hence a single
    // message.
    clic(w->CmdTecladoCaja[11]);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("765,50"));
}

// With the option on, a new line opens the units keypad at once, and the 4 typed replaces the
// line's units. Adding the same article again does not ask: it adds one, 4 + 1 = 5.
TEST_F(FrmTPVBARDb, UnidadesPedidasAlAnadirUnaLinea)
{
    padre.sesion.INDICARUNIDADESTPVBAR = QStringLiteral("1");
    FrmTPVBAR *w = abrir();
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 2, 10);
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_EQ(w->Label2->text(), QStringLiteral("INDIQUE UNIDADES"));
    teclas(w, {4});
    clic(w->CmdAceptarMesa);
    EXPECT_EQ(guardadas("0"), QStringList({"A TAPA 4 2,00 10"}));
    w->Insertar_Articulo(QStringLiteral("A"), QStringLiteral("TAPA"), 2, 10);
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_EQ(guardadas("0"), QStringList({"A TAPA 5 2,00 10"}));

    // Changed while the window is open: the option is looked at on each insertion, so even a new
    // line no longer asks.
    padre.sesion.INDICARUNIDADESTPVBAR = QStringLiteral("0");
    w->Insertar_Articulo(QStringLiteral("B"), QStringLiteral("VINO"), 2, 10);
    EXPECT_FALSE(w->FraMesa->isVisible());
}

}  // namespace
