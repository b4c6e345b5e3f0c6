#include "tax/calculoiva.h"

#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

using CalculoIva::Fila;

db::Money m(const char *decimal) { return *db::Money::fromDecimalText(QString::fromLatin1(decimal)); }

void esperar(const Fila &f, const char *base, const char *iva, const char *otros, const char *total)
{
    EXPECT_EQ(f.base, m(base)) << f.base.toDecimalText().toStdString();
    EXPECT_EQ(f.iva, m(iva)) << f.iva.toDecimalText().toStdString();
    EXPECT_EQ(f.otros, m(otros)) << f.otros.toDecimalText().toStdString();
    EXPECT_EQ(f.total, m(total)) << f.total.toDecimalText().toStdString();
}

// Each line's figures are rounded to cents on their own, halves away from
// zero, as the user would round the decimal amount (1.005 is 1.01 although
// its binary double lies just below it).
TEST(CalculoIva, LinesAreRoundedToCentsOneByOne)
{
    struct Caso {
        const char *nombre;
        Fila fila;
        const char *base, *iva, *otros, *total;
    };
    const Caso casos[] = {
        {"venta con retencion y recargo", CalculoIva::Linea_Venta(100, 2, 21, 15, 5.2), "200", "42", "30", "222.40"},
        {"venta de 0,125", CalculoIva::Linea_Venta(0.125, 1, 21, 0, 0), "0.13", "0.03", "0", "0.15"},
        {"venta de 1,005", CalculoIva::Linea_Venta(1.005, 1, 0, 0, 0), "1.01", "0", "0", "1.01"},
        // Rounded once, straight to cents: 0,00495 is 0,00, not 0,0050 then 0,01.
        {"venta de 0,0165", CalculoIva::Linea_Venta(0.0165, 1, 30, 0, 0), "0.02", "0", "0", "0.02"},
        {"venta grande", CalculoIva::Linea_Venta(123456789.125, 1, 0, 0, 0), "123456789.13", "0", "0", "123456789.13"},
        {"abono de 0,125", CalculoIva::Linea_Venta(0.125, -1, 21, 0, 0), "-0.13", "-0.03", "0", "-0.15"},
        // VAT is due on what was charged: base and VAT of the discounted amount.
        {"ticket con descuento", CalculoIva::Linea_Ticket(12.10, 1, 10, 21), "9.00", "1.89", "1.21", "10.89"},
        {"ticket sin descuento", CalculoIva::Linea_Ticket(1.10, 3, 0, 10), "3.00", "0.30", "0", "3.30"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        esperar(c.fila, c.base, c.iva, c.otros, c.total);
    }
}

class CalculoIvaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
        ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    }
    void sql(const QString &s, const QVariantList &p = {}) { ASSERT_TRUE(c.exec(s, p)) << c.lastError().toStdString(); }
    void venta(int numero, const char *fecha, double precio, double unidades, double iva, double ret, double req)
    {
        sql(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE, TIPO) VALUES (?, ?, 1, 'Venta')"),
            {numero, QString::fromLatin1(fecha)});
        sql(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ) "
                           "VALUES (?, 'x', ?, ?, ?, ?, ?)"),
            {numero, unidades, precio, iva, ret, req});
    }
    void ticket(int numero, const char *fecha, double precio, double unidades, double descuento, double iva)
    {
        sql(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"), {numero, QString::fromLatin1(fecha)});
        sql(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                           "VALUES (?, 'x', ?, ?, ?, ?)"),
            {numero, unidades, precio, descuento, iva});
    }
    void compra(int numero, const char *fecha, double base, double iva, double ret, double refc)
    {
        sql(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR) VALUES (?, ?, 1)"),
            {numero, QString::fromLatin1(fecha)});
        sql(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) "
                           "VALUES (?, ?, 21, ?, 15, ?, 5.2, ?)"),
            {numero, base, iva, ret, refc});
    }
    CalculoIva::Relacion calcular(QDate inicio, QDate fin)
    {
        QString error;
        const auto r = CalculoIva::Calcular_Iva(c, inicio, fin, &error);
        EXPECT_TRUE(r.has_value()) << error.toStdString();
        return r.value_or(CalculoIva::Relacion{});
    }

    TempProgramFolder folder;
    db::Connection c{testdb::fresh(QStringLiteral("1.mdb"))};
};

TEST_F(CalculoIvaDb, ThePeriodsDocumentsAndTheirBalance)
{
    // The period's documents, on its first and its last day...
    venta(1, "2026-04-01", 100, 2, 21, 15, 5.2);
    ticket(1, "2026-06-30", 12.10, 1, 10, 21);
    compra(1, "2026-05-10", 100, 21, 15, 5.2);
    // ...and documents just outside it.
    venta(2, "2026-03-31", 50, 1, 21, 0, 0);
    ticket(2, "2026-07-01", 5, 1, 0, 21);
    compra(2, "2026-07-01", 10, 2.1, 0, 0);

    const auto r = calcular(QDate(2026, 4, 1), QDate(2026, 6, 30));
    ASSERT_TRUE(r.ventas.documentos && r.tickets.documentos && r.compras.documentos);
    esperar(r.ventas, "200", "42", "30", "222.40");
    esperar(r.tickets, "9", "1.89", "1.21", "10.89");
    // The purchase's surcharge counts in no column.
    esperar(r.compras, "100", "21", "15", "106");
    esperar(r.balance, "109", "22.89", "16.21", "127.29");

    // Two lines of 0,125 are rounded each before they are added.
    venta(3, "2026-09-01", 0.125, 1, 21, 0, 0);
    sql(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ) "
                       "VALUES (3, 'x', 1, 0.125, 21, 0, 0)"));
    const auto sep = calcular(QDate(2026, 9, 1), QDate(2026, 9, 30));
    esperar(sep.ventas, "0.26", "0.06", "0", "0.30");
    // No purchases nor tickets in September: those kinds have no documents.
    EXPECT_FALSE(sep.compras.documentos);
    EXPECT_FALSE(sep.tickets.documentos);
    esperar(sep.balance, "0.26", "0.06", "0", "0.30");
}

