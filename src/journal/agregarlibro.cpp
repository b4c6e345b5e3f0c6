/*
 * Writes one journal entry from the texts of a window, in two phases. The first turns the dated
 * lines into Diario lines before anything is written, and returns at the first text that does not
 * read. The second opens a transaction, locks the year's table, reserves a number, gives it to the
 * lines and inserts them. An early return leaves ending the transaction and releasing the number
 * to the destructors of the locals.
 */
#include "journal/agregarlibro.h"

#include "journal/diario.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "platform/text/dates.h"

#include <QScopeGuard>

namespace AgregarLibro {

namespace {

Resultado fallo(Resultado::Estado estado, const QString &mensaje, int linea = -1, const QString &caja = {})
{
    Resultado r;
    r.estado = estado;
    r.mensaje = mensaje;
    r.linea = linea;
    r.caja = caja;
    return r;
}

}  // namespace

Resultado Contabilizar(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                       const QList<LineaCajas> &lineas)
{
    using E = Resultado::Estado;
    QList<Diario::Linea> validas;
    // i counts the undated lines too, so the line reported is the row in the window: with row 0
    // dated, row 1 empty and row 2 wrong, `linea` is 2.
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaCajas &c = lineas.at(i);
        if (c.Fecha.isEmpty())
            continue;
        Diario::Linea l;
        const auto fecha = text::parseDate(c.Fecha);
        if (!fecha)
            return fallo(E::LineaErronea,
                         QStringLiteral("Linea %1: la fecha \"%2\" no es una fecha valida (dd/mm/aaaa)").arg(i).arg(c.Fecha),
                         i, QStringLiteral("TxtFecha"));
        QString caja;
        const QString largo = Diario::Texto_Largo(c.Cuenta, c.Descripcion, &caja);
        if (!largo.isEmpty())
            return fallo(E::LineaErronea, QStringLiteral("Linea %1: ").arg(i) + largo, i, caja);
        const auto debe = Diario::Leer_Importe(c.Debe);
        if (!debe)
            return fallo(E::LineaErronea,
                         QStringLiteral("Linea %1: el importe del Debe \"%2\" no es un importe valido").arg(i).arg(c.Debe),
                         i, QStringLiteral("TxtDebe"));
        const auto haber = Diario::Leer_Importe(c.Haber);
        if (!haber)
            return fallo(E::LineaErronea,
                         QStringLiteral("Linea %1: el importe del Haber \"%2\" no es un importe valido").arg(i).arg(c.Haber),
                         i, QStringLiteral("TxtHaber"));
        l.Fecha = *fecha;
        l.Cuenta = c.Cuenta;
        l.Descripcion = c.Descripcion;
        l.Debe = *debe;
        l.Haber = *haber;
        validas << l;
    }
    if (validas.isEmpty())
        return fallo(E::SinLineas, QStringLiteral("No hay ninguna linea con fecha: no se ha agregado nada a contabilidad."));
    // The form of the name is checked before it is looked up or put into the lock statement.
    if (!db::isYearTableName(tabla) || !conexion.tableExists(tabla))
        return fallo(E::SinTabla, QStringLiteral("No existe la tabla del ejercicio %1 en la base de datos.").arg(tabla));

    // The number is held while the entry is written, and let go once the
    // transaction has ended.
    std::optional<qint32> siguiente;
    // Declared before the transaction because locals are destroyed in reverse order: t ends first,
    // then the number is released. When no number was reserved it does nothing.
    const auto soltar = qScopeGuard([&] {
        if (siguiente)
            Diario::Liberar_Asiento(sesion, conexion, tabla, *siguiente);
    });
    db::Transaction t(conexion);
    if (!t.isActive())
        return fallo(E::ErrorBase, conexion.lastError());
    // No other station numbers an entry of this year until the commit.
    const QString bloqueo = db::lockTableStatement(conexion.engine(), tabla);
    // An empty statement means there is nothing to run for this engine. The error text is copied
    // into the result before t is destroyed, so ending the transaction cannot replace it.
    if (!bloqueo.isEmpty() && !conexion.exec(bloqueo))
        return fallo(E::ErrorBase, conexion.lastError());
    QString error;
    siguiente = Diario::Reservar_Asiento(sesion, conexion, tabla, &error);
    if (!siguiente)
        return fallo(E::ErrorBase, error);
    for (Diario::Linea &l : validas) {
        l.Asiento = *siguiente;
        if (!Diario::Insertar(conexion, tabla, l, &error))
            return fallo(E::ErrorBase, error);
    }
    if (!t.commit())
        return fallo(E::ErrorBase, conexion.lastError());
    Resultado r;
    r.estado = E::Agregado;
    r.asiento = *siguiente;
    r.lineas = int(validas.size());
    return r;
}

}  // namespace AgregarLibro
