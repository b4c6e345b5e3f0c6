/*
 * Shows a lazily filled list as a table of captioned columns, keeping no rows of its own. Each
 * read goes from data to texto or valor, which finds the column's field in the list by name, so
 * rebinding a column or changing the list's statement needs no new grid. The list's resets,
 * insertions and removals are passed on as the grid's own, and so are its requests for more rows,
 * which keeps both row counts in step.
 */
#include "journal/columnasgrid.h"

#include "journal/diario.h"
#include "platform/db/dates.h"
#include "platform/db/values.h"
#include "platform/text/dates.h"

ColumnasGrid::ColumnasGrid(ui::LazyListModel *lista, QList<Columna> columnas, QObject *parent)
    : QAbstractTableModel(parent), lista_(lista), columnas_(std::move(columnas))
{
    // Each "about to" signal must open the change and its partner close it, since views expect
    // begin and end calls in pairs around the list's actual change.
    connect(lista_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(lista_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(lista_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(lista_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(lista_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(lista_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // The list's column numbers mean nothing here, so a change in any of its fields refreshes the
    // full width of the rows.
    connect(lista_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        emit dataChanged(index(a.row(), 0), index(b.row(), int(columnas_.size()) - 1));
    });
}

void ColumnasGrid::setCampo(int c, const QString &campo)
{
    columnas_[c].campo = campo;
    emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void ColumnasGrid::setCaption(int c, const QString &caption)
{
    columnas_[c].caption = caption;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

QVariant ColumnasGrid::valor(int row, int c) const
{
    if (c < 0 || c >= columnas_.size() || columnas_.at(c).campo.isEmpty())
        return {};
    // Looked up on every read because a field's position depends on the current statement; a name
    // the statement lacks leaves the cell blank.
    const int campo = lista_->fieldIndex(columnas_.at(c).campo);
    return campo < 0 ? QVariant() : lista_->value(row, campo);
}

QString ColumnasGrid::texto(int row, int c) const
{
    const QVariant v = valor(row, c);
    if (!v.isValid() || v.isNull())
        return QString();
    // A valid value means valor has accepted c, so at(c) is in range here.
    switch (columnas_.at(c).formato) {
    case Formato::Fecha: {
        const auto fecha = db::fromDbDate(v);
        // A value that cannot be read as a date is shown as it stands.
        return fecha ? text::formatDate(*fecha) : v.toString();
    }
    case Formato::Importe: return db::moneyText(v, Diario::FormatoImporte);
    case Formato::Texto: break;
    }
    return v.toString();
}

int ColumnasGrid::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : lista_->rowCount(); }

int ColumnasGrid::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columnas_.size()); }

QVariant ColumnasGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return texto(index.row(), index.column());
    // Gives the list's value unformatted, unlike the display text.
    if (role == Qt::EditRole)
        return valor(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && columnas_.at(index.column()).formato == Formato::Importe)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ColumnasGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnas_.size() ? QVariant(columnas_.at(section).caption) : QVariant();
    // Rows are numbered from 1 in the side header.
    return section + 1;
}

bool ColumnasGrid::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && lista_->canFetchMore(); }

void ColumnasGrid::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        lista_->fetchMore();
}
