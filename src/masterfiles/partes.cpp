/*
 * Checks, codes and stores customers, suppliers and staff through one set of functions, with the
 * differences between the kinds held in a small table of definitions. An editor's texts go through
 * Validar, which turns them into a Fila, and Grabar writes that row as an insert or an update. New
 * parties go through Grabar_Nueva, which calls Grabar again with another code when the first is
 * taken. Table and column names come from the definitions and are put into the SQL text, while
 * values are bound as parameters. The database connection is the only state shared between calls.
 */
#include "masterfiles/partes.h"

#include "journal/cuentas.h"
#include "masterfiles/codigos.h"
#include "platform/db/values.h"
#include "platform/text/numbers.h"
#include "shell/configuracion.h"

#include <QRegularExpression>

namespace Partes {

// The definitions are function statics, so the returned reference stays valid after the call.
// Staff leave the switch by break and reach the final return, which gives every path a value.
const Definicion &Definicion_De(Tipo tipo)
{
    static const Definicion clientes{Tipo::Cliente, QStringLiteral("T_CLIENTES"), QStringLiteral("COD_CLI"), 430000000, 35};
    static const Definicion proveedores{Tipo::Proveedor, QStringLiteral("T_PROVEEDORES"), QStringLiteral("COD_PRO"),
                                        400000000, 50};
    static const Definicion personal{Tipo::Personal, QStringLiteral("T_PERSONAL"), QStringLiteral("COD_CLI"), 0, 35};
    switch (tipo) {
    case Tipo::Cliente: return clientes;
    case Tipo::Proveedor: return proveedores;
    case Tipo::Personal: break;
    }
    return personal;
}

// Positions match the boxes of Fila::cajas, so a reordering here must be made there too. Only the
// name limit depends on the kind.
std::array<int, 10> Limites(Tipo tipo)
{
    return {6, Definicion_De(tipo).limiteNombre, 9, 45, 5, 40, 12, 12, 12, 9};
}

std::optional<int> Siguiente_Codigo(db::Connection &conexion, Tipo tipo, QString *error)
{
    const Definicion &d = Definicion_De(tipo);
    const QVariant maximo = conexion.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(d.columnaCodigo, d.tabla));
    // max() gives one row even on an empty table, holding NULL. An invalid value therefore means
    // the query failed, while a valid null means no parties yet and leads to code 1.
    if (!maximo.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    // Gaps are not reused: codes 1, 2 and 7 give 8. Once 32767 is in use no code is proposed, even
    // if lower ones are free.
    const int siguiente = maximo.isNull() ? 1 : maximo.toInt() + 1;
    if (siguiente > 32767) {
        if (error)
            *error = QStringLiteral("No se pueden dar mas altas: el codigo no puede pasar de 32767");
        return std::nullopt;
    }
    return siguiente;
}

// Customer 12 gets "430000012" and supplier 12 gets "400000012". A base of 0 marks a kind without
// accounts.
QString Cuenta_Nueva(Tipo tipo, int codigo)
{
    const qint64 base = Definicion_De(tipo).baseCuenta;
    return base == 0 ? QString() : QString::number(base + codigo);
}

Dni Letra_Dni(QString &texto)
{
    if (texto.size() != 8)
        return Dni::SinCambio;
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{8}$"));
    if (!digitos.match(texto).hasMatch())
        return Dni::Invalido;
    // The remainder picks the letter: 12345678 % 23 is 14, so Letra_NIF receives 14. The text then
    // has nine characters, and a second call leaves it alone.
    texto += Configuracion::Letra_NIF(int(texto.toLongLong() % 23));
    return Dni::Completado;
}

std::optional<Fila> Validar(Tipo tipo, const QStringList &cajas, bool re, const QString &tipoProveedor,
                            QString *error)
{
    auto fallo = [error](const QString &texto) {
        if (error)
            *error = texto;
        return std::nullopt;
    };
    if (cajas.size() != 10)
        return fallo(QStringLiteral("Faltan datos"));
    static const QRegularExpression entero(QStringLiteral("^\\s*[0-9]+\\s*$"));
    // Signs, decimals and blanks fail the pattern and become 0; a digit string too long for an int
    // also converts to 0. The range test below then rejects them all with one message.
    const int codigo = entero.match(cajas[0]).hasMatch() ? cajas[0].trimmed().toInt() : 0;
    if (codigo < 1 || codigo > 32767)
        return fallo(QStringLiteral("El codigo debe ser un numero entero entre 1 y 32767"));
    if (cajas[1].trimmed().isEmpty())
        return fallo(QStringLiteral("Debes introducir almenos el nombre del cliente"));
    const auto limites = Limites(tipo);
    static const char *const nombres[] = {"codigo", "nombre", "DNI/CIF", "direccion", "C.P.", "poblacion",
                                          "telefono", "movil", "fax", "cuenta"};
    // Starts at 1 because the code was already checked by its range. Lengths are measured on the
    // text as typed, surrounding spaces included.
    for (int i = 1; i < 10; ++i) {
        if (cajas[i].size() > limites[i])
            return fallo(QStringLiteral("El campo %1 admite como mucho %2 caracteres")
                             .arg(QString::fromLatin1(nombres[i]))
                             .arg(limites[i]));
    }
    Fila fila;
    fila.codigo = codigo;
    fila.cajas = cajas;
    // The text is rebuilt from the number so both forms of the code agree: " 007 " is kept as "7".
    fila.cajas[0] = QString::number(codigo);
    fila.re = re;
    fila.tipoProveedor = tipoProveedor;
    return fila;
}

bool Actualizar_Cuenta_Proveedor(db::Connection &conexion, const QString &cuentaAnterior, const QString &cuenta,
                                 const QString &nombre, QString *error)
{
    // The numeric test also discards forms such as "000" and text that is not a number, since
    // toLongLong gives 0 for both.
    const bool anteriorValida = !cuentaAnterior.isEmpty() && cuentaAnterior != QLatin1String("0") &&
                                cuentaAnterior.toLongLong() != 0;
    if (anteriorValida && cuentaAnterior != cuenta)
        Cuentas::Borrar_Cuenta(conexion, cuentaAnterior);
    return Cuentas::Grabar_Cuenta(conexion, cuenta, nombre, error);
}

bool Grabar(db::Connection &conexion, Tipo tipo, const Fila &fila, std::optional<int> codigoAnterior,
            const QString &cuentaAnterior, QString *error)
{
    const Definicion &d = Definicion_De(tipo);
    // Every early return below relies on the destructor of this transaction to roll back, so a
    // supplier's account change does not survive when its party row cannot be written.
    db::Transaction t(conexion);
    if (!t.isActive()) {
        if (error)
            *error = conexion.lastError();
        return false;
    }
    if (tipo == Tipo::Proveedor &&
        !Actualizar_Cuenta_Proveedor(conexion, cuentaAnterior, fila.cajas[9], fila.cajas[1], error))
        return false;

    // Values are bound by position: this list must grow in the same order as columnas, with RE
    // after the nine texts and TYPE last for suppliers.
    QVariantList valores{fila.codigo};
    for (int i = 1; i < 10; ++i)
        valores << db::textOrNull(fila.cajas[i]);
    valores << fila.re;
    QStringList columnas{d.columnaCodigo, QStringLiteral("NOMBRE"), QStringLiteral("DNI"), QStringLiteral("DOMICILIO"),
                         QStringLiteral("CP"), QStringLiteral("POBLACION"), QStringLiteral("TELE1"),
                         QStringLiteral("TELE2"), QStringLiteral("FAX"), QStringLiteral("CUENTA"), QStringLiteral("RE")};
    if (tipo == Tipo::Proveedor) {
        columnas << QStringLiteral("TYPE");
        valores << db::textOrNull(fila.tipoProveedor);
    }
    bool ok = false;
    if (!codigoAnterior) {
        ok = conexion.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(d.tabla, columnas.join(QStringLiteral(", ")),
                                    QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                           valores);
    } else {
        QStringList asignaciones;
        for (const QString &c : std::as_const(columnas))
            asignaciones << c + QStringLiteral(" = ?");
        // The old code goes last because its placeholder is in the WHERE clause, after those of
        // the SET list. The new code is the first value, which lets an update change the key.
        valores << *codigoAnterior;
        const auto cambiadas = conexion.execCount(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                                      .arg(d.tabla, asignaciones.join(QStringLiteral(", ")),
                                                           d.columnaCodigo),
                                                  valores);
        ok = cambiadas && *cambiadas == 1;
        // An update that matches no row is not an engine error, so lastError would not explain it
        // and a message of its own is given.
        if (cambiadas && *cambiadas != 1) {
            if (error)
                *error = QStringLiteral("El registro ya no existe");
            return false;
        }
    }
    if (!ok || !t.commit()) {
        if (error)
            *error = conexion.lastError();
        return false;
    }
    return true;
}

std::optional<int> Grabar_Nueva(db::Connection &conexion, Tipo tipo, const Fila &fila, int propuesto, QString *error)
{
    const Definicion &d = Definicion_De(tipo);
    // Decided before the code can change. If 12 is taken and 13 is used, a proposed "430000012"
    // becomes "430000013", while an account typed by hand stays as it is.
    const bool cuentaPropuesta = fila.cajas[9] == Cuenta_Nueva(tipo, fila.codigo);
    return Codigos::Grabar_Con_Codigo_Libre<int>(
        fila.codigo, fila.codigo == propuesto,
        [&](const int &codigo) {
            Fila nueva = fila;
            nueva.codigo = codigo;
            nueva.cajas[0] = QString::number(codigo);
            if (cuentaPropuesta)
                nueva.cajas[9] = Cuenta_Nueva(tipo, codigo);
            // The empty previous code selects the insert, and "0" as the old account keeps a
            // supplier's save from deleting any account row.
            return Grabar(conexion, tipo, nueva, std::nullopt, QStringLiteral("0"), error);
        },
        [&](const int &codigo) {
            return conexion.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(d.tabla, d.columnaCodigo),
                                   {codigo})
                       .toInt() > 0;
        },
        [&] { return Siguiente_Codigo(conexion, tipo, error); });
}

void Borrar(db::Connection &conexion, Tipo tipo, int codigo, const QString &cuenta)
{
    const Definicion &d = Definicion_De(tipo);
    // Staff have no ledger account of their own, so an account text passed for them is ignored.
    if (tipo != Tipo::Personal && !cuenta.isEmpty())
        Cuentas::Borrar_Cuenta(conexion, cuenta);
    conexion.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.tabla, d.columnaCodigo), {codigo});
}

bool Limite_Personal(db::Connection &conexion)
{
    // A failed query converts to 0 and therefore reads as below the limit.
    return conexion.scalar(QStringLiteral("SELECT count(*) FROM T_PERSONAL")).toInt() >= 9;
}

}  // namespace Partes
