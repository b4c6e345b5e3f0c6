#pragma once
// A list of a query's rows that reads only what the grid shows.
//
// The rows are read a page at a time in the list's order, and each page is a
// statement of its own that starts after (or before) the last row held, on
// the order's index: no statement stays open between pages, so the list never
// keeps a lock on the data base, and a page deep in a list of a million rows
// costs what the first one does. The list holds a window of consecutive rows
// of the ordered result; the grid extends it at the end as the user scrolls
// down (fetchMore) and at the top as the user scrolls up (fetchBefore). To
// show one record (after a save, or the last row) the window moves to it.
//
// The order's last key must tell rows apart (the table's key).

#include "platform/db/connection.h"

#include <QAbstractTableModel>
#include <QIdentityProxyModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace ui {

// One key of a list's order: a column, whether it holds text, and, for a
// column that may hold no value, the value that stands in for none (a
// statement literal: "''", "0"). See db::sortExpression.
struct SortKey {
    QString column;
    bool text = false;
    QString nullValue;
};

struct ListQuery {
    QString columns;       // the select list: "COD_CLI, NOMBRE, ..."
    QString from;          // "T_CLIENTES"
    QString where;         // a condition with '?' placeholders, or empty
    QVariantList params;   // bound to the placeholders of `where`
    QList<SortKey> order;  // the last key tells rows apart
};

// Reads a list's rows in its order from the first to the last, a page at a
// time, each page a statement of its own as the list's are: however long the
// list, the memory held is one page's. The list's window is left as it is.
class ListCursor {
public:
    // The rows of `query` on `connection`, read `pageRows` at a time.
    ListCursor(db::Connection &connection, const ListQuery &query, int pageRows = 1000);
    // These rows, already read.
    explicit ListCursor(const QList<QVariantList> &rows);

    // Moves to the next row; false past the last one, or when a statement
    // failed (failed() then says so, error() why).
    bool next();
    // The current row's value at a position of the select list.
    QVariant value(int column) const { return page_.at(at_).value(column); }
    bool failed() const { return failed_; }
    QString error() const { return error_; }

private:
    db::Connection *connection_ = nullptr;
    ListQuery query_;
    int pageRows_ = 1000;
    QList<QVariantList> page_;  // columns, then the order's keys
    int columns_ = 0;
    qsizetype at_ = -1;
    bool last_ = false;  // no page follows the one held
    bool failed_ = false;
    QString error_;
};

class LazyListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LazyListModel(QObject *parent = nullptr);

    static constexpr int DefaultPageSize = 256;
    void setPageSize(int rows) { pageSize_ = rows > 1 ? rows : 2; }

    // Lists the query from its first row. False (with `error`) when the
    // statement fails; the list is then empty.
    bool open(db::Connection &connection, const ListQuery &query, QString *error = nullptr);
    // The same from its last row: only the last page is read.
    bool openAtEnd(db::Connection &connection, const ListQuery &query, QString *error = nullptr);
    // A cursor over every row of the list, from its first: the rows held
    // when the list holds them all, otherwise read from the data base a page
    // at a time. The list must be open.
    ListCursor cursor(int pageRows = 1000);
    // Empties the list and forgets the connection.
    void clear();
    bool isOpen() const { return connection_ != nullptr; }
    const ListQuery &query() const { return query_; }
    QString lastError() const { return error_; }

    // Moves the window to the end of the list; gives the last row (-1 when empty).
    int goToEnd();
    // Moves the window to the record that `condition` (with its parameters)
    // picks among the list's rows, e.g. "COD_CLI = ?". Gives its row, or -1
    // when the list does not hold it (the window then stays as it was).
    int goToRecord(const QString &condition, const QVariantList &params);
    // The position (1-based) in the whole list of row `row` held; 0 when
    // there is no such row or the data base fails.
    int position(int row);
    // Moves the window to the row at `position` (1-based) of the whole list,
    // or to the last row when the list is shorter. Gives its row, -1 when the
    // list is empty or the data base fails.
    int goToPosition(int position);
    // Drops a row from the window (it was deleted); nothing is read unless it
    // was the last row held and rows follow it (they are read then).
    void removeListedRow(int row);
    // Shows `value` in a row held in place of the one read (the record was
    // changed here and keeps its place in the list until it is read again).
    // Nothing is read or written.
    void setListedValue(int row, int column, const QVariant &value);
    // Puts an empty row after the last row held (a record being added, not
    // yet stored) and gives its row; rows read on scrolling follow it.
    int appendListedRow();

    // Whether rows come before the first row held, and reads a page of them.
    bool canFetchBefore() const { return connection_ && !atStart_; }
    // Gives the number of rows put at the top.
    int fetchBefore();

    QVariant value(int row, int column) const;
    // The position of a column of the select list by its name (-1: none).
    int fieldIndex(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    enum class Direction { After, From, Before, Last };
    bool openAt(db::Connection &connection, const ListQuery &query, bool atEnd, QString *error);
    // Reads up to `limit` rows next to `key` in the direction given (from
    // the top with no key; Last ignores it); the rows come in the list's order.
    bool readPage(Direction direction, const QVariantList &key, int limit, QList<QVariantList> *rows);
    QStringList sortExpressions() const;
    QVariantList keyOf(const QVariantList &row) const;
    // The list's own condition and its parameters, joined to `extra`.
    QString whereWith(const QString &extra, QVariantList *params) const;
    // Moves the window so that the row with the order's `key` is in it;
    // gives its row, -1 when it is not there.
    int moveTo(const QVariantList &key);

    db::Connection *connection_ = nullptr;
    ListQuery query_;
    int pageSize_ = DefaultPageSize;
    int columns_ = 0;
    QStringList fields_;
    QStringList captions_;
    // Each row holds its columns and then its order keys.
    QList<QVariantList> rows_;
    bool atStart_ = true;
    bool atEnd_ = true;
    QString error_;
};

// A view over a list that changes only how its values look (formats,
// alignment). Its captions are the list's, also while the list has no rows
// (a plain proxy maps header sections through its rows, and loses them).
class ListFormat : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override
    {
        return sourceModel() && sourceModel()->setHeaderData(section, orientation, value, role);
    }
};

}  // namespace ui
