#pragma once
// The rows of a listing statement: the statement is computed once into a
// table private to the connection, and the grid reads the rows it shows from
// there by their position, a page at a time, holding a few pages: the last
// row of a listing of a million rows comes as fast as the first, and memory
// stays the same however far the user scrolls. The printout and the export
// walk the same computed rows.
//
// Where the data base computes the rows as they are read (SQLite) the list
// opens with its first page and grows: as the grid scrolls to its end, at
// once to the last row (alFinal), and, while the user looks, in short turns
// of the event loop until the statement ends and lets the data base go.
//
// Its columns are the listing's shown grid columns; each shows the result
// field of the same name, matched without regard to letter case (PostgreSQL
// gives unquoted names in lower case).

#include "listings/columnas.h"
#include "platform/db/connection.h"
#include "platform/db/pagecache.h"
#include "platform/db/storedresult.h"

#include <QAbstractTableModel>
#include <memory>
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

// What a listing whose computed rows went with a connection the server
// dropped says when a row, the printout or the export needs them.
inline QString Listado_Perdido()
{
    return QStringLiteral("Se ha perdido la conexion con el servidor: vuelva a listar.");
}

// The rows of a listing from first to last, a page at a time, and in
// `indices` the result field of each of `columnas` (-1: none): the rows
// `calculadas` holds when there are some, else `sentencia` computed here on
// `conexion`. nullopt (with `error`) when the data base refuses it.
class Filas {
public:
    explicit Filas(std::shared_ptr<const db::StoredResult> resultado)
        : resultado_(std::move(resultado)), filas_(*resultado_)
    {
    }
    bool next() { return filas_.next(); }
    QVariant value(int campo) const { return filas_.value(campo); }
    // Why the rows stopped before their end (empty: they did not).
    QString error() const
    {
        return filas_.error().isEmpty() || !resultado_->lost() ? filas_.error() : Listado_Perdido();
    }

private:
    std::shared_ptr<const db::StoredResult> resultado_;
    db::StoredRows filas_;
};
std::optional<Filas> Recorrer(db::Connection &conexion, const Sentencia &sentencia,
                              const std::shared_ptr<const db::StoredResult> &calculadas,
                              const QList<ColumnaGrid> &columnas, QList<int> *indices, QString *error);

class ModeloListado : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloListado(QObject *parent = nullptr);

    static constexpr int Pagina = 200;

    // The columns the grid shows, in order.
    void setColumnas(const QList<ColumnaGrid> &columnas);
    const QList<ColumnaGrid> &columnas() const { return columnas_; }

    // Computes `sentencia` on `conexion` and lists it from its first row.
    // False (with `error`) when the statement fails; the list is then empty.
    bool abrir(db::Connection &conexion, const Sentencia &sentencia, QString *error = nullptr);
    void vaciar();
    // The result's field names, as the engine gives them.
    const QStringList &campos() const { return campos_; }
    // The computed rows (null when there are none: nothing listed, or the
    // statement failed).
    const std::shared_ptr<const db::StoredResult> &resultado() const { return resultado_; }
    // The stored value of grid column `columna` in row `fila`.
    QVariant valor(int fila, int columna) const;

    // Computes the whole listing, its rows then all in the grid. False when
    // the data base fails on the way.
    bool alFinal();

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The data base failed computing the listing on: the grid holds the rows
    // before the failure only.
    void fallo(const QString &error);
    // Rows the grid asked for cannot be read (they went with a connection
    // the server dropped): what it shows is no listing any more. Sent once
    // per listing, after the grid's request.
    void ilegible(const QString &mensaje);

public:
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void enlazar();
    // Computes on to `filas` rows (all when negative), the grid told of the
    // new ones.
    bool crecer(qint64 filas);
    void seguirEnReposo();
    // A page the grid needs could not be read: told once, then nothing more
    // is read.
    void avisarIlegible(const QString &error) const;

    std::shared_ptr<const db::StoredResult> resultado_;
    QList<ColumnaGrid> columnas_;
    QList<int> indices_;  // result field of each grid column, -1 none
    QStringList campos_;
    mutable db::PageCache<QVariantList> paginas_{Pagina};
    mutable bool ilegible_ = false;
};

}  // namespace Listados
