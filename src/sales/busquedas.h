#pragma once
// The searches of the document list: the documents of the kind, of any
// year, whose date (as dd/mm/yyyy) or customer name contains a typed text.
// The typed text is a bound parameter inside "%" + text + "%": "%" and "_"
// typed by the user keep their wildcard meaning, anything else (an
// apostrophe too) is taken literally, and letter case is ignored.

#include "platform/db/connection.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace Documentos {
struct TipoDocumento;
}

namespace Busquedas {

// A condition of the list query with '?' placeholders on the columns FECHA
// (of the header) and NOMBRE (of the joined customer), and its values.
struct Filtro {
    QString where;
    QVariantList params;
};

// The rows whose date `columna`, written dd/mm/yyyy, contains `texto`
// ("25/03/2017" one day, "/03/2017" a month, "2016" a year; empty: every
// dated row). A whole day, month or year also bounds the stored date, so an
// index on the date column serves it.
Filtro Buscar_por_Fecha(db::Engine motor, const QString &texto, const QString &columna = QStringLiteral("FECHA"));

// The documents whose customer's name contains `texto` (empty: every
// document whose customer exists).
Filtro Buscar_por_Cliente(const QString &texto);

// The working year's list of `tipo` (its header as D): the documents dated in
// `ano`. The rows are read along the number index, down from the year's
// highest number, so that the list's last rows are found, joined and summed
// without touching any other; the dates only filter. nullopt (the reason in
// the connection's lastError) when the data base fails.
std::optional<Filtro> Ano_De_Trabajo(db::Connection &conexion, const Documentos::TipoDocumento &tipo, int ano);

}  // namespace Busquedas
