#pragma once
// Documents made in one go from stored ones: a conversion (quotations into a
// delivery note or an invoice, delivery notes into an invoice) and the
// duplication of a quotation. The new document takes its number from the
// number service (Numeracion) and today's date; its header data come from one
// source header, its lines from the sources' lines. Everything one operation
// writes is one transaction: either the whole document is stored or nothing.
// The sources are only read.

#include "sales/documentos.h"
#include "shell/sesion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace Conversion {

// The header data a new document copies from its source: every header
// column but the number and the date, empty values included.
struct Cabecera_Origen {
    QVariant CLIENTE;
    QVariant TIPO;
    QVariant OBRA_FACTV;
    QVariant FORMA_PAGO;
    QVariant OBSER;
};

// The header of `origen` whose number, written in plain digits, is exactly
// `texto` ("20260001"; " 20260001", "020260001" or letters find nothing).
// nullopt when there is none (`error` empty) or the data base fails (`error`
// says why).
std::optional<Cabecera_Origen> Buscar_Origen(db::Connection &conexion, const Documentos::TipoDocumento &origen,
                                             const QString &texto, QString *error);

// The word naming a source of the kind in heading lines: "PRESUPUESTO" or
// "ALBARAN"; empty for invoices, which are no source.
QString Palabra(const Documentos::TipoDocumento &origen);

// "El numero de presupuesto no existe" (or albaran), and its title.
QString No_Existe(const Documentos::TipoDocumento &origen);
QString Titulo_No_Existe();

// The most lines a new document may get: they are numbered 1..n in a 16-bit
// whole number.
constexpr int Max_Lineas = 32767;

// Converts the documents `entradas` (numbers as typed, in order, repeats
// included) of kind `origen` into one new document of kind `destino`, with
// the header data `cabecera`. For each entry a heading line
// "--- <Palabra> <entry> ---" (no article, 0 units at price 0, VAT 16) and
// then copies of the entry's lines in their order; the new lines are
// numbered 1..n across all entries. An entry without lines (or no longer
// stored) gives its heading alone. The new number; nullopt with a message in
// `error` when nothing was written.
std::optional<qint64> Convertir(const Sesion &sesion, const Documentos::TipoDocumento &origen,
                                const Documentos::TipoDocumento &destino, const Cabecera_Origen &cabecera,
                                const QStringList &entradas, const QDate &hoy, QString *error);

enum class Estado { Hecho, No_Existe, Fallo };

// A copy of the quotation whose number is `texto` (plain digits, as in
// Buscar_Origen) as a new quotation: its header data and every line, line
// numbers kept as they stand (gaps and repeats too). Hecho with the new
// number in `numero`; No_Existe when there is no such quotation; Fallo with
// a message in `error`. Only Hecho writes anything.
Estado Duplicar(const Sesion &sesion, const QString &texto, const QDate &hoy, qint64 *numero, QString *error);

}  // namespace Conversion
