/*
 * Tests the journal's amortisation booking, entry renumbering and search for unbalanced entries,
 * together with the window the last two run in. Each database test fills the goods register or the
 * journal, starts a tool through a menu action, a button click or a direct call, and then compares
 * the stored lines, the dialogs shown and the state of the windows. Answers to questions are
 * queued in dialogs before the tool starts, because the tool asks while the triggering call is
 * still running. Stored lines are compared in the order they were inserted, as number, date,
 * account, description, debit and credit joined by bars.
 */
#include "diariodb.h"
#include "journal/amortizacion.h"
#include "journal/frmherramientas.h"
#include "journal/frmlibrodiario.h"
#include "journal/herramientas.h"
#include "platform/os/reloj.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// With false the label shows the value after the step, 0 + 40 = 40; with true it shows the value
// before it, so 40 + 40 leaves the bar at 80 and the label at 40. Reaching 100 overrides this and
// the label shows the full value.
TEST(AvanzarProgreso, FollowsTheBarsRules)
{
    Herramientas::Progreso p;
    Herramientas::Avanzar(p, 40, false);
    EXPECT_EQ(p.etiqueta, QStringLiteral("40 %"));
    Herramientas::Avanzar(p, 40, true);  // the label of the value before the step
    EXPECT_EQ(p.etiqueta, QStringLiteral("40 %"));
    EXPECT_DOUBLE_EQ(p.valor, 80);
    Herramientas::Avanzar(p, 20, true);  // reaching 100 fills it
    EXPECT_DOUBLE_EQ(p.valor, 100);
    EXPECT_EQ(p.etiqueta, QStringLiteral("100 %"));
}

// Adds the goods register and the tools window to the journal fixture. The default dates describe
// a good amortised up to the end of 2024 that still has years to run, so a test passes dates only
// when they matter.
class HerramientasDb : public DiarioDb {
protected:
    // A good of the register; nullptr leaves the column empty.
    void bien(const char *cDot, const char *cAmort, const char *vAmort, const char *fUlt = "2024-12-31",
              const char *fFin = "2030-12-31")
    {
        // A null pointer becomes an SQL NULL, while "" stays an empty string. The test on
        // incomplete goods needs both forms of a missing provision account.
        auto texto = [](const char *t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        // The values are bound by position, so their order must follow the column list. An amount
        // must be text that Money::parse accepts, with a decimal comma as in "40,5", because the
        // result is dereferenced unchecked.
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_BINVERSION (C_Dot, C_Amort, N_Amort, V_Amort, F_Ult, F_Fin) "
                                        "VALUES (?, ?, 'AMORTIZACION ACUMULADA', ?, ?, ?)"),
                         {texto(cDot), texto(cAmort),
                          vAmort ? db::Money::parse(QString::fromLatin1(vAmort))->toVariant() : QVariant(), texto(fUlt),
                          texto(fFin)});
    }
    // Goes through the menu action, so the action's own wiring is tested too. The lookup follows
    // at once, which works only because the window is opened during trigger(); the result can be
    // null.
    FrmHerramientas *herramienta(const char *item)
    {
        padre.accion(QString::fromLatin1(item))->trigger();
        return padre.hija<FrmHerramientas>();
    }
    void empezar(FrmHerramientas *w) { QTest::mouseClick(w->CmdEmpezar, Qt::LeftButton); }
};

const QString Pregunta = QStringLiteral("Antes de realizar esta tarea, debe estar seguro de que todos los bienes estan "
                                        "calculados para la fecha de fin de ejercicio. ¿Estan Calculados?");

