#pragma once
// Data-link files: small text files that name where a data base lives.
//
// Format (our own): lines of `key=value` pairs separated by ';', keys in any
// letter case; blank lines and lines starting with ';' or '#' are comments.
//   Provider=SQLite;Data Source=EMP1.mdb
// "Data Source" of an SQLite link is a file name, relative to the program
// folder unless absolute. A PostgreSQL link's "Data Source" is a libpq
// connection string, as key=value pairs or as a URI:
//   Provider=PostgreSQL;Data Source=host=db.local port=5432 dbname=emp1 user=tienda
//   Provider=PostgreSQL;Data Source=postgresql://tienda@db.local:5432/emp1
// It never holds a password: libpq takes it from the user's ~/.pgpass or the
// server's own authentication. A link holding one, in whatever form libpq
// reads, is refused, and no message ever shows the link's text.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace db {

enum class Engine { SQLite, PostgreSQL };

struct DataLink {
    Engine engine = Engine::SQLite;
    QString dataSource;
};

// Parses the text of a data-link file. nullopt (and `error`) when the provider
// is unknown, no data source is named, or a PostgreSQL data source is not a
// connection string libpq reads or holds a password.
std::optional<DataLink> parseDataLink(const QString &text, QString *error = nullptr);

// The text written for a data link.
QString dataLinkText(const DataLink &link);

// Reads the data-link file `fileName` from the program folder.
std::optional<DataLink> readDataLink(const QString &fileName, QString *error = nullptr);

// Writes the data-link file `fileName` into the program folder.
bool writeDataLink(const QString &fileName, const DataLink &link, QString *error = nullptr);

// The options a libpq connection string sets, as libpq reads it (key=value
// pairs or a URI), in libpq's order; nullopt when libpq cannot read it.
std::optional<QList<std::pair<QString, QString>>> postgresOptions(const QString &connectionString);

// Options as one key='value' connection string.
QString postgresConnectionString(const QList<std::pair<QString, QString>> &options);

// An SQLite link to a file of the program folder.
DataLink sqliteLink(const QString &fileName);

}  // namespace db
