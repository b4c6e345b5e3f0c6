#pragma once
// The open firm the window tests work on.

struct Sesion;

namespace testdb {

// Writes the data link "1.UDL" naming a fresh data base (see fresh()) with
// every table of a firm and no rows, and points `sesion` at it: settings file
// "1.CFG", year 2026. Fails the test on error; call it through
// ASSERT_NO_FATAL_FAILURE.
void openFirm(Sesion &sesion);

}  // namespace testdb
