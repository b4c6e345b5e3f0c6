// Purchase invoices: the numbers of the working year's series, the totals
// over the amount lines, the line amounts and the writing of headers and lines.
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/ui/scripteddialogs.h"
#include "purchases/compras.h"
#include "sales/borrado.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

const Documentos::TipoDocumento &Compras_() { return Documentos::Tipo_Compras(); }

// Each test of this fixture runs once per bool parameter, which SetUp copies into
// sesion.MULTIUSER. An expectation that holds in one mode only has to branch on that flag.
class ComprasDb : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // openFirm fills sesion, so it comes before the fields set here and before the connection
        // made from them. The macro leaves SetUp if it fails, and googletest then skips the test
        // body, so no test dereferences an empty conexion.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        sesion.MULTIUSER = GetParam();
        sesion.AnoActual = QStringLiteral("T_2017");
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    // Inserts the header by plain SQL, without reserving a number or going through
    // Guardar_Cabecera, so a test can pair any number with any date. A failed ASSERT returns from
    // this helper only; the calling test goes on.
    void factura(qint64 numero, const QDate &fecha)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR) VALUES (?, ?, 1)"),
                                   {numero, db::toDbDate(fecha)}))
            << conexion->lastError().toStdString();
    }
    // COD_ART carries the invoice number and ties the line to its header. The amounts come ready
    // made and nothing is computed from the percentages: a base of 50 at 21 must be given its
    // "10.5" by the caller. Amounts travel as text with a decimal point, percentages as doubles.
    void linea(qint64 numero, const char *base, double iva, const char *civa, double ret, const char *cret,
               double refc, const char *crefc)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, "
                                                  "REFC, C_REFC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {numero, QString::fromLatin1(base), iva, QString::fromLatin1(civa), ret,
                                    QString::fromLatin1(cret), refc, QString::fromLatin1(crefc)}))
            << conexion->lastError().toStdString();
    }
    // A new number as the list asks for it, let go at once (nothing stored).
    qint64 siguiente()
    {
        QString error;
        const auto numero = Numeracion::Nuevo_Numero_Serie(sesion, Compras_(), &error);
        // EXPECT and not ASSERT, because the fatal macros only work in functions returning void.
        // After a failure the result is 0, which matches no number the tests expect.
        EXPECT_TRUE(numero) << error.toStdString();
        if (numero) {
            EXPECT_TRUE(Numeracion::Liberar_Numero(sesion, Compras_(), *numero));
        }
        return numero.value_or(0);
    }
    // Keeps an absent amount apart from a zero one: no value gives "(vacio)", a zero gives "0,00".
    static QString texto(const std::optional<db::Money> &m) { return m ? m->format() : QStringLiteral("(vacio)"); }

    // Members are destroyed in reverse order, so the connection goes before the session and the
    // folder goes last. scope refers to dialogs and must stay declared after it.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
};

TEST_P(ComprasDb, TheNextNumberIsTheHighestOfTheWorkingYearsSeriesWhateverItsDate)
{
    // With no invoices stored the series begins at the year followed by 0001.
    EXPECT_EQ(siguiente(), 20170001);
    factura(20170001, QDate(2017, 2, 1));
    factura(20170002, QDate(2017, 2, 3));
    // Another year's series does not count.
    factura(20180001, QDate(2017, 12, 30));
    // 20180001 is the larger number and is dated in 2017, yet the series is told by the number
    // itself: the highest of 2017 is 20170002, so 20170003 follows.
    EXPECT_EQ(siguiente(), 20170003);

    // Deleting the highest gives its number again; a gap stays a gap.
    ASSERT_TRUE(Borrado::Borrar_Documento(*conexion, sesion, Compras_(), 20170002, false));
    EXPECT_EQ(siguiente(), 20170002);

    // An invoice of the series dated in another year still holds its number.
    factura(20170005, QDate(2016, 11, 30));
    // The numbers 20170002 to 20170004 are free here, but the next one is the highest plus one,
    // not the first gap.
    EXPECT_EQ(siguiente(), 20170006);
}

