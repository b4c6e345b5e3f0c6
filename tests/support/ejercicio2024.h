#pragma once
// The sample year 2024 the accounting tests share: an open firm working in
// 2024 whose journal "T_2024" holds eight balanced entries, and whose chart
// holds every account they move except the customer 430000001 (customers
// get no chart row), with the three-digit group of each.
//
//   1 02/01 572000000 D 10.000          / 100000000 H 10.000
//   2 15/02 600000000 D 4.000, 472000000 D 840 / 400000001 H 4.840
//   3 20/03 430000001 D 12.100          / 700000000 H 10.000, 477000000 H 2.100
//   4 30/04 640000000 D 2.000           / 572000000 H 2.000
//   5 31/05 662000000 D 100             / 572000000 H 100
//   6 15/06 572000000 D 10.000          / 430000001 H 10.000
//   7 30/06 400000001 D 4.840           / 572000000 H 4.840
//   8 10/07 708000000 D 500             / 572000000 H 500
//
// Debit and credit each sum 44.380,00; the groups' debit balances and credit
// balances each sum 22.100,00.

struct Sesion;

namespace testdb {

// Opens a fresh firm (see openFirm) in the working year 2024 and writes the
// sample year. Fails the test on error; call it through ASSERT_NO_FATAL_FAILURE.
void openSampleYear2024(Sesion &sesion);

// Writes the sample year into the open firm of `sesion`: the table "T_2024"
// (made when missing) and the chart rows the firm lacks.
void writeSampleYear2024(const Sesion &sesion);

}  // namespace testdb