// Two goods share provision account 682000000, so each gets its own credit line and the provision
// account gets one debit for the sum, 100 + 50 = 150.
TEST_F(HerramientasDb, AmortisationBooksOneEntryPerProvisionAccountThroughTheJournalWindow)
{
    // The clock stands in March 2025 while the expected lines are dated 2024-12-31, so a booking
    // dated with the current day would fail.
    os::RelojFijo reloj(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    // Entry 1 balances, 1000 against 1000, so the amortisation has to open entry 2.
    apunte(1, "2024-01-02", "572000000", "1000", "0");
    apunte(1, "2024-01-02", "100000000", "0", "1000");
    bien("682000000", "282000001", "100");
    bien("682000000", "282000002", "50");
    padre.accion(QStringLiteral("LibroMayor"))->trigger();  // the window open in another view
    dialogs.thenAnswer(ui::Answer::Yes);
    padre.accion(QStringLiteral("Insertar_BInversion"))->trigger();

    ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().text, Pregunta);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Advertencia"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(guardadas(QStringLiteral("Asiento = 2")),
              (QStringList{"2|2024-12-31|282000001|Amortizaciones|0,00|100,00",
                           "2|2024-12-31|282000002|Amortizaciones|0,00|50,00",
                           "2|2024-12-31|682000000|Amortizaciones|150,00|0,00"}));
    // The two lines of entry 1 plus the three just booked; nothing else was written.
    EXPECT_EQ(guardadas().size(), 5);
    // The journal window opened above is gone after the booking, unlike after the answer No, which
    // leaves it untouched.
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);

    // Booked twice when run twice: nothing marks a good as booked.
    dialogs.thenAnswer(ui::Answer::Yes);
    padre.accion(QStringLiteral("Insertar_BInversion"))->trigger();
    EXPECT_EQ(guardadas(QStringLiteral("Asiento = 3")).size(), 3);
}

// The lines join the entry the journal window is still writing while it is
// unbalanced; an entry another window or session left unbalanced stays as
// it is.
TEST_F(HerramientasDb, AmortisationLinesJoinTheWindowsOwnUnbalancedEntryOnly)
{
    // Entry 1 has a debit and no credit, so it is unbalanced, but no window here is writing it.
    // The amortisation must not join it.
    apunte(1, "2024-01-02", "572000000", "1000", "0");
    bien("682000000", "282000001", "100");
    bien("682000000", "282000002", "50");
    padre.accion(QStringLiteral("LibroDiario"))->trigger();
    FrmLibroDiario *w = padre.hija<FrmLibroDiario>();
    ASSERT_NE(w, nullptr);
    int boton = 0;
    // Index 0 starts a new line. It is offered number 2 although entry 1 is still unbalanced.
    w->CmdCliente_Click(boton);
    ASSERT_EQ(w->TxtAsiento->text(), QStringLiteral("2"));
    w->TxtCuenta->setText(QStringLiteral("572000000"));
    w->TxtDescripcion->setText(QStringLiteral("propio"));
    w->TxtDebe->setText(QStringLiteral("7"));
    // Index 2 stores the typed line. Entry 2 is now 7,00 out of balance and belongs to this
    // window, which is what lets the amortisation lines join it.
    boton = 2;
    w->CmdCliente_Click(boton);
    dialogs.thenAnswer(ui::Answer::Yes);
    Amortizacion::Insertar_BInversion_Click(padre);
    // The typed line takes its month and day from the clock and its year from the literal 2024 in
    // the format, so the expected text is built the same way.
    EXPECT_EQ(guardadas(), (QStringList{"1|2024-01-02|572000000|apunte|1000,00|0,00",
                                        QStringLiteral("2|%1|572000000|propio|7,00|0,00")
                                            .arg(os::hoy().toString(QStringLiteral("2024-MM-dd"))),
                                        "2|2024-12-31|282000001|Amortizaciones|0,00|100,00",
                                        "2|2024-12-31|282000002|Amortizaciones|0,00|50,00",
                                        "2|2024-12-31|682000000|Amortizaciones|150,00|0,00"}));
    // Booked again from a window of its own: the next free entry.
    dialogs.thenAnswer(ui::Answer::Yes);
    Amortizacion::Insertar_BInversion_Click(padre);
    // Entry 2 is still unbalanced, 157 debit against 150 credit, but the window that was writing
    // it is gone, so the second run leaves it alone and takes number 3.
    EXPECT_EQ(guardadas(QStringLiteral("Asiento = 3")).size(), 3);
}