TEST_P(ComprasDb, ANumberHeldByAnOpenEditorIsNotGivenAgain)
{
    QString error;
    const auto primero = Numeracion::Nuevo_Numero_Serie(sesion, Compras_(), &error);
    ASSERT_TRUE(primero) << error.toStdString();
    // Nothing has been stored between the two calls, so only the hold on the first number can push
    // this one to 20170002.
    const auto segundo = Numeracion::Nuevo_Numero_Serie(sesion, Compras_(), &error);
    ASSERT_TRUE(segundo) << error.toStdString();
    EXPECT_EQ(*primero, 20170001);
    EXPECT_EQ(*segundo, 20170002);
    // The numbers must come out alike in both modes, but the row in T_BLOQUEO is looked for in
    // multi-user mode only. REGISTRO holds the number as text.
    if (sesion.MULTIUSER) {
        EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO WHERE ZONA = 'FACTCOMPRAS' AND "
                                                  "REGISTRO = '20170001'"))
                      .toInt(),
                  1);
    }
    ASSERT_TRUE(Numeracion::Liberar_Numero(sesion, Compras_(), *primero));
    ASSERT_TRUE(Numeracion::Liberar_Numero(sesion, Compras_(), *segundo));
    // Neither number was stored, so once both holds are gone the series starts again at its first
    // number. A hold left behind would show here as a higher number.
    EXPECT_EQ(siguiente(), 20170001);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
}

// Fault guarded: two stations beginning an invoice at once got one number.
TEST_P(ComprasDb, TwoStationsReservingAtOnceGetTwoNumbers)
{
    constexpr int Vueltas = 20;
    // Each thread appends only to its own list, so the lists need no lock. The failure counter is
    // shared by both and is therefore atomic.
    std::vector<qint64> numeros[2];
    std::atomic<int> fallos = 0;
    auto estacion = [&](int cual) {
        // Every station works with its own copy of the session and a connection opened inside its
        // thread. The fixture's connection is not touched until both threads have been joined.
        Sesion propia = sesion;
        db::Connection c = Configuracion::Conexion_Empresa(propia);
        for (int i = 0; i < Vueltas; ++i) {
            QString error;
            const auto numero = Numeracion::Nuevo_Numero_Serie(propia, Compras_(), &error);
            // Failures are counted and checked after the join, since a fatal assertion here would
            // only leave the lambda and not end the test.
            if (!numero) {
                ++fallos;
                continue;
            }
            numeros[cual].push_back(*numero);
            // The invoice is stored before its number is released. Until then the hold protects
            // the number, afterwards the stored row does; released first, the number could be
            // given to the other station in between.
            if (!c.exec(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA) VALUES (?, ?)"),
                        {*numero, db::toDbDate(QDate(2017, 5, 1))}))
                ++fallos;
            if (!Numeracion::Liberar_Numero(propia, Compras_(), *numero))
                ++fallos;
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    EXPECT_EQ(fallos, 0);
    QSet<qint64> distintos;
    for (const auto &lista : numeros)
        for (qint64 n : lista)
            distintos.insert(n);
    // A set drops duplicates, so 40 entries mean that all 20 rounds of both stations got different
    // numbers. The highest stored being 20170040 shows besides that none was skipped.
    EXPECT_EQ(distintos.size(), 2 * Vueltas);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT MAX(COD_FACTC) FROM T_FACTCOMPRAS")).toLongLong(),
              20170000 + 2 * Vueltas);
}

