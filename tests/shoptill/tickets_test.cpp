// Tickets: their numbers, totals, lines and the stock the lines move.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shoptill/tickets.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>
#include <thread>

using namespace Tickets;

namespace {

// One moment for the whole run: it is handed to Nuevo_Ticket and also gives the expected date and
// time, so a minute passing between the two cannot matter.
const QDateTime Ahora = QDateTime::currentDateTime();
// The year's last two digits followed by six places for the count: in 2026 this is 26000000, and
// the first ticket is 26000001.
const qint32 Yy = qint32(Ahora.date().year() % 100) * 1000000;

// Each test starts with stock control on and one article, A1, with 100 units. Messages go to the
// scripted dialogs, so a test can check that something was told, or that nothing was.
class TicketsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        // The switch is a text: " 1" is on and " 0" is off. Tests change it in the session halfway
        // through, and the next call must follow it.
        sesion.CONTROL_STOCK = QStringLiteral(" 1");
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        // A minimum of 0 keeps the minimum stock warning out of the tests that expect no dialog at
        // all.
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART, STKM_ART) VALUES ('A1', 'TORNILLO', "
                           "100, 0)")));
    }
    // Writes a bare header under a number the test picks, going round the numbering of
    // Nuevo_Ticket.
    void cabecera(qint32 numero)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"),
                                   {numero, db::toDbDate(Ahora.date())}))
            << conexion->lastError().toStdString();
    }
    // Gives 0 when no ticket could be started, so the test goes on with the failure and its reason
    // recorded.
    qint32 nuevo()
    {
        QString error;
        const auto n = Nuevo_Ticket(*conexion, Ahora, &error);
        EXPECT_TRUE(n) << error.toStdString();
        return n.value_or(0);
    }
    // The default price includes VAT: 12,10 at 21 % is 10,00 plus 2,10. Decimals are typed with a
    // comma, as in the boxes of the window.
    static Cajas cajas(const QString &ref, const QString &unidades, const QString &precio = QStringLiteral("12,10"),
                       const QString &descuento = QStringLiteral("0"), const QString &iva = QStringLiteral("21"))
    {
        return {ref, QStringLiteral("tornillo"), unidades, precio, descuento, iva};
    }
    // Without an id the line is added; with one, that line is changed. The id returned is what a
    // later change or Borrar_Linea needs. On failure the dialog texts are printed, since that is
    // where the reason is told.
    qint32 aceptar(qint32 ticket, std::optional<qint32> id, const Cajas &c)
    {
        const auto linea = Aceptar_Linea(*conexion, sesion, ticket, id, c);
        EXPECT_TRUE(linea) << dialogs.texts().join(u'|').toStdString();
        return linea.value_or(0);
    }
    int stock() { return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'A1'")).toInt(); }
    // Counts the lines of all tickets together, not those of one.
    int lineas() { return conexion->scalar(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(); }
    // The texts come in the order base, VAT, discount, total. A sum without a value reads
    // "(vacio)", which keeps it apart from a sum of 0,00; an empty list means the totals could not
    // be computed.
    QStringList totales(qint32 ticket)
    {
        QString error;
        const auto t = Totales_Ticket(*conexion, ticket, &error);
        EXPECT_TRUE(t) << error.toStdString();
        if (!t)
            return {};
        QStringList textos;
        for (const auto &suma : {t->Base, t->Iva, t->Descuento, t->Total})
            textos << (suma ? suma->format(QStringLiteral("###,##0.00")) : QStringLiteral("(vacio)"));
        return textos;
    }

    // conexion is declared last and so closes first, before the session it was opened from and the
    // folder go.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
};

TEST_F(TicketsDb, TheFirstTicketIsTheYearsFirstAndTheHeaderIsStoredAtOnce)
{
    const qint32 n = nuevo();
    EXPECT_EQ(n, Yy + 1);
    const auto c = Leer_Cabecera(*conexion, n, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FEC_FAC, Ahora.date());
    ASSERT_TRUE(c->HOR_FAC);
    // Compared to the minute only, so the test does not depend on whether seconds are stored.
    EXPECT_EQ(c->HOR_FAC->toString(QStringLiteral("HH:mm")), Ahora.time().toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(c->FPAGO_FAC, QStringLiteral("Contado"));
}

// The highest number of the whole table, plus one, whatever year its digits
// name; a number that lines already carry (their header lost) is skipped.
TEST_F(TicketsDb, ANewTicketFollowsTheHighestNumberSkippingNumbersLinesCarry)
{
    // The highest number is 15000005, so the next is 15000006 and not the first of the current
    // year.
    for (qint32 n = 15000001; n <= 15000005; ++n)
        cabecera(n);
    EXPECT_EQ(nuevo(), 15000006);
    // In this table COD_ART holds the ticket's number. After 15000006 the next would be 15000007,
    // but this line carries it, so 15000008 is given.
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, IVA_ART) "
                                              "VALUES (15000007, 'HUERFANA', 1, 1, 21)")));
    EXPECT_EQ(nuevo(), 15000008);
    // A deleted highest ticket, lines and all, gives its number again.
    ASSERT_TRUE(conexion->exec(QStringLiteral("DELETE FROM T_TICKETS WHERE COD_FAC = 15000008")));
    // The highest header is 15000006 again and 15000007 is still carried by the stray line, so the
    // search ends at 15000008 once more.
    EXPECT_EQ(nuevo(), 15000008);
}

