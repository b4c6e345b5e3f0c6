/*
 * Gathers a script's lines into whole statements, then sends each through the connection by one of
 * two routes, chosen by how the statement begins.
 */
#include "platform/db/script.h"

#include <QRegularExpression>

namespace db {

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &rawLine : script.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        // The single space keeps words apart: "SELECT a" and "FROM t;" end up as "SELECT a FROM
        // t".
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        if (line.endsWith(u';')) {
            current.chop(1);
            statements << current.trimmed();
            current.clear();
        }
    }
    // A last statement without its ';' still counts.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

bool runScript(Connection &connection, const QString &script, QString *error)
{
    // Indexes take the createTable route too; the ^ anchor relies on splitScript having trimmed
    // each statement.
    static const QRegularExpression create(QStringLiteral("^CREATE\\s+(TABLE|(UNIQUE\\s+)?INDEX)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : splitScript(script)) {
        const bool ok = create.match(statement).hasMatch() ? connection.createTable(statement) : connection.exec(statement);
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(statement, connection.lastError());
            // Statements already run are not undone here.
            return false;
        }
    }
    return true;
}

}  // namespace db
