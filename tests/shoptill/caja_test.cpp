// The cash drawer's periods and its computation over tickets the till's own
// logic writes, on both engines.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shoptill/caja.h"
#include "shoptill/tickets.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace {

const QDate Hoy = QDate::currentDate();

db::Money euros(const char *t) { return *db::Money::parse(QString::fromUtf8(t)); }

class CajaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        c.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    // A ticket of the till with one line; its payment form set afterwards
    // (nullopt: none at all).
    qint32 ticket(std::optional<QString> pago, const char *unidades = "3", const char *precio = "10",
                  const char *descuento = "10", const char *iva = "21", const char *ref = "A1")
    {
        QString error;
        const auto n = Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error);
        EXPECT_TRUE(n) << qPrintable(error);
        const Tickets::Cajas cajas{QString::fromUtf8(ref), QStringLiteral("camiseta"), QString::fromUtf8(unidades),
                                   QString::fromUtf8(precio), QString::fromUtf8(descuento), QString::fromUtf8(iva)};
        EXPECT_TRUE(Tickets::Aceptar_Linea(*c, sesion, *n, std::nullopt, cajas)) << qPrintable(dialogs.texts().join(u'|'));
        EXPECT_TRUE(c->exec(QStringLiteral("UPDATE T_TICKETS SET FPAGO_FAC = ? WHERE COD_FAC = ?"),
                            {pago ? QVariant(*pago) : QVariant(), *n}));
        return *n;
    }
    Caja::Calculo calcular(qint32 desde, qint32 hasta)
    {
        QString error;
        const auto r = Caja::Calcular(*c, desde, hasta, &error);
        EXPECT_TRUE(r) << qPrintable(error);
        return r.value_or(Caja::Calculo{});
    }
    Caja::Apertura caja()
    {
        const auto r = Caja::Leer_Caja(*c);
        EXPECT_TRUE(r.ok && r.valor) << qPrintable(r.error);
        return r.valor.value_or(Caja::Apertura{});
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> c;
};

TEST_F(CajaDb, AComputationSumsCashCardAndVatByTheTicketsPaymentForm)
{
    const qint32 antes = ticket(QStringLiteral("Contado"));  // outside the range
    const qint32 primero = ticket(QStringLiteral("Contado"));
    ticket(QStringLiteral("TARJETA"));
    ticket(QStringLiteral("tarjeta"), "1", "2,42", "0", "21", "B2");
    ticket(QStringLiteral(""), "1", "1,10", "0", "10", "C3"); // empty text: cash
    const qint32 ultimo = ticket(std::nullopt, "2", "5"); // no payment form: list only
    ticket(QStringLiteral("Contado"));                       // after the range
    ASSERT_GT(primero, antes);

    const Caja::Calculo r = calcular(primero, ultimo);
    ASSERT_EQ(r.articulos.size(), 3u);
    EXPECT_EQ(r.articulos[0].REF_ART, QStringLiteral("A1"));
    EXPECT_EQ(r.articulos[0].CON_ART, QStringLiteral("CAMISETA"));
    EXPECT_DOUBLE_EQ(r.articulos[0].unidades, 8);                  // 3 + 3 + 2
    EXPECT_EQ(r.articulos[0].importe, euros("63"));                // 27 + 27 + 9
    EXPECT_EQ(r.articulos[1].importe, euros("2,42"));
    EXPECT_EQ(r.articulos[2].importe, euros("1,1"));
    EXPECT_EQ(r.metalico, euros("28,1"));                          // 27 + 1,10
    EXPECT_EQ(r.tarjeta, euros("29,42"));                          // 27 + 2,42
    ASSERT_EQ(r.tasas.size(), 2u);
    EXPECT_DOUBLE_EQ(r.tasas[0].IVA_ART, 10);
    EXPECT_EQ(r.tasas[0].base, euros("1"));
    EXPECT_DOUBLE_EQ(r.tasas[1].IVA_ART, 21);
    EXPECT_EQ(r.tasas[1].base.format(), QStringLiteral("46,63"));  // 56,42 / 1,21
    EXPECT_EQ(r.tasas[1].cuota.format(), QStringLiteral("9,79"));
    EXPECT_DOUBLE_EQ(r.tasas[1].unidades, 7);

    // The scratch copy holds the range's lines verbatim, identifiers included.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICKTOTAL T JOIN T_ARTTICK L ON L.ID_ART = T.ID_ART "
                                       "AND L.COD_ART = T.COD_ART AND L.REF_ART = T.REF_ART AND L.UNI_ART = T.UNI_ART"))
                  .toInt(),
              5);
    // A second computation replaces it; an empty range leaves it empty.
    const Caja::Calculo vacio = calcular(ultimo + 1, ultimo);
    EXPECT_TRUE(vacio.articulos.empty() && vacio.tasas.empty());
    EXPECT_TRUE(vacio.metalico.isZero() && vacio.tarjeta.isZero());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICKTOTAL")).toInt(), 0);
}