TEST_P(ComprasDb, TotalsAddVatAndSurchargeAndSubtractWithholding)
{
    factura(20170001, QDate(2017, 1, 10));
    // The total is base plus VAT plus surcharge minus withholding: 100 + 21 + 5,20 - 15 = 111,20.
    linea(20170001, "100", 21, "21", 15, "15", 5.2, "5.2");
    factura(20170002, QDate(2017, 1, 11));
    linea(20170002, "100", 21, "21", 0, "0", 0, "0");
    // Two lines under one invoice: the bases give 100 + 50 = 150 and the VAT 21 + 10,50 = 31,50,
    // so the total is 181,50.
    linea(20170002, "50", 21, "10.5", 0, "0", 0, "0");
    // An invoice without lines is no error: the call succeeds, but each amount in the result is
    // empty. Zeros appear only when there are lines that hold them, as in 20170002.
    factura(20170003, QDate(2017, 1, 12));

    struct Caso {
        qint64 numero;
        const char *base, *iva, *ret, *refc, *total;
    };
    const Caso casos[] = {
        {20170001, "100,00", "21,00", "15,00", "5,20", "111,20"},
        {20170002, "150,00", "31,50", "0,00", "0,00", "181,50"},
        {20170003, "(vacio)", "(vacio)", "(vacio)", "(vacio)", "(vacio)"},
    };
    for (const Caso &c : casos) {
        QString error;
        const auto t = Documentos::Totales_Documento(*conexion, Compras_(), c.numero, &error);
        ASSERT_TRUE(t) << error.toStdString();
        EXPECT_EQ(QStringList({texto(t->Base), texto(t->Iva), texto(t->Retencion), texto(t->Recargo), texto(t->Total)}),
                  QStringList({QString::fromLatin1(c.base), QString::fromLatin1(c.iva), QString::fromLatin1(c.ret),
                               QString::fromLatin1(c.refc), QString::fromLatin1(c.total)}))
            << c.numero;
    }
}

