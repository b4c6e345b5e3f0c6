#include "platform/spreadsheet/xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

// The most a part of a workbook may hold once unpacked; anything larger is
// taken as a damaged or hostile file rather than read into memory.
constexpr quint64 MaximoParte = 512ull * 1024 * 1024;
constexpr int MaximoFilas = 1048576;
constexpr int MaximoColumnas = 16384;

QString nombreDe(const QString &path)
{
    return QFileInfo(path).fileName();
}

void fijar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// Numbers are written by the library with the C library's printf, which
// follows the process's locale (a decimal comma under a Spanish one). The
// writing runs with C number formatting on this thread only.
class NumerosEnC {
public:
    NumerosEnC() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0)))
    {
        if (c_)
            anterior_ = uselocale(c_);
    }
    ~NumerosEnC()
    {
        if (c_) {
            uselocale(anterior_);
            freelocale(c_);
        }
    }
    NumerosEnC(const NumerosEnC &) = delete;
    NumerosEnC &operator=(const NumerosEnC &) = delete;

private:
    locale_t c_;
    locale_t anterior_ = LC_GLOBAL_LOCALE;
};

bool esNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// ---- reading ----

class Zip {
public:
    explicit Zip(const QString &path) : zf_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip()
    {
        if (zf_)
            unzClose(zf_);
    }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool abierto() const { return zf_ != nullptr; }

    // The unpacked content of the part `nombre` (letter case ignored, as the
    // package format names parts), or nullopt when it is missing or damaged.
    std::optional<QByteArray> parte(const QString &nombre)
    {
        const QByteArray n = nombre.toUtf8();
        if (unzLocateFile(zf_, n.constData(), 2) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return std::nullopt;
        if (info.uncompressed_size > MaximoParte)
            return std::nullopt;
        if (unzOpenCurrentFile(zf_) != UNZ_OK)
            return std::nullopt;
        QByteArray datos;
        datos.reserve(static_cast<qsizetype>(info.uncompressed_size));
        char bloque[65536];
        int leidos = 0;
        bool bien = true;
        while ((leidos = unzReadCurrentFile(zf_, bloque, sizeof bloque)) > 0) {
            datos.append(bloque, leidos);
            if (static_cast<quint64>(datos.size()) > MaximoParte) {
                bien = false;
                break;
            }
        }
        if (leidos < 0)
            bien = false;
        // Closing checks the part's checksum once it was read to its end.
        if (unzCloseCurrentFile(zf_) != UNZ_OK)
            bien = false;
        if (!bien)
            return std::nullopt;
        return datos;
    }

private:
    unzFile zf_;
};

bool nombreLocal(const QXmlStreamReader &x, QStringView nombre)
{
    return x.name() == nombre;
}

// The relationship id of an element ("r:id" in whatever prefix the file uses).
QString idDeRelacion(const QXmlStreamReader &x)
{
    for (const QXmlStreamAttribute &a : x.attributes()) {
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return {};
}

// Id -> target of a relationships part, with the type kept for finding by type.
struct Relacion {
    QString tipo;
    QString destino;
};

std::optional<QHash<QString, Relacion>> leerRelaciones(const QByteArray &xml)
{
    QHash<QString, Relacion> rels;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && nombreLocal(x, u"Relationship")) {
            const auto a = x.attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
        }
    }
    if (x.hasError())
        return std::nullopt;
    return rels;
}

// A relationship target as a part name: relative to the folder of the part
// that holds the relationship, or absolute from the package root.
QString resolver(const QString &carpetaBase, const QString &destino)
{
    if (destino.startsWith(u'/'))
        return QDir::cleanPath(destino.mid(1));
    return QDir::cleanPath(carpetaBase.isEmpty() ? destino : carpetaBase + u'/' + destino);
}

QString carpetaDe(const QString &parte)
{
    const qsizetype i = parte.lastIndexOf(u'/');
    return i < 0 ? QString() : parte.left(i);
}

