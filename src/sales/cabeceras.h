#pragma once
// The header of one sales document as the editor shows and stores it, the
// customer it names, and the list of the working year's documents.

#include "sales/documentos.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace Documentos {

// The header columns the editor edits. OBRA_FACTV and TIPO are not edited:
// a new header leaves them empty and a stored one keeps them.
struct Cabecera {
    qint64 COD_FACTV = 0;
    QDate FECHA;
    QVariant CLIENTE;  // the customer's code; null when none
    QString FORMA_PAGO;
    QString OBSER;
};

// The stored header of document `numero`: nullopt when there is none, or
// (with the engine's text in `error`) when the data base fails.
std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero,
                                      QString *error);

// Stores `cabecera`: changes the stored header of its number, or adds it
// when there is none, in one transaction. False with the engine's text when
// the data base refuses it (nothing is then stored).
bool Guardar_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, const Cabecera &cabecera, QString *error);
// The same inside the caller's transaction (the kind's tables already
// checked): false with the connection's lastError().
bool Escribir_Cabecera(db::Connection &conexion, const TipoDocumento &tipo, const Cabecera &cabecera);

// A customer as the editor shows it: code, name, tax number, address,
// postcode, town and ledger account, and whether the equivalence surcharge
// applies.
struct ClienteDocumento {
    std::array<QString, 7> cajas;
    bool re = false;
};

// The customer whose code is `codigo`: nullopt when there is none (`error`
// then empty) or when the data base fails (`error` says why).
std::optional<ClienteDocumento> Leer_Cliente(db::Connection &conexion, const QVariant &codigo, QString *error);

// The list of documents of a kind: each header with its customer's name and
// tax number and its five totals. The totals are read per row on the line
// table's document index, so that a page of the list costs the same wherever
// it lies. Columns: COD_FACTV, FECHA, NOMBRE, DNI, TIPO and the five sums
// (named Expr1005 to Expr1009); COD_FACTV tells rows apart and orders them.
struct ConsultaListado {
    QString columnas;
    QString origen;
};
ConsultaListado Consulta_Listado(const TipoDocumento &tipo);
// Its position of the first total.
constexpr int PrimerTotalListado = 5;

}  // namespace Documentos