TEST_P(ComprasDb, DeletingAnInvoiceRemovesItsLinesAndHeaderTogether)
{
    factura(20170001, QDate(2017, 1, 10));
    linea(20170001, "100", 21, "21", 0, "0", 0, "0");
    linea(20170001, "50", 21, "10.5", 0, "0", 0, "0");
    factura(20170002, QDate(2017, 1, 10));
    linea(20170002, "10", 21, "2.1", 0, "0", 0, "0");
    ASSERT_TRUE(Borrado::Borrar_Documento(*conexion, sesion, Compras_(), 20170001, false));
    // The one line and one header left belong to 20170002, so the deletion took both lines of
    // 20170001 and nothing of its neighbour.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 1);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS")).toInt(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

// Fault guarded: station A had invoice 20170001 open; B deleted it, took its
// number for another supplier and saved; A's closing then wrote its header
// over B's invoice, without a word.
TEST_P(ComprasDb, AnOpenInvoiceHoldsItsNumberAndIsNeverWrittenOverAnother)
{
    // Both stations live in this one process: B is a copy of A's session with a connection of its
    // own.
    Sesion estacionB = sesion;
    db::Connection b = Configuracion::Conexion_Empresa(estacionB);
    // The boxes go in the order base, VAT %, VAT amount, withholding %, withholding amount,
    // surcharge %, surcharge amount. The last four are left empty.
    const Compras::LineaTecleada cien = {QStringLiteral("100"), QStringLiteral("21"), QStringLiteral("21"), {}, {}, {}, {}};
    auto lineas = [&] {
        return conexion->scalar(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP WHERE COD_ART = 20170001")).toInt();
    };

    // A new invoice's header goes in with its first line.
    Compras::Cabecera deA;
    deA.COD_FACTC = 20170001;
    deA.FECHA = QDate(2017, 2, 1);
    deA.PROVEEDOR = 4;
    deA.NFACT = QStringLiteral("A-1");
    // A Factura pairs the header to store with the header as it was last read. An empty second
    // part declares the invoice new, so its number must not exist yet.
    const Compras::Factura nuevaA{deA, std::nullopt};
    QString error;
    ASSERT_TRUE(Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, cien, &error, &nuevaA)) << error.toStdString();
    EXPECT_EQ(lineas(), 1);

    // A opens it: the number is held and the header read.
    ASSERT_TRUE(Numeracion::Retener_Numero(sesion, Compras_(), 20170001));
    // This copy stays as A first read it. It is handed back later as the expected state, against
    // which the stored header is compared.
    const auto abierta = Compras::Leer_Cabecera(*conexion, 20170001, &error);
    ASSERT_TRUE(abierta) << error.toStdString();

    // B deletes it: in multi-user mode only after releasing every lock,
    // which lets A's hold go too.
    if (sesion.MULTIUSER) {
        // The answer is queued before the call, because the refusal shows a message that needs
        // one. The count after it shows that the refused deletion removed nothing.
        dialogs.thenAnswer(ui::Answer::Ok);
        EXPECT_FALSE(Borrado::Borrar_Documento(b, estacionB, Compras_(), 20170001, false));
        EXPECT_EQ(lineas(), 1);
        BLOQUEOS::Liberar_Bloqueo(estacionB, QStringLiteral("%"), QStringLiteral("%"));
    }
    ASSERT_TRUE(Borrado::Borrar_Documento(b, estacionB, Compras_(), 20170001, false));
    // While A's hold stands, B's next invoice does not get the number.
    const auto numeroB = Numeracion::Nuevo_Numero_Serie(estacionB, Compras_(), &error);
    ASSERT_TRUE(numeroB) << error.toStdString();
    // In multi-user mode A's hold went with the other locks and the table is empty, so the first
    // number comes again. In single-user mode the hold still stands and B gets the one after it.
    EXPECT_EQ(*numeroB, sesion.MULTIUSER ? 20170001 : 20170002);
    ASSERT_TRUE(Numeracion::Liberar_Numero(estacionB, Compras_(), *numeroB));

    // B's invoice under the number all the same (the locks released, or
    // another program).
    Compras::Cabecera deB = deA;
    // Supplier and invoice reference now differ from what A read. Without a difference in the
    // header, A's expected state would match B's invoice.
    deB.PROVEEDOR = 5;
    deB.NFACT = QStringLiteral("B-1");
    const Compras::Factura nuevaB{deB, std::nullopt};
    // Saving does not ask who holds the number: in single-user mode A still holds 20170001 and B's
    // invoice is stored all the same. What protects it from A is the comparison of headers below.
    ASSERT_TRUE(Compras::Guardar_Linea(b, 20170001, std::nullopt, cien, &error, &nuevaB)) << error.toStdString();

    // A writes neither its header nor a line over B's invoice, and is told.
    const QString perdida =
        QStringLiteral("La factura 20170001 ha sido borrada o cambiada en otro puesto: no se ha grabado nada.");
    Compras::Cabecera cambiada = *abierta;
    cambiada.GASTO = QStringLiteral("Seguros");
    // The flag tells a lost invoice from other failures, such as a box with bad text. It is set
    // back to false before the second call so that each call has to raise it by itself.
    bool sinFactura = false;
    EXPECT_FALSE(Compras::Guardar_Cabecera(*conexion, cambiada, abierta, &error, &sinFactura));
    EXPECT_TRUE(sinFactura);
    EXPECT_EQ(error, perdida);
    const Compras::Factura deAhora{cambiada, abierta};
    sinFactura = false;
    EXPECT_FALSE(Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, cien, &error, &deAhora, &sinFactura));
    EXPECT_TRUE(sinFactura);
    EXPECT_EQ(error, perdida);
    const auto deBGuardada = Compras::Leer_Cabecera(*conexion, 20170001, &error);
    ASSERT_TRUE(deBGuardada);
    // The whole header is compared, so a single field written by A, such as GASTO, would show. The
    // line count of 1 is B's own line.
    EXPECT_EQ(*deBGuardada, deB);
    EXPECT_EQ(lineas(), 1);

    // A new invoice under a stored number stores neither its header nor its
    // line; B goes on changing its own.
    EXPECT_FALSE(Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, cien, &error, &nuevaA));
    EXPECT_EQ(error, QStringLiteral("Ya existe otra factura con el numero 20170001"));
    EXPECT_EQ(lineas(), 1);
    Compras::Cabecera otraVez = deB;
    otraVez.TRIMESTRE = QStringLiteral("1");
    // B passes the header it stored itself as the expected state; it matches the row, so the
    // change goes through.
    ASSERT_TRUE(Compras::Guardar_Cabecera(b, otraVez, deB, &error)) << error.toStdString();
    Numeracion::Liberar_Numero(sesion, Compras_(), 20170001);
}

