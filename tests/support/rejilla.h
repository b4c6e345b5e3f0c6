#pragma once
// What a list grid shows of its cells.

#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QTableView>

namespace rejilla {

// The cells of the shown columns whose text the grid cuts ("1234…"): each as
// "row,column:text". A cell shows its text whole when the text's width in
// the grid's font, with the item's margin at each side and the grid line,
// fits the column.
inline QStringList cortadas(const QTableView *grid)
{
    const QAbstractItemModel *m = grid->model();
    const int margen = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QFontMetrics fm(grid->font());
    QStringList fuera;
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString texto = m->index(r, c).data().toString();
            if (fm.horizontalAdvance(texto) + 2 * margen + (grid->showGrid() ? 1 : 0) > grid->columnWidth(c))
                fuera << QStringLiteral("%1,%2:%3").arg(r).arg(c).arg(texto);
        }
    }
    return fuera;
}

}  // namespace rejilla
