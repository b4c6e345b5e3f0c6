// A ticket turned into an invoice, and the repair of empty tickets, on both
// engines.
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"
#include "shoptill/facturar.h"
#include "shoptill/tickets.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace Facturar;
using Estado = Resultado::Estado;

namespace {

// Read once at start-up, so ticket dates, invoice dates and expected numbers agree even if a run
// passes midnight.
const QDate Hoy = QDate::currentDate();

// Fixture with one open firm. Tests write tickets and lines straight into the tables through `c`,
// call the code under test with `sesion`, and read the result back through `c`.
class FacturarDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves the helper; the macro makes it stop SetUp
        // too, and the test body is then not run. The firm has to be open before the connection is
        // made from the session.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        sesion.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        // The rate expected later on the placeholder line of a repaired ticket.
        sesion.IVA_DEFAULT = 21;
        c.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    // Writes the header row alone; without a call to linea() the ticket counts as empty.
    void ticket(qint32 numero, const QDate &fecha = Hoy)
    {
        ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, FPAGO_FAC) VALUES (?, ?, 'Contado')"),
                            {numero, db::toDbDate(fecha)}));
    }
    void linea(qint32 numero, const char *concepto, double unidades, double precio, double descuento, double iva)
    {
        // COD_ART holds the ticket number, not an article code. The price includes VAT: 12.10 at
        // 21% is 10 without it. ID_ART is left to the database and later gives the order of
        // insertion.
        ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                           "IVA_ART) VALUES (?, 'R', ?, ?, ?, ?, ?)"),
                            {numero, QString::fromLatin1(concepto), unidades, precio, descuento, iva}));
    }
    QString total(qint32 numero)
    {
        QString error;
        const auto t = Tickets::Totales_Ticket(*c, numero, &error);
        // "(vacio)" stands for a failed call as well as for a missing total, which keeps both
        // apart from a real "0,00".
        return t && t->Total ? t->Total->format(QStringLiteral("###,##0.00")) : QStringLiteral("(vacio)");
    }
    QString totalFactura(qint64 numero)
    {
        QString error;
        const auto t = Documentos::Totales_Documento(*c, Documentos::Tipo_Documento(Documentos::Clase::Factura), numero,
                                                     &error);
        return t && t->Total ? t->Total->format(QStringLiteral("###,##0.00")) : QStringLiteral("(vacio)");
    }
    // Each row of `sql` as its values joined by "|".
    QStringList filas(const QString &sql, const QVariantList &params = {})
    {
        QStringList r;
        auto q = c->select(sql, params);
        EXPECT_TRUE(q) << c->lastError().toStdString();
        while (q && q->next()) {
            QStringList v;
            // NULL and empty text both come out as an empty piece, so a row compared this way
            // can't tell them apart.
            for (int i = 0; i < q->record().count(); ++i)
                v << q->value(i).toString();
            r << v.join(u'|');
        }
        return r;
    }
    Resultado convertir(qint32 numero, const QString &pago = QStringLiteral("Contado"))
    {
        return Convertir_Ticket_A_Factura(sesion, numero, 7, pago, Hoy);
    }
    qint64 cuenta(const char *tabla)
    {
        // A table name can't be bound as a parameter, so it is put into the text; callers pass
        // fixed names.
        return c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toLongLong();
    }

    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> c;
};

