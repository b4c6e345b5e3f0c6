/*
 * Fills a firm's database with a small, fixed accounting year that tests can check against known
 * totals. Two constant tables hold the data: chart accounts and journal lines. The writer connects
 * to the firm, makes the year's table if needed, adds the missing accounts and then inserts the
 * journal. The opening function prepares a fresh firm and selects the year before calling the
 * writer.
 */
#include "support/ejercicio2024.h"

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"

#include <gtest/gtest.h>

namespace testdb {

namespace {

struct Cuenta {
    const char *codigo;
    const char *nombre;
};

// Three-digit groups come first, then the nine-digit accounts. Group 430 is listed although its
// customer account is not, so that customer's balance still has a group to fall under.
const Cuenta Plan[] = {
    {"100", "CAPITAL SOCIAL"},
    {"400", "PROVEEDORES"},
    {"430", "CLIENTES"},
    {"472", "HACIENDA PUBLICA, IVA SOPORTADO"},
    {"477", "HACIENDA PUBLICA, IVA REPERCUTIDO"},
    {"572", "BANCOS E INSTITUCIONES DE CREDITO C/C VISTA"},
    {"600", "COMPRAS DE MERCADERIAS"},
    {"640", "SUELDOS Y SALARIOS"},
    {"662", "INTERESES DE DEUDAS"},
    {"700", "VENTAS DE MERCADERIAS"},
    {"708", "DEVOLUCIONES DE VENTAS Y OPERACIONES SIMILARES"},
    {"100000000", "CAPITAL SOCIAL"},
    {"400000001", "PROVEEDOR UNO"},
    {"472000000", "H.P. IVA SOPORTADO"},
    {"477000000", "H.P. IVA REPERCUTIDO"},
    {"572000000", "BANCO"},
    {"600000000", "COMPRAS DE MERCADERIAS"},
    {"640000000", "SUELDOS Y SALARIOS"},
    {"662000000", "INTERESES DE DEUDAS"},
    {"700000000", "VENTAS DE MERCADERIAS"},
    {"708000000", "DEVOLUCIONES DE VENTAS"},
};

// One journal line; lines with the same asiento form one entry. Amounts are decimal text,
// converted to db::Money on insertion, and the unused side is "0".
struct Apunte {
    int asiento;
    const char *fecha;
    const char *cuenta;
    const char *descripcion;
    const char *debe;
    const char *haber;
};

// Debits must equal credits within each entry: in entry 2, 4000 + 840 = 4840. Changing an amount
// also moves the balances: account 572000000 ends at 20000 - 7440 = 12560 debit, customer
// 430000001 at 12100 - 10000 = 2100 debit, and supplier 400000001 at zero.
const Apunte Lineas[] = {
    {1, "2024-01-02", "572000000", "Aportacion de capital", "10000", "0"},
    {1, "2024-01-02", "100000000", "Aportacion de capital", "0", "10000"},
    {2, "2024-02-15", "600000000", "Factura Comp. N\u00ba 1", "4000", "0"},
    {2, "2024-02-15", "472000000", "Factura Comp. N\u00ba 1", "840", "0"},
    {2, "2024-02-15", "400000001", "Factura Comp. N\u00ba 1", "0", "4840"},
    {3, "2024-03-20", "430000001", "Factura Ingr. N\u00ba 20240001", "12100", "0"},
    {3, "2024-03-20", "700000000", "Factura Ingr. N\u00ba 20240001", "0", "10000"},
    {3, "2024-03-20", "477000000", "Factura Ingr. N\u00ba 20240001", "0", "2100"},
    {4, "2024-04-30", "640000000", "Nomina de abril", "2000", "0"},
    {4, "2024-04-30", "572000000", "Nomina de abril", "0", "2000"},
    {5, "2024-05-31", "662000000", "Intereses del prestamo", "100", "0"},
    {5, "2024-05-31", "572000000", "Intereses del prestamo", "0", "100"},
    {6, "2024-06-15", "572000000", "Cobro factura 20240001", "10000", "0"},
    {6, "2024-06-15", "430000001", "Cobro factura 20240001", "0", "10000"},
    {7, "2024-06-30", "400000001", "Pago factura 1", "4840", "0"},
    {7, "2024-06-30", "572000000", "Pago factura 1", "0", "4840"},
    {8, "2024-07-10", "708000000", "Devolucion de venta", "500", "0"},
    {8, "2024-07-10", "572000000", "Devolucion de venta", "0", "500"},
};

}  // namespace

// The ASSERT macros return from this function only, so a caller must check for fatal failures
// itself.
void writeSampleYear2024(const Sesion &sesion)
{
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
    if (!c.tableExists(QStringLiteral("T_2024"))) {
        ASSERT_NO_THROW(Configuracion::Crear_Tabla_Ejercicio(c, QStringLiteral("T_2024")));
    }
    for (const Cuenta &cuenta : Plan) {
        const QString codigo = QString::fromLatin1(cuenta.codigo);
        // An account the firm already has keeps its own description. The journal lines below have
        // no such check, so call this once per firm.
        if (c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = ?"), {codigo}).toInt() == 0) {
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                               {codigo, QString::fromUtf8(cuenta.nombre)}))
                << c.lastError().toStdString();
        }
    }
    // Descriptions go through fromUtf8 because of the ordinal sign, which Latin-1 decoding would
    // split into two characters; the other columns are plain ASCII. Each amount must be text that
    // fromDecimalText accepts, since its result is dereferenced directly.
    for (const Apunte &a : Lineas)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           {a.asiento, QString::fromLatin1(a.fecha), QString::fromLatin1(a.cuenta),
                            QString::fromUtf8(a.descripcion),
                            db::Money::fromDecimalText(QString::fromLatin1(a.debe))->toVariant(),
                            db::Money::fromDecimalText(QString::fromLatin1(a.haber))->toVariant()}))
            << c.lastError().toStdString();
}

void openSampleYear2024(Sesion &sesion)
{
    ASSERT_NO_FATAL_FAILURE(openFirm(sesion));
    // The writer uses the literal T_2024 for its table, so this value must stay equal to it for
    // the session to work on the sample journal.
    sesion.AnoActual = QStringLiteral("T_2024");
    ASSERT_NO_FATAL_FAILURE(writeSampleYear2024(sesion));
}

}  // namespace testdb
