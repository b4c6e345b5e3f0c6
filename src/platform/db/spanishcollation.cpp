#include "platform/db/spanishcollation.h"

#include <QCollator>
#include <QLocale>

// This file is built twice: into the program, and alone as a loadable SQLite
// extension (MOSTRADOR_SQLITE_EXTENSION) so that the standard SQLite tools
// read a firm's data base with the same collation and LIKE. An extension
// reaches SQLite through the routines the loading engine hands it.
#ifdef MOSTRADOR_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

namespace db {

QString foldCase(const QString &text) { return text.toCaseFolded(); }

int spanishCompare(const QString &a, const QString &b)
{
    const QString fa = foldCase(a);
    const QString fb = foldCase(b);
    if (fa == fb)
        return 0;
    thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(fa, fb);
    if (order != 0)
        return order < 0 ? -1 : 1;
    return fa < fb ? -1 : 1;  // keep a total order consistent with equality
}

bool spanishLike(const QString &pattern, const QString &value, QChar escape)
{
    const QString p = foldCase(pattern);
    const QString v = foldCase(value);
    // Iterative wildcard matching with back-tracking to the last '%'.
    qsizetype pi = 0, vi = 0, starP = -1, starV = -1;
    while (vi < v.size()) {
        if (pi < p.size()) {
            const QChar c = p.at(pi);
            if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
                if (p.at(pi + 1) == v.at(vi)) {
                    pi += 2;
                    ++vi;
                    continue;
                }
            } else if (c == u'%') {
                starP = ++pi;
                starV = vi;
                continue;
            } else if (c == u'_' || c == v.at(vi)) {
                ++pi;
                ++vi;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        vi = ++starV;
    }
    while (pi < p.size() && p.at(pi) == u'%')
        ++pi;
    return pi == p.size();
}

namespace {

QString textArg(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(value)) : QString();
}

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return spanishCompare(QString::fromUtf8(static_cast<const char *>(a), lenA),
                          QString::fromUtf8(static_cast<const char *>(b), lenB));
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // like(pattern, value[, escape]); NULL on either side gives NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(context, spanishLike(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
}

}  // namespace

bool registerSpanishText(sqlite3 *handle)
{
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation(handle, "ES", SQLITE_UTF8, nullptr, collate) == SQLITE_OK &&
           sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace db

#ifdef MOSTRADOR_SQLITE_EXTENSION
// The entry point SQLite looks for in "libmostrador_es".
extern "C" __attribute__((visibility("default"))) int sqlite3_mostradores_init(sqlite3 *handle, char **error,
                                                                                const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (db::registerSpanishText(handle))
        return SQLITE_OK;
    *error = sqlite3_mprintf("no se puede registrar la ordenacion ES");
    return SQLITE_ERROR;
}
#endif
