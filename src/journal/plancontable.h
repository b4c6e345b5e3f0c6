#pragma once
// The chart of accounts as the chart window lists and keeps it: the accounts
// of T_CUENTAS with the sums booked on them in the working year, adding and
// changing accounts, and loading a chart from a text file.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace PlanContable {

// Which accounts the list shows. Each pattern is a LIKE pattern ("%" and "_"
// are wildcards, letter case is ignored); without one the column is not
// looked at. Without sums the accounts come with code and name only.
struct Filtro {
    std::optional<QString> codigo;
    std::optional<QString> descripcion;
    bool sumas = true;
};

// Every account.
Filtro Todas();
// The accounts whose name contains `texto`; every account when it is empty.
Filtro Por_Nombre(const QString &texto);
// The accounts whose code begins with `texto`; every account when it is empty.
Filtro Por_Codigo(const QString &texto);

// The sums view of the accounts of a filter, as a list read a page at a time
// in the order of the code: its columns are the code, the name and the sums
// of Debe and Haber of the account's lines in the journal table `ejercicio`
// of the working year ("T_<yyyy>"), empty for an account with no line there
// and for every account when there is no such table. Each sum is read on
// the table's index on the account, built here when the table lacks it.
struct Vista {
    QString columnas;
    QString from;
    QString where;  // with '?' placeholders, or empty
    QVariantList parametros;
    QString orden;  // the code: it tells accounts apart
};
Vista Vista_Sumas(db::Connection &conexion, const QString &ejercicio, const Filtro &filtro);

// Adds an account; a code already in use is refused by the data base. False
// with `error` on failure or when the code or the name is empty.
bool Agregar_Cuenta(db::Connection &conexion, const QString &codigo, const QString &descripcion,
                    QString *error = nullptr);

// Writes code and name over the account stored as `codigoAnterior`. False
// with `error` on failure, when the code or the name is empty, or when that
// account no longer exists.
bool Modificar_Cuenta(db::Connection &conexion, const QString &codigoAnterior, const QString &codigo,
                      const QString &descripcion, QString *error = nullptr);

// A line of a chart file that was not imported.
struct Rechazo {
    int linea = 0;  // from 1
    QString texto;
    QString motivo;
};

struct Importacion {
    bool leido = false;  // false: the file could not be read
    int importadas = 0;
    QList<Rechazo> rechazadas;
};

// Imports a chart file: Windows-1252 text, one account a line written as
// the code, a ".", and the name up to the end of the line (later dots and
// blanks belong to the name; nothing is trimmed). The first line without a
// "." ends the file. Each account is written on its own, so a line the data
// base refuses (a code already present, a code longer than 9 characters or a
// name longer than 50) is skipped and the others stay.
Importacion Importar(db::Connection &conexion, const QString &fichero);

}  // namespace PlanContable
