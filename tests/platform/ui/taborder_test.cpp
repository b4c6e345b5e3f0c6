// Tab in reading order on small windows laid out for the case: frames walked
// whole, a panel raised over a grid, the grids and boxes that keep Tab.
#include "platform/ui/taborder.h"

#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QLineEdit *caja(const char *nombre, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QPushButton *boton(const char *nombre, QWidget *padre)
{
    auto *b = new QPushButton(QString::fromLatin1(nombre), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

QStringList nombres(const QList<QWidget *> &controles)
{
    QStringList n;
    for (const QWidget *w : controles)
        n << w->objectName();
    return n;
}

QString foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// The names Tab (or Shift+Tab) visits from the focus, `veces` presses.
QStringList pulsar(int veces, bool atras = false)
{
    QStringList vistas;
    for (int i = 0; i < veces; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        vistas << foco();
    }
    return vistas;
}

void mostrar(QWidget &ventana)
{
    ventana.resize(600, 400);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
}

// A column of buttons at the left; at its right a frame of boxes in two rows
// made in a scrambled order, a read-only grid under it.
TEST(TabOrder, AFrameIsWalkedWholeRowByRowAfterTheColumnAtItsLeft)
{
    QWidget ventana;
    auto *columna = new QWidget(&ventana);
    auto *v = new QVBoxLayout(columna);
    for (const char *b : {"Agregar", "Grabar", "Cerrar"})
        v->addWidget(boton(b, columna));
    auto *marco = new QGroupBox(QStringLiteral("Datos"), &ventana);
    auto *g = new QGridLayout(marco);
    // Made in the order of an array, not of the screen.
    g->addWidget(caja("Retencion", marco), 0, 2);
    g->addWidget(caja("Base", marco), 0, 0);
    g->addWidget(caja("Direccion", marco), 1, 0);
    g->addWidget(caja("Iva", marco), 0, 1);
    g->addWidget(caja("Poblacion", marco), 1, 1);
    auto *grid = new QTableView(&ventana);
    grid->setObjectName(QStringLiteral("Lista"));
    auto *modelo = new QStandardItemModel(3, 2, grid);
    grid->setModel(modelo);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(marco);
    derecha->addWidget(grid, 1);
    auto *todo = new QHBoxLayout(&ventana);
    todo->addWidget(columna);
    todo->addLayout(derecha, 1);
    ui::tabInReadingOrder(&ventana);
    ASSERT_NO_FATAL_FAILURE(mostrar(ventana));

    const QStringList Lectura{"Agregar", "Grabar", "Cerrar", "Base", "Iva", "Retencion", "Direccion", "Poblacion",
                              "Lista"};
    EXPECT_EQ(nombres(ui::readingOrder(&ventana)), Lectura);
    ventana.findChild<QWidget *>(QStringLiteral("Agregar"))->setFocus();
    // The read-only grid is one stop; Tab leaves it back to the first.
    EXPECT_EQ(pulsar(9), Lectura.mid(1) + QStringList{"Agregar"});
    EXPECT_EQ(pulsar(2, true), (QStringList{"Lista", "Poblacion"}));

    // A hidden control is passed over; a disabled one too.
    ventana.findChild<QWidget *>(QStringLiteral("Iva"))->hide();
    ventana.findChild<QWidget *>(QStringLiteral("Grabar"))->setEnabled(false);
    EXPECT_EQ(nombres(ui::readingOrder(&ventana)),
              (QStringList{"Agregar", "Cerrar", "Base", "Retencion", "Direccion", "Poblacion", "Lista"}));
}

// A panel raised over the grid (a line being edited) is walked where its top
// stands, and the grid the user types in and the text box keep their Tab.
TEST(TabOrder, APanelOverTheGridGoesWhereItStandsAndTypingControlsKeepTheirTab)
{
    QWidget ventana;
    auto *arriba = caja("Numero", &ventana);
    auto *grid = new QTableView(&ventana);
    grid->setObjectName(QStringLiteral("Lineas"));
    grid->setModel(new QStandardItemModel(2, 3, grid));
    grid->setTabKeyNavigation(true);
    auto *notas = new QPlainTextEdit(&ventana);
    notas->setObjectName(QStringLiteral("Notas"));
    notas->setFixedHeight(50);
    auto *abajo = boton("Cobrar", &ventana);
    auto *v = new QVBoxLayout(&ventana);
    v->addWidget(arriba);
    v->addWidget(grid, 1);
    v->addWidget(notas);
    v->addWidget(abajo);
    auto *panel = new QGroupBox(&ventana);
    panel->setObjectName(QStringLiteral("Panel"));
    auto *h = new QHBoxLayout(panel);
    h->addWidget(caja("Unidades", panel));
    h->addWidget(boton("Aceptar", panel));
    ui::tabInReadingOrder(&ventana);
    ASSERT_NO_FATAL_FAILURE(mostrar(ventana));
    ASSERT_GT(grid->height(), 150);
    panel->setGeometry(grid->x() + 20, grid->y() + 40, grid->width() - 40, 60);
    panel->raise();
    panel->show();

    EXPECT_EQ(nombres(ui::readingOrder(&ventana)),
              (QStringList{"Numero", "Lineas", "Unidades", "Aceptar", "Notas", "Cobrar"}));

    // The grid's cells are typed in: Tab goes from cell to cell.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("Lineas"));
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // Read-only, it is one stop.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("Unidades"));

    // A text box that takes Tab as text keeps it; told otherwise, it passes.
    notas->setFocus();
    QTest::keyClick(notas, Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("Notas"));
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("\t"));
    notas->setTabChangesFocus(true);
    QTest::keyClick(notas, Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("Cobrar"));
}

// A window not marked keeps Qt's own order: the order the controls were made.
TEST(TabOrder, OnlyTheMarkedWindowsWalkInReadingOrder)
{
    QWidget ventana;
    auto *h = new QHBoxLayout(&ventana);
    QLineEdit *derecha = caja("Derecha", &ventana);
    QLineEdit *izquierda = caja("Izquierda", &ventana);
    h->addWidget(izquierda);
    h->addWidget(derecha);
    ASSERT_NO_FATAL_FAILURE(mostrar(ventana));
    derecha->setFocus();
    EXPECT_EQ(pulsar(1), QStringList{"Izquierda"});
    ui::tabInReadingOrder(&ventana);
    izquierda->setFocus();
    EXPECT_EQ(pulsar(1), QStringList{"Derecha"});
    EXPECT_EQ(pulsar(1), QStringList{"Izquierda"});
}

// Return on a row does what the double-click does; without rows nothing.
TEST(TabOrder, ReturnOnARowRunsWhatTheDoubleClickRuns)
{
    QWidget ventana;
    auto *grid = new QTableView(&ventana);
    auto *modelo = new QStandardItemModel(0, 1, grid);
    grid->setModel(modelo);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int elegidas = 0;
    ui::onRowChosen(grid, [&] { ++elegidas; });
    (new QVBoxLayout(&ventana))->addWidget(grid);
    ASSERT_NO_FATAL_FAILURE(mostrar(ventana));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(elegidas, 0);
    modelo->appendRow(new QStandardItem(QStringLiteral("uno")));
    modelo->appendRow(new QStandardItem(QStringLiteral("dos")));
    grid->setCurrentIndex(modelo->index(1, 0));
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(grid, tecla);
    EXPECT_EQ(elegidas, 2);
    const QPoint fila = grid->visualRect(modelo->index(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fila);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, fila);
    EXPECT_EQ(elegidas, 3);
}

}  // namespace
