// Conversion and duplication of sales documents (see conversion.h).
#include "sales/conversion.h"

#include "platform/db/dates.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"

#include <QList>
#include <QVariantList>

using Documentos::Clase;
using Documentos::TipoDocumento;

namespace Conversion {

namespace {

// A number column whose plain digits are exactly the typed text: the number
// part serves the document index, the text part makes " 7" or "007" find
// nothing. Both values are bound.
QString condicionNumero(const QString &columna)
{
    // Both marks %1 take the same column, which leaves two placeholders to be filled by
    // valoresNumero, number first and text second.
    return QStringLiteral("%1 = ? AND CAST(%1 AS varchar(20)) = ?").arg(columna);
}

// For "007" the values are 7 and "007": the number matches document 7, but its text "7" does not.
// Letters convert to 0, whose text "0" differs from them as well.
QVariantList valoresNumero(const QString &texto) { return {texto.toLongLong(), texto}; }

// A line of a source, as it is copied: REF, CONCEPTO, UNID, PREUNID, IVA,
// RETENCION, REQ, GAR_ART, NLINEA.
using Linea = QVariantList;

// One source of a new document: its entry and its lines.
struct Origen {
    // Kept as typed, because the heading line shows this text.
    QString entrada;
    QList<Linea> lineas;
};

std::optional<QList<Linea>> leerLineas(db::Connection &conexion, const TipoDocumento &origen, const QString &entrada,
                                       QString *error)
{
    // The line table is matched on COD_ART with the same exact-text rule that Buscar_Origen uses
    // on the header. The nine columns stand in the order of Linea, which the INSERT in escribir
    // repeats after COD_ART.
    auto query = conexion.select(QStringLiteral("SELECT REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ, GAR_ART, "
                                                "NLINEA FROM %1 WHERE %2 ORDER BY %3")
                                     .arg(origen.T_Articulos, condicionNumero(QStringLiteral("COD_ART")),
                                          Documentos::Orden_Lineas()),
                                 valoresNumero(entrada));
    // Here and in escribir and crear `error` is written without a null test, so Convertir and
    // Duplicar always pass the address of a real string.
    if (!query) {
        *error = conexion.lastError();
        return std::nullopt;
    }
    QList<Linea> lineas;
    while (query->next()) {
        Linea linea;
        for (int i = 0; i < 9; ++i)
            linea << query->value(i);
        lineas << linea;
    }
    return lineas;
}

// Writes the new document `numero` of `destino`: the header, then for each
// source its heading line (when `palabra` is not empty; the lines are then
// numbered 1..n) and its lines. One transaction.
bool escribir(db::Connection &conexion, const TipoDocumento &origen, const TipoDocumento &destino, qint64 numero,
              const Cabecera_Origen &cabecera, const QStringList &entradas, const QString &palabra, const QDate &hoy,
              QString *error)
{
    // Opened before the sources are read, so reading and writing share one transaction. Each
    // return before the commit leaves the new document uncommitted.
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive()) {
        *error = conexion.lastError();
        return false;
    }
    QList<Origen> origenes;
    // All sources are read before the first INSERT, so the line count is known while nothing has
    // been written yet.
    qint64 total = 0;
    for (const QString &entrada : entradas) {
        auto lineas = leerLineas(conexion, origen, entrada, error);
        if (!lineas)
            return false;
        // A heading counts as a line: two entries with 3 and 0 lines give (3 + 1) + (0 + 1) = 5. A
        // duplication has no headings and counts its lines alone.
        total += lineas->size() + (palabra.isEmpty() ? 0 : 1);
        origenes << Origen{entrada, *lineas};
    }
    // This limit is what keeps the 16-bit counter below in range: with 32767 lines the last number
    // handed out is 32767.
    if (total > Max_Lineas) {
        *error = QStringLiteral("El documento tendria %1 lineas; no puede tener mas de %2. No se ha escrito nada.")
                     .arg(total)
                     .arg(Max_Lineas);
        return false;
    }

    if (!conexion.exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, TIPO, OBRA_FACTV, FORMA_PAGO, OBSER) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)")
                           .arg(destino.T_Principal),
                       {numero, db::toDbDate(hoy), cabecera.CLIENTE, cabecera.TIPO, cabecera.OBRA_FACTV,
                        cabecera.FORMA_PAGO, cabecera.OBSER})) {
        *error = conexion.lastError();
        return false;
    }
    // Prepared once and run again for each line with other values.
    auto insertar = conexion.prepare(QStringLiteral("INSERT INTO %1 (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                                    "RETENCION, REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                         .arg(destino.T_Articulos));
    if (!insertar) {
        *error = conexion.lastError();
        return false;
    }
    auto escribirLinea = [&](const Linea &linea) {
        // The new document's number goes in front of the nine values of the line, which makes the
        // ten the statement expects; the source's own COD_ART is never copied.
        if (insertar->exec(QVariantList{numero} + linea))
            return true;
        *error = insertar->lastError();
        return false;
    };
    qint16 nlinea = 1;
    for (const Origen &o : origenes) {
        if (!palabra.isEmpty()) {
            const QString concepto = QStringLiteral("--- %1 %2 ---").arg(palabra, o.entrada);
            // The values follow the column order of Linea; units and price of 0 keep the heading
            // out of every total, whatever its VAT.
            if (!escribirLinea({QStringLiteral(" "), concepto, 0, 0, 16, 0, 0, QStringLiteral(""), nlinea++}))
                return false;
        }
        // Taken by value, since the line number may be replaced in the copy.
        for (Linea linea : o.lineas) {
            // Index 8 is NLINEA. Without headings the stored number stays, null included, which is
            // how a duplicate keeps its source's numbering.
            if (!palabra.isEmpty())
                linea[8] = nlinea++;
            if (!escribirLinea(linea))
                return false;
        }
    }
    if (!transaccion.commit()) {
        *error = conexion.lastError();
        return false;
    }
    return true;
}

