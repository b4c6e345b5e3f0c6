#pragma once
// The statements of every listing kind: from the prepared columns and the
// filter boxes as typed, the main statement (one row per listing line), the
// grand totals (one row), the VAT breakdown (one row per rate), the title
// and the condition line. Every value the user typed is checked first and
// then bound as a parameter; nothing typed is written into a statement.

#include "listings/columnas.h"
#include "listings/modelolistado.h"

#include <QString>
#include <variant>

namespace Listados {

// The filter boxes of the preparation window, as typed.
struct Filtros {
    QString FechaIni, FechaFin;      // TxtFechaIni, TxtFechaFin
    QString Cliente;                 // TxtCliente: a customer code, or the book's text to look for
    QString Proveedor;               // TxtProveedor
    QString CodigoIni, CodigoFin;    // TxtCodigoInicial, TxtCodigoFinal
    QString CantIni, CantFin;        // TxtCantIni, TxtCantFin
    QString Trimestre;               // CmbTrimestre: "Indiferente", "1".."4"
    QString SujetoPasivo;            // CmbSujetoPasivo: "Indiferente", "Si", "No"
};

struct Sentencias {
    Sentencia principal;
    Sentencia totales;   // empty for the kinds without totals
    Sentencia desglose;  // empty for the kinds without a VAT table
    QString Title;
    QString Condition;
    bool conTotales = false;
    bool conDesglose = false;
};

// A box whose text cannot enter the listing: the message names it, and
// `caja` is the object name of the box to give the focus to.
struct ErrorEntrada {
    QString mensaje;
    QString caja;
};

// The kinds that can be built: the fifteen of the Listados menu.
bool Tipo_Conocido(const QString &tipo);

std::variant<Sentencias, ErrorEntrada> Construir_Sentencias(const QString &tipo, const Preparacion &p,
                                                             const Filtros &f);

}  // namespace Listados
