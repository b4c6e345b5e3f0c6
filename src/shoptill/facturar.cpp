/*
 * Turns one stored ticket into an invoice and gives the year's empty tickets a line, both by
 * direct statements on the firm's data base. The conversion first counts the ticket's lines, then
 * takes an invoice number, and only then calls escribir, which writes the header, the invoice
 * lines and the ticket's offsetting lines inside one transaction. The number is released after
 * that step, whichever way it went. Both jobs read their rows into memory before inserting and
 * commit last, so an early exit leaves nothing committed.
 */
#include "shoptill/facturar.h"

#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"

namespace Facturar {

namespace {

using Estado = Resultado::Estado;

// Steps 1 to 3 of the conversion on an open connection, in one transaction.
bool escribir(db::Connection &c, qint32 ticket, qint64 factura, qint32 cliente, const QString &formaPago,
              const QDate &hoy, QString *error)
{
    db::Transaction t(c);
    // Takes the text at the moment of the failure, before another call on the connection can
    // replace it. `error` must not be null here.
    const auto fallo = [&] {
        *error = c.lastError();
        return false;
    };
    if (!t.isActive())
        return fallo();
    if (!c.exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO) VALUES (?, ?, ?, ?)"),
                {factura, db::toDbDate(hoy), cliente, formaPago}))
        return fallo();
    auto lineas = c.select(QStringLiteral("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART FROM T_ARTTICK "
                                          "WHERE COD_ART = ? ORDER BY ID_ART"),
                           {ticket});
    if (!lineas)
        return fallo();
    struct Linea {
        QVariant ref, concepto, unidades, precio, iva;
    };
    std::vector<Linea> filas;
    while (lineas->next()) {
        // A price of 12.10 with 10 % discount and 21 % VAT is stored as 12.10 * 0.9 / 1.21 = 9.00.
        // A null discount or rate reads as 0 and so leaves the price alone; a null price stays
        // null.
        const double descuento = lineas->value(4).toDouble();
        const double iva = lineas->value(5).toDouble();
        // The unit price after the discount, VAT taken out, not rounded here.
        const QVariant precio = lineas->value(3).isNull()
                                    ? QVariant()
                                    : QVariant(lineas->value(3).toDouble() * (1 - descuento / 100) / (1 + iva / 100));
        filas.push_back({lineas->value(0), lineas->value(1), lineas->value(2), precio, lineas->value(5)});
    }
    int nlinea = 0;
    for (const Linea &l : filas) {
        if (!c.exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ, "
                                   "NLINEA) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                    {factura, l.ref, l.concepto, l.unidades, l.precio, l.iva, ++nlinea}))
            return fallo();
    }
    // One offsetting line per rate, from the sums taken before any is added.
    auto tasas = c.select(QStringLiteral("SELECT IVA_ART, SUM(PRE_ART * UNI_ART * (1 - DESC_ART / 100)) FROM T_ARTTICK "
                                         "WHERE COD_ART = ? GROUP BY IVA_ART ORDER BY IVA_ART"),
                          {ticket});
    if (!tasas)
        return fallo();
    std::vector<std::pair<QVariant, QVariant>> sumas;
    while (tasas->next())
        sumas.emplace_back(tasas->value(0), tasas->value(1));
    const QString concepto = QStringLiteral("TICKET FACTURADO EN FACTURA NUM. %1").arg(factura);
    // The sums still have their VAT in and are written with -1 unit and no discount: 2 units at
    // 12.10 less 10 % add up to 21.78, and the new line counts -21.78.
    for (const auto &[iva, suma] : sumas) {
        if (!c.exec(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                   "VALUES (?, ?, -1, ?, 0, ?)"),
                    {ticket, concepto, suma, iva}))
            return fallo();
    }
    // A failed commit is reported like the other failures, through fallo, which returns false.
    return t.commit() || fallo();
}

}  // namespace

Resultado Convertir_Ticket_A_Factura(const Sesion &sesion, qint32 ticket, qint32 cliente, const QString &formaPago,
                                     const QDate &hoy)
{
    Resultado r;
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    if (!c.isOpen()) {
        r.error = c.lastError();
        return r;
    }
    const QVariant lineas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_ARTTICK WHERE COD_ART = ?"), {ticket});
    // An invalid value means the query failed; a ticket without lines gives a valid 0 and has its
    // own outcome.
    if (!lineas.isValid()) {
        r.error = c.lastError();
        return r;
    }
    if (lineas.toLongLong() == 0) {
        r.estado = Estado::Sin_Lineas;
        return r;
    }
    const auto &facturas = Documentos::Tipo_Documento(Documentos::Clase::Factura);
    // r.estado still has its starting value, Fallo, so leaving early reports a failure with the
    // text the number service put in r.error.
    const auto numero = Numeracion::Nuevo_Numero_Destino(sesion, facturas, hoy, &r.error);
    if (!numero)
        return r;
    if (escribir(c, ticket, *numero, cliente, formaPago, hoy, &r.error)) {
        r.estado = Estado::Hecho;
        r.factura = *numero;
    }
    Numeracion::Liberar_Numero(sesion, facturas, *numero);
    return r;
}

std::optional<int> Reparar_Tickets_Vacios(const Sesion &sesion, QString *error)
{
    // Without a working year there is no range to search, and the answer is 0, not a failure.
    const auto ano = Documentos::Ano_Trabajo(sesion);
    if (!ano)
        return 0;
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    db::Transaction t(c);
    const auto fallo = [&]() -> std::optional<int> {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    };
    if (!t.isActive())
        return fallo();
    // Both ends count, 1 January and 31 December. The numbers are collected first because the
    // inserts below change what NOT EXISTS looks at.
    auto vacios = c.select(QStringLiteral("SELECT COD_FAC FROM T_TICKETS WHERE FEC_FAC >= ? AND FEC_FAC <= ? AND NOT EXISTS "
                                          "(SELECT 1 FROM T_ARTTICK WHERE T_ARTTICK.COD_ART = T_TICKETS.COD_FAC) "
                                          "ORDER BY COD_FAC"),
                           {db::toDbDate(QDate(*ano, 1, 1)), db::toDbDate(QDate(*ano, 12, 31))});
    if (!vacios)
        return fallo();
    QVariantList numeros;
    while (vacios->next())
        numeros << vacios->value(0);
    for (const QVariant &n : numeros) {
        if (!c.exec(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                   "VALUES (?, 'VARIOS', 1, 0, 0, ?)"),
                    {n, sesion.IVA_DEFAULT}))
            return fallo();
    }
    if (!t.commit())
        return fallo();
    return int(numeros.size());
}

}  // namespace Facturar
