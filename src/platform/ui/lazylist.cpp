/*
 * Presents an ordered query as a table while holding one contiguous window of its rows, read in
 * pages that start from a row's order keys. Each row read carries the select list's values and,
 * behind them, those keys, which the views never see. readListPage builds the SQL for both the
 * model and ListCursor, which walks the list without moving the model's window. atStart_ and
 * atEnd_ tell whether the window touches the list's ends, and a page shorter than asked for is
 * what proves an end. The order keys together must be unique, or rows tied at a page's edge are
 * skipped.
 */
#include "platform/ui/lazylist.h"

#include "platform/db/dialect.h"

#include <QSqlRecord>
#include <algorithm>

namespace ui {

LazyListModel::LazyListModel(QObject *parent) : QAbstractTableModel(parent) {}


// With 3 columns and 2 order keys a row has 5 values, and mid(3) gives the keys.
QVariantList LazyListModel::keyOf(const QVariantList &row) const { return row.mid(columns_); }

namespace {

enum class Bound { After, From, Before, Last };

// The select list, the conditions and ORDER BY all take these same expressions, so a key read from
// a row compares exactly as the list is sorted.
QStringList sortExpressionsOf(const db::Connection *connection, const ListQuery &query)
{
    QStringList expressions;
    const db::Engine engine = connection ? connection->engine() : db::Engine::SQLite;
    for (const SortKey &key : query.order)
        expressions << db::sortExpression(engine, key.column, key.text, key.nullValue);
    return expressions;
}

// Up to `limit` rows of `query` next to the order's `key` in the direction
// given (from the top with no key; Last ignores it), in the list's order.
// Each row holds the select list's columns and then its order keys; `columns`
// receives how many columns the select list has, `fields` their names.
bool readListPage(db::Connection &connection, const ListQuery &query, Bound direction, const QVariantList &key,
                  int limit, QList<QVariantList> *rows, int *columns, QStringList *fields, QString *error)
{
    // Cleared before the key is used, so `key` must be a copy and not a reference into `rows`.
    rows->clear();
    if (query.order.isEmpty())
        return false;
    const QStringList expressions = sortExpressionsOf(&connection, query);
    QStringList conditions;
    QVariantList params;
    // The brackets keep an OR inside the filter from escaping the AND that follows. Parameters are
    // added in the order of their marks: the filter's first, then the key's.
    if (!query.where.isEmpty()) {
        conditions << u'(' + query.where + u')';
        params << query.params;
    }
    // Reading backwards makes LIMIT keep the rows nearest the key or the end. Before key 8 with
    // limit 3 the engine returns 7, 6, 5, which are turned round below to 5, 6, 7.
    const bool descending = direction == Bound::Before || direction == Bound::Last;
    if (!key.isEmpty() && direction != Bound::Last) {
        const QString op = direction == Bound::After ? QStringLiteral(">")
                           : direction == Bound::From ? QStringLiteral(">=")
                                                      : QStringLiteral("<");
        if (expressions.size() == 1) {
            conditions << QStringLiteral("%1 %2 ?").arg(expressions.first(), op);
            params << key.first();
        } else {
            // The bound on the first key lets the engine seek on the index;
            // the row comparison then settles ties.
            const QString bound = direction == Bound::Before ? QStringLiteral("<=") : QStringLiteral(">=");
            // After ('Ana', 7) the condition is first >= 'Ana' AND (first, second) > ('Ana', 7):
            // it drops that row and keeps ('Ana', 8) and ('Bea', 1). The first key is therefore
            // bound twice.
            conditions << QStringLiteral("%1 %2 ?").arg(expressions.first(), bound);
            params << key.first();
            QStringList marks;
            for (int i = 0; i < expressions.size(); ++i)
                marks << QStringLiteral("?");
            conditions << QStringLiteral("(%1) %2 (%3)").arg(expressions.join(QStringLiteral(", ")), op,
                                                               marks.join(QStringLiteral(", ")));
            params << key;
        }
    }
    QStringList order;
    // All keys turn together, because a row comparison has a single direction for all of them.
    for (const QString &e : expressions)
        order << (descending ? e + QStringLiteral(" DESC") : e);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(query.columns, expressions.join(QStringLiteral(", ")),
                                                            query.from);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT %1").arg(limit);

    auto result = connection.select(sql, params);
    if (!result) {
        *error = connection.lastError();
        return false;
    }
    const QSqlRecord record = result->record();
    // The select list's width comes from the result itself, even when no row matched: 7 fields
    // with 2 order keys leave 5 columns.
    const int count = record.count();
    *columns = count - int(expressions.size());
    fields->clear();
    for (int i = 0; i < *columns; ++i)
        *fields << record.fieldName(i);
    while (result->next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << result->value(i);
        rows->append(std::move(row));
    }
    if (descending)
        std::reverse(rows->begin(), rows->end());
    return true;
}

}  // namespace

QStringList LazyListModel::sortExpressions() const { return sortExpressionsOf(connection_, query_); }

// Besides the rows, a read refreshes columns_ and fields_, and a failed statement leaves its
// message in error_.
bool LazyListModel::readPage(Direction direction, const QVariantList &key, int limit, QList<QVariantList> *rows)
{
    rows->clear();
    if (!connection_)
        return false;
    const Bound bound = direction == Direction::After  ? Bound::After
                        : direction == Direction::From ? Bound::From
                        : direction == Direction::Before ? Bound::Before
                                                         : Bound::Last;
    return readListPage(*connection_, query_, bound, key, limit, rows, &columns_, &fields_, &error_);
}

// The query is copied but the connection is only pointed to, so it must outlive the cursor.
ListCursor::ListCursor(db::Connection &connection, const ListQuery &query, int pageRows)
    : connection_(&connection), query_(query), pageRows_(std::max(pageRows, 1))
{
}

// Walks rows already in memory; last_ is set from the start, so next() never goes to the database.
ListCursor::ListCursor(const QList<QVariantList> &rows) : page_(rows), last_(true) {}

// Steps through the page held and reads another when it is used up. False means either the end or
// a failure, and failed_ tells which.
bool ListCursor::next()
{
    if (++at_ < page_.size())
        return true;
    if (last_ || !connection_)
        return false;
    // The next page starts after the order's keys of the last row read.
    const QVariantList after = page_.isEmpty() ? QVariantList() : page_.last().mid(columns_);
    QStringList fields;
    if (!readListPage(*connection_, query_, Bound::After, after, pageRows_, &page_, &columns_, &fields, &error_)) {
        // A failed read ends the walk; calling next() again does not retry it.
        last_ = true;
        failed_ = true;
        page_.clear();
        at_ = 0;
        return false;
    }
    // A full page may still be the last: 100 rows in pages of 50 cost a third, empty read, which
    // returns false.
    last_ = page_.size() < pageRows_;
    at_ = 0;
    return !page_.isEmpty();
}

ListCursor LazyListModel::cursor(int pageRows)
{
    // A window that covers the whole list is copied, with any changes made only in the window.
    // Otherwise the cursor reads from the list's top, not from the window's first row. clear()
    // sets both flags, so the null connection it leaves is not dereferenced.
    if (atStart_ && atEnd_)
        return ListCursor(rows_);
    return ListCursor(*connection_, query_, pageRows);
}

bool LazyListModel::open(db::Connection &connection, const ListQuery &query, QString *error)
{
    return openAt(connection, query, false, error);
}

bool LazyListModel::openAtEnd(db::Connection &connection, const ListQuery &query, QString *error)
{
    return openAt(connection, query, true, error);
}

// Replaces the window with the first or last page. A failure still completes the reset, leaving no
// rows, no columns and both ends marked as reached, so nothing more is fetched.
bool LazyListModel::openAt(db::Connection &connection, const ListQuery &query, bool atEnd, QString *error)
{
    // The reset starts before the read because readPage changes columns_, which the views rely on.
    beginResetModel();
    connection_ = &connection;
    query_ = query;
    rows_.clear();
    error_.clear();
    QList<QVariantList> page;
    const bool ok = readPage(atEnd ? Direction::Last : Direction::After, {}, pageSize_, &page);
    rows_ = page;
    const bool whole = !ok || page.size() < pageSize_;
    // The end read from is known; the other counts as reached only if the page came back short.
    atStart_ = atEnd ? whole : true;
    atEnd_ = atEnd ? true : whole;
    if (!ok)
        columns_ = 0;
    endResetModel();
    if (!ok && error)
        *error = error_;
    return ok;
}

void LazyListModel::clear()
{
    // Already empty: nothing for the views to redo.
    if (!connection_ && columns_ == 0 && rows_.isEmpty() && fields_.isEmpty() && query_.columns.isEmpty() &&
        query_.from.isEmpty() && atStart_ && atEnd_)
        return;
    // captions_ is left alone, so the next query opens under the same headings.
    beginResetModel();
    connection_ = nullptr;
    query_ = {};
    rows_.clear();
    columns_ = 0;
    fields_.clear();
    atStart_ = atEnd_ = true;
    endResetModel();
}

// Returns the last row's index in the window, or -1 when the read fails or the list is empty. The
// read precedes the reset, so a failure keeps the old window.
int LazyListModel::goToEnd()
{
    QList<QVariantList> page;
    if (!readPage(Direction::Last, {}, pageSize_, &page))
        return -1;
    beginResetModel();
    rows_ = page;
    atEnd_ = true;
    atStart_ = page.size() < pageSize_;
    endResetModel();
    return int(rows_.size()) - 1;
}

// Looks up the record's order keys, then moves the window there. The list's own filter applies
// too, so a record outside the list gives -1.
int LazyListModel::goToRecord(const QString &condition, const QVariantList &params)
{
    if (!connection_)
        return -1;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(sortExpressions().join(QStringLiteral(", ")), query_.from);
    QVariantList all;
    if (!query_.where.isEmpty()) {
        sql += u'(' + query_.where + QStringLiteral(") AND ");
        all << query_.params;
    }
    sql += u'(' + condition + u')';
    all << params;
    auto found = connection_->select(sql, all);
    if (!found || !found->next()) {
        if (!found)
            error_ = connection_->lastError();
        return -1;
    }
    QVariantList key;
    for (int i = 0; i < query_.order.size(); ++i)
        key << found->value(i);
    // Releases the result before moveTo runs more statements on the same connection.
    found.reset();
    return moveTo(key);
}

// Puts the window around `key` and returns the row's index in it. With pageSize_ 100 up to 50 rows
// go before it, so it lands at 50, or at 12 if only 12 precede it. If no row has that key any
// more, the next one in order takes its place; with none after it the result is -1 and the window
// stays.
int LazyListModel::moveTo(const QVariantList &key)
{
    const int half = pageSize_ / 2;
    QList<QVariantList> before, from;
    if (!readPage(Direction::Before, key, half, &before) || !readPage(Direction::From, key, pageSize_, &from) ||
        from.isEmpty())
        return -1;
    beginResetModel();
    rows_ = before + from;
    atStart_ = before.size() < half;
    atEnd_ = from.size() < pageSize_;
    endResetModel();
    return int(before.size());
}

// The list's parameters are appended here, so the caller must add those of `extra` afterwards.
QString LazyListModel::whereWith(const QString &extra, QVariantList *params) const
{
    QStringList conditions;
    if (!query_.where.isEmpty()) {
        conditions << u'(' + query_.where + u')';
        *params << query_.params;
    }
    if (!extra.isEmpty())
        conditions << extra;
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The row's place in the whole list, from 1, counted by the engine as the rows with keys up to and
// including its own. 0 means no such row or a failed count.
int LazyListModel::position(int row)
{
    if (!connection_ || row < 0 || row >= rows_.size())
        return 0;
    const QStringList expressions = sortExpressions();
    const QVariantList key = keyOf(rows_.at(row));
    QStringList marks;
    for (int i = 0; i < expressions.size(); ++i)
        marks << QStringLiteral("?");
    const QString upTo = expressions.size() == 1
                             ? QStringLiteral("%1 <= ?").arg(expressions.first())
                             : QStringLiteral("(%1) <= (%2)").arg(expressions.join(QStringLiteral(", ")),
                                                                 marks.join(QStringLiteral(", ")));
    QVariantList params;
    const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(query_.from) + whereWith(upTo, &params);
    params << key;
    const QVariant count = connection_->scalar(sql, params);
    if (!count.isValid()) {
        error_ = connection_->lastError();
        return 0;
    }
    return count.toInt();
}

// The inverse of position(): 3 skips two rows and finds the third.
int LazyListModel::goToPosition(int position)
{
    if (!connection_ || position < 1)
        return -1;
    const QStringList expressions = sortExpressions();
    QVariantList params;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(expressions.join(QStringLiteral(", ")), query_.from) +
                        whereWith({}, &params) + QStringLiteral(" ORDER BY ") +
                        expressions.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1 OFFSET %1").arg(position - 1);
    auto found = connection_->select(sql, params);
    if (!found) {
        error_ = connection_->lastError();
        return -1;
    }
    // Past the end the last row is chosen: position 500 of 120 rows goes to row 120.
    if (!found->next())
        return goToEnd();
    QVariantList key;
    for (int i = 0; i < expressions.size(); ++i)
        key << found->value(i);
    found.reset();
    return moveTo(key);
}

// Takes the row out of the window only; one still in the database comes back when it is read
// again.
void LazyListModel::removeListedRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    // With nothing left to continue from, start again at the top.
    if (rows_.isEmpty() && connection_ && !(atStart_ && atEnd_))
        open(*connection_, query_);
    // The last row held went: the rows after it are read, so that the one
    // that followed it can take its place.
    else if (row == rows_.size() && canFetchMore())
        fetchMore();
}

// The order keys behind the columns stay as read, so the row keeps its place and paging is
// unaffected even if a sorted column changes.
void LazyListModel::setListedValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_)
        return;
    rows_[row][column] = value;
    emit dataChanged(index(row, column), index(row, column));
}

