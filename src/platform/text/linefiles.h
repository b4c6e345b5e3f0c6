#pragma once
// Line files: the configuration-style files of the program (".CFG",
// "version.txt", label layouts), one item per line, usually quoted, in
// Windows-1252 with CR LF line ends.
//
// Paths are used as given; resolving names in the program folder is the
// caller's business.

#include <QString>
#include <QStringList>
#include <optional>

namespace text {

// Reads the whole file as Windows-1252 and splits it into lines. CR LF ends a
// line, and so does a lone LF; a lone CR is kept as part of the line. A
// missing final line end is tolerated (the last line still counts), and a
// final line end does not add an empty line: "a\r\nb" and "a\r\nb\r\n" are
// both {"a", "b"}; an empty file is no lines. nullopt when the file cannot be
// opened.
std::optional<QStringList> readLines(const QString &path);

// Writes each line followed by CR LF, in Windows-1252 (characters outside it
// become '?'), replacing the file as a whole: until the new text is complete
// the old file stays. A line break inside a line (text pasted from a
// document) is written as a blank, so the file keeps one line per item.
// Returns false and fills `error` when the file cannot be written.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The item between double quotes, nothing escaped: "ABC" -> "\"ABC\"".
QString quoted(const QString &item);

// The reverse of quoted: blanks around `line` are dropped and then one pair of
// surrounding double quotes, if both are there. Otherwise the trimmed line.
QString unquoted(const QString &line);

}  // namespace text