TEST_F(FacturarDb, ATicketBecomesAnInvoiceAndComesToZero)
{
    ticket(26000001);
    // With VAT the lines come to 24.20, 90.00 after the 10% discount, and 20.00: 134.20 in all.
    // Two rates over three lines let the test tell grouping by rate from one offset per line.
    linea(26000001, "TORNILLOS", 2, 12.10, 0, 21);
    linea(26000001, "MARTILLO", 1, 100, 10, 21);
    linea(26000001, "LIBRO", 1, 20, 0, 4);
    const QString antes = total(26000001);
    EXPECT_EQ(antes, QStringLiteral("134,20"));

    const Resultado r = convertir(26000001, QStringLiteral("Tarjeta"));
    ASSERT_EQ(r.estado, Estado::Hecho) << r.error.toStdString();
    // With no invoices stored yet, numbering starts at the first number for the date.
    EXPECT_EQ(r.factura, Numeracion::Primer_Numero(Hoy));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLIENTE, FORMA_PAGO, TIPO, OBSER FROM T_FACTVENTAS WHERE COD_FACTV = ?"),
                    {r.factura}),
              QStringList{QStringLiteral("7|Tarjeta||")});
    // Lines in the till's order, priced without VAT after the discount.
    auto q = c->select(QStringLiteral("SELECT NLINEA, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ, REF FROM T_ARTFACTVENT "
                                      "WHERE COD_ART = ? ORDER BY NLINEA"),
                       {r.factura});
    ASSERT_TRUE(q);
    // The discount goes into the price: 100 less 10% is 90, and 90 / 1.21 is about 74.38.
    const double precios[] = {10, 100 * 0.9 / 1.21, 20 / 1.04};
    const char *conceptos[] = {"TORNILLOS", "MARTILLO", "LIBRO"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->value(0).toInt(), i + 1);
        EXPECT_EQ(q->value(1).toString(), QString::fromLatin1(conceptos[i]));
        EXPECT_NEAR(q->value(3).toDouble(), precios[i], 1e-4) << i;  // as the price column keeps it
        EXPECT_DOUBLE_EQ(q->value(5).toDouble(), 0);
        EXPECT_DOUBLE_EQ(q->value(6).toDouble(), 0);
        EXPECT_EQ(q->value(7).toString(), QStringLiteral("R"));
    }
    EXPECT_FALSE(q->next());
    // Although the prices were divided by the VAT factor and rounded by the column, the invoice
    // must still total exactly what the ticket did.
    EXPECT_EQ(totalFactura(r.factura), antes);
    // One offsetting line per rate, the lower rate first.
    const QString texto = QStringLiteral("TICKET FACTURADO EN FACTURA NUM. %1").arg(r.factura);
    auto o = c->select(QStringLiteral("SELECT CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART FROM T_ARTTICK WHERE CON_ART = ? "
                                      "ORDER BY ID_ART"),
                       {texto});
    ASSERT_TRUE(o);
    // Offsets carry VAT-inclusive prices with -1 unit: 20.00 at 4%, and 24.20 + 90.00 = 114.20 at
    // 21%. Together they take 134.20 off the ticket.
    for (const auto &[precio, iva] : {std::pair{20.0, 4.0}, std::pair{114.2, 21.0}}) {
        ASSERT_TRUE(o->next());
        EXPECT_DOUBLE_EQ(o->value(1).toDouble(), -1);
        EXPECT_NEAR(o->value(2).toDouble(), precio, 1e-9);
        EXPECT_DOUBLE_EQ(o->value(3).toDouble(), 0);
        EXPECT_DOUBLE_EQ(o->value(4).toDouble(), iva);
    }
    EXPECT_FALSE(o->next());
    EXPECT_EQ(total(26000001), QStringLiteral("0,00"));
    // The ticket stays in the table; only its total drops to zero.
    EXPECT_EQ(cuenta("T_TICKETS"), 1);

    // Again: a zero invoice, and offsetting lines of 0.
    const Resultado otra = convertir(26000001);
    // The ticket still has lines, its own and the offsets, so this isn't Sin_Lineas even though
    // each rate now sums to zero.
    ASSERT_EQ(otra.estado, Estado::Hecho);
    EXPECT_EQ(otra.factura, r.factura + 1);
    EXPECT_EQ(totalFactura(otra.factura), QStringLiteral("0,00"));
    EXPECT_EQ(filas(QStringLiteral("SELECT PRE_ART FROM T_ARTTICK WHERE CON_ART = ?"),
                    {QStringLiteral("TICKET FACTURADO EN FACTURA NUM. %1").arg(otra.factura)})
                  .size(),
              2);
    EXPECT_EQ(total(26000001), QStringLiteral("0,00"));
}

TEST_F(FacturarDb, TheNumberFollowsEveryYearAndSkipsAHeldOne)
{
    ticket(26000001);
    linea(26000001, "A", 1, 10, 0, 21);
    // A number far ahead of today's year shows that the next one follows the highest stored
    // number, not the highest of the current year.
    ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA) VALUES (20990005, '2099-01-01')")));
    // A new invoice open in the editor holds the next number.
    QString error;
    const auto &facturas = Documentos::Tipo_Documento(Documentos::Clase::Factura);
    const auto abierta = Numeracion::Nuevo_Numero_Destino(sesion, facturas, Hoy, &error);
    ASSERT_TRUE(abierta) << error.toStdString();
    EXPECT_EQ(*abierta, 20990006);
    // 20990006 is held but not stored, so the conversion must skip it and take 20990007.
    const Resultado r = convertir(26000001);
    ASSERT_EQ(r.estado, Estado::Hecho);
    EXPECT_EQ(r.factura, 20990007);
    // The hold has to last until the conversion is done; released earlier, 20990006 would be free
    // again.
    Numeracion::Liberar_Numero(sesion, facturas, *abierta);
}

