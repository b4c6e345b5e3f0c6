#include "masterfiles/intercambio.h"

#include "platform/db/money.h"
#include "platform/os/programfolder.h"
#include "platform/spreadsheet/xlsx.h"
#include "platform/text/numbers.h"

#include <QFileInfo>
#include <QSqlError>
#include <array>
#include <cmath>
#include <optional>

namespace Intercambio {

namespace {

enum class Tipo { Texto, Dinero, Doble, Entero };

struct Columna {
    const char *campo;
    const char *cabecera;
    Tipo tipo;
    int longitud;  // the most characters a text column holds
};

// T_ALMACEN in table order.
constexpr std::array<Columna, 14> Columnas = {{
    {"COD_ART", "CODIGO", Tipo::Texto, 49},
    {"DES_ART", "DESCRIPCION", Tipo::Texto, 119},
    {"FAM_ART", "FAMILIA", Tipo::Texto, 25},
    {"PRO_ART", "PROVEEDOR", Tipo::Texto, 50},
    {"PVD_ART", "PVD", Tipo::Dinero, 0},
    {"MAR1_ART", "MARGEN_1", Tipo::Doble, 0},
    {"MAR2_ART", "MARGEN_2", Tipo::Doble, 0},
    {"PVP1_ART", "PVP_1", Tipo::Dinero, 0},
    {"PVP2_ART", "PVP_2", Tipo::Dinero, 0},
    {"STK_ART", "STOCK", Tipo::Entero, 0},
    {"STKM_ART", "STOCK MINIMO", Tipo::Entero, 0},
    {"GAR_ART", "GARANTIA", Tipo::Texto, 50},
    {"IMG_ART", "IMAGEN", Tipo::Texto, 255},
    {"IVA_ART", "IVA", Tipo::Doble, 0},
}};

constexpr int PrimeraFilaDeDatos = 3;  // rows 1 and 2 hold the headings and nothing

QString listaDeCampos()
{
    QStringList campos;
    for (const Columna &c : Columnas)
        campos << QString::fromLatin1(c.campo);
    return campos.join(QStringLiteral(", "));
}

QVariant nulo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Texto:
        return QVariant(QMetaType::fromType<QString>());
    case Tipo::Entero:
        return QVariant(QMetaType::fromType<int>());
    case Tipo::Dinero:
    case Tipo::Doble:
        return QVariant(QMetaType::fromType<double>());
    }
    return {};
}

// A stored field as the value of its cell; nullopt when the data base holds
// something its column cannot.
std::optional<QVariant> celdaDeCampo(const QVariant &campo, Tipo tipo)
{
    if (!campo.isValid() || campo.isNull())
        return QVariant();
    switch (tipo) {
    case Tipo::Texto:
        return QVariant(campo.toString());
    case Tipo::Dinero: {
        const auto importe = db::Money::fromVariant(campo);
        if (!importe)
            return std::nullopt;
        return QVariant(importe->toDouble());
    }
    case Tipo::Doble: {
        bool ok = false;
        const double d = campo.toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case Tipo::Entero: {
        bool ok = false;
        const qlonglong n = campo.toLongLong(&ok);
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    }
    return std::nullopt;
}

// A number cell written into a text column, the way the program shows a
// number: whole numbers plain, others with a decimal comma.
QString textoDeNumero(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15).replace(u'.', u',');
}

// A cell as the value of its column, or the reason it cannot be.
struct Conversion {
    QVariant valor;
    QString motivo;
};

Conversion campoDeCelda(const QVariant &celda, const Columna &col)
{
    if (!celda.isValid() || celda.isNull())
        return {nulo(col.tipo), {}};
    if (celda.typeId() == QMetaType::Bool)
        return {{}, QStringLiteral("un valor logico no es valido en esta columna")};
    const bool esTexto = celda.typeId() == QMetaType::QString;
    const QString texto = celda.toString();
    const double numero = celda.toDouble();

    switch (col.tipo) {
    case Tipo::Texto: {
        const QString valor = esTexto ? texto : textoDeNumero(numero);
        if (valor.size() > col.longitud)
            return {{}, QStringLiteral("el texto tiene mas de %1 caracteres").arg(col.longitud)};
        return {valor, {}};
    }
    case Tipo::Dinero: {
        std::optional<db::Money> importe;
        if (esTexto) {
            if (const auto decimal = text::normalizeNumber(texto))
                importe = db::Money::fromDecimalText(*decimal);
        } else {
            importe = db::Money::fromDouble(numero);
        }
        if (!importe)
            return {{}, QStringLiteral("\"%1\" no es un importe").arg(texto)};
        return {importe->toVariant(), {}};
    }
    case Tipo::Doble: {
        std::optional<double> valor = esTexto ? text::parseNumber(texto) : std::optional<double>(numero);
        if (!valor || !std::isfinite(*valor))
            return {{}, QStringLiteral("\"%1\" no es un numero").arg(texto)};
        return {*valor, {}};
    }
    case Tipo::Entero: {
        std::optional<double> valor = esTexto ? text::parseNumber(texto) : std::optional<double>(numero);
        if (!valor || *valor != std::trunc(*valor) || *valor < -32768 || *valor > 32767)
            return {{}, QStringLiteral("\"%1\" no es un numero entero entre -32768 y 32767").arg(texto)};
        return {static_cast<int>(*valor), {}};
    }
    }
    return {{}, QStringLiteral("columna desconocida")};
}

void fijar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

}  // namespace

