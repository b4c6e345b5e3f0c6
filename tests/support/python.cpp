/*
 * Runs python3 scripts and hands back what they print. leerHoja builds on python(): its script
 * opens the workbook with openpyxl and prints the cells as JSON, which is parsed here.
 */
#include "support/python.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace testdb {

QByteArray python(const QString &code, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
        // leerHoja turns these empty bytes into an empty object.
        return {};
    }
    return p.readAllStandardOutput();
}

QJsonObject leerHoja(const QString &fichero)
{
    // A 3 shown as 0.00 in B5 comes back as "B5": [3, "0.00"]. Dates become text because JSON has
    // no type for them, and their time of day is dropped.
    const QByteArray salida = python(
        "import json, sys, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "out = {'max_row': ws.max_row}\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is None: continue\n"
        "        v = c.value\n"
        "        if isinstance(v, datetime.datetime): v = 'date:' + v.date().isoformat()\n"
        "        out[c.coordinate] = [v, c.number_format]\n"
        "print(json.dumps(out))\n",
        {fichero});
    return QJsonDocument::fromJson(salida).object();
}

}  // namespace testdb
