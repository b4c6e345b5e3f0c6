#pragma once
// Compaction of a firm's data-base file: the engine writes a compacted copy
// into a temporary file, the copy is checked, and only then it takes the
// firm file's place in one rename. At no moment is the firm's data only in
// the temporary file.

#include <QString>

namespace Compactacion {

// Compacts `pathFuente` into `pathDestino` and puts the result in place of
// `pathFuente`. A data base another station is using is refused. False with
// `error` on any failure; the firm's file is then as it was.
bool Compactar_Base(const QString &pathFuente, const QString &pathDestino, QString *error);

}  // namespace Compactacion