// Fault guarded: two stations starting tickets at the same moment computed
// the same number.
TEST_F(TicketsDb, TwoStationsStartingTicketsAtOnceNeverShareANumber)
{
    constexpr int Vueltas = 25;
    // Each thread writes only to its own list, so the lists need no lock; the failure count is
    // shared and therefore atomic.
    std::vector<qint32> numeros[2];
    std::atomic<int> fallos = 0;
    auto estacion = [&](int cual) {
        // Each thread opens its own connection, as two stations would, so they meet only in the
        // database.
        db::Connection c = Configuracion::Conexion_Empresa(sesion);
        for (int i = 0; i < Vueltas; ++i) {
            QString error;
            const auto n = Nuevo_Ticket(c, Ahora, &error);
            if (n)
                numeros[cual].push_back(*n);
            else
                ++fallos;
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    // Both threads must have ended before the lists are read.
    a.join();
    b.join();
    EXPECT_EQ(fallos, 0);
    QSet<qint32> distintos;
    for (const auto &lista : numeros)
        for (qint32 n : lista)
            distintos.insert(n);
    // A set keeps a repeated number once, so 50 entries mean that no two tickets share one.
    EXPECT_EQ(distintos.size(), 2 * Vueltas);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(), 2 * Vueltas);
    // Fifty different numbers with the highest at Yy + 50 also means that none was left out.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS")).toInt(), Yy + 2 * Vueltas);
}

TEST_F(TicketsDb, TotalsOverTheLinesWithPricesIncludingVat)
{
    const qint32 t = nuevo();
    // A ticket without lines has no sums at all, rather than sums of zero.
    EXPECT_EQ(totales(t), QStringList({"(vacio)", "(vacio)", "(vacio)", "(vacio)"}));
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("2"), QStringLiteral("12,10"), QStringLiteral("10")));
    // 2 x 12,10 is 24,20; 10 % off is 2,42 and leaves 21,78. Divided by 1,21 that gives a base of
    // 18,00 and 3,78 of VAT.
    EXPECT_EQ(totales(t), QStringList({"18,00", "3,78", "2,42", "21,78"}));

    // Each line at its own rate; 0 units add nothing; a 100 % discount adds
    // only to the discount; negative units lower every total.
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("1"), QStringLiteral("10,40"), QStringLiteral("0"),
                                   QStringLiteral("4")));
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("0"), QStringLiteral("99")));
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("100")));
    // The 10,40 at 4 % adds 10,00 to the base and 0,40 to the VAT. The line at 100 % adds its
    // whole 5,00 to the discount: 2,42 + 5,00 = 7,42.
    EXPECT_EQ(totales(t), QStringList({"28,00", "4,18", "7,42", "32,18"}));
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("-1"), QStringLiteral("10,40"), QStringLiteral("0"),
                                   QStringLiteral("4")));
    // The returned unit cancels the 10,40 line, so base, VAT and total are back at their first
    // values. The discount stays at 7,42, because the returned line had none.
    EXPECT_EQ(totales(t), QStringList({"18,00", "3,78", "7,42", "21,78"}));
}

