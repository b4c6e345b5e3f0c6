#include "platform/ui/grid.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>

namespace ui {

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
    ok = ok && query.exec();
    if (!ok) {
        if (error)
            *error = query.lastError().text();
        model->clear();
        return false;
    }
    model->setQuery(std::move(query));
    while (model->canFetchMore())
        model->fetchMore();
    return true;
}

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
    int column = 0;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->selectRow(row);
}

QString likeContaining(const QString &text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

FormattedColumns::FormattedColumns(Text text, std::function<bool(int)> right, QObject *parent)
    : QIdentityProxyModel(parent), text_(std::move(text)), right_(std::move(right))
{
}

QVariant FormattedColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel()->headerData(section, orientation, role);
}

bool FormattedColumns::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    return sourceModel()->setHeaderData(section, orientation, value, role);
}

QVariant FormattedColumns::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant((right_(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const QVariant value = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole)
        return value;
    const auto text = text_(index.column(), value);
    return text ? QVariant(*text) : value;
}

}  // namespace ui