// Lines the totals cannot compute, stored before such lines were refused (a
// VAT of -100, an amount beyond the money type): PostgreSQL failed the whole
// consultation with "division by zero" and SQLite showed cash 0,00, a normal
// sale of 20,00 included. No figure is given; the user is told why.
TEST_F(CajaDb, ARangeWithALineItCannotComputeGivesNoFigure)
{
    const qint32 normal = ticket(QStringLiteral("Contado"), "1", "20", "0");
    for (const char *cambio : {"IVA_ART = -100", "PRE_ART = 900000000000000, UNI_ART = 2"}) {
        SCOPED_TRACE(cambio);
        const qint32 rara = ticket(QStringLiteral("Contado"), "1", "5", "0");
        ASSERT_TRUE(c->exec(QStringLiteral("UPDATE T_ARTTICK SET %1 WHERE COD_ART = ?").arg(QLatin1String(cambio)),
                            {rara}));
        QString error;
        EXPECT_FALSE(Caja::Calcular(*c, normal, rara, &error));
        EXPECT_EQ(error, QStringLiteral("Importe fuera de rango"));
        ASSERT_TRUE(c->exec(QStringLiteral("DELETE FROM T_ARTTICK WHERE COD_ART = ?"), {rara}));
    }
    EXPECT_EQ(calcular(normal, normal).metalico, euros("20"));
}

TEST_F(CajaDb, OneLineOfThreeUnitsAtTenWithTenPercentOff)
{
    const qint32 n = ticket(QStringLiteral("Contado"));
    const Caja::Calculo r = calcular(n, n);
    ASSERT_EQ(r.articulos.size(), 1u);
    EXPECT_EQ(r.articulos[0].importe.format(), QStringLiteral("27,00"));
    EXPECT_EQ(r.metalico.format(), QStringLiteral("27,00"));
    ASSERT_EQ(r.tasas.size(), 1u);
    EXPECT_EQ(r.tasas[0].base.format(QStringLiteral("###,##0.00 €")), QStringLiteral("22,31 €"));
    EXPECT_EQ(r.tasas[0].cuota.format(QStringLiteral("###,##0.00 €")), QStringLiteral("4,69 €"));
}

TEST_F(CajaDb, AnOpeningReplacesThePeriodAndANewFirmStartsAtZero)
{
    ASSERT_TRUE(Caja::Abrir(*c, euros("5,5"), nullptr));
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, 0);
    EXPECT_EQ(caja().CAMBIO_INICIAL_CAJA, euros("5,5"));
    const qint32 n = ticket(QStringLiteral("Contado"));
    ASSERT_TRUE(Caja::Abrir(*c, euros("0"), nullptr));
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, n);
    EXPECT_TRUE(caja().CAMBIO_INICIAL_CAJA.isZero());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_CAJA")).toInt(), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT SIN_USO_CAJA FROM T_CAJA")).toInt(), 0);
}

TEST_F(CajaDb, AClosingRecordsThePeriodAndTheNextJoinsItWithoutAGap)
{
    const qint32 uno = ticket(QStringLiteral("Contado"));
    const auto abierta = Caja::Abrir(*c, euros("20"), nullptr);
    ASSERT_TRUE(abierta);
    ticket(QStringLiteral("Contado"));
    const qint32 tres = ticket(QStringLiteral("Tarjeta"));
    QString error;
    const auto id = Caja::Cerrar(*c, *abierta, tres, Hoy, euros("7,25"), &error);
    ASSERT_TRUE(id) << qPrintable(error);
    auto h = c->select(QStringLiteral("SELECT ID, TICKET_APERTURA, TICKET_FINAL, FECHA, FRA_APERTURA, FRA_FINAL, "
                                      "CAMBIO_CAJA FROM T_HISTORIALCAJA"));
    ASSERT_TRUE(h && h->next());
    EXPECT_EQ(h->value(0).toInt(), *id);
    EXPECT_EQ(h->value(1).toInt(), uno + 1);
    EXPECT_EQ(h->value(2).toInt(), tres);
    EXPECT_EQ(db::fromDbDate(h->value(3)), Hoy);
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(h->value(i).isNull()) << i;
    EXPECT_FALSE(h->next());
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, tres);
    EXPECT_EQ(caja().CAMBIO_INICIAL_CAJA, euros("7,25"));

    // Closing right after: an empty range, first number one above the last.
    const Caja::Apertura nueva = caja();
    ASSERT_TRUE(Caja::Cerrar(*c, nueva, tres, Hoy, db::Money(), &error)) << qPrintable(error);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT TICKET_APERTURA - TICKET_FINAL FROM T_HISTORIALCAJA WHERE ID = "
                                       "(SELECT MAX(ID) FROM T_HISTORIALCAJA)"))
                  .toInt(),
              1);
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, tres);

    // A period another station has closed meanwhile is not closed twice.
    EXPECT_FALSE(Caja::Cerrar(*c, *abierta, tres, Hoy, db::Money(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_HISTORIALCAJA")).toInt(), 2);
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, tres);
}

TEST_F(CajaDb, TheHistoryListsTheNewestDateAndOnOneDateTheLatestClosingFirst)
{
    for (const QDate &fecha : {Hoy.addDays(-3), Hoy, Hoy.addDays(-10), Hoy})
        ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_HISTORIALCAJA (TICKET_APERTURA, TICKET_FINAL, FECHA) VALUES "
                                           "(1, 2, ?)"),
                            {db::toDbDate(fecha)}));
    auto q = c->select(Caja::Consulta_Historial());
    ASSERT_TRUE(q);
    QList<int> ids;
    while (q->next())
        ids << q->value(0).toInt();
    const int primero = ids.isEmpty() ? 0 : *std::min_element(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{primero + 3, primero + 1, primero, primero + 2}));
}

}  // namespace