int LazyListModel::appendListedRow()
{
    // The new row borrows the order's keys of the row before it, so reading
    // on from it goes on from that row.
    QVariantList row;
    for (int i = 0; i < columns_; ++i)
        row << QVariant();
    row << (rows_.isEmpty() ? QVariantList() : keyOf(rows_.last()));
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
    return at;
}

// Returns how many rows were put in front, which is how far the indexes of the rows already held
// have moved.
int LazyListModel::fetchBefore()
{
    if (!canFetchBefore() || rows_.isEmpty())
        return 0;
    QList<QVariantList> page;
    if (!readPage(Direction::Before, keyOf(rows_.first()), pageSize_, &page))
        return 0;
    // Set even for an empty page, so a start that fell exactly on a page's edge is not asked for
    // again.
    atStart_ = page.size() < pageSize_;
    if (page.isEmpty())
        return 0;
    beginInsertRows({}, 0, int(page.size()) - 1);
    rows_ = page + rows_;
    endInsertRows();
    return int(page.size());
}

// An empty window has no key to continue from, so it never asks for more.
bool LazyListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && connection_ && !atEnd_ && !rows_.isEmpty();
}

void LazyListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<QVariantList> page;
    if (!readPage(Direction::After, keyOf(rows_.last()), pageSize_, &page)) {
        // Views keep fetching while canFetchMore() agrees; marking the end stops them from
        // repeating a failing query.
        atEnd_ = true;
        return;
    }
    atEnd_ = page.size() < pageSize_;
    if (page.isEmpty())
        return;
    // The range is taken before rows_ grows: 100 rows held and 40 read announce 100 to 139.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size()) - 1);
    rows_ += page;
    endInsertRows();
}

// Bounding by columns_ and not by the row's length keeps the order keys out of reach.
QVariant LazyListModel::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_)
        return {};
    return rows_.at(row).at(column);
}

// The first match wins when two columns share a name; -1 when none has it.
int LazyListModel::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int LazyListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int LazyListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_; }

QVariant LazyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant LazyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // A null caption means none was set and gives the section's number from 1; an empty but
    // non-null one shows as blank.
    if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size() && !captions_.at(section).isNull())
        return captions_.at(section);
    return section + 1;
}

bool LazyListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Fills skipped sections with null captions: setting section 2 first leaves 0 and 1 showing
    // "1" and "2". Sections beyond the present columns are accepted, so captions may be set before
    // a query is opened.
    while (captions_.size() <= section)
        captions_ << QString();
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace ui
