#pragma once
// The open firm the window tests work on.

#include <QString>
#include <QVariant>
#include <QVariantList>

struct Sesion;

namespace testdb {

// What the chart of accounts of the firm holds.
enum class PlanDeCuentas {
    Vacio,      // nothing: the test writes the accounts it needs
    Plantilla,  // the template's group accounts and detail accounts
};

// Writes the data link "1.UDL" naming a fresh data base (see fresh()) with
// every table of a firm and no rows but the template's statement layouts and,
// when asked, its chart of accounts, and points `sesion` at it: settings file
// "1.CFG", year 2026. Fails the test on error; call it through
// ASSERT_NO_FATAL_FAILURE.
void openFirm(Sesion &sesion, PlanDeCuentas plan = PlanDeCuentas::Vacio);

// Runs one statement on the open firm's data base, with its values bound;
// a statement that does not run fails the test.
void ejecutar(const Sesion &sesion, const QString &sql, const QVariantList &valores = {});
// The first value of the first row of `sql`.
QVariant valor(const Sesion &sesion, const QString &sql, const QVariantList &valores = {});

}  // namespace testdb