// Makes document `destino` under a number held from the number service for
// as long as it is being written.
std::optional<qint64> crear(const Sesion &sesion, const TipoDocumento &origen, const TipoDocumento &destino,
                            const Cabecera_Origen &cabecera, const QStringList &entradas, const QString &palabra,
                            const QDate &hoy, QString *error)
{
    // Checked before a number is asked for, so an unknown table ends the call with no number to
    // release.
    if (!Documentos::Tablas_Validas(origen, error) || !Documentos::Tablas_Validas(destino, error))
        return std::nullopt;
    const auto numero = Numeracion::Nuevo_Numero_Destino(sesion, destino, hoy, error);
    if (!numero)
        return std::nullopt;
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    // The comma expression stores the connection's message and yields false, so a connection that
    // does not open still reaches the release below.
    const bool hecho = conexion.isOpen()
                           ? escribir(conexion, origen, destino, *numero, cabecera, entradas, palabra, hoy, error)
                           : (*error = conexion.lastError(), false);
    // Runs after success and failure alike, and only once escribir has finished, so the number
    // stays held until the document is committed or given up.
    Numeracion::Liberar_Numero(sesion, destino, *numero);
    return hecho ? numero : std::nullopt;
}

}  // namespace

std::optional<Cabecera_Origen> Buscar_Origen(db::Connection &conexion, const TipoDocumento &origen,
                                             const QString &texto, QString *error)
{
    // Duplicar relies on this: with an empty text, nullopt means not found; with a filled one, a
    // failure.
    if (error)
        error->clear();
    if (!Documentos::Tablas_Validas(origen, error))
        return std::nullopt;
    auto query = conexion.select(
        QStringLiteral("SELECT CLIENTE, TIPO, OBRA_FACTV, FORMA_PAGO, OBSER FROM %1 WHERE %2")
            .arg(origen.T_Principal, condicionNumero(QStringLiteral("COD_FACTV"))),
        valoresNumero(texto));
    if (!query) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    if (!query->next())
        return std::nullopt;
    return Cabecera_Origen{query->value(0), query->value(1), query->value(2), query->value(3), query->value(4)};
}

QString Palabra(const TipoDocumento &origen)
{
    // The empty result is also a signal: Convertir refuses a source without a word, and crear
    // given an empty word writes no headings.
    switch (origen.clase) {
    case Clase::Presupuesto:
        return QStringLiteral("PRESUPUESTO");
    case Clase::Albaran:
        return QStringLiteral("ALBARAN");
    case Clase::Factura:
    case Clase::Compra:
        break;
    }
    return QString();
}

QString No_Existe(const TipoDocumento &origen)
{
    return QStringLiteral("El numero de ") + Palabra(origen).toLower() + QStringLiteral(" no existe");
}

QString Titulo_No_Existe() { return QStringLiteral("Duplicacion de Presupuestos"); }

std::optional<qint64> Convertir(const Sesion &sesion, const TipoDocumento &origen, const TipoDocumento &destino,
                                const Cabecera_Origen &cabecera, const QStringList &entradas, const QDate &hoy,
                                QString *error)
{
    QString propio;
    // Gives the functions below a string to write to even when the caller passed no `error`.
    QString &texto = error ? *error : propio;
    const QString palabra = Palabra(origen);
    // Refuses invoices and purchases as sources, and a kind converted into itself; copying a
    // quotation goes through Duplicar instead.
    if (palabra.isEmpty() || origen.clase == destino.clase) {
        texto = QStringLiteral("No se puede convertir de ") + origen.T_Principal + QStringLiteral(" a ") +
                destino.T_Principal;
        return std::nullopt;
    }
    // Without this test a document with a header and no lines would be written.
    if (entradas.isEmpty()) {
        texto = QStringLiteral("No hay documentos que convertir");
        return std::nullopt;
    }
    return crear(sesion, origen, destino, cabecera, entradas, palabra, hoy, &texto);
}

Estado Duplicar(const Sesion &sesion, const QString &texto, const QDate &hoy, qint64 *numero, QString *error)
{
    QString propio;
    QString &mensaje = error ? *error : propio;
    const TipoDocumento &presupuestos = Documentos::Tipo_Documento(Clase::Presupuesto);
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen()) {
        mensaje = conexion.lastError();
        return Estado::Fallo;
    }
    const auto cabecera = Buscar_Origen(conexion, presupuestos, texto, &mensaje);
    // Buscar_Origen empties the message first, so an empty one here can only come from a search
    // that ran and found nothing.
    if (!cabecera)
        return mensaje.isEmpty() ? Estado::No_Existe : Estado::Fallo;
    // The empty word turns off headings and renumbering. The typed text can serve as the entry
    // because the search has just matched it exactly.
    const auto nuevo = crear(sesion, presupuestos, presupuestos, *cabecera, {texto}, QString(), hoy, &mensaje);
    if (!nuevo)
        return Estado::Fallo;
    if (numero)
        *numero = *nuevo;
    return Estado::Hecho;
}

}  // namespace Conversion
