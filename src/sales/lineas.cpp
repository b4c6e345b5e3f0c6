// The lines of a sales document (see lineas.h).
#include "sales/lineas.h"

#include "masterfiles/nserie.h"
#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "sales/stock.h"

#include <QList>

using Documentos::TipoDocumento;

namespace Lineas {

namespace {

// A line checked and ready to store.
struct Valores {
    QString REF;
    QString CONCEPTO;
    double UNID = 0;
    db::Money PREUNID;
    double RETENCION = 0;
    double IVA = 0;
    double REQ = 0;
    QString GAR_ART;
};

// Every failure of the functions below goes through this one dialog, or through informarFallo with
// its cause on a second line. Callers only return afterwards and add no message of their own.
void informar(const QString &texto)
{
    ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Critical);
}

void informarFallo(const QString &que, const QString &error)
{
    informar(que + QStringLiteral("\n") + error);
}

// Checks in stages and stops at the first failure, already told to the user, so a caller that gets
// nullopt just returns. REF, UNID and GAR_ART are not in the fill check: REF and GAR_ART may stay
// empty, and UNID is judged by parseNumber alone.
std::optional<Valores> comprobar(const Cajas &c)
{
    for (const QString *caja : {&c.CONCEPTO, &c.PREUNID, &c.RETENCION, &c.IVA, &c.REQ}) {
        if (caja->isEmpty()) {
            ui::msgBox(QStringLiteral("Faltan campos por completar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Faltan campos"));
            return std::nullopt;
        }
    }
    // Returns nullopt itself, so that `return incorrecto(...)` both tells the user and leaves
    // comprobar.
    auto incorrecto = [](const char *campo) {
        ui::msgBox(QStringLiteral("El campo %1 no es correcto.").arg(QLatin1String(campo)), ui::Buttons::Ok,
                   ui::Icon::Information);
        return std::nullopt;
    };
    Valores v;
    const auto unid = text::parseNumber(c.UNID);
    if (!unid)
        return incorrecto("Unid.");
    const auto precio = db::Money::parse(c.PREUNID);
    if (!precio)
        return incorrecto("Precio/Unid.");
    const auto retencion = text::parseNumber(c.RETENCION);
    if (!retencion)
        return incorrecto("RETENCION");
    const auto iva = text::parseNumber(c.IVA);
    if (!iva)
        return incorrecto("IVA");
    const auto req = text::parseNumber(c.REQ);
    if (!req)
        return incorrecto("R.E.");
    // Each amount the totals take of the line must be one the money type
    // holds; the box that makes it too large is told.
    const auto base = precio->times(*unid);
    if (!base)
        return incorrecto("Unid.");
    if (!base->times(*retencion / 100))
        return incorrecto("RETENCION");
    if (!base->times(*iva / 100))
        return incorrecto("IVA");
    if (!base->times(*req / 100))
        return incorrecto("R.E.");
    // The parts can each fit while their sum does not, so the line's total is tried as well. With
    // VAT 21, surcharge 5.2 and withholding 15 the factor is 1 + 11.2 / 100 = 1.112, so a base of
    // 100 gives 111.20.
    if (!base->times(1 + (*iva + *req - *retencion) / 100))
        return incorrecto("Unid.");
    v.REF = c.REF.toUpper();
    v.CONCEPTO = c.CONCEPTO.toUpper();
    v.UNID = *unid;
    v.PREUNID = *precio;
    v.RETENCION = *retencion;
    v.IVA = *iva;
    v.REQ = *req;
    v.GAR_ART = c.GAR_ART.toUpper();
    return v;
}

// The IDs of the document's lines and their numbers, in their order.
struct Orden {
    qint32 id = 0;
    // Kept as a QVariant so that a line stored without a number (NULL) can be told from one
    // numbered 0; numerar and Mover_Linea both ask for isNull.
    QVariant nlinea;
};

// nullopt means that the query failed; a document without lines gives an empty list. COD_ART is
// the column that ties a line to its document's number.
std::optional<QList<Orden>> leerOrden(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero)
{
    auto q = conexion.select(QStringLiteral("SELECT ID, NLINEA FROM %1 WHERE COD_ART = ? ORDER BY %2")
                                 .arg(tipo.T_Articulos, Documentos::Orden_Lineas()),
                             {numero});
    if (!q)
        return std::nullopt;
    QList<Orden> lineas;
    while (q->next())
        lineas.append({q->value(0).toInt(), q->value(1)});
    return lineas;
}

// Writes NLINEA 1..n in the order of `lineas`, where it differs.
bool numerar(db::Connection &conexion, const TipoDocumento &tipo, const QList<Orden> &lineas)
{
    // Only the lines out of step are written: if the third of four lines was deleted, the rest
    // hold 1, 2, 4 and just the last is updated, to 3. It opens no transaction of its own, so on
    // false the caller must leave without committing.
    for (int i = 0; i < lineas.size(); ++i) {
        const Orden &l = lineas[i];
        if (!l.nlinea.isNull() && l.nlinea.toInt() == i + 1)
            continue;
        if (!conexion.exec(QStringLiteral("UPDATE %1 SET NLINEA = ? WHERE ID = ?").arg(tipo.T_Articulos),
                           {i + 1, l.id}))
            return false;
    }
    return true;
}

}  // namespace