QString relacionesDe(const QString &parte)
{
    const QString carpeta = carpetaDe(parte);
    const QString nombre = parte.mid(carpeta.isEmpty() ? 0 : carpeta.size() + 1);
    return (carpeta.isEmpty() ? QString() : carpeta + u'/') + QStringLiteral("_rels/") + nombre + QStringLiteral(".rels");
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each run,
// leaving out the phonetic guides (<rPh>). The reader is on the item's start.
QString textoDeElemento(QXmlStreamReader &x)
{
    QString texto;
    int profundidad = 1;
    int enFonetica = 0;
    while (profundidad > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++profundidad;
            if (nombreLocal(x, u"rPh"))
                enFonetica = profundidad;
            else if (nombreLocal(x, u"t") && enFonetica == 0) {
                texto += x.readElementText(QXmlStreamReader::IncludeChildElements);
                --profundidad;
            }
        } else if (x.isEndElement()) {
            if (enFonetica == profundidad)
                enFonetica = 0;
            --profundidad;
        }
    }
    return texto;
}

std::optional<QStringList> leerTextosCompartidos(const QByteArray &xml)
{
    QStringList textos;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && nombreLocal(x, u"si"))
            textos.append(textoDeElemento(x));
    }
    if (x.hasError())
        return std::nullopt;
    return textos;
}

std::optional<double> numeroC(const QString &texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Reads the cells of a worksheet part into `hoja`. False with `motivo` when
// the part is not what a worksheet holds.
bool leerCeldas(const QByteArray &xml, const QStringList &compartidos, Hoja &hoja, QString &motivo)
{
    QXmlStreamReader x(xml);
    int fila = -1;      // zero-based row being read
    int columna = -1;   // zero-based column of the last cell read in it
    bool enDatos = false;
    auto poner = [&](int f, int c, const QVariant &v) {
        if (!v.isValid())
            return;
        if (hoja.filas.size() <= f)
            hoja.filas.resize(f + 1);
        auto &cells = hoja.filas[f];
        if (cells.size() <= c)
            cells.resize(c + 1);
        cells[c] = v;
    };

    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && nombreLocal(x, u"sheetData"))
            enDatos = false;
        if (!x.isStartElement())
            continue;
        if (nombreLocal(x, u"sheetData")) {
            enDatos = true;
            continue;
        }
        if (!enDatos)
            continue;
        if (nombreLocal(x, u"row")) {
            const auto r = x.attributes().value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++fila;
            } else {
                bool ok = false;
                const int n = r.toInt(&ok);
                if (!ok || n < 1 || n > MaximoFilas) {
                    motivo = QStringLiteral("numero de fila no valido: %1").arg(r);
                    return false;
                }
                fila = n - 1;
            }
            columna = -1;
            continue;
        }
        if (!nombreLocal(x, u"c"))
            continue;

        const auto a = x.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        if (ref.isEmpty()) {
            if (fila < 0)
                fila = 0;
            ++columna;
        } else {
            const auto pos = posicionDe(ref);
            if (!pos) {
                motivo = QStringLiteral("referencia de celda no valida: %1").arg(ref);
                return false;
            }
            fila = pos->first;
            columna = pos->second;
        }
        if (columna >= MaximoColumnas) {
            motivo = QStringLiteral("columna fuera de la hoja");
            return false;
        }
        const QString tipo = a.value(QLatin1String("t")).toString();
        QString v;
        bool hayV = false;
        QString enLinea;
        bool hayEnLinea = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && nombreLocal(x, u"c"))
                break;
            if (!x.isStartElement())
                continue;
            if (nombreLocal(x, u"v")) {
                v = x.readElementText(QXmlStreamReader::IncludeChildElements);
                hayV = true;
            } else if (nombreLocal(x, u"is")) {
                enLinea = textoDeElemento(x);
                hayEnLinea = true;
            } else {
                x.skipCurrentElement();
            }
        }

        QVariant valor;
        if (tipo == u"inlineStr") {
            if (hayEnLinea)
                valor = enLinea;
            else if (hayV)
                valor = v;
        } else if (!hayV) {
            // A cell with only a style holds nothing.
        } else if (tipo == u"s") {
            bool ok = false;
            const int i = v.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= compartidos.size()) {
                motivo = QStringLiteral("la celda %1 remite a un texto que no existe").arg(ref);
                return false;
            }
            valor = compartidos.at(i);
        } else if (tipo == u"str" || tipo == u"e") {
            valor = v;
        } else if (tipo == u"b") {
            valor = v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else {
            // "n", no type, or "d" written as a serial number.
            if (v.trimmed().isEmpty())
                continue;
            const auto d = numeroC(v);
            if (!d) {
                motivo = QStringLiteral("la celda %1 no tiene un numero valido").arg(ref);
                return false;
            }
            valor = *d;
        }
        if (fila < 0)
            fila = 0;
        poner(fila, columna, valor);
    }
    if (x.hasError()) {
        motivo = x.errorString();
        return false;
    }
    return true;
}

}  // namespace

