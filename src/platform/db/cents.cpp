#include "platform/db/cents.h"

#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace db {

namespace {

void centimos(sqlite3_context *context, int, sqlite3_value **argv)
{
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, text::roundHalfAwayFromZero(sqlite3_value_double(argv[0]), 2));
        return;
    default:
        sqlite3_result_error(context, "CENTIMOS: el valor no es un numero", -1);
        return;
    }
}

}  // namespace

bool registerCents(sqlite3 *handle)
{
    return handle && sqlite3_create_function(handle, "CENTIMOS", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                             centimos, nullptr, nullptr) == SQLITE_OK;
}

bool ensureCents(QSqlDatabase &database)
{
    QSqlQuery q(database);
    // Marked safe for parallel workers: a statement naming a function that is
    // not is planned without them, however many rows it sums. A data base
    // holding the unmarked ones of an earlier version has them replaced.
    if (q.exec(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                              "WHERE p.proname = 'centimos' AND p.proparallel = 's' AND n.nspname = current_schema()")) &&
        q.next() && q.value(0).toInt() >= 2)
        return true;
    // A station that creates it at the same moment may win: what counts is
    // that it is there afterwards.
    q.exec(QStringLiteral("CREATE OR REPLACE FUNCTION centimos(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
                          "PARALLEL SAFE AS 'SELECT round($1, 2)'"));
    q.exec(QStringLiteral("CREATE OR REPLACE FUNCTION centimos(double precision) RETURNS numeric LANGUAGE sql "
                          "IMMUTABLE PARALLEL SAFE AS 'SELECT round(CAST($1 AS numeric), 2)'"));
    return q.exec(QStringLiteral("SELECT centimos(CAST(2.675 AS double precision))")) && q.next();
}

}  // namespace db
