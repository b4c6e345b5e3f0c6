/*
 * Prepares table views as read-only lists with one selected row, fills their query models and
 * sizes their columns. What must be remembered travels with the view: the captions as a dynamic
 * property, the column fit as a child object found again by name. The usual path is setUpGrid,
 * then fillModel, whose model reset applies the captions and hides the surplus columns, then
 * fitColumns, which has to come last because it measures the rows and the shown columns. After
 * that the fit re-applies itself whenever the viewport changes size.
 */
#include "platform/ui/grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>

namespace ui {

namespace {

// The rows a fit measures: those in view, and others up to this many.
constexpr int FitRows = 64;

// The fit of one grid's columns, kept to follow the grid's width.
class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTableView *grid) : QObject(grid), grid_(grid)
    {
        setObjectName(QStringLiteral("mostradorColumnFit"));
        grid->viewport()->installEventFilter(this);
        // A column the user drags or double-clicks to size keeps its size.
        QHeaderView *header = grid->horizontalHeader();
        header->viewport()->installEventFilter(this);
        // resizeSection() emits this signal too, so applying_ keeps the fit's own sizing from
        // ending the fit. Emptying wants_ is what ends it: apply() then returns at once.
        connect(header, &QHeaderView::sectionResized, this, [this] {
            if (dragging_ && !applying_)
                wants_.clear();
        });
        connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this] { wants_.clear(); });
    }

    // Without a Q_OBJECT of its own the class is not told apart from other QObjects here, so the
    // name alone identifies the fit and must stay unique among the grid's children.
    static ColumnFit *of(const QTableView *grid)
    {
        return grid->findChild<ColumnFit *>(QStringLiteral("mostradorColumnFit"), Qt::FindDirectChildrenOnly);
    }

    bool applying() const { return applying_; }

    void measure(const QHash<int, int> &minimums)
    {
        QHeaderView *header = grid_->horizontalHeader();
        // sizeHintForColumn() takes its row limit from the header, so this must precede the loop.
        header->setResizeContentsPrecision(FitRows);
        floors_.clear();
        wants_.clear();
        // Visual order makes the last entry the rightmost column, which is the one apply() widens.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int c = header->logicalIndex(visual);
            if (header->isSectionHidden(c))
                continue;
            // Never narrower than the caption.
            const int floor = qMax(header->minimumSectionSize(), header->sectionSizeHint(c));
            floors_ << floor;
            // The table's measure, reached through the view's public one.
            const int content = static_cast<const QAbstractItemView *>(grid_)->sizeHintForColumn(c);
            // A want is at least its floor, as qBound in apply() requires: floor 60, minimum 80
            // and content 45 give 80.
            wants_ << qMax(qMax(floor, minimums.value(c, 0)), content);
        }
        apply();
    }

    // Shares out the width from the stored wants without measuring again. With wants 50, 200 and
    // 300, floors of 40 and room 351, the best cap is 150 (50 + 150 + 150 = 350), and the last
    // column takes the spare pixel.
    void apply()
    {
        QHeaderView *header = grid_->horizontalHeader();
        QList<int> shown;
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                shown << header->logicalIndex(visual);
        // Empty wants mean no fit is in force; a different count means columns were shown or
        // hidden since measure(), so the lists no longer match them.
        if (wants_.isEmpty() || shown.size() != wants_.size())
            return;
        // No column goes below its caption; beyond that, the columns that
        // want the most give up what the grid lacks: each is cut to one
        // common width, and the narrower ones stay whole.
        const int room = grid_->viewport()->width();
        int widest = 0;
        for (int want : std::as_const(wants_))
            widest = qMax(widest, want);
        const auto widths = [&](int cap) {
            QList<int> w;
            for (int i = 0; i < wants_.size(); ++i)
                w << qBound(floors_[i], cap, wants_[i]);
            return w;
        };
        const auto total = [](const QList<int> &w) {
            qint64 t = 0;
            for (int x : w)
                t += x;
            return t;
        };
        // Finds the largest cap whose total fits. If even the floors are too wide, low ends at 0
        // and every column gets its floor.
        int low = 0, high = widest;
        while (low < high) {
            // Rounding up makes low = cap advance when high is low + 1; rounding down would loop
            // forever.
            const int cap = low + (high - low + 1) / 2;
            if (total(widths(cap)) <= room)
                low = cap;
            else
                high = cap - 1;
        }
        QList<int> w = widths(low);
        w.last() += int(qMax<qint64>(0, room - total(w)));
        applying_ = true;
        // setUpGrid turns stretching on; left on, the header would size the last column itself.
        header->setStretchLastSection(false);
        for (int i = 0; i < w.size(); ++i)
            header->resizeSection(shown[i], w[i]);
        applying_ = false;
    }

