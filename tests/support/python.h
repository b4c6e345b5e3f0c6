#pragma once
// Another program reading what the program wrote: python3 with a script.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testdb {

// Runs `code` with python3 and `args`; its standard output. A failure fails
// the calling test and gives empty output.
QByteArray python(const QString &code, const QStringList &args = {});

}  // namespace testdb