TEST_F(HerramientasDb, AnsweringNoWritesNothingAndLeavesTheJournalWindowAsItWas)
{
    apunte(1, "2024-01-02", "572000000", "1000", "0");
    apunte(1, "2024-01-02", "100000000", "0", "1000");
    bien("682000000", "282000001", "100");
    padre.accion(QStringLiteral("LibroDiario"))->trigger();
    FrmLibroDiario *w = padre.hija<FrmLibroDiario>();
    ASSERT_NE(w, nullptr);
    int agregar = 0;
    w->CmdCliente_Click(agregar);  // a line being typed
    w->TxtCuenta->setText(QStringLiteral("430000001"));
    dialogs.thenAnswer(ui::Answer::No);
    padre.accion(QStringLiteral("Insertar_BInversion"))->trigger();
    EXPECT_EQ(guardadas().size(), 2);
    // Comparing the pointer shows that this is the same window, not one closed and opened again
    // with similar contents.
    ASSERT_EQ(padre.hija<FrmLibroDiario>(), w);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(w->TxtCuenta->text(), QStringLiteral("430000001"));
}

// Fault guarded: a good without an account was refused by the journal
// window while its amount already stood in the provision line, and a good
// without an amount or a date was booked as something it is not.
TEST_F(HerramientasDb, AmortisationLeavesOutIncompleteAndFinishedGoodsAndNamesTheIncomplete)
{
    bien("682000000", "282000001", "100");
    bien("682000000", nullptr, "30");                           // no amortisation account
    bien("682000000", "282000003", nullptr);                    // no amount
    bien("682000000", "282000004", "20", nullptr);              // no date of last amortisation
    // The last amortisation, 2031-12-31, lies after the end date 2030-06-30. Such a good is left
    // out without being named in the notice, since nothing is missing from it.
    bien("682000000", "282000005", "70", "2031-12-31", "2030-06-30");  // its amortisation ended
    bien("681000000", "281000001", "0");                        // a zero good makes a zero line
    bien("681000000", "281000002", "40,5");
    bien("", "281000009", "99");                                // no provision account: not booked
    bien(nullptr, "281000008", "98");
    dialogs.thenAnswer(ui::Answer::Yes);
    Amortizacion::Insertar_BInversion_Click(padre);

    // Fault guarded: the groups came in a different order on each engine;
    // they are booked in account order.
    const QStringList g682 = guardadas(QStringLiteral("Cuenta LIKE '_82%'"));
    // In LIKE the underscore matches any one character, so '_81%' picks up both the 281 credit
    // lines and the 681 provision line of the group.
    const QStringList g681 = guardadas(QStringLiteral("Cuenta LIKE '_81%'"));
    ASSERT_EQ(g682.size(), 2) << g682.join(u' ').toStdString();
    EXPECT_TRUE(g682[0].endsWith(QStringLiteral("|282000001|Amortizaciones|0,00|100,00")));
    // The provision line holds 100 only. The 30, 20 and 70 of the goods left out must not enter
    // the sum, or the entry would not balance.
    EXPECT_TRUE(g682[1].endsWith(QStringLiteral("|682000000|Amortizaciones|100,00|0,00")));
    // 281000001 balances by itself, so 281000002 opens the next entry.
    ASSERT_EQ(g681.size(), 3) << g681.join(u' ').toStdString();
    EXPECT_TRUE(g681[0].endsWith(QStringLiteral("|281000001|Amortizaciones|0,00|0,00")));
    EXPECT_TRUE(g681[1].endsWith(QStringLiteral("|281000002|Amortizaciones|0,00|40,50")));
    EXPECT_TRUE(g681[2].endsWith(QStringLiteral("|681000000|Amortizaciones|40,50|0,00")));
    EXPECT_NE(g681[0].section(u'|', 0, 0), g681[1].section(u'|', 0, 0));
    EXPECT_EQ(g681[1].section(u'|', 0, 0), g681[2].section(u'|', 0, 0));
    // Three lines for 681 and two for 682. The goods of 99 and 98, which have no provision
    // account, add none.
    EXPECT_EQ(guardadas().size(), 5);
    EXPECT_EQ(g681[0].section(u'|', 0, 0), QStringLiteral("1"));
    // The 681 group comes first and uses two numbers, 1 for the zero line and 2 for the 40,50
    // pair, so the 682 group gets 3.
    EXPECT_EQ(g682[0].section(u'|', 0, 0), QStringLiteral("3"));

    // The first dialog is the question before booking, the second the notice about incomplete
    // goods.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    const ui::DialogRequest &aviso = dialogs.last();
    EXPECT_EQ(aviso.title, QStringLiteral("Amortizaciones"));
    EXPECT_FALSE(aviso.text.contains(QStringLiteral("282000001")));
    EXPECT_FALSE(aviso.text.contains(QStringLiteral("282000005")));
    for (const char *cuenta : {"282000003", "282000004"})
        EXPECT_TRUE(aviso.text.contains(QString::fromLatin1(cuenta))) << aviso.text.toStdString();
    // The third good named has no amortisation account to search for, so it is checked by
    // counting. The count also shows that the goods without a provision account are not reported.
    EXPECT_EQ(aviso.text.count(QStringLiteral("Bien ")), 3) << aviso.text.toStdString();
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
}