TEST_F(TicketsDb, LinesMoveStockByTheChangeOfUnitsRoundedHalfToEven)
{
    const qint32 t = nuevo();
    // The units as typed and the whole units the stock must move. A half goes to the even
    // neighbour: 2,5 moves 2, while 3,5 moves 4.
    struct Caso {
        const char *unidades;
        int movidas;
    } nuevas[] = {{"2,5", 2}, {"3,5", 4}, {"3", 3}};
    for (const Caso &c : nuevas) {
        SCOPED_TRACE(c.unidades);
        // The reference is typed in lower case and must still find article A1.
        const qint32 id = aceptar(t, std::nullopt, cajas(QStringLiteral("a1"), QString::fromLatin1(c.unidades)));
        EXPECT_EQ(stock(), 100 - c.movidas);
        // Deleting must round in the same way as adding did, or the stock would not come back to
        // 100.
        ASSERT_TRUE(Borrar_Linea(*conexion, sesion, t, id));
        EXPECT_EQ(stock(), 100);
    }
    const qint32 id = aceptar(t, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("3")));
    EXPECT_EQ(stock(), 97);
    // A change moves only the difference: from 3 to 5 units takes 2 more, going back to 3 returns
    // them, and 3 again moves nothing.
    aceptar(t, id, cajas(QStringLiteral("A1"), QStringLiteral("5")));
    EXPECT_EQ(stock(), 95);
    aceptar(t, id, cajas(QStringLiteral("A1"), QStringLiteral("3")));
    EXPECT_EQ(stock(), 97);
    aceptar(t, id, cajas(QStringLiteral("A1"), QStringLiteral("3")));
    EXPECT_EQ(stock(), 97);
    // A free line moves nothing, nor does any line with stock control off.
    const qint32 libre = aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("7")));
    ASSERT_TRUE(Borrar_Linea(*conexion, sesion, t, libre));
    // With control on, the next line would take 7 units and leave 90; the stock must stay at 97.
    sesion.CONTROL_STOCK = QStringLiteral(" 0");
    aceptar(t, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("7")));
    EXPECT_EQ(stock(), 97);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT CON_ART FROM T_ARTTICK WHERE ID_ART = ?"), {id}).toString(),
              QStringLiteral("TORNILLO"));
}

// Lines whose sum the ticket's totals cannot hold: the one that would break
// them is refused, and the ticket's totals stay computable.
TEST_F(TicketsDb, ALineTheTicketsTotalsCannotHoldIsRefused)
{
    const qint32 t = nuevo();
    // One such line fits, but two add up to 1.000.000.000.000.000, more than the totals can hold.
    // The price is valid by itself, so only a check against the lines already stored can refuse
    // the second.
    const Cajas medio = cajas(QString(), QStringLiteral("1"), QStringLiteral("500000000000000"));
    aceptar(t, std::nullopt, medio);
    dialogs.clear();
    // Called directly, because aceptar() would count the refusal as a failure.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, t, std::nullopt, medio));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El campo Und. no es correcto."));
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(totales(t).value(3), QStringLiteral("500.000.000.000.000,00"));
}