INSTANTIATE_TEST_SUITE_P(Modo, ComprasDb, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Multipuesto" : "Monopuesto"; });

// The headers and lines the editor writes.
class EscrituraDb : public ComprasDb {};

TEST_P(EscrituraDb, HeadersAreStoredWithTheirFlagAndANewOneNeverTakesAStoredNumber)
{
    Compras::Cabecera c;
    c.COD_FACTC = 20170001;
    c.FECHA = QDate(2017, 3, 31);
    c.PROVEEDOR = 4;
    c.NFACT = QStringLiteral("A-17/3");
    // This entry ends in a blank, and the check below expects the blank to be stored too. Trimming
    // the list or the column would break the match with stored rows.
    c.GASTO = Compras::Tipos_Gasto().at(7);
    c.TRIMESTRE = QStringLiteral("1");
    c.SUJETOPASIVO = true;
    QString error;
    ASSERT_TRUE(Compras::Guardar_Cabecera(*conexion, c, std::nullopt, &error)) << error.toStdString();
    // True is stored as -1 and false as 0, so SQL that looks for 1 would find no flagged invoice.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT SUJETOPASIVO FROM T_FACTCOMPRAS")).toInt(), -1);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT GASTO FROM T_FACTCOMPRAS")).toString(),
              QStringLiteral("Trb. No Esta. "));
    // OBRA was never set on the header, and it is stored as NULL rather than as an empty text.
    EXPECT_TRUE(conexion->scalar(QStringLiteral("SELECT OBRA FROM T_FACTCOMPRAS")).isNull());

    EXPECT_FALSE(Compras::Guardar_Cabecera(*conexion, c, std::nullopt, &error));
    EXPECT_EQ(error, QStringLiteral("Ya existe otra factura con el numero 20170001"));

    // Copied before the changes, since an update needs the header as it stands in the table, not
    // the one about to be written.
    const Compras::Cabecera guardada = c;
    c.SUJETOPASIVO = false;
    c.NFACT = QStringLiteral("B-1");
    ASSERT_TRUE(Compras::Guardar_Cabecera(*conexion, c, guardada, &error)) << error.toStdString();
    const auto leida = Compras::Leer_Cabecera(*conexion, 20170001, &error);
    ASSERT_TRUE(leida) << error.toStdString();
    EXPECT_EQ(leida->NFACT, QStringLiteral("B-1"));
    EXPECT_FALSE(leida->SUJETOPASIVO);
    EXPECT_EQ(leida->FECHA, QDate(2017, 3, 31));
    EXPECT_EQ(leida->PROVEEDOR.toInt(), 4);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT SUJETOPASIVO FROM T_FACTCOMPRAS")).toInt(), 0);
}

