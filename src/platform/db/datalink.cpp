/*
 * Converts between data-link text and DataLink values, and between libpq connection strings and
 * option lists. readDataLink joins a file's lines and hands them to parseDataLink, which collects
 * the provider and the source first and judges them afterwards, so their order in the text does
 * not matter. PostgreSQL sources are read through postgresOptions only to check them; the link
 * keeps the source as it was written.
 */
#include "platform/db/datalink.h"

#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace db {

// libpq returns its whole option table, ended by an entry with a null keyword. Options the string
// does not set have a null value and are left out, so the list holds only what was written. Both
// the message and the table are allocated by libpq and must go back through its own free
// functions.
std::optional<QList<std::pair<QString, QString>>> postgresOptions(const QString &connectionString)
{
    char *message = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(connectionString.toUtf8().constData(), &message);
    if (message)
        PQfreemem(message);
    if (!parsed)
        return std::nullopt;
    QList<std::pair<QString, QString>> options;
    for (const PQconninfoOption *o = parsed; o->keyword; ++o) {
        if (o->val)
            options.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    }
    PQconninfoFree(parsed);
    return options;
}

// Each pair is taken by value because the escaping changes it. Backslashes are doubled before
// quotes are escaped; the other way round, the backslash put before a quote would be doubled too.
// A value of it's becomes 'it\'s'.
QString postgresConnectionString(const QList<std::pair<QString, QString>> &options)
{
    QStringList parts;
    for (auto [key, value] : options) {
        value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        parts << QStringLiteral("%1='%2'").arg(key, value);
    }
    return parts.join(u' ');
}

std::optional<DataLink> parseDataLink(const QString &text, QString *error)
{
    QString provider;
    QString source;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        // Lines opening with '[' are passed over in the same way as comments.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
            continue;
        // The split at ';' comes before anything else, so a value cannot contain one. Unknown keys
        // are ignored, and when a key is repeated the last value wins.
        for (const QString &pair : line.split(u';', Qt::SkipEmptyParts)) {
            // Only the first '=' separates: "Data Source=host=db.local port=5432" gives the key
            // "Data Source" and the value "host=db.local port=5432".
            const qsizetype eq = pair.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = pair.left(eq).trimmed();
            const QString value = pair.mid(eq + 1).trimmed();
            if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
                provider = value;
            else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
                source = value;
        }
    }
    DataLink link;
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        link.engine = Engine::SQLite;
    } else if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        link.engine = Engine::PostgreSQL;
        // libpq's own reading of the string decides, so no spelling of a
        // password slips through. The string itself never goes into a
        // message: it may hold the password.
        const auto options = postgresOptions(source);
        if (!options) {
            if (error)
                *error = QStringLiteral("El enlace de datos no es una cadena de conexion de PostgreSQL valida");
            return std::nullopt;
        }
        for (const auto &[key, value] : *options) {
            if (key == u"password") {
                if (error)
                    *error = QStringLiteral("El enlace de datos no debe contener la contraseña: use el fichero .pgpass");
                return std::nullopt;
            }
        }
    } else {
        if (error)
            *error = provider.isEmpty() ? QStringLiteral("El enlace de datos no indica el proveedor")
                                        : QStringLiteral("Proveedor de datos desconocido: %1").arg(provider);
        return std::nullopt;
    }
    // Tested for both engines: libpq reads an empty string as one that sets no options, so an
    // empty PostgreSQL source gets this far.
    if (source.isEmpty()) {
        if (error)
            *error = QStringLiteral("El enlace de datos no indica el origen de datos");
        return std::nullopt;
    }
    link.dataSource = source;
    return link;
}

QString dataLinkText(const DataLink &link)
{
    const QString provider = link.engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    return QStringLiteral("Provider=%1;Data Source=%2").arg(provider, link.dataSource);
}

std::optional<DataLink> readDataLink(const QString &fileName, QString *error)
{
    const auto lines = text::readLines(os::pathOf(fileName));
    if (!lines) {
        if (error)
            *error = QStringLiteral("No se puede leer el enlace de datos %1").arg(fileName);
        return std::nullopt;
    }
    QString inner;
    // The parser does not know the file, so its message is caught in `inner` and given the file
    // name before it reaches the caller.
    auto link = parseDataLink(lines->join(u'\n'), &inner);
    if (!link && error)
        *error = QStringLiteral("%1: %2").arg(fileName, inner);
    return link;
}

bool writeDataLink(const QString &fileName, const DataLink &link, QString *error)
{
    return text::writeLines(os::pathOf(fileName), {dataLinkText(link)}, error);
}

// Only fills in the value; the file is neither opened nor looked for.
DataLink sqliteLink(const QString &fileName)
{
    DataLink link;
    link.engine = Engine::SQLite;
    link.dataSource = fileName;
    return link;
}

}  // namespace db