QVariant Hoja::celda(const QString &referencia) const
{
    const auto pos = posicionDe(referencia);
    if (!pos || pos->first >= filas.size())
        return {};
    const auto &fila = filas.at(pos->first);
    return pos->second < fila.size() ? fila.at(pos->second) : QVariant();
}

std::optional<std::pair<int, int>> posicionDe(const QString &referencia)
{
    qsizetype i = 0;
    qint64 columna = 0;
    while (i < referencia.size() && referencia.at(i).isLetter() && referencia.at(i).unicode() < 128) {
        columna = columna * 26 + (referencia.at(i).toUpper().unicode() - u'A' + 1);
        if (columna > MaximoColumnas)
            return std::nullopt;
        ++i;
    }
    if (i == 0 || i == referencia.size())
        return std::nullopt;
    qint64 fila = 0;
    for (qsizetype j = i; j < referencia.size(); ++j) {
        const QChar c = referencia.at(j);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        fila = fila * 10 + (c.unicode() - u'0');
        if (fila > MaximoFilas)
            return std::nullopt;
    }
    if (fila < 1)
        return std::nullopt;
    return std::pair<int, int>(static_cast<int>(fila - 1), static_cast<int>(columna - 1));
}

bool escribirXlsx(const QString &path, const Hoja &hoja, QString *error)
{
    const QString nombre = nombreDe(path);
    if (hoja.filas.size() > MaximoFilas) {
        fijar(error, QStringLiteral("No se puede escribir %1: la hoja tiene demasiadas filas").arg(nombre));
        return false;
    }
    const QFileInfo destino(path);
    const QString temporal =
        destino.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(destino.fileName()).arg(quintptr(&hoja)));
    QFile::remove(temporal);

    NumerosEnC numerosEnC;
    lxw_workbook *libro = workbook_new(QFile::encodeName(temporal).constData());
    if (!libro) {
        fijar(error, QStringLiteral("No se puede escribir %1").arg(nombre));
        return false;
    }
    lxw_worksheet *hojaLxw = workbook_add_worksheet(libro, "Hoja1");
    lxw_error fallo = hojaLxw ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int f = 0; f < hoja.filas.size() && fallo == LXW_NO_ERROR; ++f) {
        const auto &fila = hoja.filas.at(f);
        if (fila.size() > MaximoColumnas) {
            fallo = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        for (int c = 0; c < fila.size() && fallo == LXW_NO_ERROR; ++c) {
            const QVariant &v = fila.at(c);
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() == QMetaType::Bool)
                fallo = worksheet_write_boolean(hojaLxw, lxw_row_t(f), lxw_col_t(c), v.toBool(), nullptr);
            else if (esNumero(v))
                fallo = worksheet_write_number(hojaLxw, lxw_row_t(f), lxw_col_t(c), v.toDouble(), nullptr);
            else {
                const QString texto = v.toString();
                if (texto.isEmpty())
                    continue;
                fallo = worksheet_write_string(hojaLxw, lxw_row_t(f), lxw_col_t(c),
                                               texto.toUtf8().constData(), nullptr);
            }
        }
    }
    // Closing writes the file and frees the workbook whatever happened.
    const lxw_error alCerrar = workbook_close(libro);
    if (fallo == LXW_NO_ERROR)
        fallo = alCerrar;
    if (fallo != LXW_NO_ERROR) {
        QFile::remove(temporal);
        fijar(error, QStringLiteral("No se puede escribir %1: %2")
                         .arg(nombre, QString::fromUtf8(lxw_strerror(fallo))));
        return false;
    }
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporal);
        fijar(error, QStringLiteral("No se puede escribir %1: no se puede reemplazar el archivo").arg(nombre));
        return false;
    }
    return true;
}

