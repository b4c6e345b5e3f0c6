#pragma once
// Booking one invoice into the working year's journal: up to eight lines,
// each taken only when it has a date, all under one new entry number, in one
// transaction.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QList>
#include <QString>

namespace AgregarLibro {

// The texts of one line of the booking window.
struct LineaCajas {
    QString Fecha, Cuenta, Descripcion, Debe, Haber;
};

struct Resultado {
    enum class Estado {
        Agregado,        // the entry was written
        SinLineas,       // no line has a date: nothing written
        LineaErronea,    // a dated line does not read: nothing written
        SinTabla,        // the year's table does not exist
        ErrorBase,       // the data base refused; everything rolled back
    } estado = Estado::ErrorBase;
    qint32 asiento = 0;  // the entry written
    int lineas = 0;      // how many lines it has
    int linea = -1;      // the line that does not read (0 to 7)
    QString caja;        // its box: "TxtFecha", "TxtDebe" or "TxtHaber"
    QString mensaje;     // what to tell the user when not written
};

// Checks every dated line first (a real dd/mm/yyyy date; account and
// description within their columns; amounts as the editors display them, an
// empty one counting 0), then, under the table's write lock, numbers the
// entry with the next free number above the year's highest (1 in an empty
// year; a number a journal window holds is skipped) and writes each dated
// line in order. The entry's balance is not checked.
Resultado Contabilizar(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                       const QList<LineaCajas> &lineas);

}  // namespace AgregarLibro
