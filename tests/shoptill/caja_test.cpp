// The cash drawer's periods and its computation over tickets the till's own
// logic writes, on both engines.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shoptill/caja.h"
#include "shoptill/facturar.h"
#include "shoptill/frmtpvtotal.h"
#include "shoptill/tickets.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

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

    // The per-article list the computation left on the connection, whole.
    std::vector<Caja::Articulo> lista(const Caja::Calculo &r)
    {
        QString error;
        const auto filas = Caja::Articulos(*c, 0, r.articulos, &error);
        EXPECT_TRUE(filas) << qPrintable(error);
        EXPECT_EQ(filas ? qint64(filas->size()) : -1, r.articulos);
        return filas.value_or(std::vector<Caja::Articulo>{});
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
    const auto articulos = lista(r);
    ASSERT_EQ(articulos.size(), 3u);
    EXPECT_EQ(articulos[0].REF_ART, QStringLiteral("A1"));
    EXPECT_EQ(articulos[0].CON_ART, QStringLiteral("CAMISETA"));
    EXPECT_DOUBLE_EQ(articulos[0].unidades, 8);                  // 3 + 3 + 2
    EXPECT_EQ(articulos[0].importe, euros("63"));                // 27 + 27 + 9
    EXPECT_EQ(articulos[1].importe, euros("2,42"));
    EXPECT_EQ(articulos[2].importe, euros("1,1"));
    // A page of the list is read from any row.
    const auto segunda = Caja::Articulos(*c, 1, 1, nullptr);
    ASSERT_TRUE(segunda && segunda->size() == 1u);
    EXPECT_EQ(segunda->front().REF_ART, QStringLiteral("B2"));
    EXPECT_EQ(segunda->front().importe, euros("2,42"));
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
    EXPECT_TRUE(vacio.articulos == 0 && lista(vacio).empty() && vacio.tasas.empty());
    EXPECT_TRUE(vacio.metalico.isZero() && vacio.tarjeta.isZero());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICKTOTAL")).toInt(), 0);
}

// One article sold at two VAT rates, its code typed in two letter cases, is
// one row of the list; each rate keeps its own row of the breakdown.
TEST_F(CajaDb, OneArticleAtTwoRatesIsOneRowOfTheListAndTwoOfTheBreakdown)
{
    const qint32 primero = ticket(QStringLiteral("Contado"), "1", "11", "0", "10", "Z9");
    ticket(QStringLiteral("Tarjeta"), "2", "12,1", "0", "21", "z9");
    const qint32 ultimo = ticket(std::nullopt, "1", "1", "0", "4", "Z9");

    const Caja::Calculo r = calcular(primero, ultimo);
    const auto articulos = lista(r);
    ASSERT_EQ(articulos.size(), 1u);
    EXPECT_EQ(articulos[0].REF_ART.toUpper(), QStringLiteral("Z9"));
    EXPECT_DOUBLE_EQ(articulos[0].unidades, 4);
    EXPECT_EQ(articulos[0].importe, euros("36,2"));  // 11 + 24,20 + 1
    EXPECT_EQ(r.metalico, euros("11"));
    EXPECT_EQ(r.tarjeta, euros("24,2"));
    ASSERT_EQ(r.tasas.size(), 2u);  // the line without payment form is left out
    EXPECT_DOUBLE_EQ(r.tasas[0].IVA_ART, 10);
    EXPECT_EQ(r.tasas[0].base, euros("10"));
    EXPECT_EQ(r.tasas[0].cuota, euros("1"));
    EXPECT_DOUBLE_EQ(r.tasas[1].IVA_ART, 21);
    EXPECT_EQ(r.tasas[1].base, euros("20"));
    EXPECT_EQ(r.tasas[1].cuota, euros("4,2"));
    EXPECT_DOUBLE_EQ(r.tasas[1].unidades, 2);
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
    const auto articulos = lista(r);
    ASSERT_EQ(articulos.size(), 1u);
    EXPECT_EQ(articulos[0].importe.format(), QStringLiteral("27,00"));
    EXPECT_EQ(r.metalico.format(), QStringLiteral("27,00"));
    ASSERT_EQ(r.tasas.size(), 1u);
    EXPECT_EQ(r.tasas[0].base.format(QStringLiteral("###,##0.00 €")), QStringLiteral("22,31 €"));
    EXPECT_EQ(r.tasas[0].cuota.format(QStringLiteral("###,##0.00 €")), QStringLiteral("4,69 €"));
}