// Changing a line's article moved stock on neither article, and units
// changed to 2,5 and then deleted lost one unit. Each step takes what its
// rounded units take from its article; deleting leaves both where they were.
TEST_F(TicketsDb, AcceptChangeAndDeleteLeaveTheStockWhereItStarted)
{
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART, STKM_ART) VALUES "
                                              "('B2', 'TUERCA', 100, 0)")));
    const auto stockDe = [&](const char *codigo) {
        return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"),
                                {QString::fromLatin1(codigo)})
            .toInt();
    };
    const qint32 t = nuevo();
    // One step on a line: what is typed, and the stock that A1 and B2 must then have in all, not
    // the amount moved.
    struct Paso {
        const char *ref;
        const char *unidades;
        int a1, b2;  // the stocks afterwards
    };
    // In the second route the line passes from A1 to B2: A1 gets its 3 back and B2 gives 3. In the
    // third, 2,5 takes 2 from A1, the free line returns them, and 3,5 takes 4 from B2.
    const std::vector<std::vector<Paso>> recorridos = {
        {{"A1", "1", 99, 100}, {"A1", "2,5", 98, 100}},
        {{"A1", "3", 97, 100}, {"B2", "3", 100, 97}},
        {{"A1", "2,5", 98, 100}, {"", "4", 100, 100}, {"b2", "3,5", 100, 96}},
    };
    for (const auto &pasos : recorridos) {
        // Empty at the start of each route, so the first step adds a line and the later ones
        // change that same line.
        std::optional<qint32> id;
        for (const Paso &p : pasos) {
            SCOPED_TRACE(std::string(p.ref) + " " + p.unidades);
            id = aceptar(t, id, cajas(QString::fromLatin1(p.ref), QString::fromLatin1(p.unidades)));
            EXPECT_EQ(stockDe("A1"), p.a1);
            EXPECT_EQ(stockDe("B2"), p.b2);
        }
        // Every route must end with both articles at 100, which is also where the next one starts.
        ASSERT_TRUE(Borrar_Linea(*conexion, sesion, t, *id));
        EXPECT_EQ(stockDe("A1"), 100);
        EXPECT_EQ(stockDe("B2"), 100);
    }
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(TicketsDb, ReachingTheMinimumStockWarnsAfterTheLineIsStored)
{
    // 5 less the 2 sold leaves 3, exactly the minimum: reaching it is enough for the warning,
    // without going below.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 5, STKM_ART = 3")));
    aceptar(nuevo(), std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("2")));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El stock de este producto ha alcanzado su minimo."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Stock minimo"));
    // The warning refuses nothing; the units are taken and the line is there.
    EXPECT_EQ(stock(), 3);
    EXPECT_EQ(lineas(), 1);
}

TEST_F(TicketsDb, BoxesThatAreEmptyOrNoNumbersStoreNothing)
{
    const qint32 t = nuevo();
    // The message is matched only by its beginning, so further text may follow it. The case of
    // 40000 units would take the stock from 100 to -39900.
    struct Caso {
        Cajas cajas;
        const char *mensaje;
    } casos[] = {
        {{"A1", "", "1", "1", "0", "21"}, "Faltan campos por completar"},
        {{"A1", "x", "1", "", "0", "21"}, "Faltan campos por completar"},
        {{"A1", "x", "uno", "1", "0", "21"}, "El campo Und. no es correcto."},
        {{"A1", "x", "1", "1,2,3", "0", "21"}, "El campo Precio/Und no es correcto."},
        {{"A1", "x", "1", "1", "diez", "21"}, "El campo Dto. % no es correcto."},
        {{"A1", "x", "1", "1", "0", "21%x"}, "El campo IVA % no es correcto."},
        // A change that leaves the stock's range is refused whole.
        {{"A1", "x", "40000", "1", "0", "21"}, "No se ha podido grabar la linea."},
        // What the totals cannot compute: a price the money type cannot
        // hold (it was stored as -844674407370956), an amount beyond it, a
        // discount above 100 and a VAT of -100 (no base to divide out).
        {{"A1", "x", "1", "999999999999999", "0", "21"}, "El campo Precio/Und no es correcto."},
        {{"A1", "x", "1000000000000000", "1", "0", "21"}, "El campo Und. no es correcto."},
        {{"A1", "x", "1", "1", "101", "21"}, "El campo Dto. % no es correcto."},
        {{"A1", "x", "1", "1", "0", "-100"}, "El campo IVA % no es correcto."},
        // Rates no article takes, which the mass change of rates refuses too.
        {{"A1", "x", "1", "1", "0", "-1"}, "El campo IVA % no es correcto."},
        {{"A1", "x", "1", "1", "0", "100,01"}, "El campo IVA % no es correcto."},
        {{"A1", "x", "1", "1", "0", "999999999999999"}, "El campo IVA % no es correcto."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        dialogs.clear();
        EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, t, std::nullopt, c.cajas));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.startsWith(QString::fromUtf8(c.mensaje))) << dialogs.last().text.toStdString();
        // Checked after every case, since one refusal that left a line or moved stock would upset
        // the cases that follow.
        EXPECT_EQ(lineas(), 0);
        EXPECT_EQ(stock(), 100);
    }
    // What the close rule keeps: a line that passes these checks, silently.
    dialogs.clear();
    EXPECT_FALSE(Linea_Valida({"A1", "x", "uno", "1", "0", "21"}));
    // An empty reference, negative units and a VAT of 0 are all allowed: a free line, a return and
    // an untaxed sale.
    EXPECT_TRUE(Linea_Valida({"", "x", "-1", "1", "0", "0"}));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(TicketsDb, AGivenUpTicketLosesItsHeaderOnlyWhileItHasNoLines)
{
    const qint32 vacio = nuevo();
    const qint32 lleno = nuevo();
    aceptar(lleno, std::nullopt, cajas(QString(), QStringLiteral("1")));
    // Both calls succeed: a ticket that has lines is left alone, and that is not an error.
    ASSERT_TRUE(Descartar_Si_Vacio(*conexion, vacio, nullptr));
    ASSERT_TRUE(Descartar_Si_Vacio(*conexion, lleno, nullptr));
    EXPECT_FALSE(Leer_Cabecera(*conexion, vacio, nullptr));
    EXPECT_TRUE(Leer_Cabecera(*conexion, lleno, nullptr));
}

