#pragma once
// The rows of a listing statement, read a page at a time as the grid
// scrolls: a listing of 100,000 rows opens on its first page, and no
// statement stays open between pages (each page is the statement with its
// LIMIT and OFFSET, on a total order, so pages never overlap or skip).
//
// Its columns are the listing's shown grid columns; each shows the result
// field of the same name, matched without regard to letter case (PostgreSQL
// gives unquoted names in lower case).

#include "listings/columnas.h"
#include "platform/db/connection.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <optional>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Listados {

// A statement with its values bound in order to its '?' placeholders.
struct Sentencia {
    QString sql;
    QVariantList params;
    bool vacia() const { return sql.isEmpty(); }
};

// The text a grid cell, a printed value or a totals box shows for a stored
// value: empty for NULL; a date dd/mm/yyyy whatever the engine returns; a
// number through `formato` when there is one (a value the format cannot take
// shows its own text); anything else as its text.
QString Texto_Valor(const QVariant &valor, Clase clase, const QString &formato);

// The index of `nombre` among `campos`, letter case ignored; -1 when absent.
int Indice_Campo(const QStringList &campos, const QString &nombre);

// Runs `sentencia` forward, row by row, and gives in `indices` the result
// field of each of `columnas` (-1: none). nullopt (with `error`) when the
// data base refuses it.
std::optional<QSqlQuery> Recorrer(db::Connection &conexion, const Sentencia &sentencia,
                                  const QList<ColumnaGrid> &columnas, QList<int> *indices, QString *error);

class ModeloListado : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloListado(QObject *parent = nullptr);

    static constexpr int Pagina = 200;

    // The columns the grid shows, in order.
    void setColumnas(const QList<ColumnaGrid> &columnas);
    const QList<ColumnaGrid> &columnas() const { return columnas_; }

    // Lists `sentencia` from its first page on `conexion`. False (with
    // `error`) when the statement fails; the list is then empty.
    bool abrir(db::Connection &conexion, const Sentencia &sentencia, QString *error = nullptr);
    void vaciar();
    // The result's field names, as the engine gives them.
    const QStringList &campos() const { return campos_; }
    // The stored value of grid column `columna` in row `fila` held.
    QVariant valor(int fila, int columna) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    bool leerPagina(QList<QVariantList> *filas, QString *error);
    void enlazar();

    db::Connection *conexion_ = nullptr;
    Sentencia sentencia_;
    QList<ColumnaGrid> columnas_;
    QList<int> indices_;  // result field of each grid column, -1 none
    QStringList campos_;
    QList<QVariantList> filas_;
    bool alFinal_ = true;
};

}  // namespace Listados
