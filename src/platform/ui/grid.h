#pragma once
// List grids: a read-only table of a query's rows, one whole row current at a
// time, with the captions the window gives its columns.

#include "platform/db/connection.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <functional>
#include <optional>

namespace ui {

// Sets up `grid` as a list grid over `model` with `captions` for its columns
// in order (columns past the captions are hidden).
void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QStringList &captions);

// Fits the columns of `grid` to what they show, after its rows are read:
// each shown column wants the width of its caption, of the text of the rows
// in view (a screenful and some more, never every row read) and of its width
// in `minimums` (pixels, by column). Where the grid has no room for every
// column's want, the widest are cut to one common width, never below their
// captions, and the others stay whole, so the columns fit across the grid
// while their captions do; room left over goes to the last column. The fit
// follows the grid's width until the user resizes a column, and holds until
// the next fit.
void fitColumns(QTableView *grid, const QHash<int, int> &minimums = {});
// Whether the columns of `grid` are being sized by its fit just now (a
// column resized then was not resized by the user).
bool fittingColumns(const QTableView *grid);

// Runs `sql` with its parameters on `database` into the model, fetching every
// row. False (with `error`) on failure.
bool fillModel(QSqlQueryModel *model, const QSqlDatabase &database, const QString &sql,
               const QVariantList &params = {}, QString *error = nullptr);
// The same on `connection`, whose statements with parameters stay prepared
// for its life on a server: for grids filled again and again.
bool fillModel(QSqlQueryModel *model, db::Connection &connection, const QString &sql,
               const QVariantList &params = {}, QString *error = nullptr);

// The LIKE parameter matching any text that contains `text`.
QString likeContaining(const QString &text);

// The grid's current row (the first when none was chosen), or -1 when empty.
int currentRow(const QTableView *grid);
void setCurrentRow(QTableView *grid, int row);

// A grid's rows with their cells shown as text of the window's choosing:
// `text` gives a cell's text from its stored value (nullopt leaves the value
// as it is), and the cells of the columns `right` names stand at the right.
// The captions are the source model's.
class FormattedColumns : public QIdentityProxyModel {
public:
    using Text = std::function<std::optional<QString>(int column, const QVariant &value)>;
    FormattedColumns(Text text, std::function<bool(int column)> right, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    Text text_;
    std::function<bool(int)> right_;
};

}  // namespace ui
