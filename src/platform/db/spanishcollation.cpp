#include "platform/db/spanishcollation.h"

#include <cstring>
#include <string>
#include <unicode/ucol.h>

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

namespace {

// The Spanish collator at secondary strength: letter case ignored, accents
// not. One per thread, opened at first use.
UCollator *collator()
{
    struct Holder {
        UCollator *c = nullptr;
        Holder()
        {
            UErrorCode status = U_ZERO_ERROR;
            c = ucol_open("es_ES", &status);
            if (U_FAILURE(status))
                c = nullptr;
            else
                ucol_setStrength(c, UCOL_SECONDARY);
        }
        ~Holder()
        {
            if (c)
                ucol_close(c);
        }
    };
    thread_local Holder holder;
    return holder.c;
}

// Decodes UTF-8 and folds letter case a character at a time (simple
// folding, as QString::toCaseFolded). Plain ASCII folds without decoding.
void foldUtf8(const char *text, int length, std::u32string &out)
{
    out.clear();
    out.reserve(size_t(length));
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const auto *end = p + length;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out.push_back(char32_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
            ++p;
            continue;
        }
        char32_t cp = 0xFFFD;
        int extra = 0;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        ++p;
        for (int i = 0; i < extra && p < end && (*p & 0xC0) == 0x80; ++i, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        out.push_back(QChar::toCaseFolded(cp));
    }
}

std::u32string folded(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::u32string out;
    foldUtf8(utf8.constData(), int(utf8.size()), out);
    return out;
}

int compareUtf8(const char *a, int lenA, const char *b, int lenB)
{
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0;
    if (UCollator *c = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a, lenA, b, lenB, &status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    // Equal to the collator: equal when they differ only in letter case,
    // otherwise a fixed order keeps the order total.
    thread_local std::u32string fa, fb;
    foldUtf8(a, lenA, fa);
    foldUtf8(b, lenB, fb);
    const int order = fa.compare(fb);
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

// LIKE over folded texts: '%' any run, '_' one character, `escape` (0 for
// none) makes the next pattern character literal.
bool likeFolded(const std::u32string &p, const std::u32string &v, char32_t escape)
{
    // Iterative wildcard matching with back-tracking to the last '%'.
    size_t pi = 0, vi = 0;
    size_t starP = std::u32string::npos, starV = 0;
    while (vi < v.size()) {
        if (pi < p.size()) {
            const char32_t c = p[pi];
            if (escape && c == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == v[vi]) {
                    pi += 2;
                    ++vi;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++pi;
                starV = vi;
                continue;
            } else if (c == U'_' || c == v[vi]) {
                ++pi;
                ++vi;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP;
        vi = ++starV;
    }
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

}  // namespace

QString foldCase(const QString &text) { return text.toCaseFolded(); }

int spanishCompare(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

bool spanishLike(const QString &pattern, const QString &value, QChar escape)
{
    return likeFolded(folded(pattern), folded(value), escape.isNull() ? 0 : QChar::toCaseFolded(escape.unicode()));
}

namespace {

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return compareUtf8(static_cast<const char *>(a), lenA, static_cast<const char *>(b), lenB);
}

void dropPattern(void *p) { delete static_cast<std::u32string *>(p); }

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // like(pattern, value[, escape]); NULL on either side gives NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        std::u32string e;
        foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])), sqlite3_value_bytes(argv[2]), e);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    // The pattern is folded once per statement, the value once per row.
    auto *pattern = static_cast<std::u32string *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        pattern = new std::u32string;
        foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), *pattern);
        sqlite3_set_auxdata(context, 0, pattern, dropPattern);
        pattern = static_cast<std::u32string *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {  // not kept (the pattern is not a constant): fold it for this row
            std::u32string once;
            foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), once);
            thread_local std::u32string value;
            foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]), value);
            sqlite3_result_int(context, likeFolded(once, value, escape) ? 1 : 0);
            return;
        }
    }
    thread_local std::u32string value;
    foldUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]), value);
    sqlite3_result_int(context, likeFolded(*pattern, value, escape) ? 1 : 0);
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
