#pragma once
// Zip archives protected by a password: the backup copies of a firm's data.
//
// Archives written here are encrypted with AES-256, which every current zip
// tool opens with the password. Reading also accepts the traditional zip
// encryption of copies made by older tools. Paths are used as given; callers
// resolve names of the program folder first. Nothing is written unless it is
// complete: files are written beside their target and renamed into place.
// Failures return false (or nothing) and fill `error` with a Spanish text.

#include <QString>
#include <QStringList>
#include <optional>

namespace os {

// Writes `archivePath` holding the one file `filePath` under its bare file
// name, encrypted with `password` (which may not be empty). An existing
// archive is replaced.
bool zipWithPassword(const QString &archivePath, const QString &filePath, const QString &password,
                     QString *error = nullptr);

// The names of the archive's entries. Every entry's data is read through and
// checked, so a wrong password or a damaged archive gives no list.
std::optional<QStringList> zipEntries(const QString &archivePath, const QString &password, QString *error = nullptr);

// Extracts the entry called `entryName` (letter case and any folder part of the
// stored name ignored) into `destPath`, replacing it. A wrong password, a
// missing entry or a damaged archive leaves `destPath` as it was.
bool unzipEntry(const QString &archivePath, const QString &entryName, const QString &destPath,
                const QString &password, QString *error = nullptr);

}  // namespace os
