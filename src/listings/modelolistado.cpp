#include "listings/modelolistado.h"

#include "platform/db/values.h"
#include "platform/text/dates.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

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

QString Texto_Valor(const QVariant &valor, Clase clase, const QString &formato)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::QDate)
        return text::formatDate(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return text::formatDate(valor.toDateTime().date());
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

std::optional<QSqlQuery> Recorrer(db::Connection &conexion, const Sentencia &sentencia,
                                  const QList<ColumnaGrid> &columnas, QList<int> *indices, QString *error)
{
    auto q = conexion.select(sentencia.sql, sentencia.params);
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QStringList campos;
    for (int i = 0; i < q->record().count(); ++i)
        campos << q->record().fieldName(i);
    indices->clear();
    for (const ColumnaGrid &c : columnas)
        *indices << Indice_Campo(campos, c.Campo);
    return q;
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

bool ModeloListado::leerPagina(QList<QVariantList> *filas, QString *error)
{
    filas->clear();
    const QString sql = sentencia_.sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(Pagina).arg(filas_.size());
    auto q = conexion_->select(sql, sentencia_.params);
    if (!q) {
        if (error)
            *error = conexion_->lastError();
        return false;
    }
    const QSqlRecord registro = q->record();
    campos_.clear();
    for (int i = 0; i < registro.count(); ++i)
        campos_ << registro.fieldName(i);
    while (q->next()) {
        QVariantList fila;
        fila.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i)
            fila << q->value(i);
        filas->append(std::move(fila));
    }
    return true;
}

bool ModeloListado::abrir(db::Connection &conexion, const Sentencia &sentencia, QString *error)
{
    beginResetModel();
    conexion_ = &conexion;
    sentencia_ = sentencia;
    filas_.clear();
    campos_.clear();
    QList<QVariantList> pagina;
    const bool ok = leerPagina(&pagina, error);
    if (ok) {
        filas_ = pagina;
        alFinal_ = pagina.size() < Pagina;
    } else {
        conexion_ = nullptr;
        alFinal_ = true;
    }
    enlazar();
    endResetModel();
    return ok;
}

void ModeloListado::vaciar()
{
    beginResetModel();
    conexion_ = nullptr;
    sentencia_ = {};
    filas_.clear();
    alFinal_ = true;
    enlazar();
    endResetModel();
}

QVariant ModeloListado::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= filas_.size() || columna < 0 || columna >= indices_.size() || indices_[columna] < 0)
        return {};
    return filas_[fila].value(indices_[columna]);
}

int ModeloListado::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(filas_.size()); }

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

bool ModeloListado::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && conexion_ && !alFinal_;
}

void ModeloListado::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<QVariantList> pagina;
    if (!leerPagina(&pagina, nullptr)) {
        alFinal_ = true;
        return;
    }
    alFinal_ = pagina.size() < Pagina;
    if (pagina.isEmpty())
        return;
    beginInsertRows({}, int(filas_.size()), int(filas_.size() + pagina.size()) - 1);
    filas_ << pagina;
    endInsertRows();
}

}  // namespace Listados
