#pragma once
// The journal window's grid: a fixed set of columns, each bound to a field
// of the list by its name (letter case ignored) or to none, so the same grid
// shows the editing view, the listings and the trial balances whatever the
// columns of their statements. Amount columns show "###,###,##0.00" at the
// right; dates dd/mm/yyyy.

#include "platform/ui/lazylist.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class ColumnasGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Formato { Texto, Fecha, Importe };
    struct Columna {
        QString caption;
        QString campo;  // empty: the column shows nothing
        Formato formato = Formato::Texto;
    };

    ColumnasGrid(ui::LazyListModel *lista, QList<Columna> columnas, QObject *parent = nullptr);

    const Columna &columna(int c) const { return columnas_.at(c); }
    void setCampo(int c, const QString &campo);
    void setCaption(int c, const QString &caption);

    // The list value of grid cell (row, c); invalid when it is bound to none.
    QVariant valor(int row, int c) const;
    // The cell as the grid shows it.
    QString texto(int row, int c) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    ui::LazyListModel *lista_;
    QList<Columna> columnas_;
};
