#pragma once
// Numbers of new documents, sales and purchases. Every place that makes a document (the
// list's new document, conversion, duplication, an invoice from a ticket)
// asks here, so that no number ever serves two documents:
//
//   - the caller's rule gives a candidate (Candidato_Listado for the list,
//     Candidato_Destino for the others);
//   - Reservar_Numero takes, from the candidate up, the first number that no
//     stored header or line of the kind carries (whatever its date) and that
//     nobody holds, and holds it: in multi-user mode with the kind's lock row
//     in T_BLOQUEO (one insert that only one station can win), in single-user
//     mode in this program's own list of held numbers of that data base;
//   - the caller stores its document and lets the number go with
//     Liberar_Numero (the editor, when it closes).

#include "sales/documentos.h"
#include "shell/sesion.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Numeracion {

// The first number of the year of `hoy`: yyyy0001.
qint64 Primer_Numero(const QDate &hoy);

// The list's candidate: the highest number among the documents dated in the
// working year `ano`, plus one; the first number of today's year when there
// are none. nullopt with the engine's text on failure.
std::optional<qint64> Candidato_Listado(db::Connection &conexion, const Documentos::TipoDocumento &tipo, int ano,
                                        const QDate &hoy, QString *error);

// The candidate of conversion, duplication and invoices from tickets: the
// highest number of the destination's header table, plus one, whatever its
// date; the first number of today's year when the table is empty.
std::optional<qint64> Candidato_Destino(db::Connection &conexion, const Documentos::TipoDocumento &tipo,
                                        const QDate &hoy, QString *error);

// The candidate of purchase invoices: the highest stored number of the
// series of year `ano` (ano0001 to ano9999), plus one, whatever its date;
// ano0001 when the series is empty. nullopt with a message when the series
// is full or the data base fails.
std::optional<qint64> Candidato_Serie(db::Connection &conexion, const Documentos::TipoDocumento &tipo, int ano,
                                      QString *error);

// Holds and returns the first free number from `candidato` up (see above).
// Numbers are skipped without a word. nullopt with a message when the data
// base fails.
std::optional<qint64> Reservar_Numero(const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                                      qint64 candidato, QString *error);

// Holds the number of a stored document while an editor has it open, so
// that no new document is given it should the stored one be deleted
// meanwhile. False when it is held already (by another editor or station)
// or cannot be held; the caller then lets nothing go.
bool Retener_Numero(const Sesion &sesion, const Documentos::TipoDocumento &tipo, qint64 numero);

// Lets a held number go. False when the data base could not be reached (the
// lock row then stays until the locks are released from the main window).
bool Liberar_Numero(const Sesion &sesion, const Documentos::TipoDocumento &tipo, qint64 numero);

// The list's new document: its candidate in the session's working year,
// held. nullopt with a message on failure.
std::optional<qint64> Nuevo_Numero_Listado(const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                                           const QDate &hoy, QString *error);

// A new document numbered in the series of the session's working year,
// held. nullopt with a message on failure.
std::optional<qint64> Nuevo_Numero_Serie(const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                                         QString *error);

// A document made in one go in the tables of `tipo`: its candidate, held
// until the caller has stored it and lets it go.
std::optional<qint64> Nuevo_Numero_Destino(const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                                           const QDate &hoy, QString *error);

}  // namespace Numeracion
