/*
 * Draws a sheet of article price labels or one shipping label on a print surface, and reads and
 * writes the text files both depend on. For price labels, the layout that Cargar_Posiciones loads
 * is indexed by the running position in Dibujar_Etiquetas. For a parcel, Leer_Datos gives the
 * texts and Leer_Lugares their places, and Dibujar_Envio pairs the two by field index, over a form
 * such as the one Formulario_Envio paints. The functions share no state of their own and pass
 * everything as arguments.
 */
#include "printing/etiquetas.h"

#include "platform/print/surface.h"
#include "platform/text/linefiles.h"
#include "printing/bascode39.h"
#include "shell/configuracion.h"

#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

namespace Etiquetas {

namespace {

// A twip is 1/1440 of an inch and an inch is 25.4 mm, so 10 mm is about 567 twips.
constexpr double TwipsPorMm = 1440.0 / 25.4;

// A layout value: a whole number of 16 bits.
std::optional<qint16> valor16(const QString &linea)
{
    // An invalid_argument thrown while the value is extracted counts as no value, so a malformed
    // line ends the reading in Cargar_Posiciones instead of reaching its caller.
    try {
        bool ok = false;
        // Parsed as int first so that the range can be tested: 40000 is refused here, where a bare
        // conversion to qint16 would turn it into -25536.
        const int v = Configuracion::Valor_Linea_Config(linea).trimmed().toInt(&ok);
        if (!ok || v < -32768 || v > 32767)
            return std::nullopt;
        return qint16(v);
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

}  // namespace

Posiciones Cargar_Posiciones(const QString &fichero)
{
    Posiciones p;
    const auto lineas = text::readLines(fichero);
    if (!lineas || lineas->isEmpty())
        return p;
    const auto n = valor16(lineas->at(0));
    if (!n)
        return p;
    p.N = *n;
    int y = 0, x = 0;
    for (qsizetype i = 1; i < lineas->size(); ++i) {
        const auto v = valor16(lineas->at(i));
        if (!v)
            break;
        // Y fills up to N before X receives anything. The values 2, 10, 60, 50, 150 give N = 2, Y
        // = {10, 60} and X = {50, 150}. N itself is not limited to Maximo, hence the separate
        // bound on each array.
        if (y < p.N) {
            if (y >= Posiciones::Maximo)
                break;
            p.Y[size_t(y++)] = *v;
        } else {
            if (x >= Posiciones::Maximo)
                break;
            p.X[size_t(x++)] = *v;
        }
    }
    return p;
}

bool Dibujar_Etiquetas(print::Surface &hoja, const std::vector<Fila> &filas, const Posiciones &posiciones,
                       qint64 inicio, QString *error)
{
    basCode39::Iniciar_Codigo_Barras();
    basCode39::DestinoSuperficie barras(hoja);
    // The position runs on across rows, so the labels of one article follow directly after those
    // of the previous one.
    qint64 p = inicio;
    for (const Fila &fila : filas) {
        if (!fila.unidades) {
            if (error)
                *error = QStringLiteral("La etiqueta del articulo %1 no indica cuantas unidades imprimir.").arg(fila.codigo);
            return false;
        }
        for (qint64 u = 0; u < *fila.unidades; ++u) {
            // Tested before drawing, not after, so a last label that fills the sheet does not open
            // another page. With N = 3 and a start at 2, the first label takes position 2 and the
            // second goes to position 0 of a new page.
            if (p >= posiciones.N) {
                p = 0;
                hoja.newPage();
            }
            // N comes from the file and the start from the caller, so the index is checked against
            // the arrays' real size before use. Labels drawn up to this point remain on the
            // surface.
            if (p < 0 || p >= Posiciones::Maximo) {
                if (error)
                    *error = QStringLiteral("La hoja no tiene la posicion %1: admite como mucho %2.").arg(p).arg(Posiciones::Maximo);
                return false;
            }
            const double x = posiciones.X[size_t(p)];
            const double y = posiciones.Y[size_t(p)];
            const QString codigo = fila.codigo.toUpper();
            // The width is in twips, like the coordinates of the barcode call, while texts are
            // placed in millimetres. Centred on X = 50 mm (about 2835 twips), a code 1400 twips
            // wide starts at about 2135. Both calls must receive the same 20, or the centring no
            // longer matches the bars drawn.
            const double ancho = basCode39::Ancho_Codigo_Barras(codigo, 20);
            basCode39::Dibujar_Codigo_Barras(barras, codigo, 20, x * TwipsPorMm - ancho / 2, (y + 20) * TwipsPorMm);
            hoja.setFontName(QStringLiteral("Arial"));
            hoja.setFontBold(false);
            hoja.setFontItalic(false);
            hoja.setFontSize(9);
            Configuracion::Imprimir_Texto(hoja, x, y + 25, fila.descripcion.left(25), 1, 3);
            hoja.setFontSize(16);
            Configuracion::Imprimir_Texto(hoja, x, y + 34, fila.precio ? fila.precio->format(QStringLiteral("###,##0.00 €")) : QString(), 1, 3);
            hoja.setFontSize(11);
            Configuracion::Imprimir_Texto(hoja, x, y + 44, fila.otro, 1, 3);
            ++p;
        }
    }
    return true;
}

QString Quitar_Comillas(const QString &linea) { return linea.mid(1, linea.size() - 2); }

std::optional<DatosLeidos> Leer_Datos(const QString &fichero)
{
    const auto lineas = text::readLines(fichero);
    if (!lineas)
        return std::nullopt;
    DatosLeidos datos;
    for (const QString &linea : *lineas) {
        // The count is tested before adding, so a 16th line stops the loop with fifteen fields
        // kept. A file with fewer lines ends normally and leaves `completo` true, so that flag
        // does not promise fifteen fields.
        if (datos.campos.size() == NumCampos || linea.size() < 2) {
            datos.completo = false;
            break;
        }
        datos.campos << Quitar_Comillas(linea);
    }
    return datos;
}

bool Guardar_Datos(const QString &fichero, const QStringList &campos, QString *error)
{
    QStringList lineas;
    // The order of the list is the order of the lines, which is how Leer_Datos finds each field
    // again.
    for (const QString &c : campos)
        lineas << text::quoted(c);
    return text::writeLines(fichero, lineas, error);
}

std::optional<std::array<Lugar, NumCampos>> Leer_Lugares(const QString &fichero, QString *error)
{
    const QString nombre = QFileInfo(fichero).fileName();
    const auto lineas = text::readLines(fichero);
    if (!lineas) {
        if (error)
            *error = QStringLiteral("No se puede abrir el fichero %1").arg(nombre);
        return std::nullopt;
    }
    std::array<Lugar, NumCampos> lugares{};
    for (int i = 0; i < NumCampos; ++i) {
        int xy[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            // Zero-based index that skips the name line of each group of three: field 4 has its
            // name at 12, X at 13 and Y at 14. The last field needs index 44, so the file must
            // have at least 45 lines; later ones are ignored.
            const qsizetype n = qsizetype(i) * 3 + 1 + k;
            if (n >= lineas->size()) {
                if (error)
                    *error = QStringLiteral("El fichero %1 termina antes de la posicion del campo %2").arg(nombre).arg(i);
                return std::nullopt;
            }
            bool ok = false;
            xy[k] = lineas->at(n).trimmed().toInt(&ok);
            if (!ok) {
                // The two texts go in through a single arg call, so a percent sign inside the file
                // name is not taken for a placeholder of the second. The line number is counted
                // from 1.
                if (error)
                    *error = QStringLiteral("La linea %1 del fichero %2 no es un numero entero: %3")
                                 .arg(n + 1)
                                 .arg(nombre, lineas->at(n));
                return std::nullopt;
            }
        }
        lugares[size_t(i)] = {xy[0], xy[1]};
    }
    return lugares;
}

QImage Formulario_Envio()
{
    // 10 pixels to the millimetre.
    constexpr int k = 10;
    QImage imagen(int(AnchoFormulario) * k, int(AltoFormulario) * k, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 6));
    // Inset by half the 6-pixel pen, so the full thickness of the border stays inside the image.
    p.drawRect(3, 3, imagen.width() - 6, imagen.height() - 6);
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.drawLine(0, 24 * k, imagen.width(), 24 * k);
    p.drawLine(0, 60 * k, imagen.width(), 60 * k);
    for (const int x : {16, 46, 60, 83})
        p.drawLine(x * k, 60 * k, x * k, imagen.height());
    QFont letra(QStringLiteral("Liberation Sans"));
    // Sized in image pixels, 2.2 mm at this scale, so it does not depend on the resolution of a
    // device.
    letra.setPixelSize(22);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(QColor(90, 90, 90));
    const auto rotulo = [&](double x, double y, const char *texto) { p.drawText(QPointF(x * k, y * k), QString::fromUtf8(texto)); };
    rotulo(2, 3, "REMITE");
    rotulo(2, 27, "DESTINATARIO");
    rotulo(2, 63, "BULTOS");
    rotulo(17, 63, "ENVÍO POR");
    rotulo(47, 63, "PESO KG");
    rotulo(61, 63, "FECHA");
    rotulo(84, 63, "REF.");
    return imagen;
}

void Dibujar_Envio(print::Surface &hoja, const QStringList &campos, const std::array<Lugar, NumCampos> &lugares,
                   const QImage &formulario)
{
    hoja.setFont({QStringLiteral("ARIAL"), 12, false, false});
    // The form goes first because the texts are printed over it.
    if (!formulario.isNull())
        hoja.drawPicture(formulario, 0, 0, AnchoFormulario, AltoFormulario);
    for (int i = 0; i < NumCampos; ++i) {
        hoja.setFontBold(i == 0 || i == 4);
        // value() gives an empty text for an index past the end, so a short list leaves the
        // remaining fields blank.
        Configuracion::Imprimir_Texto(hoja, lugares[size_t(i)].x, lugares[size_t(i)].y, campos.value(i), 2, 3);
        hoja.setFontBold(false);
    }
}

}  // namespace Etiquetas
