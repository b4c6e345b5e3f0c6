#pragma once
// Another program reading what the program wrote: python3 with a script.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace testdb {

// Runs `code` with python3 and `args`; its standard output. A failure fails
// the calling test and gives empty output.
QByteArray python(const QString &code, const QStringList &args = {});

// The first sheet of a workbook as openpyxl reads it: every cell holding a
// value, "B5" -> [value, number format], dates as "date:yyyy-mm-dd"; and
// "max_row".
QJsonObject leerHoja(const QString &fichero);

}  // namespace testdb
