#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/scripteddialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(Dialogs, ScriptedAnswersAreGivenInOrderAndRequestsRecorded)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope(dialogs);
    dialogs.thenAnswer(ui::Answer::Yes).thenCancel().thenText(QStringLiteral("ar"));

    EXPECT_TRUE(ui::askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion")));
    EXPECT_EQ(ui::inputBox(QStringLiteral("Nombre")), QString());  // Cancel gives empty text
    EXPECT_EQ(ui::inputBox(QStringLiteral("Nombre"), QStringLiteral("Busqueda")), QStringLiteral("ar"));
    // Nothing scripted: OK for a message box, and it is counted.
    EXPECT_EQ(ui::msgBox(QStringLiteral("no hay accesos disponibles")), ui::Answer::Ok);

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
    dialogs.thenCancel().thenPrinter(ui::PrinterChoice{QStringLiteral("Tickets"), QString(), 2});
    EXPECT_FALSE(ui::choosePrinter());
    const auto choice = ui::choosePrinter();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->printerName, QStringLiteral("Tickets"));
    EXPECT_EQ(choice->copies, 2);
}

// A small editor window: three boxes, a list and the seven buttons.
struct Editor {
    QWidget window;
    QList<QLineEdit *> boxes;
    QList<QAbstractButton *> buttons;
    QListWidget *list = new QListWidget;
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
            if (i == 0)
                caption = label;
        }
        for (int i = 0; i < 7; ++i) {
            auto *b = new QPushButton(QString::number(i));
            layout->addWidget(b);
            buttons << b;
        }
        layout->addWidget(list);
        pattern.setButtons(buttons, 2, 5);
        pattern.setLockedWidgets({boxes[0], boxes[1], boxes[2]});
        pattern.setList(list);
        pattern.setEnterChain(boxes);
        pattern.setBrowsing();
        window.show();
        window.activateWindow();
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
    e.pattern.setEnterCheck([&](int position) { return !(position == 1 && holdSecond); });

    e.boxes[0]->setFocus();
    QTest::keyClick(e.boxes[0], Qt::Key_Return);
    EXPECT_TRUE(e.boxes[1]->hasFocus());
    QTest::keyClick(e.boxes[1], Qt::Key_Enter);
    EXPECT_TRUE(e.boxes[1]->hasFocus());  // the check kept it
    holdSecond = false;
    QTest::keyClick(e.boxes[1], Qt::Key_Return);
    EXPECT_TRUE(e.boxes[2]->hasFocus());
    QTest::keyClick(e.boxes[2], Qt::Key_Return);
    EXPECT_TRUE(e.buttons[2]->hasFocus());
}

TEST(EditPattern, FocusedBoxIsPaleCyanAndOthersWhite)
{
    Editor e;
    e.boxes[0]->setFocus();
    EXPECT_EQ(e.boxes[0]->palette().color(QPalette::Base), QColor(226, 254, 254));
    e.boxes[1]->setFocus();
    EXPECT_EQ(e.boxes[0]->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(e.boxes[1]->palette().color(QPalette::Base), QColor(226, 254, 254));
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
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Caja 0"));
}

}  // namespace
