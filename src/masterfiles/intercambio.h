#pragma once
// The article file T_ALMACEN exchanged with a spreadsheet in the program
// folder. Both files have one layout on their first sheet: the fourteen
// headings in row 1, row 2 left empty, and one article per row from row 3,
// columns A to N holding the article's columns in table order (see
// articulos.h). Columns are matched by position, never by heading.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace Intercambio {

// The files, found in any letter case.
inline const QString Fichero_Exportacion = QStringLiteral("EXPORTADO.xlsx");
inline const QString Fichero_Importacion = QStringLiteral("IMPORTAR.xlsX");

// The headings of row 1, "CODIGO" to "IVA".
QStringList Cabeceras();

// Writes every article, in the order the data base gives them, to
// "EXPORTADO.xlsx": texts as texts, amounts and numbers as numbers, an empty
// field as an empty cell. An empty article file gives the headings alone.
// False with the reason in `error` when the data base or the file fails; the
// file is then left as it was.
bool Exportar_Articulos(db::Connection &conexion, QString *error);

// Adds the articles of "IMPORTAR.xlsX" to the article file, after removing
// the current ones when `borrarActuales`. The whole sheet is read and checked
// first: every row from row 3 to the last holding a value must have a code
// and values its columns take (numbers, or texts the Spanish way, in the
// numeric columns; texts no longer than their column). Then the emptying and
// every row are written in one transaction. A missing or unreadable file, a
// bad row or a row the data base refuses (a code already there) is reported
// in `error`, naming the file and the row, and the article file stays exactly
// as it was.
bool Importar_Articulos(db::Connection &conexion, bool borrarActuales, QString *error);

}  // namespace Intercambio
