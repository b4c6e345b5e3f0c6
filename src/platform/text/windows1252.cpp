#include "platform/text/windows1252.h"

namespace text {

namespace {

// The characters of bytes 0x80-0x9F. The five bytes the code page leaves
// unassigned map to the control character of the same number.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The byte of one code point, or '?' when the code page lacks it.
char byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp)
            return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray toWindows1252(const QString &s)
{
    QByteArray out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            out += '?';  // one character, beyond the code page
            ++i;
        } else if (c.isSurrogate()) {
            out += '?';
        } else {
            out += byteOf(c.unicode());
        }
    }
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += (u >= 0x80 && u <= 0x9F) ? QChar(high[u - 0x80]) : QChar(u);
    }
    return out;
}

}  // namespace text
