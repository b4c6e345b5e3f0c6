#pragma once
// Spreadsheet files in the .xlsx format: one sheet of plain values written,
// and the first sheet of a workbook read back, whichever program made it.
//
// A sheet is a grid of values: filas[0] is row 1, filas[r][0] is column A.
// A cell holds a number (double, or any integer type when writing), a text
// (QString), a yes/no value (bool) or nothing (an invalid or null QVariant).
// Numbers are stored as numbers and texts as texts, with no number format.
// Numbers keep sixteen significant digits, as the writing library stores them.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace xlsx {

// The columns a sheet may have, A to XFD.
inline constexpr int MaximoColumnas = 16384;

struct Hoja {
    QVector<QVector<QVariant>> filas;

    // The value at a reference such as "C3"; nothing when the cell is empty,
    // outside the sheet or the reference is not a cell reference.
    QVariant celda(const QString &referencia) const;
};

// Writes the only sheet of a new workbook at `path` row by row, from row 1
// down, holding no more than the row being written: rows go to a temporary
// file as they come. The workbook is written into a file of the destination's
// folder that has no name there until terminar() gives it its place, so an
// existing file is either replaced whole or, when writing fails, the writer
// is dropped unfinished or the program ends meanwhile, left as it was, and
// nothing half written is left in the folder.
class Escritor {
public:
    explicit Escritor(const QString &path);
    ~Escritor();
    Escritor(const Escritor &) = delete;
    Escritor &operator=(const Escritor &) = delete;

    // Writes the next row (values as in Hoja; an empty text is nothing).
    // False once writing has failed; terminar() then says why.
    bool anadirFila(const QVector<QVariant> &celdas);
    // The same with a number format for each cell ("###,##0.00",
    // "dd/mm/yyyy"): an empty or missing one takes its column's (see
    // formatoColumna), or none. A QDate is written as a date, shown
    // dd/mm/yyyy when neither the cell nor its column has a format.
    bool anadirFila(const QVector<QVariant> &celdas, const QVector<QString> &formatos);
    // The number format of the zero-based column `columna`, for its cells
    // written without one of their own.
    void formatoColumna(int columna, const QString &formato);
    // Finishes the workbook and puts it in place. False, with a message
    // naming the file in `error`, when it cannot be written.
    bool terminar(QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes `hoja` as the only sheet of a new workbook at `path` (see Escritor).
// False, with a message naming the file in `error`, when it cannot be written.
bool escribirXlsx(const QString &path, const Hoja &hoja, QString *error = nullptr);

// One row of a sheet as it is read: its zero-based number and its cells from
// column A to its last value (values as in Hoja). Giving false stops the
// reading.
using Visita = std::function<bool(int fila, const QVector<QVariant> &celdas)>;

// Reads the first sheet of the workbook at `path` row by row, visiting in
// order each row that holds a value in its first `columnas` columns; cells
// further right are passed over as they are read and never held. Shared and
// inline texts are texts, numbers are doubles, yes/no cells are bools, an
// error cell is its text ("#N/A"), a formula gives its stored result.
// False, with a message naming the file in `error`, when the file is missing
// or is not a workbook that can be read: damaged, rows out of order, or a part
// that unpacks to more than a sheet of this program may hold (the message
// then says it is too large). False with `error` untouched when `visita`
// stopped the reading.
bool recorrerXlsx(const QString &path, int columnas, const Visita &visita, QString *error = nullptr);

// Reads the whole first sheet of the workbook at `path` (see recorrerXlsx):
// rows up to the last one holding a value, each as long as its last cell
// holding a value. A sheet that would hold more than a few million cells so
// is refused as too large.
std::optional<Hoja> leerXlsx(const QString &path, QString *error = nullptr);

// "C3" as a zero-based (row, column) pair: (2, 2). nullopt for anything else.
std::optional<std::pair<int, int>> posicionDe(const QString &referencia);

}  // namespace xlsx