QStringList Cabeceras()
{
    QStringList cabeceras;
    for (const Columna &c : Columnas)
        cabeceras << QString::fromLatin1(c.cabecera);
    return cabeceras;
}

bool Exportar_Articulos(db::Connection &conexion, QString *error)
{
    auto consulta = conexion.select(QStringLiteral("SELECT %1 FROM T_ALMACEN").arg(listaDeCampos()));
    if (!consulta) {
        fijar(error, conexion.lastError());
        return false;
    }
    // Rows go to the file as the query gives them; nothing but the row being
    // written is held.
    xlsx::Escritor libro(os::pathOf(Fichero_Exportacion));
    QVector<QVariant> fila;
    for (const QString &c : Cabeceras())
        fila << c;
    libro.anadirFila(fila);
    libro.anadirFila({});
    fila.resize(int(Columnas.size()));
    while (consulta->next()) {
        for (int j = 0; j < int(Columnas.size()); ++j) {
            const auto celda = celdaDeCampo(consulta->value(j), Columnas[j].tipo);
            if (!celda) {
                fijar(error, QStringLiteral("El articulo %1 tiene en %2 un valor no valido: %3")
                                 .arg(consulta->value(0).toString(), QString::fromLatin1(Columnas[j].campo),
                                      consulta->value(j).toString()));
                return false;
            }
            fila[j] = *celda;
        }
        if (!libro.anadirFila(fila))
            break;
    }
    if (consulta->lastError().isValid()) {
        fijar(error, consulta->lastError().text());
        return false;
    }
    return libro.terminar(error);
}

bool Importar_Articulos(db::Connection &conexion, bool borrarActuales, QString *error)
{
    const QString ruta = os::pathOf(Fichero_Importacion);
    const QString fichero = QFileInfo(ruta).fileName();

    // Rows are written as they are read, all in one transaction that the
    // emptying joins, so whatever is wrong the article file stays as it was.
    // The transaction starts with the first article, or once the file has
    // been read when it holds none. On a failure the statement is freed
    // after the rollback: a server frees nothing inside a failed transaction.
    std::optional<db::Statement> alta;
    std::optional<db::Transaction> transaccion;
    auto empezar = [&] {
        transaccion.emplace(conexion);
        if (!transaccion->isActive()
            || (borrarActuales && !conexion.exec(QStringLiteral("DELETE FROM T_ALMACEN")))) {
            fijar(error, conexion.lastError());
            return false;
        }
        alta = conexion.prepare(QStringLiteral("INSERT INTO T_ALMACEN (%1) VALUES (?%2)")
                                    .arg(listaDeCampos(), QStringLiteral(", ?").repeated(int(Columnas.size()) - 1)));
        if (!alta) {
            fijar(error, conexion.lastError());
            return false;
        }
        return true;
    };

    // The whole file is checked. A row the data base refuses ends the writing
    // but not the checking, and is reported only when the file holds no fault.
    // Only columns A to N are read; a row between articles with nothing in
    // them is a row without a code.
    QString rechazo;
    QVariantList valores;
    auto importar = [&](int f, const QVector<QVariant> &celdas) {
        valores.clear();
        for (int k = 0; k < int(Columnas.size()); ++k) {
            const Columna &col = Columnas[k];
            const Conversion c = campoDeCelda(k < celdas.size() ? celdas.at(k) : QVariant(), col);
            QString motivo = c.motivo;
            if (motivo.isEmpty() && k == 0 && (c.valor.isNull() || c.valor.toString().isEmpty()))
                motivo = QStringLiteral("falta el codigo del articulo");
            if (!motivo.isEmpty()) {
                fijar(error, QStringLiteral("Error en el archivo %1, fila %2, columna %3 (%4): %5")
                                 .arg(fichero).arg(f + 1).arg(QChar(u'A' + k))
                                 .arg(QString::fromLatin1(col.cabecera), motivo));
                return false;
            }
            valores << c.valor;
        }
        if (!transaccion && !empezar())
            return false;
        if (rechazo.isEmpty() && !alta->exec(valores))
            rechazo = QStringLiteral("Error en el archivo %1, fila %2: %3").arg(fichero).arg(f + 1).arg(alta->lastError());
        return true;
    };
    int siguiente = PrimeraFilaDeDatos - 1;  // the next row to import, counted from 0
    const bool leido = xlsx::recorrerXlsx(ruta, int(Columnas.size()), [&](int f, const QVector<QVariant> &celdas) {
        if (f < siguiente)
            return true;
        for (; siguiente < f; ++siguiente) {
            if (!importar(siguiente, {}))
                return false;
        }
        ++siguiente;
        return importar(f, celdas);
    }, error);
    if (!leido)
        return false;
    if (!rechazo.isEmpty()) {
        fijar(error, rechazo);
        return false;
    }
    if (!transaccion && !empezar())
        return false;
    alta.reset();
    if (!transaccion->commit()) {
        fijar(error, conexion.lastError());
        return false;
    }
    return true;
}

}  // namespace Intercambio
