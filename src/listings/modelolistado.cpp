/*
 * Computes a listing statement into a stored result and serves it to a table view by row position.
 * A cell request goes from data through valor to the page cache, which reads missing pages from
 * the result, and Texto_Valor makes the text. Rows past the first page come in through crecer,
 * driven by scrolling, alFinal or timer turns. The cache's reader holds a bare pointer to the
 * result, so the cache is cleared before the result is released.
 */
#include "listings/modelolistado.h"

#include "platform/db/values.h"
#include "platform/text/dates.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace Listados {

namespace {

bool esNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Typed dates are tested first, then text in a date column, then numbers, so a real date is shown
// as a date even in a column of another class.
QString Texto_Valor(const QVariant &valor, Clase clase, const QString &formato)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::QDate)
        return text::formatDate(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return text::formatDate(valor.toDateTime().date());
    // A date may arrive as text: "2024-03-05 10:30:00" is cut to its first 10 characters and shown
    // as 05/03/2024. Text that is no ISO date is shown unchanged.
    if (clase == Clase::Fecha) {
        const QString t = valor.toString();
        if (const auto d = text::fromIsoDate(t.left(10)))
            return text::formatDate(*d);
        return t;
    }
    if (!formato.isEmpty() || (esNumero(valor) && clase != Clase::Texto))
        return db::numberText(valor, formato);
    if (valor.typeId() == QMetaType::Double)
        return db::numberText(valor, QString());
    return valor.toString();
}

int Indice_Campo(const QStringList &campos, const QString &nombre)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rows already computed are walked again without running the statement. The returned Filas keeps
// its own reference to them, so emptying the grid does not end the walk.
std::optional<Filas> Recorrer(db::Connection &conexion, const Sentencia &sentencia,
                              const std::shared_ptr<const db::StoredResult> &calculadas,
                              const QList<ColumnaGrid> &columnas, QList<int> *indices, QString *error)
{
    std::shared_ptr<const db::StoredResult> resultado = calculadas;
    if (!resultado)
        resultado = db::StoredResult::compute(conexion, sentencia.sql, sentencia.params, error);
    if (!resultado)
        return std::nullopt;
    indices->clear();
    for (const ColumnaGrid &c : columnas)
        *indices << Indice_Campo(resultado->fields(), c.Campo);
    return Filas(std::move(resultado));
}

