#pragma once
// Copies of SQLite data-base files, made through the engine and never as raw
// bytes: the source is opened as a data base (a journal left by a killed
// writer is rolled back first) and read in one read transaction, so the copy
// is a consistent picture even while other connections write to it. The
// copy is written beside the target, checked, and only then renamed over the
// target, after any journal left beside the target is removed, so no old
// journal can ever be applied to the new file.

#include <QString>

namespace db {

struct CopyOptions {
    // Where the copy is written before it takes the target's place (a name
    // of the program folder or a path); empty: beside the target.
    QString temporary;
    // Refuse when any connection, of any station, has the target open.
    bool targetUnused = false;
};

// Copies the data base `from` over `to` (names of the program folder or
// paths); `from` and `to` may be the same file, which compacts it. False with
// `error`, naming the file at fault, when anything fails; `to` is then as it was.
bool copyDatabase(const QString &from, const QString &to, QString *error = nullptr, const CopyOptions &options = {});

}  // namespace db