// Fault guarded: a line the data base refused left the lines before it
// booked, half an amortisation in the journal.
TEST_F(HerramientasDb, AmortisationRefusedHalfWayWritesNothing)
{
    bien("682000000", "282000001", "100");
    bien("682000000", "282000002", "50");
    // The provision line is inserted after its credit lines, so the refusal comes when two lines
    // are already written. An empty journal afterwards proves that they were undone.
    rechazar("INSERT", QStringLiteral("NEW.Cuenta = '682000000'"));
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Ok);
    Amortizacion::Insertar_BInversion_Click(padre);
    EXPECT_EQ(guardadas(), QStringList());
    EXPECT_TRUE(dialogs.texts().join(u'|').contains(QStringLiteral("apunte rechazado")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
}

TEST_F(HerramientasDb, ToolsWindowTakesEachToolsSetUp)
{
    FrmHerramientas *w = herramienta("ReorganizarAsientos");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(padre.accion(QStringLiteral("ReorganizarAsientos"))->isVisible());
    EXPECT_EQ(w->Llamado, QStringLiteral("ReAsientos"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reorganizar Numeros de Asientos"));
    EXPECT_EQ(w->LbLTitulo->text(), QStringLiteral("REORGANIZAR NUMEROS DE ASIENTOS"));
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Reorganizacion de Numeros de Asientos"));
    EXPECT_FALSE(w->TxtDesdeAsiento->isVisible());
    EXPECT_FALSE(w->Label1->isVisible());
    EXPECT_TRUE(w->Label3->isVisible());
    EXPECT_TRUE(w->Label3->text().startsWith(QStringLiteral("Evite usar el equipo")));
    EXPECT_TRUE(w->BarraProgreso->isVisible());
    // The starting text has no space before the sign, unlike the "40 %" form written once the bar
    // moves.
    EXPECT_EQ(w->Label2->text(), QStringLiteral("0%"));
    EXPECT_TRUE(w->CmdEmpezar->isVisible());
    EXPECT_TRUE(w->CmdCerrar->isVisible());

    // The field is hidden in this mode but still keeps its text. Finding the 7 after the switch
    // shows that the window was not set up afresh.
    w->TxtDesdeAsiento->setText(QStringLiteral("7"));
    EXPECT_EQ(herramienta("AnalDescuadres"), w);  // switched, not reloaded
    EXPECT_EQ(w->Llamado, QStringLiteral("AnalDescuadres"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Analisis de Descuadres"));
    EXPECT_EQ(w->LbLTitulo->text(), QStringLiteral("ANALISIS DE DESCUADRES"));
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Analisis de Descuadres"));
    EXPECT_TRUE(w->TxtDesdeAsiento->isVisible());
    EXPECT_EQ(w->TxtDesdeAsiento->text(), QStringLiteral("7"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Empezar desde el asiento"));
    EXPECT_TRUE(w->Label1->isVisible());
    EXPECT_FALSE(w->Label3->isVisible());

    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    // The closed window is deleted through a deferred event, which a test without a running event
    // loop must deliver itself; otherwise the lookup below could still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmHerramientas>(), nullptr);
    EXPECT_EQ(herramienta("AnalDescuadres")->TxtDesdeAsiento->text(), QStringLiteral("1"));
}

// Entry 8 has the earliest date and becomes 1, 7 becomes 2, the first line of 5 becomes 3, 9
// becomes 4 and the last line of 5 becomes 5. The line numbered -1 keeps its number.
TEST_F(HerramientasDb, RenumberingNumbersRunsInDateOrderAndKeepsTheResultLine)
{
    apunte(7, "2024-01-02", "572000000", "10", "0");
    apunte(7, "2024-01-02", "700000000", "0", "10");
    apunte(8, "2024-01-01", "572000000", "20", "0");
    apunte(8, "2024-01-01", "700000000", "0", "20");
    apunte(5, "2024-01-03", "572000000", "30", "0");  // one entry on two dates with
    apunte(9, "2024-01-04", "572000000", "40", "0");  // another between them: two entries
    apunte(5, "2024-01-05", "700000000", "0", "30");
    apunte(-1, "2024-12-31", "129000000", "0", "99");
    FrmHerramientas *w = herramienta("ReorganizarAsientos");
    empezar(w);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El proceso de reorganizacion de asientos finalizo con exito"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Proceso Finalizado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    QStringList numeros;
    for (const QString &l : guardadas())
        numeros << l.section(u'|', 0, 0);
    EXPECT_EQ(numeros, (QStringList{"2", "2", "1", "1", "3", "4", "5", "-1"}));
    EXPECT_EQ(w->BarraProgreso->value(), 100);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("100 %"));
}

// Only the lines whose number changes are written: a refusing trigger on
// every update proves the rest are left alone.
TEST_F(HerramientasDb, RenumberingWritesOnlyChangedLinesInOneTransaction)
{
    apunte(1, "2024-01-01", "572000000", "10", "0");
    apunte(1, "2024-01-01", "700000000", "0", "10");
    apunte(2, "2024-01-02", "572000000", "10", "0");
    apunte(3, "2024-01-03", "572000000", "10", "0");
    apunte(3, "2024-01-03", "700000000", "0", "10");
    // The entries already run 1, 2, 3 in date order, so any update at all would hit this trigger
    // and replace the success message with an error.
    rechazar("UPDATE", QStringLiteral("1 = 1"));
    FrmHerramientas *w = herramienta("ReorganizarAsientos");
    empezar(w);
    EXPECT_EQ(dialogs.texts(), (QStringList{"El proceso de reorganizacion de asientos finalizo con exito"}));

    // Fault guarded: a failure half-way left lines renumbered onto numbers
    // that entries not yet renumbered still carried.
    dialogs.clear();
    apunte(9, "2024-01-04", "572000000", "5", "0");
    apunte(9, "2024-01-04", "700000000", "0", "5");
    apunte(6, "2024-01-05", "572000000", "5", "0");
    // The refusal of every update must be lifted first, or the change of 9 to 4 would fail too and
    // the failure would not come half-way.
    dejarDeRechazar();
    rechazar("UPDATE", QStringLiteral("NEW.Asiento = 5"));  // the old 6 becoming 5
    const QStringList antes = guardadas();
    empezar(w);
    EXPECT_EQ(guardadas(), antes);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("apunte rechazado"))) << dialogs.last().text.toStdString();
}

TEST_F(HerramientasDb, RenumberingAnEmptyJournalSaysSo)
{
    apunte(-1, "2024-12-31", "129000000", "0", "99");  // the result line is not renumbered
    empezar(herramienta("ReorganizarAsientos"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay datos que reorganizar."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Reorganizar Asientos"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(guardadas().size(), 1);
}

TEST_F(HerramientasDb, AnalysisOpensTheJournalOnTheFirstUnbalancedEntry)
{
    for (int n : {1, 2, 4, 5}) {
        apunte(n, "2024-01-01", "572000000", "10", "0");
        // Entry 4 differs by a single cent, 10 against 9,99, which must be enough to report it.
        apunte(n, "2024-01-01", "700000000", "0", n == 4 ? "9,99" : "10");
    }
    apunte(6, "2024-01-01", "572000000", "1", "0");  // unbalanced too, never reached
    FrmHerramientas *w = herramienta("AnalDescuadres");
    empezar(w);
    ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("Se ha encontrado que este asiento esta descuadrado. Ahora puede cuadrarlo"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Asiento Descuadrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    FrmLibroDiario *diario = padre.hija<FrmLibroDiario>();
    ASSERT_NE(diario, nullptr);
    EXPECT_EQ(diario->Llamado, QStringLiteral("LibroDiario"));
    EXPECT_TRUE(diario->EnLibroDiario);
    EXPECT_TRUE(diario->FraInformacion->isVisible());
    EXPECT_TRUE(diario->DataGrid1->isColumnHidden(7));
    const QAbstractItemModel *m = diario->DataGrid1->model();
    // The grid shows just the two lines of entry 4, not the whole journal. The unused number 3 is
    // passed over as balanced, but it still counts as a step of the bar.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("4"));
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("4"));
    // Three of six numbers looked at before entry 4: the bar stays there.
    EXPECT_EQ(w->BarraProgreso->value(), 50);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("33 %"));  // the value before the last step
    EXPECT_EQ(padre.hija<FrmHerramientas>(), w);
}

TEST_F(HerramientasDb, AnalysisWithNothingUnbalancedOrNothingAboveTheStart)
{
    apunte(1, "2024-01-01", "572000000", "10", "0");
    apunte(1, "2024-01-01", "700000000", "0", "10");
    // 0,1 + 0,2 must equal 0,3 exactly. Summed in binary floating point the two sides would differ
    // and entry 3 would be reported as unbalanced.
    apunte(3, "2024-01-01", "572000000", "0,1", "0");
    apunte(3, "2024-01-01", "572000000", "0,2", "0");
    apunte(3, "2024-01-01", "700000000", "0", "0,3");
    FrmHerramientas *w = herramienta("AnalDescuadres");
    empezar(w);
    EXPECT_EQ(dialogs.texts(), (QStringList{"El proceso de analisis de descuadres ha finalizado con exito"}));
    EXPECT_EQ(w->BarraProgreso->value(), 100);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("100 %"));

    dialogs.clear();
    // The highest entry is 3, so nothing lies at or above 4. The tool says so and then still shows
    // its closing message, hence two dialogs.
    w->TxtDesdeAsiento->setText(QStringLiteral("4"));
    empezar(w);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("No hay ningun asiento mayor o igual que el seleccionado"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("No hay asientos que reorganizar"));
    EXPECT_EQ(dialogs.asked()[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("El proceso de analisis de descuadres ha finalizado con exito"));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("Proceso Finalizado"));
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);

    // A start that is not a whole number analyses nothing.
    apunte(5, "2024-01-01", "572000000", "1", "0");
    // Entry 5, just added, is unbalanced, so an analysis that ran despite the bad start would open
    // the journal window. Its absence shows that none began.
    for (const char *desde : {"", "abc", "1,5"}) {
        dialogs.clear();
        w->TxtDesdeAsiento->setText(QString::fromLatin1(desde));
        empezar(w);
        ASSERT_EQ(dialogs.asked().size(), 1u) << desde;
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Analisis de Descuadres")) << desde;
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("no es un numero entero"))) << desde;
        EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr) << desde;
    }
}

}  // namespace
