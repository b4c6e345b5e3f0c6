#pragma once
// The year's amortisation of the investment goods booked into the working
// year's journal: one entry per provision account, a credit line for each
// good on its amortisation account and a debit line with their sum on the
// provision account, dated 31 December of the working year, "Amortizaciones".
// The booking drives the journal window as a user would (its add-line and
// save buttons), so the window's numbering and saving rules apply.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class FrmPadre;

namespace Amortizacion {

// One good of the register as the booking reads it.
struct Bien {
    qint64 id = 0;
    QString C_Amort;
    QString N_Amort;
    std::optional<db::Money> V_Amort;
    std::optional<QDate> F_Ult;
    std::optional<QDate> F_Fin;
};

// The distinct provision accounts of the register in account order, the
// empty one left out (no good without a provision account is booked);
// nullopt (with `error`) when the register cannot be read.
std::optional<QStringList> Grupos(db::Connection &conexion, QString *error = nullptr);
// The goods of one provision account.
std::optional<QList<Bien>> Bienes(db::Connection &conexion, const QString &C_Dot, QString *error = nullptr);

// Whether the good holds what its line needs: an amortisation account, an
// amount and both dates.
bool Completo(const Bien &bien);
// Whether it is booked: the year of its last amortisation not after the
// year its amortisation ends.
bool Se_Amortiza(const Bien &bien);

// The menu item "Insertar B. de Inversion": asks first, then books the
// register in one transaction through the journal window and closes it.
// Goods lacking an account, an amount or a date are left out of the booking
// and of their group's sum, and named in a message at the end.
void Insertar_BInversion_Click(FrmPadre &padre);

}  // namespace Amortizacion
