#pragma once
// The program folder and the files in it.
//
// The program folder is the current directory. Every file the program names
// bare lives there, and names are matched without regard to letter case
// ("8.MDB" finds "8.mdb"), as users of the program expect.

#include <QString>

namespace os {

// Absolute path of the program folder (the current directory).
QString programFolder();

// Path of the file called `name` in the program folder. When a file of that
// name exists in any letter case, its real path is returned; otherwise the
// path of `name` as given, ready to be created. A name holding a folder part
// is resolved against the program folder with the last part matched.
QString pathOf(const QString &name);

// Whether a file named `name` exists in the program folder, in any letter case.
bool fileExists(const QString &name);

// Copies `from` over `to` (both resolved with pathOf), replacing `to`.
// The copy is written beside the target first and renamed into place, so the
// target is either the old file or the whole new one. Returns false and fills
// `error` when anything fails.
bool copyReplacing(const QString &from, const QString &to, QString *error = nullptr);

// Removes the file (resolved with pathOf). A missing file is not an error.
bool removeFile(const QString &name, QString *error = nullptr);

}  // namespace os