// The data base rounds each line as the line rules do, halves and binary
// doubles just below a half included.
TEST_F(CalculoIvaDb, TheDataBaseRoundsEachLineAsTheLineRulesDo)
{
    struct Venta {
        double precio, unidades, iva, ret, req;
    };
    const Venta ventas[] = {{100, 2, 21, 15, 5.2},  {0.125, 1, 21, 0, 0},    {1.005, 1, 0, 0, 0},
                            {0.0165, 1, 30, 0, 0},  {123456789.125, 1, 0, 0, 0}, {0.125, -1, 21, 0, 0},
                            {19.99, 3.5, 10, 7, 1.4}, {2.675, 1, 4, 0, 0.5}};
    struct Ticket {
        double precio, unidades, descuento, iva;
    };
    const Ticket tickets[] = {{12.10, 1, 10, 21}, {1.10, 3, 0, 10}, {0.35, 7, 5, 21}, {2.675, 1, 0, 4}, {9.99, -2, 15, 10}};
    for (int i = 0; i < int(std::size(ventas)); ++i) {
        SCOPED_TRACE(i);
        const Venta &v = ventas[i];
        const QDate dia = QDate(2026, 3, 1).addDays(i);
        venta(100 + i, dia.toString(Qt::ISODate).toLatin1().constData(), v.precio, v.unidades, v.iva, v.ret, v.req);
        const Fila esperada = CalculoIva::Linea_Venta(v.precio, v.unidades, v.iva, v.ret, v.req);
        esperar(calcular(dia, dia).ventas, qPrintable(esperada.base.toDecimalText()),
                qPrintable(esperada.iva.toDecimalText()), qPrintable(esperada.otros.toDecimalText()),
                qPrintable(esperada.total.toDecimalText()));
    }
    for (int i = 0; i < int(std::size(tickets)); ++i) {
        SCOPED_TRACE(i);
        const Ticket &t = tickets[i];
        const QDate dia = QDate(2026, 5, 1).addDays(i);
        ticket(100 + i, dia.toString(Qt::ISODate).toLatin1().constData(), t.precio, t.unidades, t.descuento, t.iva);
        const Fila esperada = CalculoIva::Linea_Ticket(t.precio, t.unidades, t.descuento, t.iva);
        esperar(calcular(dia, dia).tickets, qPrintable(esperada.base.toDecimalText()),
                qPrintable(esperada.iva.toDecimalText()), qPrintable(esperada.otros.toDecimalText()),
                qPrintable(esperada.total.toDecimalText()));
    }
}

TEST_F(CalculoIvaDb, KindsWithoutDocumentsOrWithoutLines)
{
    venta(1, "2026-04-01", 100, 1, 21, 0, 0);
    // A ticket header without lines: the kind has documents, all zero.
    sql(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (9, '2026-04-02')"));

    const auto r = calcular(QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_TRUE(r.tickets.documentos);
    esperar(r.tickets, "0", "0", "0", "0");

    // An end before the start finds nothing.
    const auto nada = calcular(QDate(2026, 4, 30), QDate(2026, 4, 1));
    EXPECT_FALSE(nada.ventas.documentos || nada.tickets.documentos || nada.compras.documentos);
    esperar(nada.balance, "0", "0", "0", "0");

    // A statement that fails is reported, not shown as figures.
    sql(QStringLiteral("DROP TABLE T_ARTTICK"));
    QString error;
    EXPECT_FALSE(CalculoIva::Calcular_Iva(c, QDate(2026, 4, 1), QDate(2026, 4, 30), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The balance row was added outside the range check: a balance the money
// type cannot hold, of rows that each can, escaped as an exception instead
// of "Importe fuera de rango".
TEST_F(CalculoIvaDb, ABalanceBeyondTheMoneyRangeIsTold)
{
    // A purchase total (summed by the data base) may take the whole range;
    // the balance adds the sales to what it takes away.
    const struct {
        double venta, ticket, compra;
        const char *total;  // nullptr: out of range
    } casos[] = {
        {0.5, 0, -922337203685477, "922337203685477.5"},
        {1, 0, -922337203685477, nullptr},
        {0, 1, -922337203685477, nullptr},
        {-0.5, 0, 922337203685477, "-922337203685477.5"},
        {-1, 0, 922337203685477, nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.total ? caso.total : "fuera de rango");
        for (const char *tabla : {"T_ARTFACTVENT", "T_FACTVENTAS", "T_ARTTICK", "T_TICKETS", "T_ARTFACTCOMP", "T_FACTCOMPRAS"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        venta(1, "2026-04-01", caso.venta, 1, 0, 0, 0);
        ticket(1, "2026-04-01", caso.ticket, 1, 0, 0);
        compra(1, "2026-04-01", caso.compra, 0, 0, 0);
        QString error;
        const auto r = CalculoIva::Calcular_Iva(c, QDate(2026, 4, 1), QDate(2026, 4, 30), &error);
        if (caso.total) {
            ASSERT_TRUE(r) << error.toStdString();
            EXPECT_EQ(r->balance.total, m(caso.total)) << r->balance.total.toDecimalText().toStdString();
        } else {
            EXPECT_FALSE(r);
            EXPECT_EQ(error, QStringLiteral("Importe fuera de rango"));
        }
    }
}

}  // namespace