std::optional<Hoja> leerXlsx(const QString &path, QString *error)
{
    const QString nombre = nombreDe(path);
    auto mal = [&](const QString &motivo) -> std::optional<Hoja> {
        fijar(error, QStringLiteral("No se puede leer %1: %2").arg(nombre, motivo));
        return std::nullopt;
    };
    if (!QFileInfo(path).isFile())
        return mal(QStringLiteral("el archivo no existe"));
    Zip zip(path);
    if (!zip.abierto())
        return mal(QStringLiteral("no es un libro de hoja de calculo"));

    // The package's relationships name the workbook part.
    QString libro = QStringLiteral("xl/workbook.xml");
    if (const auto raiz = zip.parte(QStringLiteral("_rels/.rels"))) {
        const auto rels = leerRelaciones(*raiz);
        if (!rels)
            return mal(QStringLiteral("el libro esta dañado"));
        for (const Relacion &r : *rels) {
            if (r.tipo.endsWith(u"/officeDocument")) {
                libro = resolver(QString(), r.destino);
                break;
            }
        }
    }
    const auto xmlLibro = zip.parte(libro);
    if (!xmlLibro)
        return mal(QStringLiteral("no es un libro de hoja de calculo"));

    // The first sheet in the workbook's order.
    QString idPrimera;
    {
        QXmlStreamReader x(*xmlLibro);
        while (!x.atEnd() && idPrimera.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && nombreLocal(x, u"sheet"))
                idPrimera = idDeRelacion(x);
        }
        if (x.hasError())
            return mal(QStringLiteral("el libro esta dañado"));
    }
    if (idPrimera.isEmpty())
        return mal(QStringLiteral("el libro no tiene hojas"));

    const auto xmlRels = zip.parte(relacionesDe(libro));
    const auto rels = xmlRels ? leerRelaciones(*xmlRels) : std::nullopt;
    if (!rels || !rels->contains(idPrimera))
        return mal(QStringLiteral("el libro esta dañado"));
    const QString parteHoja = resolver(carpetaDe(libro), rels->value(idPrimera).destino);

    QStringList compartidos;
    for (const Relacion &r : *rels) {
        if (r.tipo.endsWith(u"/sharedStrings")) {
            const auto xml = zip.parte(resolver(carpetaDe(libro), r.destino));
            const auto textos = xml ? leerTextosCompartidos(*xml) : std::nullopt;
            if (!textos)
                return mal(QStringLiteral("los textos del libro estan dañados"));
            compartidos = *textos;
            break;
        }
    }

    const auto xmlHoja = zip.parte(parteHoja);
    if (!xmlHoja)
        return mal(QStringLiteral("falta la primera hoja"));
    Hoja hoja;
    QString motivo;
    if (!leerCeldas(*xmlHoja, compartidos, hoja, motivo))
        return mal(QStringLiteral("la primera hoja esta dañada (%1)").arg(motivo));

    // Rows hold up to their last value, the sheet up to its last row with one.
    for (auto &fila : hoja.filas) {
        while (!fila.isEmpty() && !fila.last().isValid())
            fila.removeLast();
    }
    while (!hoja.filas.isEmpty() && hoja.filas.last().isEmpty())
        hoja.filas.removeLast();
    return hoja;
}

}  // namespace xlsx