// The boxes are checked before the transaction opens; then come header, line, totals and stock, in
// that order, and one commit at the end. Each return before the commit leaves the transaction
// uncommitted, which is what keeps header, line and stock together.
std::optional<qint32> Aceptar_Linea(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo,
                                    qint64 numero, std::optional<qint32> id, const Cajas &cajas,
                                    const Documentos::Cabecera *cabecera)
{
    const auto v = comprobar(cajas);
    if (!v)
        return std::nullopt;
    const QString noGrabada = QStringLiteral("No se ha podido grabar la linea.");
    QString error;
    // The table names of `tipo` are put into the SQL text with arg(), as names cannot be bound
    // like values, so they are checked before any statement is built.
    if (!Documentos::Tablas_Validas(tipo, &error)) {
        informarFallo(noGrabada, error);
        return std::nullopt;
    }
    const bool mueveStock = Stock::Control_Stock(sesion);

    db::Transaction t(conexion);
    if (!t.isActive()) {
        informarFallo(noGrabada, conexion.lastError());
        return std::nullopt;
    }
    if (cabecera && !Documentos::Escribir_Cabecera(conexion, tipo, *cabecera)) {
        informarFallo(noGrabada, conexion.lastError());
        return std::nullopt;
    }
    // In the column order of both statements below, where IVA comes before RETENCION, unlike in
    // Valores. The values are bound by position, so a change here must be made in the UPDATE and
    // the INSERT too.
    const QVariantList valores = {db::textOrNull(v->REF), v->CONCEPTO, v->UNID, v->PREUNID.toVariant(),
                                  v->IVA, v->RETENCION, v->REQ, db::textOrNull(v->GAR_ART)};
    // Stays empty for a new line, so Mover_Linea then has no earlier units to give back.
    Stock::Linea_Stock antes;  // what the stored line held
    qint32 linea = 0;
    if (id) {
        // Read before the UPDATE overwrites REF and UNID, since the stock needs the old ones.
        // Asking for COD_ART as well proves that the line belongs to this document, which is why
        // the UPDATE can go by ID alone.
        auto q = conexion.select(
            QStringLiteral("SELECT REF, UNID FROM %1 WHERE ID = ? AND COD_ART = ?").arg(tipo.T_Articulos),
            {*id, numero});
        if (!q) {
            informarFallo(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        if (!q->next()) {
            informar(QStringLiteral("La linea ya no existe: otro usuario la ha borrado."));
            return std::nullopt;
        }
        antes = {q->value(0).toString(), q->value(1).toDouble()};
        // Ends the SELECT before the UPDATE runs on the same connection.
        q.reset();
        QVariantList p = valores;
        p << *id;
        if (!conexion.exec(QStringLiteral("UPDATE %1 SET REF = ?, CONCEPTO = ?, UNID = ?, PREUNID = ?, IVA = ?, "
                                          "RETENCION = ?, REQ = ?, GAR_ART = ? WHERE ID = ?")
                               .arg(tipo.T_Articulos),
                           p)) {
            informarFallo(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        linea = *id;
    } else {
        // The new line goes last by taking the count plus one: with three lines stored it gets
        // NLINEA 4. This relies on the stored lines being numbered 1..n, which Borrar_Linea
        // restores after each deletion.
        const QVariant guardadas =
            conexion.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE COD_ART = ?").arg(tipo.T_Articulos), {numero});
        QVariantList p = {numero};
        p << valores << (guardadas.toInt() + 1);
        // When the count failed, the INSERT is skipped and the empty QVariant leads to the same
        // error branch, so that lastError still tells of the count.
        const QVariant nuevo =
            guardadas.isValid()
                ? conexion.scalar(QStringLiteral("INSERT INTO %1 (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                                 "RETENCION, REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?) RETURNING ID")
                                      .arg(tipo.T_Articulos),
                                  p)
                : QVariant();
        if (!nuevo.isValid()) {
            informarFallo(noGrabada, conexion.lastError());
            return std::nullopt;
        }
        linea = nuevo.toInt();
    }

    // The document's totals must still be computable with the line in it.
    if (!Documentos::Totales_Documento(conexion, tipo, numero, &error)) {
        if (error == Documentos::Importe_Fuera_De_Rango())
            ui::msgBox(QStringLiteral("El campo Unid. no es correcto."), ui::Buttons::Ok, ui::Icon::Information);
        else
            informarFallo(noGrabada, error);
        return std::nullopt;
    }
    bool avisar = false;
    // Takes the old and the new article and units together, so a change from 5 to 8 units of one
    // article can be settled as a difference of 3. The warning is only noted in `avisar` here.
    if (mueveStock && !Stock::Mover_Linea(conexion, antes, {v->REF, v->UNID}, &avisar, &error)) {
        informarFallo(noGrabada, error);
        return std::nullopt;
    }
    if (!t.commit()) {
        informarFallo(noGrabada, conexion.lastError());
        return std::nullopt;
    }
    // Shown after the commit, so that the transaction is not held open while the dialog waits and
    // no warning appears for a line that was not stored.
    if (avisar)
        Stock::Avisar_Stock_Minimo();
    return linea;
}

// Reads the line, gives its units back, deletes it, numbers the rest and commits, all in one
// transaction. A failure at any step returns before the commit, so the stock is not raised for a
// line that is still there.
bool Borrar_Linea(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo, qint64 numero,
                  qint32 id)
{
    const QString noBorrada = QStringLiteral("No se ha podido borrar la linea.");
    QString error;
    if (!Documentos::Tablas_Validas(tipo, &error)) {
        informarFallo(noBorrada, error);
        return false;
    }
    db::Transaction t(conexion);
    if (!t.isActive()) {
        informarFallo(noBorrada, conexion.lastError());
        return false;
    }
    // REF and UNID must be read before the DELETE, as the stock gets its units back from them.
    auto q = conexion.select(QStringLiteral("SELECT REF, UNID FROM %1 WHERE ID = ? AND COD_ART = ?").arg(tipo.T_Articulos),
                             {id, numero});
    if (!q) {
        informarFallo(noBorrada, conexion.lastError());
        return false;
    }
    if (!q->next()) {
        ui::msgBox(QStringLiteral("No hay articulos que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Error en Borrado"));
        return false;
    }
    const QString ref = q->value(0).toString();
    const double unid = q->value(1).toDouble();
    q.reset();
    if (Stock::Control_Stock(sesion) && !Stock::Devolver_Linea(conexion, ref, unid, &error)) {
        informarFallo(noBorrada, error);
        return false;
    }
    if (!conexion.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tipo.T_Articulos), {id})) {
        informarFallo(noBorrada, conexion.lastError());
        return false;
    }
    // Read again after the DELETE, so the list no longer holds the line and numerar closes the
    // gap. The || chain stops at the first failure, so the commit is reached only when the
    // numbering has succeeded.
    const auto resto = leerOrden(conexion, tipo, numero);
    if (!resto || !numerar(conexion, tipo, *resto) || !t.commit()) {
        informarFallo(noBorrada, conexion.lastError());
        return false;
    }
    return true;
}

Movimiento Mover_Linea(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero, qint32 id,
                       Direccion direccion)
{
    const QString noMovida = QStringLiteral("No se ha podido mover la linea.");
    QString error;
    if (!Documentos::Tablas_Validas(tipo, &error)) {
        informarFallo(noMovida, error);
        return Movimiento::Fallo;
    }
    db::Transaction t(conexion);
    auto lineas = t.isActive() ? leerOrden(conexion, tipo, numero) : std::nullopt;
    if (!lineas) {
        informarFallo(noMovida, conexion.lastError());
        return Movimiento::Fallo;
    }
    // Stays -1 when the document no longer has the line, which ends as Sin_Cambio without a
    // message.
    qsizetype k = -1;
    for (qsizetype i = 0; i < lineas->size(); ++i)
        if ((*lineas)[i].id == id)
            k = i;
    if (k < 0)
        return Movimiento::Sin_Cambio;
    const QVariant nlinea = (*lineas)[k].nlinea;
    Movimiento hecho = Movimiento::Movida;
    // A line without a usable number is not moved yet: this call numbers the lines in the order
    // they have, and the next one can move it. Going down, a number below 1 does not count as
    // missing and the swap goes ahead.
    if (nlinea.isNull() || (direccion == Direccion::Subir && nlinea.toInt() < 1)) {
        hecho = Movimiento::Numeradas;
    } else {
        const qsizetype otra = direccion == Direccion::Subir ? k - 1 : k + 1;
        // Already at the end it would move past. Nothing has been written so far, so leaving
        // without a commit loses nothing.
        if (otra < 0 || otra >= lineas->size())
            return Movimiento::Sin_Cambio;
        lineas->swapItemsAt(k, otra);
    }
    if (!numerar(conexion, tipo, *lineas) || !t.commit()) {
        informarFallo(noMovida, conexion.lastError());
        return Movimiento::Fallo;
    }
    return hecho;
}

QString Formato_Precio(qint16 decimales)
{
    // 2 has no case of its own and takes the default, together with negative numbers and those
    // above 4.
    switch (decimales) {
    case 0:
    case 1:
        return QStringLiteral("###,##0");
    case 3:
        return QStringLiteral("###,##0.000");
    case 4:
        return QStringLiteral("###,##0.0000");
    default:
        return QStringLiteral("###,##0.00");
    }
}

bool Control_Garantia(const Sesion &sesion)
{
    // A setting that cannot be read as a number counts as off, just like 0.
    const auto garantia = text::parseNumber(sesion.ControlGarantia);
    return garantia && *garantia != 0;
}

std::optional<QString> Quitar_Iva(const QString &precio, const QString &iva)
{
    const auto p = text::parseNumber(precio);
    const auto i = text::parseNumber(iva);
    if (!p || *p <= 0 || !i)
        return std::nullopt;
    // The typed price is taken as including VAT: 121 at 21 % gives 121 / 1.21 = 100.
    return text::formatNumber(*p / (1 + *i / 100), QString());
}

// Tells invoices by the name of their header table, and shows the refusal itself, so the caller
// needs no message.
bool Admite_Numeros_Serie(const QString &T_Principal)
{
    if (T_Principal == Documentos::Tipo_Documento(Documentos::Clase::Factura).T_Principal)
        return true;
    ui::msgBox(QStringLiteral("Solo se pueden asignar numeros de serie en facturas"), ui::Buttons::Ok,
               ui::Icon::Exclamation, QStringLiteral("Aviso"));
    return false;
}

bool Muestra_Numeros_Serie(const Sesion &sesion)
{
    // The same test for invoices as in Admite_Numeros_Serie, but silent, since it only decides
    // what is displayed.
    return Control_Garantia(sesion) && sesion.T_Principal == Documentos::Tipo_Documento(Documentos::Clase::Factura).T_Principal;
}

std::optional<QStringList> Cargar_Numeros_Serie(db::Connection &conexion, const Sesion &sesion, qint64 numero,
                                                std::optional<qint32> id)
{
    // Here nullopt means that there is nothing to show, and no query is made.
    if (!Muestra_Numeros_Serie(sesion) || !id)
        return std::nullopt;
    return NSerie::Series_De_Linea(conexion, qint32(numero), *id);
}

}  // namespace Lineas
