#pragma once
// Windows-1252, the code page of the program's text files. Our own table, so
// no text codec has to be present.

#include <QByteArray>
#include <QString>

namespace text {

// Encodes `s` in Windows-1252 ("€" -> 0x80, "ñ" -> 0xF1). A character outside
// the code page becomes one '?'.
QByteArray toWindows1252(const QString &s);

// Decodes Windows-1252 bytes. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on, as on Windows, so
// they survive a round trip.
QString fromWindows1252(const QByteArray &bytes);

}  // namespace text
