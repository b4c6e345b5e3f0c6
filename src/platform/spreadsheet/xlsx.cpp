#include "platform/spreadsheet/xlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <cerrno>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace xlsx {

namespace {

// The most a part of a workbook may hold once unpacked; anything larger is
// taken as a damaged or hostile file rather than read into memory.
constexpr quint64 MaximoParte = 256ull * 1024 * 1024;
// The first sheet is read as it is unpacked, a row at a time, so it may be
// larger: enough for every row the format allows with the columns read.
constexpr quint64 MaximoHoja = 1024ull * 1024 * 1024;
constexpr int MaximoFilas = 1048576;
// The most cells a whole sheet read into memory holds, counting the empty
// ones before a row's last value.
constexpr qint64 MaximoCeldas = 4 * 1024 * 1024;
// Why a sheet with more rows than the format allows stopped being read.
const QString MasFilasQueElFormato = QStringLiteral("la hoja tiene mas de 1048576 filas");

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
// follows the process's locale (a decimal comma under a Spanish one). Every
// call into the library runs with C number formatting, on this thread only.
class NumerosEnC {
public:
    explicit NumerosEnC(locale_t c) : c_(c)
    {
        if (c_)
            anterior_ = uselocale(c_);
    }
    ~NumerosEnC()
    {
        if (c_)
            uselocale(anterior_);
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

// How a part of the package was read.
enum class Parte { Leida, Falta, Grande, Danada };

// A part of the package as its bytes are unpacked, for an XML reader to pull
// from; it stops with an error past the most a part may hold, whatever the
// package says of the part's size.
class ParteDeZip : public QIODevice {
public:
    ParteDeZip(unzFile zf, quint64 maximo) : zf_(zf), maximo_(maximo) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return fin_ && QIODevice::atEnd(); }
    bool demasiadoGrande() const { return grande_; }
    bool danada() const { return danada_; }
    bool leidaEntera() const { return fin_ && !grande_ && !danada_; }

protected:
    qint64 readData(char *datos, qint64 maximo) override
    {
        if (fin_)
            return -1;
        if (maximo <= 0)
            return 0;
        const int n = unzReadCurrentFile(zf_, datos, unsigned(std::min<qint64>(maximo, 1 << 20)));
        if (n <= 0) {
            fin_ = true;
            danada_ = n < 0;
            return -1;
        }
        leidos_ += quint64(n);
        if (leidos_ > maximo_) {
            fin_ = true;
            grande_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile zf_;
    quint64 maximo_;
    quint64 leidos_ = 0;
    bool fin_ = false;
    bool grande_ = false;
    bool danada_ = false;
};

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

    // Parses the part `nombre` (letter case ignored, as the package format
    // names parts) with `leer` as it is unpacked; `leer` gives false when the
    // content is not what the part should hold. A part that unpacks to more
    // than `maximo` bytes is not read.
    Parte leer(const QString &nombre, const std::function<bool(QXmlStreamReader &)> &leer,
               quint64 maximo = MaximoParte)
    {
        const QByteArray n = nombre.toUtf8();
        if (unzLocateFile(zf_, n.constData(), 2) != UNZ_OK)
            return Parte::Falta;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Parte::Danada;
        if (info.uncompressed_size > maximo)
            return Parte::Grande;
        if (unzOpenCurrentFile(zf_) != UNZ_OK)
            return Parte::Danada;
        ParteDeZip parte(zf_, maximo);
        QXmlStreamReader x(&parte);
        const bool bien = leer(x) && !x.hasError();
        // Closing checks the part's checksum when it was read to its end.
        const bool cerrada = unzCloseCurrentFile(zf_) == UNZ_OK || !parte.leidaEntera();
        if (parte.demasiadoGrande())
            return Parte::Grande;
        return bien && cerrada && !parte.danada() ? Parte::Leida : Parte::Danada;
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

bool leerRelaciones(QXmlStreamReader &x, QHash<QString, Relacion> &rels)
{
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && nombreLocal(x, u"Relationship")) {
            const auto a = x.attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
        }
    }
    return !x.hasError();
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

bool leerTextosCompartidos(QXmlStreamReader &x, QStringList &textos)
{
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && nombreLocal(x, u"si"))
            textos.append(textoDeElemento(x));
    }
    return !x.hasError();
}

std::optional<double> numeroC(const QString &texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The cells of the row being read, as they come: only the columns kept, and
// only those holding a value.
class FilaEnCurso {
public:
    explicit FilaEnCurso(int columnas) : columnas_(columnas) {}

    int numero() const { return numero_; }

    void empezar(int numero)
    {
        numero_ = numero;
        celdas_.clear();
    }
    void poner(int columna, const QVariant &valor)
    {
        if (columna < columnas_ && valor.isValid())
            celdas_.append({columna, valor});
    }
    // Visits the row when it holds a value; false when the visit stops.
    bool entregar(const Visita &visita) const
    {
        if (celdas_.isEmpty())
            return true;
        int ultima = 0;
        for (const auto &[c, v] : celdas_)
            ultima = std::max(ultima, c);
        QVector<QVariant> fila(ultima + 1);
        for (const auto &[c, v] : celdas_)
            fila[c] = v;  // a cell given twice keeps its last value
        return visita(numero_, fila);
    }

private:
    int columnas_;
    int numero_ = -1;
    QVector<std::pair<int, QVariant>> celdas_;
};

// Reads the cells of a worksheet part and visits its rows in order. False
// with `motivo` when the part is not what a worksheet holds; false with
// `detenida` set when `visita` stopped.
bool leerCeldas(QXmlStreamReader &x, const QStringList &compartidos, int columnas, const Visita &visita,
                QString &motivo, bool &detenida)
{
    FilaEnCurso fila(columnas);
    int columna = -1;   // zero-based column of the last cell read in the row
    bool enDatos = false;
    // Rows come in order; a cell or row further down ends the row being read.
    auto irAFila = [&](int n) {
        if (n < fila.numero()) {
            motivo = QStringLiteral("las filas no estan en orden");
            return false;
        }
        if (n > fila.numero()) {
            if (!fila.entregar(visita)) {
                detenida = true;
                return false;
            }
            fila.empezar(n);
        }
        return true;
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
            int n = fila.numero() + 1;
            if (!r.isEmpty()) {
                bool ok = false;
                n = r.toInt(&ok) - 1;
                if (!ok || n < 0) {
                    motivo = QStringLiteral("numero de fila no valido: %1").arg(r);
                    return false;
                }
            }
            if (n >= MaximoFilas) {
                motivo = MasFilasQueElFormato;
                return false;
            }
            if (!irAFila(n))
                return false;
            columna = -1;
            continue;
        }
        if (!nombreLocal(x, u"c"))
            continue;

        const auto a = x.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        if (ref.isEmpty()) {
            if (fila.numero() < 0 && !irAFila(0))
                return false;
            ++columna;
        } else {
            const auto pos = posicionDe(ref);
            if (!pos) {
                motivo = QStringLiteral("referencia de celda no valida: %1").arg(ref);
                return false;
            }
            if (!irAFila(pos->first))
                return false;
            columna = pos->second;
        }
        if (columna >= MaximoColumnas) {
            motivo = QStringLiteral("columna fuera de la hoja");
            return false;
        }
        if (columna >= columnas) {
            x.skipCurrentElement();
            continue;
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
        } else if (!v.trimmed().isEmpty()) {
            // "n", no type, or "d" written as a serial number.
            const auto d = numeroC(v);
            if (!d) {
                motivo = QStringLiteral("la celda %1 no tiene un numero valido").arg(ref);
                return false;
            }
            valor = *d;
        }
        fila.poner(columna, valor);
    }
    if (x.hasError()) {
        motivo = x.errorString();
        return false;
    }
    if (!fila.entregar(visita)) {
        detenida = true;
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

struct Escritor::Impl {
    QString path;
    // Where the workbook is written until it is complete: a file of the
    // destination's folder that has no name there (it vanishes with the
    // program, however the program ends), reached through its descriptor;
    // or, where the file system cannot make such a file, a hidden file
    // beside the destination.
    int sinNombre = -1;
    QString temporal;
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    QByteArray carpetaTemporal = QFile::encodeName(QDir::tempPath());
    lxw_workbook *libro = nullptr;
    lxw_worksheet *hoja = nullptr;
    lxw_error fallo = LXW_NO_ERROR;
    QString motivo;  // a refusal of ours, in place of the library's
    int fila = 0;    // the next row to write
    QHash<QString, lxw_format *> formatos;  // by number format, owned by the workbook
    QHash<int, QString> columnas;           // the number format of each column that has one

    lxw_format *formato(const QString &numero)
    {
        if (numero.isEmpty() || !libro)
            return nullptr;
        if (lxw_format *f = formatos.value(numero))
            return f;
        lxw_format *f = workbook_add_format(libro);
        if (f)
            format_set_num_format(f, numero.toUtf8().constData());
        formatos.insert(numero, f);
        return f;
    }

    ~Impl()
    {
        if (libro)
            cerrar();
        descartar();
        if (c)
            freelocale(c);
    }

    // Drops what was written.
    void descartar()
    {
        if (sinNombre >= 0) {
            ::close(sinNombre);
            sinNombre = -1;
        } else if (!temporal.isEmpty()) {
            QFile::remove(temporal);
        }
    }

    // A hidden name beside the destination, of this writer alone.
    QString oculto(const QFileInfo &destino) const
    {
        return destino.absoluteDir().filePath(QStringLiteral(".%1.%2-%3.tmp")
                                                  .arg(destino.fileName())
                                                  .arg(QCoreApplication::applicationPid())
                                                  .arg(quintptr(this)));
    }

    // Gives the complete workbook its name: the destination's at once when
    // there is none; else a hidden one, put over the destination in one
    // step. False when it cannot.
    bool nombrar()
    {
        const QByteArray destino = QFile::encodeName(path);
        if (sinNombre < 0)
            return std::rename(QFile::encodeName(temporal).constData(), destino.constData()) == 0;
        const QByteArray propio = QByteArray("/proc/self/fd/") + QByteArray::number(sinNombre);
        if (::linkat(AT_FDCWD, propio.constData(), AT_FDCWD, destino.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
        temporal = oculto(QFileInfo(path));
        const QByteArray junto = QFile::encodeName(temporal);
        ::unlink(junto.constData());
        if (::linkat(AT_FDCWD, propio.constData(), AT_FDCWD, junto.constData(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        if (std::rename(junto.constData(), destino.constData()) != 0) {
            ::unlink(junto.constData());
            return false;
        }
        return true;
    }

    bool bien() const { return libro && fallo == LXW_NO_ERROR && motivo.isEmpty(); }

    // Writes the workbook out and frees it, whatever happened before.
    lxw_error cerrar()
    {
        NumerosEnC enC(c);
        const lxw_error e = workbook_close(libro);
        libro = nullptr;
        hoja = nullptr;
        return e;
    }
};

Escritor::Escritor(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    const QFileInfo destino(path);
    QByteArray escribirEn;
#ifdef O_TMPFILE
    d->sinNombre = ::open(QFile::encodeName(destino.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (d->sinNombre >= 0) {
        escribirEn = QByteArray("/proc/self/fd/") + QByteArray::number(d->sinNombre);
        if (::access(escribirEn.constData(), W_OK) != 0) {
            ::close(d->sinNombre);
            d->sinNombre = -1;
        }
    }
#endif
    if (d->sinNombre < 0) {
        d->temporal = d->oculto(destino);
        QFile::remove(d->temporal);
        escribirEn = QFile::encodeName(d->temporal);
    }

    // Each row goes to a temporary file as soon as the next one starts.
    lxw_workbook_options opciones{.constant_memory = LXW_TRUE, .tmpdir = d->carpetaTemporal.data(), .use_zip64 = LXW_FALSE};
    NumerosEnC enC(d->c);
    d->libro = workbook_new_opt(escribirEn.constData(), &opciones);
    if (d->libro)
        d->hoja = workbook_add_worksheet(d->libro, "Hoja1");
    if (!d->hoja)
        d->fallo = LXW_ERROR_CREATING_TMPFILE;
}

Escritor::~Escritor() = default;

bool Escritor::anadirFila(const QVector<QVariant> &celdas) { return anadirFila(celdas, {}); }

void Escritor::formatoColumna(int columna, const QString &formato)
{
    if (!d->bien() || columna < 0 || columna >= MaximoColumnas || formato.isEmpty())
        return;
    d->columnas.insert(columna, formato);
    const lxw_error e = worksheet_set_column(d->hoja, lxw_col_t(columna), lxw_col_t(columna), LXW_DEF_COL_WIDTH,
                                             d->formato(formato));
    if (e != LXW_NO_ERROR)
        d->fallo = e;
}

bool Escritor::anadirFila(const QVector<QVariant> &celdas, const QVector<QString> &formatos)
{
    if (!d->bien())
        return false;
    if (d->fila >= MaximoFilas) {
        d->motivo = QStringLiteral("la hoja tiene demasiadas filas");
        return false;
    }
    if (celdas.size() > MaximoColumnas) {
        d->fallo = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        return false;
    }
    NumerosEnC enC(d->c);
    const lxw_row_t f = lxw_row_t(d->fila++);
    lxw_error &fallo = d->fallo;
    for (int c = 0; c < celdas.size() && fallo == LXW_NO_ERROR; ++c) {
        const QVariant &v = celdas.at(c);
        if (!v.isValid() || v.isNull())
            continue;
        QString numero = formatos.value(c);
        if (numero.isEmpty())
            numero = d->columnas.value(c);
        lxw_format *formato = d->formato(numero);
        if (v.typeId() == QMetaType::Bool) {
            fallo = worksheet_write_boolean(d->hoja, f, lxw_col_t(c), v.toBool(), formato);
        } else if (v.typeId() == QMetaType::QDate) {
            const QDate dia = v.toDate();
            lxw_datetime fecha{dia.year(), dia.month(), dia.day(), 0, 0, 0};
            fallo = worksheet_write_datetime(d->hoja, f, lxw_col_t(c), &fecha,
                                             formato ? formato : d->formato(QStringLiteral("dd/mm/yyyy")));
        } else if (esNumero(v)) {
            fallo = worksheet_write_number(d->hoja, f, lxw_col_t(c), v.toDouble(), formato);
        } else {
            const QString texto = v.toString();
            if (texto.isEmpty())
                continue;
            fallo = worksheet_write_string(d->hoja, f, lxw_col_t(c), texto.toUtf8().constData(), formato);
        }
    }
    return fallo == LXW_NO_ERROR;
}

bool Escritor::terminar(QString *error)
{
    const QString nombre = nombreDe(d->path);
    auto mal = [&](const QString &motivo) {
        d->descartar();
        fijar(error, QStringLiteral("No se puede escribir %1: %2").arg(nombre, motivo));
        return false;
    };
    if (!d->libro)
        return mal(QString::fromUtf8(lxw_strerror(d->fallo)));
    lxw_error fallo = d->fallo;
    const lxw_error alCerrar = d->cerrar();
    if (fallo == LXW_NO_ERROR)
        fallo = alCerrar;
    if (!d->motivo.isEmpty())
        return mal(d->motivo);
    if (fallo != LXW_NO_ERROR)
        return mal(QString::fromUtf8(lxw_strerror(fallo)));
    if (!d->nombrar())
        return mal(QStringLiteral("no se puede reemplazar el archivo"));
    d->temporal.clear();  // it is the destination now
    d->descartar();
    return true;
}

bool escribirXlsx(const QString &path, const Hoja &hoja, QString *error)
{
    Escritor escritor(path);
    for (const auto &fila : hoja.filas) {
        if (!escritor.anadirFila(fila))
            break;
    }
    return escritor.terminar(error);
}

bool recorrerXlsx(const QString &path, int columnas, const Visita &visita, QString *error)
{
    const QString nombre = nombreDe(path);
    auto mal = [&](const QString &motivo) {
        fijar(error, QStringLiteral("No se puede leer %1: %2").arg(nombre, motivo));
        return false;
    };
    if (!QFileInfo(path).isFile())
        return mal(QStringLiteral("el archivo no existe"));
    Zip zip(path);
    if (!zip.abierto())
        return mal(QStringLiteral("no es un libro de hoja de calculo"));
    const QString demasiadoGrande = QStringLiteral("el libro es demasiado grande para leerlo");

    // The package's relationships name the workbook part.
    QString libro = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relacion> raiz;
    switch (zip.leer(QStringLiteral("_rels/.rels"), [&](QXmlStreamReader &x) { return leerRelaciones(x, raiz); })) {
    case Parte::Falta:
        break;
    case Parte::Grande:
        return mal(demasiadoGrande);
    case Parte::Danada:
        return mal(QStringLiteral("el libro esta dañado"));
    case Parte::Leida:
        for (const Relacion &r : std::as_const(raiz)) {
            if (r.tipo.endsWith(u"/officeDocument")) {
                libro = resolver(QString(), r.destino);
                break;
            }
        }
        break;
    }

    // The first sheet in the workbook's order.
    QString idPrimera;
    switch (zip.leer(libro, [&](QXmlStreamReader &x) {
        while (!x.atEnd() && idPrimera.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && nombreLocal(x, u"sheet"))
                idPrimera = idDeRelacion(x);
        }
        return true;
    })) {
    case Parte::Leida:
        break;
    case Parte::Falta:
        return mal(QStringLiteral("no es un libro de hoja de calculo"));
    case Parte::Grande:
        return mal(demasiadoGrande);
    case Parte::Danada:
        return mal(QStringLiteral("el libro esta dañado"));
    }
    if (idPrimera.isEmpty())
        return mal(QStringLiteral("el libro no tiene hojas"));

    QHash<QString, Relacion> rels;
    switch (zip.leer(relacionesDe(libro), [&](QXmlStreamReader &x) { return leerRelaciones(x, rels); })) {
    case Parte::Leida:
        break;
    case Parte::Grande:
        return mal(demasiadoGrande);
    case Parte::Falta:
    case Parte::Danada:
        return mal(QStringLiteral("el libro esta dañado"));
    }
    if (!rels.contains(idPrimera))
        return mal(QStringLiteral("el libro esta dañado"));
    const QString parteHoja = resolver(carpetaDe(libro), rels.value(idPrimera).destino);

    QStringList compartidos;
    for (const Relacion &r : std::as_const(rels)) {
        if (!r.tipo.endsWith(u"/sharedStrings"))
            continue;
        switch (zip.leer(resolver(carpetaDe(libro), r.destino),
                         [&](QXmlStreamReader &x) { return leerTextosCompartidos(x, compartidos); })) {
        case Parte::Leida:
            break;
        case Parte::Grande:
            return mal(QStringLiteral("los textos del libro son demasiado grandes para leerlos"));
        case Parte::Falta:
        case Parte::Danada:
            return mal(QStringLiteral("los textos del libro estan dañados"));
        }
        break;
    }

    QString motivo;
    bool detenida = false;
    switch (zip.leer(
        parteHoja,
        [&](QXmlStreamReader &x) {
            return leerCeldas(x, compartidos, std::clamp(columnas, 0, MaximoColumnas), visita, motivo, detenida);
        },
        MaximoHoja)) {
    case Parte::Leida:
        return true;
    case Parte::Falta:
        return mal(QStringLiteral("falta la primera hoja"));
    case Parte::Grande:
        return mal(QStringLiteral("la primera hoja es demasiado grande para leerla"));
    case Parte::Danada:
        break;
    }
    if (detenida)
        return false;
    if (motivo == MasFilasQueElFormato)
        return mal(QStringLiteral("la primera hoja es demasiado grande para leerla"));
    return mal(QStringLiteral("la primera hoja esta dañada (%1)").arg(motivo.isEmpty() ? QStringLiteral("datos ilegibles") : motivo));
}

std::optional<Hoja> leerXlsx(const QString &path, QString *error)
{
    Hoja hoja;
    qint64 celdas = 0;
    bool grande = false;
    const bool leida = recorrerXlsx(path, MaximoColumnas, [&](int fila, const QVector<QVariant> &valores) {
        // Every cell up to a row's last value is held, the empty ones too.
        celdas += valores.size() + std::max<qint64>(0, fila - hoja.filas.size());
        if (celdas > MaximoCeldas) {
            grande = true;
            return false;
        }
        hoja.filas.resize(fila);
        hoja.filas.append(valores);
        return true;
    }, error);
    if (grande)
        fijar(error, QStringLiteral("No se puede leer %1: la hoja es demasiado grande para leerla entera")
                         .arg(nombreDe(path)));
    if (!leida)
        return std::nullopt;
    return hoja;
}

}  // namespace xlsx
