#pragma once
// Labels: article price labels laid out over a sheet of adhesive labels,
// and the shipping label of a parcel. The layouts draw on any printer
// surface; the windows lay them out first and print only a complete sheet.

#include "platform/db/money.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace print {
class Surface;
}

namespace Etiquetas {

// The label positions of a sheet, read from "CFGPOS.CFG": how many, and the
// top (Y) and centre line (X) of each, in millimetres.
struct Posiciones {
    static constexpr int Maximo = 31;
    int N = 0;
    std::array<qint16, Maximo> Y{};
    std::array<qint16, Maximo> X{};
};

// Reads a layout file: the first value is N, the next N the Y of positions
// 0, 1, ..., the values after those their X. Each line is a configuration
// line ("key=value" plus a closing character). A value that is not a whole
// number, or a 32nd Y or X, ends the reading there; what was read stays. A
// file that cannot be read gives N = 0 and every position 0.
Posiciones Cargar_Posiciones(const QString &fichero);

// One row of the label queue.
struct Fila {
    QString codigo;
    QString descripcion;
    std::optional<db::Money> precio;
    std::optional<qint64> unidades;  // none: the row does not say how many
    QString otro;
};

// Draws the labels of `filas` from position `inicio` on, the sheet in
// landscape: a new page whenever the position reaches N. Each label: the
// code's Code 39 barcode centred on X with its bars from Y + 20 mm, the first
// 25 characters of the description at Y + 25 (Arial 9), the price
// "###,##0.00 €" at Y + 34 (16) and the other line at Y + 44 (11), centred on X.
// False, with `error`, when a row does not say how many labels it wants:
// the sheet is then not to be printed.
bool Dibujar_Etiquetas(print::Surface &hoja, const std::vector<Fila> &filas, const Posiciones &posiciones,
                       qint64 inicio, QString *error);

// The fifteen fields of the shipping label.
constexpr int NumCampos = 15;

// "etiquetas.dat": line i holds field i between double quotes. Reading stops
// without a message at a 16th line or a line shorter than two characters;
// `completo` says whether it reached the end. nullopt when the file cannot
// be opened.
struct DatosLeidos {
    QStringList campos;
    bool completo = true;
};
std::optional<DatosLeidos> Leer_Datos(const QString &fichero);
bool Guardar_Datos(const QString &fichero, const QStringList &campos, QString *error);
// A line less its first and its last character.
QString Quitar_Comillas(const QString &linea);

// "Posiciones.txt": three lines per field, a free name, then X and Y in whole
// millimetres. nullopt, with the failure described, when the file is missing,
// too short or holds a value that is not a whole number.
struct Lugar {
    int x = 0;
    int y = 0;
};
std::optional<std::array<Lugar, NumCampos>> Leer_Lugares(const QString &fichero, QString *error);

// The pre-printed shipping label form, drawn at 110 x 80 mm.
QImage Formulario_Envio();
inline constexpr double AnchoFormulario = 110;
inline constexpr double AltoFormulario = 80;

// The shipping label in ARIAL 12, the sender's and the recipient's names
// (fields 0 and 4) bold, each field's left edge and top at its place; the
// form `formulario` underneath when it is not null.
void Dibujar_Envio(print::Surface &hoja, const QStringList &campos, const std::array<Lugar, NumCampos> &lugares,
                   const QImage &formulario);

}  // namespace Etiquetas
