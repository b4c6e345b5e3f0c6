/*
 * Rewrites CREATE TABLE statements into SQLite's column types and builds small SQL fragments for
 * dates and exact comparison. translateDdl takes the text between the outer parentheses,
 * splitTopLevel cuts it into definitions, and each one either passes as a table constraint or goes
 * through translateColumnSqlite before all are joined again. Text the patterns do not recognise is
 * returned as it came, so no error is reported here.
 */
#include "platform/db/dialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

// Splits the column list at the commas that are not inside parentheses.
QStringList splitTopLevel(const QString &list)
{
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : list) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // In "PRICE numeric(10,2), DAY date" the first comma is met at depth 1 and stays; the
        // second, at depth 0, ends the part.
        if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last definition has no comma after it; a blank remainder is dropped.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// Relies on the trimming done by splitTopLevel, as the pattern is anchored at the start. "NAME
// varchar(50) unique" is therefore still a column, and the word boundary keeps a column called
// UNIQUE_ID from matching.
bool isTableConstraint(const QString &def)
{
    static const QRegularExpression re(QStringLiteral("^(primary\\s+key|unique|constraint|foreign\\s+key|check)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(def).hasMatch();
}

// Takes a definition apart into name, type, optional size and the rest: "NAME varchar(50) not
// null" comes out as "NAME VARCHAR(50) COLLATE ES not null".
QString translateColumnSqlite(const QString &def)
{
    static const QRegularExpression head(QStringLiteral("^(\\S+)\\s+([A-Za-z]+)\\s*(\\(\\s*\\d+\\s*(?:,\\s*\\d+\\s*)?\\))?(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(def);
    if (!m.hasMatch())
        return def;
    const QString name = m.captured(1);
    const QString type = m.captured(2).toLower();
    const QString size = m.captured(3).remove(u' ');
    QString rest = m.captured(4).trimmed();

    static const QRegularExpression identity(QStringLiteral("\\bidentity\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool isIdentity = type == u"counter" || type == u"autoincrement" || identity.match(rest).hasMatch();
    // The rest is dropped on purpose: "ID int identity not null primary key" would otherwise
    // repeat the key. SQLite accepts AUTOINCREMENT only after INTEGER PRIMARY KEY.
    if (isIdentity)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");

    // Sized text must be tested before plain text, since "text(20)" and "text" share a type name.
    // ES is not one of SQLite's built-in collations, so a connection has to register it before
    // using these columns. An unknown type keeps its own spelling and size.
    QString sqlType;
    if (type == u"int" || type == u"integer" || type == u"long")
        sqlType = QStringLiteral("INTEGER");
    else if (type == u"smallint" || type == u"short" || type == u"byte" || type == u"tinyint")
        sqlType = QStringLiteral("SMALLINT");
    else if ((type == u"varchar" || type == u"text" || type == u"char") && !size.isEmpty())
        sqlType = QStringLiteral("VARCHAR%1 COLLATE ES").arg(size);
    else if (type == u"text" || type == u"memo" || type == u"longtext" || type == u"varchar")
        sqlType = QStringLiteral("TEXT COLLATE ES");
    else if (type == u"currency" || type == u"money")
        sqlType = QStringLiteral("NUMERIC(19,4)");
    else if (type == u"double" || type == u"float" || type == u"single" || type == u"real")
        sqlType = QStringLiteral("DOUBLE");
    else if (type == u"date" || type == u"datetime" || type == u"time")
        sqlType = QStringLiteral("TEXT");  // ISO text, compared as text
    else if (type == u"bit" || type == u"yesno" || type == u"boolean" || type == u"logical")
        sqlType = QStringLiteral("BOOLEAN");
    else
        sqlType = m.captured(2) + size;
    return rest.isEmpty() ? name + u' ' + sqlType : name + u' ' + sqlType + u' ' + rest;
}

}  // namespace

QString translateDdl(Engine engine, const QString &ddl)
{
    Q_UNUSED(engine);
    // The body is matched greedily up to the last parenthesis, so inner ones such as those of
    // varchar(50) stay inside it.
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\S+)\\s*\\((.*)\\)\\s*;?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const auto m = create.match(ddl);
    if (!m.hasMatch())
        return ddl;
    QStringList columns;
    for (const QString &def : splitTopLevel(m.captured(2)))
        columns << (isTableConstraint(def) ? def : translateColumnSqlite(def));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(m.captured(1), columns.join(QStringLiteral(", ")));
}

QString dateLiteral(Engine engine, const QDate &date)
{
    Q_UNUSED(engine);
    // An invalid date gives an empty literal, ''.
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString dateAsText(Engine engine, const QString &column)
{
    Q_UNUSED(engine);
    // QString::arg replaces only numbered markers, so %d, %m and %Y reach SQLite untouched;
    // 2017-03-05 is given as 05/03/2017.
    return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(column);
}

QString exactTextEquals(Engine engine, const QString &column)
{
    Q_UNUSED(engine);
    // An explicit COLLATE in the comparison overrides the ES collation declared with the column.
    return column + QStringLiteral(" COLLATE BINARY = ?");
}

}  // namespace db