TEST_F(FacturarDb, ATicketWithoutLinesOrAFailureWritesNothing)
{
    ticket(26000001);
    // The header alone isn't enough to invoice, and no invoice header may be left behind either.
    EXPECT_EQ(convertir(26000001).estado, Estado::Sin_Lineas);
    EXPECT_EQ(cuenta("T_FACTVENTAS"), 0);

    // A fault between the invoice lines and the offsetting lines leaves neither.
    linea(26000001, "A", 2, 12.1, 0, 21);
    // PostgreSQL needs the trigger body as a function created beforehand, while the other engine
    // takes it inside the trigger. Both fire only on the offset text, so ordinary ticket lines
    // still go in. RETURN NEW is required: a BEFORE trigger returning NULL would silently drop the
    // row.
    const QString disparador =
        testdb::postgres()
            ? QStringLiteral("CREATE FUNCTION fallar() RETURNS trigger AS $$ BEGIN IF NEW.CON_ART LIKE 'TICKET FACTURADO%' "
                             "THEN RAISE EXCEPTION 'fallo inyectado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
            : QString();
    if (!disparador.isEmpty()) {
        ASSERT_TRUE(c->exec(disparador)) << c->lastError().toStdString();
        ASSERT_TRUE(c->exec(QStringLiteral("CREATE TRIGGER fallo BEFORE INSERT ON T_ARTTICK FOR EACH ROW EXECUTE FUNCTION fallar()")))
            << c->lastError().toStdString();
    } else {
        ASSERT_TRUE(c->exec(QStringLiteral("CREATE TRIGGER fallo BEFORE INSERT ON T_ARTTICK WHEN NEW.CON_ART LIKE "
                                           "'TICKET FACTURADO%' BEGIN SELECT RAISE(ABORT, 'fallo inyectado'); END")))
            << c->lastError().toStdString();
    }
    const Resultado r = convertir(26000001);
    EXPECT_EQ(r.estado, Estado::Fallo);
    // The database's own message must reach the caller.
    EXPECT_TRUE(r.error.contains(QStringLiteral("fallo inyectado"))) << r.error.toStdString();
    // The invoice header and lines were written before the fault, so zero rows here prove they
    // were rolled back. The ticket keeps its single line and its 2 × 12.10 = 24.20.
    EXPECT_EQ(cuenta("T_FACTVENTAS"), 0);
    EXPECT_EQ(cuenta("T_ARTFACTVENT"), 0);
    EXPECT_EQ(cuenta("T_ARTTICK"), 1);
    EXPECT_EQ(total(26000001), QStringLiteral("24,20"));
}

TEST_F(FacturarDb, EmptyTicketsOfTheWorkingYearGetAZeroPlaceholderOnce)
{
    ticket(26000001);
    ticket(26000002);
    ticket(26000003);
    // Also without lines, but dated the last day of the previous year, just outside the working
    // year.
    ticket(25000009, QDate(Hoy.year() - 1, 12, 31));
    linea(26000001, "A", 1, 10, 0, 21);
    linea(26000003, "B", 1, 10, 0, 21);
    QString error;
    // Only 26000002 qualifies: the other two of this year have a line, and 25000009 belongs to
    // another year.
    EXPECT_EQ(Reparar_Tickets_Vacios(sesion, &error), 1) << error.toStdString();
    auto q = c->select(QStringLiteral("SELECT CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, REF_ART FROM T_ARTTICK WHERE "
                                      "COD_ART = 26000002"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("VARIOS"));
    EXPECT_DOUBLE_EQ(q->value(1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(q->value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q->value(3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q->value(4).toDouble(), 21);
    // The reference is NULL, not empty text.
    EXPECT_TRUE(q->value(5).isNull());
    EXPECT_FALSE(q->next());
    EXPECT_EQ(total(26000002), QStringLiteral("0,00"));
    // The placeholder counts as a line, so a second run finds nothing to repair.
    EXPECT_EQ(Reparar_Tickets_Vacios(sesion, &error), 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ARTTICK WHERE COD_ART = 25000009")).toInt(), 0);
}

}  // namespace