// A list longer than the batches and the pages it is read in comes whole and
// in order, and the window's grid shows any of its rows.
TEST_F(CajaDb, AListOfThousandsOfArticlesIsReadWholeAndShownFromAnyRow)
{
    constexpr int Articulos = 2500;
    const auto codigo = [](int i) { return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')); };
    const qint32 n = ticket(QStringLiteral("Contado"), "1", "1", "0", "21", "A0000");
    {
        db::Transaction t(*c);
        for (int i = 1; i < Articulos; ++i)
            ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, "
                                               "DESC_ART, IVA_ART) VALUES (?, ?, ?, 1, ?, 0, 21)"),
                                {n, codigo(i), QStringLiteral("ARTICULO %1").arg(i), i % 7 + 1}));
        ASSERT_TRUE(t.commit());
    }
    const Caja::Calculo r = calcular(n, n);
    const auto articulos = lista(r);
    ASSERT_EQ(articulos.size(), std::size_t(Articulos));
    qint64 total = 0;
    for (int i = 0; i < Articulos; ++i) {
        ASSERT_EQ(articulos[std::size_t(i)].REF_ART, codigo(i));
        ASSERT_EQ(articulos[std::size_t(i)].importe, euros(i == 0 ? "1" : QByteArray::number(i % 7 + 1).constData()));
        total += i == 0 ? 1 : i % 7 + 1;
    }
    EXPECT_EQ(r.metalico, *db::Money::fromInt(total));

    ListaArticulosCaja grid;
    grid.mostrar(*c, r.articulos);
    ASSERT_EQ(grid.rowCount(), Articulos);
    for (const int fila : {0, 199, 200, 1234, Articulos - 1, 3}) {
        EXPECT_EQ(grid.index(fila, 0).data().toString(), codigo(fila)) << fila;
        EXPECT_EQ(grid.index(fila, 3).data().toString(), fila == 0 ? QStringLiteral("1,00")
                                                                   : QStringLiteral("%1,00").arg(fila % 7 + 1))
            << fila;
    }
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), QStringLiteral("UNID."));
    grid.vaciar();
    EXPECT_EQ(grid.rowCount(), 0);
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
    const auto cierre = Caja::Cerrar(*c, *abierta, Hoy, euros("7,25"), &error);
    ASSERT_TRUE(cierre) << qPrintable(error);
    EXPECT_EQ(cierre->TICKET_FINAL, tres);
    EXPECT_EQ(cierre->calculo.metalico, euros("27"));
    EXPECT_EQ(cierre->calculo.tarjeta, euros("27"));
    auto h = c->select(QStringLiteral("SELECT ID, TICKET_APERTURA, TICKET_FINAL, FECHA, FRA_APERTURA, FRA_FINAL, "
                                      "CAMBIO_CAJA FROM T_HISTORIALCAJA"));
    ASSERT_TRUE(h && h->next());
    EXPECT_EQ(h->value(0).toInt(), cierre->ID);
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
    ASSERT_TRUE(Caja::Cerrar(*c, nueva, Hoy, db::Money(), &error)) << qPrintable(error);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT TICKET_APERTURA - TICKET_FINAL FROM T_HISTORIALCAJA WHERE ID = "
                                       "(SELECT MAX(ID) FROM T_HISTORIALCAJA)"))
                  .toInt(),
              1);
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, tres);

    // A period another station has closed meanwhile is not closed twice.
    EXPECT_FALSE(Caja::Cerrar(*c, *abierta, Hoy, db::Money(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_HISTORIALCAJA")).toInt(), 2);
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, tres);
}

// Faults guarded: a ticket's header is stored when it is started, and a
// closing up to that number left the lines rung afterwards in no period; a
// ticket of a closed period could still be changed or deleted; a deleted
// last ticket gave its number again inside the period already counted.
TEST_F(CajaDb, EverySaleFallsInExactlyOnePeriod)
{
    sesion.CONTROL_STOCK = QStringLiteral("1");
    ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART) VALUES ('A1', 'CAMISETA', "
                                       "50)")));
    const qint32 antes = ticket(QStringLiteral("Contado"));  // 27,00
    const auto abierta = Caja::Abrir(*c, euros("5"), nullptr);
    ASSERT_TRUE(abierta);
    const qint32 vendido = ticket(QStringLiteral("Contado"));
    QString error;
    const auto empezado = Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error);  // no line yet
    ASSERT_TRUE(empezado) << qPrintable(error);

    const auto cierre = Caja::Cerrar(*c, *abierta, Hoy, db::Money(), &error);
    ASSERT_TRUE(cierre) << qPrintable(error);
    EXPECT_EQ(cierre->TICKET_APERTURA, antes + 1);
    EXPECT_EQ(cierre->TICKET_FINAL, vendido);
    EXPECT_EQ(cierre->calculo.metalico, euros("27"));

    // The ticket started before the closing is rung up after it: its sale
    // belongs to the next period.
    const Tickets::Cajas cajas{QStringLiteral("A1"), QStringLiteral("camiseta"), QStringLiteral("1"),
                               QStringLiteral("12,10"), QStringLiteral("0"), QStringLiteral("21")};
    ASSERT_TRUE(Tickets::Aceptar_Linea(*c, sesion, *empezado, std::nullopt, cajas));
    EXPECT_EQ(caja().ULTIMA_FRA_CAJA, vendido);
    const auto siguiente = Caja::Cerrar(*c, caja(), Hoy, db::Money(), &error);
    ASSERT_TRUE(siguiente) << qPrintable(error);
    EXPECT_EQ(siguiente->TICKET_FINAL, *empezado);
    EXPECT_EQ(siguiente->calculo.metalico, euros("12,1"));

    // A closed ticket keeps its lines, its stock and itself; each refusal says why.
    const QVariant stock = c->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'A1'"));
    const QVariant linea = c->scalar(QStringLiteral("SELECT ID_ART FROM T_ARTTICK WHERE COD_ART = ?"), {vendido});
    dialogs.clear();
    EXPECT_FALSE(Tickets::Aceptar_Linea(*c, sesion, vendido, std::nullopt, cajas));
    EXPECT_FALSE(Tickets::Aceptar_Linea(*c, sesion, vendido, linea.toInt(), cajas));
    EXPECT_FALSE(Tickets::Borrar_Linea(*c, sesion, vendido, linea.toInt()));
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (const QString &texto : dialogs.texts())
        EXPECT_TRUE(texto.contains(QStringLiteral("pertenece al cierre de caja numero %1").arg(cierre->ID)))
            << qPrintable(texto);
    EXPECT_FALSE(Tickets::Borrar_Ticket(*c, sesion, vendido, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cierre de caja"))) << qPrintable(error);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'A1'")), stock);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICK WHERE COD_ART = ?"), {vendido}).toInt(), 1);
    EXPECT_EQ(calcular(cierre->TICKET_APERTURA, cierre->TICKET_FINAL).metalico, euros("27"));
    // Its payment form could still be changed, moving its amount from cash
    // to card after the closing: refused the same way. Its date and time
    // are no part of the closing and still change.
    auto cabecera = Tickets::Leer_Cabecera(*c, vendido, &error);
    ASSERT_TRUE(cabecera) << qPrintable(error);
    cabecera->FPAGO_FAC = QStringLiteral("Tarjeta");
    EXPECT_FALSE(Tickets::Guardar_Cabecera(*c, *cabecera, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("pertenece al cierre de caja numero %1").arg(cierre->ID)))
        << qPrintable(error);
    cabecera->FPAGO_FAC = QStringLiteral("Contado");
    cabecera->HOR_FAC = QTime(9, 15);
    EXPECT_TRUE(Tickets::Guardar_Cabecera(*c, *cabecera, &error)) << qPrintable(error);
    EXPECT_EQ(Tickets::Leer_Cabecera(*c, vendido, &error)->HOR_FAC, QTime(9, 15));
    const auto despues = calcular(cierre->TICKET_APERTURA, cierre->TICKET_FINAL);
    EXPECT_EQ(despues.metalico, euros("27"));
    EXPECT_EQ(despues.tarjeta, db::Money());
    // Turning it into an invoice stays allowed.
    const auto factura = Facturar::Convertir_Ticket_A_Factura(sesion, vendido, 7, QStringLiteral("Contado"), Hoy);
    EXPECT_EQ(factura.estado, Facturar::Resultado::Estado::Hecho) << qPrintable(factura.error);
    // A ticket of the open period still changes.
    EXPECT_TRUE(Tickets::Aceptar_Linea(*c, sesion, Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error)
                                                           .value_or(0),
                                       std::nullopt, cajas));

    // The open period starts after a ticket that is then deleted: the next
    // ticket still takes a number above it.
    const qint32 ultimo = ticket(QStringLiteral("Contado"));
    ASSERT_TRUE(Caja::Abrir(*c, db::Money(), &error)) << qPrintable(error);
    ASSERT_EQ(caja().ULTIMA_FRA_CAJA, ultimo);
    ASSERT_TRUE(Tickets::Borrar_Ticket(*c, sesion, ultimo, &error)) << qPrintable(error);
    EXPECT_EQ(Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error).value_or(0), ultimo + 1);
}

