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
#include <optional>

namespace xlsx {

struct Hoja {
    QVector<QVector<QVariant>> filas;

    // The value at a reference such as "C3"; nothing when the cell is empty,
    // outside the sheet or the reference is not a cell reference.
    QVariant celda(const QString &referencia) const;
};

// Writes `hoja` as the only sheet of a new workbook at `path`. The file is
// written beside its place first and then put there, so an existing file is
// either replaced whole or left as it was. False, with a message naming the
// file in `error`, when it cannot be written.
bool escribirXlsx(const QString &path, const Hoja &hoja, QString *error = nullptr);

// Reads the first sheet of the workbook at `path`: rows up to the last one
// holding a value, each as long as its last cell holding a value. Shared and
// inline texts are texts, numbers are doubles, yes/no cells are bools, an
// error cell is its text ("#N/A"), a formula gives its stored result.
// nullopt, with a message naming the file in `error`, when the file is
// missing or is not a workbook that can be read.
std::optional<Hoja> leerXlsx(const QString &path, QString *error = nullptr);

// "C3" as a zero-based (row, column) pair: (2, 2). nullopt for anything else.
std::optional<std::pair<int, int>> posicionDe(const QString &referencia);

}  // namespace xlsx
