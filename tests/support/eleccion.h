#pragma once
// A row of a search dialog's grid chosen as the user does: clicked, then
// double-clicked; the dialog that closes on it is gone and the window behind
// it has taken the focus back once the events are processed.
#include <QCoreApplication>
#include <QTableView>
#include <QTest>

namespace testui {

inline void elegirFila(QTableView *grid, int fila)
{
    const QPoint p = grid->visualRect(grid->model()->index(fila, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace testui
