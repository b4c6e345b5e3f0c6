// A writer to a data base that the tests kill in the middle of its work, as a
// user kills the program during a long import.
//
// Each piece of work rewrites every row of T_IMPORTACION with N one higher
// (so a sound data base has one value of N in all its rows), with a small page
// cache that makes the engine write changed pages into the file long before
// the commit, as a large import does.
//
//   escritor <file> interrumpir   one large piece of work that also adds 3000
//                                 rows; says "escribiendo" once part of it has
//                                 reached the file, then waits to be killed
//   escritor <file> continuo      pieces of work one after another; says
//                                 "escribiendo" after the first one

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

bool exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}

bool trabajar(sqlite3 *db, bool filasNuevas)
{
    return exec(db, "UPDATE T_IMPORTACION SET N = N + 1, DATOS = randomblob(2000)") &&
           (!filasNuevas || exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO T_IMPORTACION SELECT (SELECT max(N) FROM T_IMPORTACION), "
                                     "randomblob(2000) FROM n"));
}

void avisar()
{
    std::puts("escribiendo");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 10000);
    if (!exec(db, "PRAGMA cache_size = 10"))
        return 1;
    if (std::strcmp(argv[2], "interrumpir") == 0) {
        if (!exec(db, "BEGIN IMMEDIATE") || !trabajar(db, true))
            return 1;
        avisar();
        for (;;)
            pause();
    }
    for (bool primera = true;; primera = false) {
        // Half of the time the file holds a piece of work half-done.
        if (!exec(db, "BEGIN IMMEDIATE") || !trabajar(db, false))
            return 1;
        usleep(20000);
        if (!exec(db, "COMMIT"))
            return 1;
        if (primera)
            avisar();
        usleep(20000);
    }
}