ModeloListado::ModeloListado(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloListado::setColumnas(const QList<ColumnaGrid> &columnas)
{
    beginResetModel();
    columnas_ = columnas;
    enlazar();
    endResetModel();
}

void ModeloListado::enlazar()
{
    indices_.clear();
    for (const ColumnaGrid &c : std::as_const(columnas_))
        indices_ << Indice_Campo(campos_, c.Campo);
}

bool ModeloListado::abrir(db::Connection &conexion, const Sentencia &sentencia, QString *error)
{
    beginResetModel();
    paginas_.clear();
    resultado_.reset();  // its table goes before the next is made
    campos_.clear();
    ilegible_ = false;
    resultado_ = db::StoredResult::compute(conexion, sentencia.sql, sentencia.params, error);
    if (resultado_) {
        campos_ = resultado_->fields();
        const db::StoredResult *r = resultado_.get();
        paginas_.reset(
            [this, r](qint64 primera, qint64 cuantas) -> std::optional<std::vector<QVariantList>> {
                std::vector<QVariantList> filas;
                QString motivo;
                if (!r->read(primera, cuantas, &filas, &motivo)) {
                    avisarIlegible(r->lost() ? Listado_Perdido() : motivo);
                    return std::nullopt;
                }
                return filas;
            },
            r->rows());
        // The first 200 rows can fail even though compute succeeded. Everything is then dropped,
        // so the grid is empty and the result is false.
        if (!r->computeTo(Pagina, error)) {
            paginas_.clear();
            resultado_.reset();
            campos_.clear();
        } else {
            paginas_.grow(r->rows());
        }
    }
    enlazar();
    endResetModel();
    if (resultado_ && !resultado_->complete())
        seguirEnReposo();
    return resultado_ != nullptr;
}

// The new count comes from the result, not from `filas`, since the printout may have computed
// further: with 200 rows shown and 1000 stored, rows 200 to 999 are inserted. Rows gained before a
// failure are inserted before fallo is emitted.
bool ModeloListado::crecer(qint64 filas)
{
    if (!resultado_)
        return true;
    QString error;
    const bool ok = resultado_->computeTo(filas, &error);
    const qint64 antes = paginas_.rows();
    // Qt counts rows in an int, so the count stops at its maximum.
    const qint64 ahora = std::min<qint64>(resultado_->rows(), std::numeric_limits<int>::max());
    if (ahora > antes) {
        beginInsertRows({}, int(antes), int(ahora - 1));
        paginas_.grow(ahora);
        endInsertRows();
    }
    if (!ok)
        emit fallo(error);
    return ok;
}

void ModeloListado::seguirEnReposo()
{
    // A few milliseconds of rows at a time, the window answering between
    // turns; the listing opened again or emptied stops it.
    const std::weak_ptr<const db::StoredResult> este = resultado_;
    QTimer::singleShot(0, this, [this, este] {
        // An expired pointer locks to null, which would equal a resultado_ emptied meanwhile, and
        // the code below would then use a null result; hence the separate expired test.
        if (este.expired() || este.lock() != resultado_)
            return;
        QElapsedTimer turno;
        turno.start();
        qint64 hasta = resultado_->rows();
        // Takes steps of 2000 rows until 20 ms have gone: from 200 rows the targets are 2200, 4200
        // and so on. The grid is not told inside the loop; crecer does that once per turn. A
        // failure just ends the loop, and crecer asks for the same target with room for the error
        // text.
        while (!resultado_->complete() && turno.elapsed() < 20 && resultado_->computeTo(hasta += 10 * Pagina, nullptr)) {
        }
        if (crecer(hasta) && !resultado_->complete())
            seguirEnReposo();
    });
}

bool ModeloListado::alFinal()
{
    return crecer(-1);
}

bool ModeloListado::canFetchMore(const QModelIndex &parent) const
{
    // Rows the printout or the export computed on are the grid's too.
    return !parent.isValid() && resultado_ && (!resultado_->complete() || resultado_->rows() > paginas_.rows());
}

void ModeloListado::fetchMore(const QModelIndex &parent)
{
    // crecer takes an absolute row count, not an increment: with 400 rows shown this asks for 600.
    if (!parent.isValid())
        crecer(paginas_.rows() + Pagina);
}

void ModeloListado::avisarIlegible(const QString &error) const
{
    if (ilegible_)
        return;
    // Set at once although the signal waits: cells asked for in between come out empty and queue
    // no second notice.
    ilegible_ = true;
    // Told once the grid's request is over: the grid may be emptied then.
    auto *modelo = const_cast<ModeloListado *>(this);
    const std::weak_ptr<const db::StoredResult> este = resultado_;
    QTimer::singleShot(0, modelo, [modelo, este, error] {
        if (!este.expired() && este.lock() == modelo->resultado_)
            emit modelo->ilegible(error);
    });
}

void ModeloListado::vaciar()
{
    beginResetModel();
    paginas_.clear();
    resultado_.reset();
    campos_.clear();
    ilegible_ = false;
    enlazar();
    endResetModel();
}

QVariant ModeloListado::valor(int fila, int columna) const
{
    if (columna < 0 || columna >= indices_.size() || indices_[columna] < 0 || ilegible_)
        return {};
    const QVariantList *f = paginas_.row(fila);
    return f ? f->value(indices_[columna]) : QVariant();
}

int ModeloListado::rowCount(const QModelIndex &parent) const
{
    // A table's rows have no children, so a valid parent answers 0.
    return parent.isValid() ? 0 : int(std::min<qint64>(paginas_.rows(), std::numeric_limits<int>::max()));
}

int ModeloListado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloListado::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columnas_.size())
        return {};
    const ColumnaGrid &c = columnas_[index.column()];
    if (role == Qt::DisplayRole)
        return Texto_Valor(valor(index.row(), index.column()), c.clase, c.Formato);
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment h = c.Alineacion == Derecha ? Qt::AlignRight
                                : c.Alineacion == Centro ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModeloListado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnas_.size())
        return columnas_[section].Cabecera;
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace Listados
