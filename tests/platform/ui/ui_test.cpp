/*
 * Checks the user interface helpers on live widgets: dialogs answered from a script, the editor
 * window pattern, the decimal comma, the fitting of grid columns and Qt's own texts in Spanish.
 * The dialog tests put a scripted provider in place, queue answers, call the ordinary dialog
 * functions and then read back what was asked. The pattern tests mostly build an Editor, which
 * wires boxes, buttons and list to one pattern and waits for its window to be active, then send it
 * keys and clicks. The Spanish test changes settings of the whole application and puts them back
 * at its end.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/qtspanish.h"
#include "platform/ui/scripteddialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Dialogs, ScriptedAnswersAreGivenInOrderAndRequestsRecorded)
{
    ui::ScriptedDialogs dialogs;
    // Declared after the dialogs it refers to, so it is destroyed before them.
    ui::ScopedProvider scope(dialogs);
    // Three answers for four requests: the yes/no question takes Yes, the first input box the
    // Cancel, the second the text, and the message box finds the queue empty.
    dialogs.thenAnswer(ui::Answer::Yes).thenCancel().thenText(QStringLiteral("ar"));

    EXPECT_TRUE(ui::askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion")));
    EXPECT_EQ(ui::inputBox(QStringLiteral("Nombre")), QString());  // Cancel gives empty text
    EXPECT_EQ(ui::inputBox(QStringLiteral("Nombre"), QStringLiteral("Busqueda")), QStringLiteral("ar"));
    // Nothing scripted: OK for a message box, and it is counted.
    EXPECT_EQ(ui::msgBox(QStringLiteral("no hay accesos disponibles")), ui::Answer::Ok);

    // The request without a scripted answer is recorded as well, hence four and not three. The
    // assertion stops the test before the indexing below could go past the end.
    ASSERT_EQ(dialogs.asked().size(), 4u);
    EXPECT_EQ(dialogs.asked()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.asked()[1].title, ui::applicationTitle());  // no title of its own
    EXPECT_EQ(dialogs.asked()[1].kind, ui::DialogRequest::Kind::Input);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("no hay accesos disponibles"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(dialogs.unscripted(), 1);
    EXPECT_EQ(ui::applicationTitle(), QStringLiteral("Mostrador"));
}

TEST(Dialogs, CancelledPrinterDialogGivesNothing)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope(dialogs);
    // Answers are used up in the order queued, so the first call meets the Cancel and the second
    // the printer.
    dialogs.thenCancel().thenPrinter(ui::PrinterChoice{QStringLiteral("Tickets"), QString(), 2});
    EXPECT_FALSE(ui::choosePrinter());
    const auto choice = ui::choosePrinter();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->printerName, QStringLiteral("Tickets"));
    EXPECT_EQ(choice->copies, 2);
}

// A small editor window: three boxes, a list and the seven buttons.
struct Editor {
    // The layout set on the window makes the window the parent of the widgets added to it, so they
    // are deleted with it and the lists below hold plain pointers.
    QWidget window;
    QList<QLineEdit *> boxes;
    QList<QAbstractButton *> buttons;
    QListWidget *list = new QListWidget;
    // Declared after the window and so destroyed before it, while the boxes and buttons it was
    // given still exist.
    ui::EditPattern pattern;
    QLabel *caption = nullptr;

    Editor()
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            auto *label = new QLabel(QStringLiteral(" Caja %1").arg(i));
            auto *box = new QLineEdit;
            ui::setCaption(label, box);
            layout->addWidget(label);
            layout->addWidget(box);
            boxes << box;
            // The caption of the first box is kept so that a test can compare its buddy with
            // boxes[0].
            if (i == 0)
                caption = label;
        }
        for (int i = 0; i < 7; ++i) {
            auto *b = new QPushButton(QString::number(i));
            layout->addWidget(b);
            buttons << b;
        }
        layout->addWidget(list);
        // Positions in the row of buttons. Button 2 is off while browsing, on while editing, and
        // is where the Enter chain ends; button 5 is on in both states.
        pattern.setButtons(buttons, 2, 5);
        pattern.setLockedWidgets({boxes[0], boxes[1], boxes[2]});
        pattern.setList(list);
        // The place in this list is the position an Enter check receives: 1 stands for boxes[1].
        pattern.setEnterChain(boxes);
        // The window starts in the browsing state with its boxes read-only, so a test that types
        // into them calls setEditing() first.
        pattern.setBrowsing();
        window.show();
        window.activateWindow();
        // hasFocus() is true only in the active window, so the focus tests depend on this wait. A
        // constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(EditPattern, BrowsingAndEditingStates)
{
    Editor e;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e.buttons[i]->isEnabled(), i != 2) << i;
    EXPECT_TRUE(e.boxes[1]->isReadOnly());
    EXPECT_TRUE(e.list->isEnabled());

    e.pattern.setEditing();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e.buttons[i]->isEnabled(), i == 2 || i == 5) << i;
    EXPECT_FALSE(e.boxes[1]->isReadOnly());
    EXPECT_FALSE(e.list->isEnabled());
}

TEST(EditPattern, EnterWalksTheChainToSaveUnlessACheckHoldsIt)
{
    Editor e;
    e.pattern.setEditing();
    bool holdSecond = true;
    // True lets the focus move on, false keeps it in the box. The flag is captured by reference,
    // so clearing it below releases the second box without setting a new check.
    e.pattern.setEnterCheck([&](int position) { return !(position == 1 && holdSecond); });

    e.boxes[0]->setFocus();
    QTest::keyClick(e.boxes[0], Qt::Key_Return);
    EXPECT_TRUE(e.boxes[1]->hasFocus());
    QTest::keyClick(e.boxes[1], Qt::Key_Enter);
    EXPECT_TRUE(e.boxes[1]->hasFocus());  // the check kept it
    holdSecond = false;
    QTest::keyClick(e.boxes[1], Qt::Key_Return);
    EXPECT_TRUE(e.boxes[2]->hasFocus());
    // The last box has no box after it, so Enter goes to button 2, which the editing state has
    // enabled.
    QTest::keyClick(e.boxes[2], Qt::Key_Return);
    EXPECT_TRUE(e.buttons[2]->hasFocus());
}

TEST(EditPattern, FocusedBoxIsPaleCyanAndOthersWhite)
{
    Editor e;
    // The window is still browsing here, so the colour follows the focus on read-only boxes too.
    e.boxes[0]->setFocus();
    EXPECT_EQ(e.boxes[0]->palette().color(QPalette::Base), QColor(226, 254, 254));
    e.boxes[1]->setFocus();
    EXPECT_EQ(e.boxes[0]->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(e.boxes[1]->palette().color(QPalette::Base), QColor(226, 254, 254));
}

void clickAtEnd(QLineEdit *box)
{
    // Three pixels inside the right edge is well past a text of one digit, so the caret lands
    // after it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
}

// A box of the pattern the focus reaches by key or by the program has its
// text selected, so typing replaces what the program put there; a click, or
// coming back to the window the user left with the caret in a box, keeps
// the caret.
TEST(EditPattern, TypingReplacesWhatTheBoxHeldUnlessAClickPlacedTheCaret)
{
    // Lets work queued by a focus change run before the result is read; the second pass takes what
    // the first may have queued in turn.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    // The box holds "1" and "2" is typed. A result of "2" means the text was selected and
    // replaced; "12" means the caret stood after the digit and nothing was selected.
    const struct {
        const char *how;
        std::function<void(Editor &)> reach;  // gives boxes[1], holding "1", the focus
        const char *typed, *result;
    } Cases[] = {
        {"Enter in the box before",
         [](Editor &e) {
             e.boxes[0]->setFocus();
             QTest::keyClick(e.boxes[0], Qt::Key_Return);
         },
         "2", "2"},
        {"Tab from the box before",
         [](Editor &e) {
             e.boxes[0]->setFocus();
             QTest::keyClick(e.boxes[0], Qt::Key_Tab);
         },
         "2", "2"},
        {"the program, filling the box after sending the focus",
         [](Editor &e) {
             // The box is empty when the focus arrives, so there is nothing to select at that
             // moment. The digit set afterwards must still end up selected.
             e.boxes[1]->clear();
             e.boxes[1]->setFocus();
             e.boxes[1]->setText(QStringLiteral("1"));
         },
         "2", "2"},
        {"a click after the digit", [](Editor &e) { clickAtEnd(e.boxes[1]); }, "2", "12"},
        {"back to the window the user left with the caret in the box",
         [](Editor &e) {
             clickAtEnd(e.boxes[1]);
             QWidget other;
             other.show();
             other.activateWindow();
             // A failed ASSERT leaves only this lambda; the ASSERT_NO_FATAL_FAILURE around the
             // call is what ends the test.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             e.window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
         },
         "2", "12"},
        {"back to the window, where the program moved the focus meanwhile",
         [](Editor &e) {
             e.boxes[0]->setFocus();
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             // The editor is not the active window now, so the box receives the focus only when
             // the window is activated again. Unlike the case above, the user left no caret in
             // this box, so its text must be selected.
             e.boxes[1]->setFocus();
             e.window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
         },
         "2", "2"},
    };
    for (const auto &c : Cases) {
        SCOPED_TRACE(c.how);
        // A new window for each case, so no caret, selection or focus is carried over from the one
        // before.
        Editor e;
        e.pattern.setEditing();
        e.boxes[0]->setText(QStringLiteral("0"));
        e.boxes[1]->setText(QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(c.reach(e));
        settle();
        ASSERT_TRUE(e.boxes[1]->hasFocus());
        QTest::keyClicks(e.boxes[1], QString::fromLatin1(c.typed));
        settle();
        EXPECT_EQ(e.boxes[1]->text(), QString::fromLatin1(c.result));
    }

    // Keys that follow Enter at once, before the event loop runs again, land
    // in the selection and are not selected themselves afterwards.
    Editor e;
    e.pattern.setEditing();
    e.boxes[1]->setText(QStringLiteral("1"));
    e.boxes[0]->setFocus();
    QTest::keyClick(e.boxes[0], Qt::Key_Return);
    QTest::keyClicks(e.boxes[1], QStringLiteral("2"));
    // Gives a late selection the chance to do harm. If the "2" were selected now, the "5" would
    // replace it and leave "5"; if the "1" had never been selected, the text would end as "125".
    settle();
    QTest::keyClicks(e.boxes[1], QStringLiteral("5"));
    EXPECT_EQ(e.boxes[1]->text(), QStringLiteral("25"));
}

TEST(EditPattern, DotTypedInAnAmountBoxBecomesComma)
{
    QLineEdit box;
    ui::installDecimalComma(&box);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("12.5"));
    EXPECT_EQ(box.text(), QStringLiteral("12,5"));
}

TEST(EditPattern, EveryBoxIsNamedByItsCaption)
{
    Editor e;
    EXPECT_EQ(e.caption->buddy(), e.boxes[0]);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(e.boxes[0]);
    ASSERT_NE(accessible, nullptr);
    // The label's text is " Caja 0"; its leading space is not part of the name.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Caja 0"));
}


// The lists cut their columns' text ("Direccion", "BOCADILLO …") while the
// last column held hundreds of empty pixels, and a column past the grid's
// right edge ("Tipo") was cut at 1024 pixels.
TEST(FitColumns, ColumnsShowTheirTextWhereTheGridHasRoom)
{
    const QStringList captions{"Codigo", "Apellidos y Nombre", "Direccion", "C.P."};
    const QList<QStringList> rows{
        {"1", "GARCIA LOPEZ, ANTONIO", "Plaza de la Constitucion, 14, 3º B", "28013"},
        {"20", "RUIZ PEREZ, MARIA DEL CARMEN", "Avenida de Andalucia, 5", "41005"},
    };
    QStandardItemModel model(int(rows.size()), int(captions.size()));
    model.setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < captions.size(); ++c)
            model.setItem(r, c, new QStandardItem(rows[r][c]));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(1000, 300);
    grid.show();
    // Asks for at least 90 pixels for column 3, whose postcodes are short. This is the only call:
    // the later resizes of the grid must refit the columns by themselves.
    ui::fitColumns(&grid, {{3, 90}});

    const QFontMetrics fm(grid.font());
    // True when the column is wider than its longest text, caption included, each measured in the
    // font of its own part of the grid.
    const auto cabe = [&](int c) {
        int texto = QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(captions[c]);
        for (const QStringList &r : rows)
            texto = qMax(texto, fm.horizontalAdvance(r[c]));
        return grid.columnWidth(c) > texto;
    };
    // The sum of the widths. When it equals the viewport's width there is neither an empty strip
    // at the right nor anything to scroll to.
    const auto ancho = [&] {
        int t = 0;
        for (int c = 0; c < captions.size(); ++c)
            t += grid.columnWidth(c);
        return t;
    };
    // Room for all: each column shows its text and its minimum, and the
    // columns fill the grid without scrolling.
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_TRUE(cabe(c)) << c;
    EXPECT_GE(grid.columnWidth(3), 90);
    EXPECT_EQ(ancho(), grid.viewport()->width());

    // Narrower: the two long columns are cut, not below their captions, the
    // short ones stay whole, and nothing goes past the right edge.
    grid.resize(420, 300);
    EXPECT_TRUE(cabe(0));
    EXPECT_FALSE(cabe(1));
    EXPECT_FALSE(cabe(2));
    EXPECT_GE(grid.columnWidth(3), 90);
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;  // its caption
    EXPECT_EQ(ancho(), grid.viewport()->width());

    // Narrower still: a minimum gives way to the grid's width, a caption
    // does not.
    grid.resize(330, 300);
    EXPECT_LT(grid.columnWidth(3), 90);
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;
    EXPECT_EQ(ancho(), grid.viewport()->width());

    // Sizes set by the program do not stop the fit; a column the user drags
    // to a size keeps it.
    grid.horizontalHeader()->resizeSection(1, 60);
    grid.resize(1000, 300);
    EXPECT_TRUE(cabe(1));
    QHeaderView *cabecera = grid.horizontalHeader();
    // The last pixel of section 1, where the header takes a press as the start of a resize. A
    // section starting at 60 and 200 wide would give 259.
    const int borde = cabecera->sectionViewportPosition(1) + cabecera->sectionSize(1) - 1;
    const int y = cabecera->height() / 2;
    QTest::mousePress(cabecera->viewport(), Qt::LeftButton, {}, QPoint(borde, y));
    // Built by hand so that it carries the left button as held down; a header that gets a move
    // with no button pressed does not go on with the drag.
    QMouseEvent mover(QEvent::MouseMove, QPointF(borde - 40, y), cabecera->viewport()->mapToGlobal(QPointF(borde - 40, y)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cabecera->viewport(), &mover);
    QTest::mouseRelease(cabecera->viewport(), Qt::LeftButton, {}, QPoint(borde - 40, y));
    const int arrastrado = grid.columnWidth(1);
    // The width after the drag is only bounded here. What matters is that the next resize of the
    // grid leaves it exactly as it was.
    EXPECT_LT(arrastrado, cabecera->sectionSizeHint(1) + 200);
    grid.resize(800, 300);
    EXPECT_EQ(grid.columnWidth(1), arrastrado);
}

// Qt's own texts were in English: the context menu of every text box ("Undo",
// "Copy", "Paste"), the standard buttons ("Cancel") and the file dialog of the
// listing export ("Look in", "File name", "Save").
TEST(QtSpanish, QtsOwnTextsAreSpanishOnceTheProgramStarts)
{
    QTranslator *traductor = ui::installQtSpanish();
    ASSERT_NE(traductor, nullptr) << "no qtbase_es in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();

    QLineEdit caja(QStringLiteral("texto"));
    // The caller owns the menu this function creates, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QStringList acciones;
    // An action's text may carry its shortcut after a tab; only the part before it is compared, so
    // "&Copiar" matches whatever the shortcut is.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            acciones << a->text().section(u'\t', 0, 0);
    EXPECT_TRUE(acciones.contains(QStringLiteral("&Deshacer"))) << acciones.join(u',').toStdString();
    EXPECT_TRUE(acciones.contains(QStringLiteral("&Copiar"))) << acciones.join(u',').toStdString();
    EXPECT_TRUE(acciones.contains(QStringLiteral("&Pegar"))) << acciones.join(u',').toStdString();

    QDialogButtonBox botones(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    // The file dialog is Qt's own, whatever the desktop.
    QFileDialog dialogo(nullptr, QStringLiteral("Exportar"));
    // In this mode the accept button is the one for saving, which is why "&Guardar" is expected
    // below.
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.show();
    // These are the object names inside Qt's own dialog. A native dialog has no such children, so
    // the pointers would be null and the assertion below would stop the test before they are used.
    const auto *nombre = dialogo.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
    const auto *buscar = dialogo.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    const auto *caja_botones = dialogo.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(nombre && buscar && caja_botones) << "not Qt's own file dialog";
    EXPECT_EQ(nombre->text(), QStringLiteral("&Nombre de fichero:"));
    EXPECT_EQ(buscar->text(), QStringLiteral("Ver en:"));
    QStringList textos;
    for (const QAbstractButton *b : caja_botones->buttons())
        textos << b->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("&Guardar"))) << textos.join(u',').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(u',').toStdString();
    dialogo.hide();

    // The translator and the attribute belong to the whole application, so they are undone for the
    // tests that run later in this process. The pointer returned by installQtSpanish() is deleted
    // here, once it is no longer installed.
    QCoreApplication::removeTranslator(traductor);
    delete traductor;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
}

}  // namespace