TEST_F(TicketsDb, NavigationByNumberStopsAtTheEnds)
{
    // With no tickets there is nothing to move to. The number passed does not matter for Primero
    // and Ultimo, so 0 is given.
    EXPECT_FALSE(Mover(*conexion, Hacia::Primero, 0));
    EXPECT_FALSE(Mover(*conexion, Hacia::Siguiente, 0));
    // Inserted out of order, so that the moves must follow the numbers and not the order of
    // insertion.
    for (qint32 n : {30, 10, 20})
        cabecera(n);
    EXPECT_EQ(Mover(*conexion, Hacia::Primero, 0), 10);
    EXPECT_EQ(Mover(*conexion, Hacia::Ultimo, 0), 30);
    EXPECT_EQ(Mover(*conexion, Hacia::Siguiente, 10), 20);
    EXPECT_EQ(Mover(*conexion, Hacia::Anterior, 20), 10);
    EXPECT_FALSE(Mover(*conexion, Hacia::Anterior, 10));
    EXPECT_FALSE(Mover(*conexion, Hacia::Siguiente, 30));
}

// A search narrows the list; the arrows then step through its tickets only.
TEST_F(TicketsDb, NavigationWithinTheTicketsASearchKeeps)
{
    const std::pair<qint32, QDate> tickets[] = {{112, QDate(2026, 3, 5)}, {120, QDate(2026, 3, 5)},
                                                {150, QDate(2026, 3, 6)}, {212, QDate(2026, 4, 5)},
                                                {1234, QDate(2025, 12, 31)}, {1300, QDate(2026, 3, 5)}};
    for (const auto &[numero, fecha] : tickets)
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"),
                                   {numero, db::toDbDate(fecha)}));
    // The digits may stand anywhere in the number: 112, 120, 212 and 1234 contain 12, while 150
    // and 1300 do not.
    const auto doce = Filtro_Numero(QStringLiteral("12"));
    EXPECT_EQ(Mover(*conexion, Hacia::Ultimo, 0, doce), 1234);
    EXPECT_EQ(Mover(*conexion, Hacia::Primero, 0, doce), 112);
    EXPECT_EQ(Mover(*conexion, Hacia::Siguiente, 112, doce), 120);
    // Steps over 150, which the search does not keep.
    EXPECT_EQ(Mover(*conexion, Hacia::Siguiente, 120, doce), 212);
    EXPECT_EQ(Mover(*conexion, Hacia::Anterior, 1234, doce), 212);
    EXPECT_FALSE(Mover(*conexion, Hacia::Siguiente, 1234, doce));

    // The day keeps 112, 120 and 1300, so going back from 1300 passes over 1234, 212 and 150,
    // which have other dates.
    const auto dia = Filtro_Fecha(conexion->engine(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(Mover(*conexion, Hacia::Ultimo, 0, dia), 1300);
    EXPECT_EQ(Mover(*conexion, Hacia::Anterior, 1300, dia), 120);
    EXPECT_EQ(Mover(*conexion, Hacia::Anterior, 120, dia), 112);
    EXPECT_FALSE(Mover(*conexion, Hacia::Anterior, 112, dia));
    // The month adds 150 to the tickets of that day; 212 is of April and 1234 of the year before,
    // so 150 is followed by 1300.
    const auto mes = Filtro_Fecha(conexion->engine(), QStringLiteral("03/2026"));
    EXPECT_EQ(Mover(*conexion, Hacia::Siguiente, 120, mes), 150);
    EXPECT_EQ(Mover(*conexion, Hacia::Siguiente, 150, mes), 1300);
    // A year ends with its last day; nothing typed is every ticket.
    EXPECT_EQ(Mover(*conexion, Hacia::Ultimo, 0, Filtro_Fecha(conexion->engine(), QStringLiteral("2025"))), 1234);
    EXPECT_FALSE(Filtro_Fecha(conexion->engine(), QString()));
    EXPECT_FALSE(Filtro_Numero(QString()));
    // A filter that no ticket meets gives no number, even for the last one.
    EXPECT_FALSE(Mover(*conexion, Hacia::Ultimo, 0, Filtro_Numero(QStringLiteral("9"))));
}

TEST_F(TicketsDb, DeletingATicketGivesItsUnitsBackAndRemovesItWhole)
{
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART) VALUES ('A2', 'TUERCA', "
                                              "50)")));
    const qint32 t = nuevo();
    const qint32 otro = nuevo();
    aceptar(t, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("2")));
    aceptar(t, std::nullopt, cajas(QStringLiteral("A2"), QStringLiteral("1")));
    aceptar(t, std::nullopt, cajas(QString(), QStringLiteral("4")));
    aceptar(otro, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("5")));
    auto stockDe = [this](const char *codigo) {
        return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"),
                                {QString::fromLatin1(codigo)})
            .toInt();
    };
    // A1 gave 2 units to this ticket and 5 to the other: 100 - 7 = 93. The free line moved
    // nothing.
    ASSERT_EQ(stockDe("A1"), 93);
    ASSERT_EQ(stockDe("A2"), 49);

    // A failure half-way (the second article's stock cannot rise) leaves
    // everything as it was, the first article's stock too.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 32767 WHERE COD_ART = 'A2'")));
    QString error;
    // 32767 is the highest stock the column takes, so giving A2 its unit back fails and the whole
    // deletion must be undone.
    EXPECT_FALSE(Borrar_Ticket(*conexion, sesion, t, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stockDe("A1"), 93);
    // Three lines of this ticket and one of the other, all still there.
    EXPECT_EQ(lineas(), 4);
    EXPECT_TRUE(Leer_Cabecera(*conexion, t, nullptr));

    // Puts A2 back to the stock it had after the sale, so that the second try can go through.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 49 WHERE COD_ART = 'A2'")));
    ASSERT_TRUE(Borrar_Ticket(*conexion, sesion, t, &error)) << error.toStdString();
    // Only this ticket's 2 units come back: 93 + 2 = 95. The 5 of the other ticket stay sold.
    EXPECT_EQ(stockDe("A1"), 95);
    EXPECT_EQ(stockDe("A2"), 50);
    EXPECT_EQ(lineas(), 1);
    EXPECT_FALSE(Leer_Cabecera(*conexion, t, nullptr));
    EXPECT_TRUE(Leer_Cabecera(*conexion, otro, nullptr));

    // Stock control off: the lines and header go, the stock stays.
    sesion.CONTROL_STOCK = QStringLiteral(" 0");
    ASSERT_TRUE(Borrar_Ticket(*conexion, sesion, otro, &error));
    // With control on, the 5 units would have come back and made 100.
    EXPECT_EQ(stockDe("A1"), 95);
    EXPECT_EQ(lineas(), 0);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

}  // namespace