// Fault guarded: lines written while another station closed the drawer
// fell in no period, or changed a period after it was closed. Every line
// accepted counts in exactly one closing, whose figures never change after.
TEST_F(CajaDb, LinesWrittenWhileAnotherStationClosesCountInExactlyOneClosing)
{
    constexpr int Cierres = 8;
    ASSERT_TRUE(Caja::Abrir(*c, db::Money(), nullptr));
    QString error;
    const auto primero = Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error);
    ASSERT_TRUE(primero) << qPrintable(error);
    std::atomic<bool> fin{false};
    int aceptadas = 0, rechazadas = 0;
    std::thread tienda([&] {
        db::Connection t = Configuracion::Conexion_Empresa(sesion);
        const Tickets::Cajas cajas{QString(), QStringLiteral("varios"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("0"), QStringLiteral("21")};
        QString e;
        for (int i = 0; !fin || i < 10; ++i) {
            // Alternately a new ticket and one more line on the first one,
            // which a closing soon takes in.
            const auto numero = i % 2 ? primero : Tickets::Nuevo_Ticket(t, QDateTime::currentDateTime(), &e);
            if (numero && Tickets::Aceptar_Linea(t, sesion, *numero, std::nullopt, cajas))
                ++aceptadas;
            else
                ++rechazadas;
            // A till's pace, not a loop that never lets the other station in.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<Caja::Cierre> cierres;
    QStringList errores;
    db::Connection cajera = Configuracion::Conexion_Empresa(sesion);
    for (int k = 0; k < Cierres; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto abierta = Caja::Leer_Caja(cajera);
        const auto cierre = abierta.valor ? Caja::Cerrar(cajera, *abierta.valor, Hoy, db::Money(), &error)
                                          : std::nullopt;
        if (cierre)
            cierres.push_back(*cierre);
        else
            errores << (abierta.valor ? error : QStringLiteral("sin caja: ") + abierta.error);
    }
    fin = true;
    tienda.join();
    const auto ultima = Caja::Cerrar(cajera, caja(), Hoy, db::Money(), &error);
    ASSERT_TRUE(ultima) << qPrintable(error);
    cierres.push_back(*ultima);
    EXPECT_TRUE(errores.isEmpty()) << qPrintable(errores.join(u'|'));
    EXPECT_GT(aceptadas, 0);
    EXPECT_GT(rechazadas, 0);  // lines on the first ticket once it was closed

    qint64 contados = 0;  // in ten-thousandths
    for (size_t k = 0; k < cierres.size(); ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            EXPECT_EQ(cierres[k].TICKET_APERTURA, cierres[k - 1].TICKET_FINAL + 1);
        }
        // The figures of a closing are still those of its range.
        EXPECT_EQ(calcular(qint32(cierres[k].TICKET_APERTURA), cierres[k].TICKET_FINAL).metalico,
                  cierres[k].calculo.metalico);
        contados += cierres[k].calculo.metalico.units();
    }
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(), aceptadas);
    EXPECT_EQ(contados, qint64(aceptadas) * euros("1").units());
}

// The same for the payment form: changed at one station while another
// closes the drawer, it either counts in that closing or is refused after
// it; the closing's cash and card stay those of its tickets.
TEST_F(CajaDb, APaymentFormChangedWhileAnotherStationClosesCountsOrIsRefused)
{
    ASSERT_TRUE(Caja::Abrir(*c, db::Money(), nullptr));
    const qint32 vendido = ticket(QStringLiteral("Contado"));  // 27,00
    QString error;
    const auto cabecera = Tickets::Leer_Cabecera(*c, vendido, &error);
    ASSERT_TRUE(cabecera) << qPrintable(error);
    int cambios = 0, rechazos = 0;
    QStringList otros;
    std::thread estacion([&] {
        db::Connection mia = Configuracion::Conexion_Empresa(sesion);
        Tickets::Cabecera cab = *cabecera;
        for (int i = 0; rechazos < 3 && i < 5000; ++i) {
            cab.FPAGO_FAC = i % 2 ? QStringLiteral("Contado") : QStringLiteral("Tarjeta");
            QString e;
            if (Tickets::Guardar_Cabecera(mia, cab, &e))
                ++cambios;
            else if (e.contains(QStringLiteral("pertenece al cierre de caja")))
                ++rechazos;
            else
                otros << e;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    db::Connection cajera = Configuracion::Conexion_Empresa(sesion);
    const auto cierre = Caja::Cerrar(cajera, caja(), Hoy, db::Money(), &error);
    estacion.join();
    ASSERT_TRUE(cierre) << qPrintable(error);
    EXPECT_TRUE(otros.isEmpty()) << qPrintable(otros.join(u'|'));
    EXPECT_GT(cambios, 0);
    EXPECT_EQ(rechazos, 3);
    const auto ahora = calcular(qint32(cierre->TICKET_APERTURA), cierre->TICKET_FINAL);
    EXPECT_EQ(ahora.metalico, cierre->calculo.metalico);
    EXPECT_EQ(ahora.tarjeta, cierre->calculo.tarjeta);
    EXPECT_EQ(*(ahora.metalico + ahora.tarjeta), euros("27"));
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