protected:
    // Events are only observed and go on to their viewport. A resize of the header's viewport is
    // ignored, since the room is the grid's.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == grid_->viewport())
            apply();
        else if (event->type() == QEvent::MouseButtonPress)
            dragging_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            dragging_ = false;
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *grid_;
    QList<int> floors_;  // the caption's width, by shown column
    // Parallel to floors_, in visual order.
    QList<int> wants_;
    bool applying_ = false;
    bool dragging_ = false;
};

}  // namespace

// Creates the fit once per grid, so filters and connections are not doubled; a later call measures
// again and revives a fit the user's resizing ended.
void fitColumns(QTableView *grid, const QHash<int, int> &minimums)
{
    ColumnFit *fit = ColumnFit::of(grid);
    if (!fit)
        fit = new ColumnFit(grid);
    fit->measure(minimums);
}

bool fittingColumns(const QTableView *grid)
{
    const ColumnFit *fit = ColumnFit::of(grid);
    return fit && fit->applying();
}

void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QStringList &captions)
{
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setProperty("mostradorCaptions", captions);
    // Captions wait for a reset because the columns come with the query. Three captions over five
    // columns hide columns 3 and 4. The property is read at each reset, so a changed list applies
    // from the next one.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model] {
        const QStringList captions = grid->property("mostradorCaptions").toStringList();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (c < captions.size())
                model->setHeaderData(c, Qt::Horizontal, captions.at(c));
            grid->setColumnHidden(c, c >= captions.size());
        }
    });
}

bool fillModel(QSqlQueryModel *model, const QSqlDatabase &database, const QString &sql, const QVariantList &params,
               QString *error)
{
    QSqlQuery query(database);
    bool ok = query.prepare(sql);
    for (qsizetype i = 0; ok && i < params.size(); ++i)
        query.bindValue(int(i), params.at(i));
    // A failed prepare skips exec, so lastError() still tells of the prepare.
    ok = ok && query.exec();
    if (!ok) {
        if (error)
            *error = query.lastError().text();
        // Rows of an earlier query must not pass for this one's result.
        model->clear();
        return false;
    }
    model->setQuery(std::move(query));
    // The model loads large results in batches; draining them makes rowCount() the full count.
    while (model->canFetchMore())
        model->fetchMore();
    return true;
}

bool fillModel(QSqlQueryModel *model, db::Connection &connection, const QString &sql, const QVariantList &params,
               QString *error)
{
    std::optional<QSqlQuery> query = connection.selectScrollable(sql, params);
    if (!query) {
        if (error)
            *error = connection.lastError();
        model->clear();
        return false;
    }
    model->setQuery(std::move(*query));
    while (model->canFetchMore())
        model->fetchMore();
    return true;
}

// Returning 0 when nothing is current does not make the first row current.
int currentRow(const QTableView *grid)
{
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    if (rows == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void setCurrentRow(QTableView *grid, int row)
{
    if (!grid->model() || row < 0 || row >= grid->model()->rowCount())
        return;
    // A hidden first column cannot serve as the visible current cell, so the first shown one is
    // used.
    int column = 0;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->selectRow(row);
}

// "ana" gives "%ana%"; an empty text gives "%%", which matches every non-null text.
QString likeContaining(const QString &text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

FormattedColumns::FormattedColumns(Text text, std::function<bool(int)> right, QObject *parent)
    : QIdentityProxyModel(parent), text_(std::move(text)), right_(std::move(right))
{
}

QVariant FormattedColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel()->headerData(section, orientation, role);
}

// setUpGrid writes captions through the view's model, so with this proxy they land in the source,
// where headerData() reads them.
bool FormattedColumns::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    return sourceModel()->setHeaderData(section, orientation, value, role);
}

QVariant FormattedColumns::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant((right_(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Only the display role is reworded; the edit role still yields the stored value.
    const QVariant value = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole)
        return value;
    const auto text = text_(index.column(), value);
    return text ? QVariant(*text) : value;
}

}  // namespace ui