TEST_P(EscrituraDb, LinesStoreTheirTypedAmountsAndRefuseTextThatIsNoNumber)
{
    QString error;
    // No header exists for this number: without a Factura argument the line is stored on its own.
    // Typed text may use a decimal comma and carry a euro sign.
    const auto id = Compras::Guardar_Linea(*conexion, 20170001, std::nullopt,
                                           {QStringLiteral("10,05"), QStringLiteral("21"), QStringLiteral("2,11 €"),
                                            QString(), QString(), QStringLiteral("5,2"), QStringLiteral("0,52")},
                                           &error);
    ASSERT_TRUE(id) << error.toStdString();
    auto q = conexion->select(QStringLiteral("SELECT COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC FROM "
                                             "T_ARTFACTCOMP WHERE ID = ?"),
                              {*id});
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toLongLong(), 20170001);
    EXPECT_EQ(db::Money::fromVariant(q->value(1))->format(), QStringLiteral("10,05"));
    EXPECT_DOUBLE_EQ(q->value(2).toDouble(), 21);
    // Money keeps four decimals, so 2,11 reads back as 2.1100. The boxes left empty for
    // withholding are stored as zeros, not as NULL.
    EXPECT_EQ(db::Money::fromVariant(q->value(3))->toDecimalText(), QStringLiteral("2.1100"));
    EXPECT_DOUBLE_EQ(q->value(4).toDouble(), 0);
    EXPECT_EQ(db::Money::fromVariant(q->value(5))->format(), QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(q->value(6).toDouble(), 5.2);
    q.reset();

    // Given an id, the call changes that line instead of adding one. The text in the VAT box stops
    // it before anything is written, so the base stays 10,05 and does not become 10.
    const auto otra = Compras::Guardar_Linea(*conexion, 20170001, *id,
                                             {QStringLiteral("10"), QStringLiteral("veintiuno"), QStringLiteral("2,1"), {}, {}, {}, {}},
                                             &error);
    EXPECT_FALSE(otra);
    EXPECT_EQ(error, QStringLiteral("El campo % I.V.A. no es correcto."));
    EXPECT_EQ(db::Money::fromVariant(conexion->scalar(QStringLiteral("SELECT BASE FROM T_ARTFACTCOMP")))->format(),
              QStringLiteral("10,05"));

    ASSERT_TRUE(Compras::Borrar_Linea(*conexion, *id, &error));
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);
}

// A base of 999999999999999 was stored as -844674407370956. An amount the
// money type cannot hold, a line total or an invoice total beyond it, is
// refused with the box's message and nothing is written.
TEST_P(EscrituraDb, AmountsTheTotalsCannotHoldAreRefused)
{
    using L = Compras::LineaTecleada;
    // Money is a 64-bit count of ten-thousandths, so it ends near 922337203685477,58. The first
    // base is beyond that alone. In the others each amount fits but the running total does not: 1
    // + 922337203685477, then 900000000000000 + 100000000000000, then the same below zero because
    // withholding is subtracted. The message names the box that crosses the limit.
    const std::pair<L, const char *> casos[] = {
        {{"999999999999999", "21", "", "", "", "", ""}, "El campo Base Imp. no es correcto."},
        {{"1", "21", "922337203685477", "", "", "", ""}, "El campo Cant. IVA no es correcto."},
        {{"900000000000000", "21", "100000000000000", "", "", "", ""}, "El campo Cant. IVA no es correcto."},
        {{"-900000000000000", "", "", "", "100000000000000", "", ""}, "El campo Cant. Ret. no es correcto."},
    };
    QString error;
    for (const auto &[linea, mensaje] : casos) {
        // Error_Linea judges the line without a database, and Guardar_Linea must refuse it with
        // the same message.
        EXPECT_EQ(Compras::Error_Linea(linea), QString::fromLatin1(mensaje));
        EXPECT_FALSE(Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, linea, &error));
        EXPECT_EQ(error, QString::fromLatin1(mensaje));
    }
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);

    // Each line fits, their sum does not: the second is refused, also when
    // an existing line is changed to it, and the totals stay computable.
    const L medio = {"500000000000000", "", "", "", "", "", ""};
    const auto id = Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, medio, &error);
    ASSERT_TRUE(id) << error.toStdString();
    const auto pequena = Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, {"1", "", "", "", "", "", ""}, &error);
    ASSERT_TRUE(pequena) << error.toStdString();
    EXPECT_FALSE(Compras::Guardar_Linea(*conexion, 20170001, std::nullopt, medio, &error));
    EXPECT_EQ(error, QStringLiteral("El campo Base Imp. no es correcto."));
    // The small line would become the second half: 500000000000000 twice is 1000000000000000, past
    // the limit, although the number of lines stays the same.
    EXPECT_FALSE(Compras::Guardar_Linea(*conexion, 20170001, *pequena, medio, &error));
    ASSERT_TRUE(Compras::Guardar_Linea(*conexion, 20170001, *id, {"400000000000000", "", "", "", "", "", ""}, &error))
        << error.toStdString();
    const auto t = Documentos::Totales_Documento(*conexion, Documentos::Tipo_Compras(), 20170001, &error);
    ASSERT_TRUE(t) << error.toStdString();
    // 400000000000000 from the changed line plus 1 from the small one. The refused attempts have
    // left no trace in the sum.
    EXPECT_EQ(t->Total, db::Money::fromInt(400000000000001));
}

