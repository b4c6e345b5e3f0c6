// Settling a bar table (see cuenta.h).
#include "bartill/cuenta.h"

#include "sales/stock.h"
#include "shoptill/tickets.h"

#include <map>

namespace Cuenta {

namespace {

// Lets each failing step leave in one return: the text goes to `error` when the caller passed one,
// and the result is nullopt.
std::optional<Ticket> fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return std::nullopt;
}

}  // namespace

std::vector<TicketSimplificado::Tasa> Desglose_Iva(const QList<Preventas::Linea> &lineas)
{
    // The map's order gives the ascending percents: lines at 21, 10 and 21 make two groups, 10
    // with one line and 21 with two.
    std::map<double, QList<Preventas::Linea>> grupos;
    for (const Preventas::Linea &l : lineas)
        grupos[l.IVA_PREV].append(l);
    std::vector<TicketSimplificado::Tasa> tasas;
    for (const auto &[iva, suyas] : grupos) {
        const Preventas::Totales t = Preventas::Totales_Lineas(suyas);
        tasas.push_back({iva, t.BASE, t.CANT_IVA});
    }
    return tasas;
}

std::optional<Ticket> Cerrar_Cuenta(db::Connection &conexion, const Sesion &sesion, qint16 mesa,
                                    const QString &formaPago, const QDateTime &ahora, QString *error,
                                    const std::optional<QList<Preventas::Linea>> &mostradas)
{
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive())
        return fallo(error, conexion.lastError());
    QString motivo;
    const auto lineas = Preventas::Tomar_Lineas(conexion, mesa, &motivo);
    if (!lineas)
        return fallo(error, motivo);
    Ticket ticket;
    ticket.ahora = ahora;
    ticket.Forma_Pago = formaPago;
    ticket.lineas = *lineas;
    ticket.totales = Preventas::Totales_Lineas(*lineas);
    // Leaving without a commit puts the lines back on the table.
    if (lineas->isEmpty()) {
        ticket.estado = Estado::Sin_Lineas;
        return ticket;
    }
    // Without `mostradas` there is nothing to compare and the lines taken are billed as they are.
    if (mostradas && *mostradas != *lineas) {
        ticket.estado = Estado::Cambiada;
        return ticket;
    }

    const auto numero = Tickets::Nuevo_Ticket_Del_Ano(conexion, ahora, formaPago, &motivo);
    if (!numero)
        return fallo(error, motivo);
    QList<Tickets::Linea_Nueva> nuevas;
    // A price that cannot be rounded goes in as the table held it.
    for (const Preventas::Linea &l : *lineas)
        nuevas.append({l.COD_PREV, l.DES_PREV.left(50), l.UNID_PREV, l.PVP_PREV.rounded(2).value_or(l.PVP_PREV), l.IVA_PREV});
    if (!Tickets::Insertar_Lineas(conexion, *numero, nuevas, &motivo))
        return fallo(error, motivo);
    if (Stock::Control_Stock(sesion)) {
        QList<Stock::Salida> salidas;
        // One entry per line, so a code standing on two lines is lowered by both.
        for (const Preventas::Linea &l : *lineas)
            salidas.append({l.COD_PREV, l.UNID_PREV});
        if (!Stock::Restar_Unidades(conexion, salidas, &motivo))
            return fallo(error, motivo);
    }
    if (!transaccion.commit())
        return fallo(error, conexion.lastError());

    // The number is filled in after the commit, so a ticket that carries one is a stored one.
    ticket.Numero_Ticket = QString::number(*numero);
    ticket.tasas = Desglose_Iva(*lineas);
    return ticket;
}

}  // namespace Cuenta
