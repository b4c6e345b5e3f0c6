#pragma once
// The open firm the window tests work on.

#include <QString>
#include <QVariant>
#include <QVariantList>

struct Sesion;

namespace testdb {

// Writes the data link "1.UDL" naming a fresh data base (see fresh()) with
// every table of a firm and no rows, and points `sesion` at it: settings file
// "1.CFG", year 2026. Fails the test on error; call it through
// ASSERT_NO_FATAL_FAILURE.
void openFirm(Sesion &sesion);

// Runs one statement on the open firm's data base, with its values bound;
// a statement that does not run fails the test.
void ejecutar(const Sesion &sesion, const QString &sql, const QVariantList &valores = {});
// The first value of the first row of `sql`.
QVariant valor(const Sesion &sesion, const QString &sql, const QVariantList &valores = {});

}  // namespace testdb