// A derived fixture needs its own instantiation and runs only the tests declared on it, not those
// of ComprasDb. These run in single-user mode only.
INSTANTIATE_TEST_SUITE_P(Modo, EscrituraDb, ::testing::Values(false));

// The amount is rounded once from the exact product: 10,99 x 0,5 % is
// 0,05495 and came out 0,06 when rounded first at four decimals.
TEST(Compras, TheAmountOfAPairIsRoundedHalfAwayFromZeroAndNeedsTwoNumbers)
{
    struct Caso {
        const char *base, *porcentaje, *importe;
    };
    // Halves move away from zero: 0,1 at 5 % is 0,005 and gives 0,01, and -0,01 at 50 % gives
    // -0,01. 1,19 at 10,5 % is 0,12495 and gives 0,12, where a first rounding to 0,1250 would lead
    // to 0,13. A null result stands for no amount at all, which is what an empty or unreadable box
    // yields, not zero.
    const Caso casos[] = {
        {"100", "21", "21,00"},       {"100", "15", "15,00"},   {"100", "5,2", "5,20"},
        {"10,05", "21", "2,11"},      {"1.000,00 €", "21", "210,00"}, {"-10,05", "21", "-2,11"},
        {"0,1", "5", "0,01"},         {"", "21", nullptr},      {"100", "", nullptr},
        {"100", "x", nullptr},
        {"10,99", "0,5", "0,05"},     {"0,99", "0,5", "0,00"},  {"1,19", "10,5", "0,12"},
        {"30,99", "0,5", "0,15"},     {"-10,99", "0,5", "-0,05"}, {"2,99", "0,5", "0,01"},
        {"0,01", "50", "0,01"},       {"-0,01", "50", "-0,01"},
    };
    for (const Caso &c : casos) {
        // The base is read as UTF-8 because one case carries a euro sign, which Latin-1 does not
        // have.
        const auto importe = Compras::Importe(QString::fromUtf8(c.base), QString::fromLatin1(c.porcentaje));
        if (!c.importe)
            EXPECT_FALSE(importe) << c.base << " " << c.porcentaje;
        else
            EXPECT_EQ(importe ? importe->format() : QString(), QString::fromLatin1(c.importe))
                << c.base << " " << c.porcentaje;
    }
}

TEST(Compras, TheQuarterFollowsTheMonth)
{
    // The dates sit on the edges of the quarters, where an error of one month would show: 31 March
    // is still the first, 1 April already the second.
    EXPECT_EQ(Compras::Trimestre(QDate(2017, 3, 31)), QStringLiteral("1"));
    EXPECT_EQ(Compras::Trimestre(QDate(2017, 4, 1)), QStringLiteral("2"));
    EXPECT_EQ(Compras::Trimestre(QDate(2017, 9, 30)), QStringLiteral("3"));
    EXPECT_EQ(Compras::Trimestre(QDate(2017, 10, 1)), QStringLiteral("4"));
}

}  // namespace
