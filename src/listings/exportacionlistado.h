#pragma once
// The export of a listing to a spreadsheet file: title in B1, condition in
// B2, the column captions in capitals on row 4, the rows from row 5, then
// the VAT table and the totals as the viewer shows them. Each column carries
// its spreadsheet number format; numbers stay numbers, dates are dates and
// texts texts. The computed rows are walked once, a page at a time, and the
// workbook takes the chosen file's place only when complete.

#include "listings/impresionlistado.h"

#include <QString>
#include <QStringList>

namespace Listados {

// The number format of the VAT and totals cells.
inline const QString FormatoExcelTotales = QStringLiteral("##,###0.00");

// The file name a user typed, with ".xlsx" added when it has no extension.
QString Nombre_Hoja(const QString &elegido);

// Writes `datos` with the column formats `formatosExcel` into `fichero`.
// False (with `error`) when the statement or the file fails; an earlier
// file of that name then stays as it was.
bool Exportar_Listado(db::Connection &conexion, const DatosListado &datos, const QStringList &formatosExcel,
                      const QString &fichero, QString *error);

}  // namespace Listados
