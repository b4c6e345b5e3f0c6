#pragma once
// List grids: a read-only table of a query's rows, one whole row current at a
// time, with the captions the window gives its columns.

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <QTableView>
#include <QVariantList>

namespace ui {

// Sets up `grid` as a list grid over `model` with `captions` for its columns
// in order (columns past the captions are hidden).
void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QStringList &captions);

// Runs `sql` with its parameters on `database` into the model, fetching every
// row. False (with `error`) on failure.
bool fillModel(QSqlQueryModel *model, const QSqlDatabase &database, const QString &sql,
               const QVariantList &params = {}, QString *error = nullptr);

// The LIKE parameter matching any text that contains `text`.
QString likeContaining(const QString &text);

// The grid's current row (the first when none was chosen), or -1 when empty.
int currentRow(const QTableView *grid);
void setCurrentRow(QTableView *grid, int row);

}  // namespace ui
