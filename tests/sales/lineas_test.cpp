// The lines of an open document: accepting, deleting and moving them, with
// the stock they move, and the serial numbers of invoice lines.
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/lineas.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Lineas;
using Documentos::Clase;
using Documentos::TipoDocumento;

namespace {

// Runs the line operations against a firm database opened afresh for each test, then compares
// stock figures, stored rows and dialogs with worked-out values. The fixture holds the session,
// one connection and a scripted dialog provider. Tests set session flags or rows directly, then
// call Aceptar_Linea, Borrar_Linea, Mover_Linea or the serial number functions. Article A1 starts
// at 10 units with a minimum of 7, and expected figures count from there unless a test resets the
// table. Dialogs pile up until dialogs.clear(), so exact counts depend on where it was last
// called.
constexpr qint64 Numero = 20260001;

class LineasDb : public ::testing::Test {
protected:
    // The order matters: openFirm prepares the session, the connection is opened from that
    // session, and the article is inserted through that connection.
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves the helper. This wrapper makes SetUp
        // return too, and the test body is then not run.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        // The leading space is part of the case: stock moves with " 1", and later tests switch it
        // off with both " 0" and "0".
        sesion.CONTROL_STOCK = QStringLiteral(" 1");
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        articulo(QStringLiteral("A1"), 10, 7);
    }
    // Stock and minimum are QVariants so that a test can pass QVariant() and store NULL as the
    // minimum. The return type is void because ASSERT_TRUE needs it.
    void articulo(const QString &codigo, QVariant stock, QVariant minimo)
    {
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART, STKM_ART) VALUES (?, ?, ?, ?)"),
            {codigo, QStringLiteral("ARTICULO ") + codigo, stock, minimo}))
            << conexion->lastError().toStdString();
    }
    QVariant stock(const QString &codigo = QStringLiteral("A1"))
    {
        return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {codigo});
    }
    // Texts as a user would type them, with a decimal comma. The initialisation is positional and
    // must follow the field order of Cajas. The last box stays empty and the line is still
    // accepted.
    static Cajas cajas(const QString &ref, const QString &unid)
    {
        return {ref, QStringLiteral("tornillo"), unid, QStringLiteral("10,5"), QStringLiteral("0"),
                QStringLiteral("21"), QStringLiteral("0"), QString()};
    }
    // Adds a line when id is nullopt and changes the given one otherwise. A refusal is recorded
    // with EXPECT, because a function returning a value cannot use ASSERT. The test then goes on
    // with ID 0, and the failure message lists the dialogs shown.
    qint32 aceptar(const TipoDocumento &tipo, std::optional<qint32> id, const Cajas &c)
    {
        const auto linea = Aceptar_Linea(*conexion, sesion, tipo, Numero, id, c);
        EXPECT_TRUE(linea) << dialogs.texts().join(u'|').toStdString();
        return linea.value_or(0);
    }
    // The document's lines in their order, as "ID:NLINEA".
    QStringList numeracion(const TipoDocumento &tipo)
    {
        QStringList lineas;
        // In the line tables COD_ART holds the document number and REF the article. In T_ALMACEN
        // the same column name holds the article code.
        auto q = conexion->select(QStringLiteral("SELECT ID, NLINEA FROM %1 WHERE COD_ART = ? ORDER BY %2")
                                      .arg(tipo.T_Articulos, Documentos::Orden_Lineas()),
                                  {Numero});
        // A failed select gives an empty list, which then differs from the expected numbering.
        while (q && q->next())
            lineas << q->value(0).toString() + u':' + q->value(1).toString();
        return lineas;
    }
    // Counts the whole table, not only the lines of document Numero. The test with two connections
    // relies on this to count both of its documents at once.
    int lineas(const TipoDocumento &tipo)
    {
        return conexion->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(tipo.T_Articulos)).toInt();
    }
    // Looks through the dialogs asked since the last clear(), so clear them before the step under
    // test or an earlier warning will be found. Title and icon are checked only on a dialog whose
    // text matches.
    bool avisoMinimo()
    {
        for (const auto &r : dialogs.asked())
            if (r.text == QStringLiteral("El stock de este producto ha alcanzado su minimo.")) {
                EXPECT_EQ(r.title, QStringLiteral("Stock minimo"));
                EXPECT_EQ(r.icon, ui::Icon::Information);
                return true;
            }
        return false;
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    // Refers to dialogs, so it must be declared after it: members are destroyed in reverse order,
    // and the scope then ends while dialogs still exists.
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    // Optional because it can only be opened once SetUp has prepared the session. Being declared
    // after folder and sesion, it is destroyed before both.
    std::optional<db::Connection> conexion;
    const TipoDocumento &facturas = Documentos::Tipo_Documento(Clase::Factura);
};

// Every kind moves stock alike, on accept and on delete.
TEST_F(LineasDb, AcceptedUnitsLowerTheStockAndTheMinimumIsWarned)
{
    // With a minimum of 0 and never fewer than 18 units, B2 cannot raise the warning, so the later
    // checks for no dialogs hold.
    articulo(QStringLiteral("B2"), 20, 0);
    int vuelta = 0;
    for (const TipoDocumento &tipo : Documentos::Tipos_Documento()) {
        SCOPED_TRACE(tipo.T_Principal.toStdString());
        // Each kind starts from the same figures, so a wrong move in one round does not spoil the
        // next.
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("UPDATE T_ALMACEN SET STK_ART = CASE WHEN COD_ART = 'A1' THEN 10 ELSE 20 END")));
        dialogs.clear();
        // The lower-case reference must find article A1. 10 - 3 = 7 equals the minimum, so
        // reaching it is enough for the warning.
        const qint32 id = aceptar(tipo, std::nullopt, cajas(QStringLiteral("a1"), QStringLiteral("3")));
        EXPECT_EQ(stock().toInt(), 7);
        EXPECT_TRUE(avisoMinimo());

        dialogs.clear();
        // A change keeps the line's ID and moves only the difference: 3 to 5 units takes 2 more, 7
        // - 2 = 5.
        EXPECT_EQ(aceptar(tipo, id, cajas(QStringLiteral("A1"), QStringLiteral("5"))), id);
        EXPECT_EQ(stock().toInt(), 5);
        EXPECT_TRUE(avisoMinimo());

        dialogs.clear();
        aceptar(tipo, id, cajas(QStringLiteral("A1"), QStringLiteral("2")));
        // From 5 units to 2 gives 3 back: 5 + 3 = 8, above the minimum of 7, so no warning is due.
        EXPECT_EQ(stock().toInt(), 8);
        EXPECT_TRUE(dialogs.asked().empty());

        // The article changes: the old one gets its units back, the new
        // one gives them.
        aceptar(tipo, id, cajas(QStringLiteral("B2"), QStringLiteral("2")));
        // A1 gets back the 2 units the line held, 8 + 2 = 10, and B2 gives 2, 20 - 2 = 18.
        EXPECT_EQ(stock().toInt(), 10);
        EXPECT_EQ(stock(QStringLiteral("B2")).toInt(), 18);

        // Deleting gives the units back to the line's article.
        ASSERT_TRUE(Borrar_Linea(*conexion, sesion, tipo, Numero, id));
        EXPECT_EQ(stock(QStringLiteral("B2")).toInt(), 20);
        EXPECT_EQ(lineas(tipo), 0);
        EXPECT_TRUE(dialogs.asked().empty());
        ++vuelta;
    }
    // Shows that the loop went through three kinds. With an empty list the test would otherwise
    // pass without checking anything.
    EXPECT_EQ(vuelta, 3);
}

TEST_F(LineasDb, UnitsMoveStockAsWholeNumbersHalvesToEven)
{
    struct Caso {
        const char *unid;
        // Units expected to leave the stock. A negative count adds to it: -2 gives 5000 + 2 =
        // 5002. In "1.000" the point groups thousands.
        int movidas;
    } casos[] = {{"2,5", 2}, {"3,5", 4}, {"0,4", 0}, {"-2", -2}, {"1.000", 1000}};
    // The NULL minimum keeps the warning away, which the final check for no dialogs needs, and
    // 5000 leaves room for the move of 1000.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 5000, STKM_ART = NULL")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.unid);
        const qint32 id = aceptar(facturas, std::nullopt, cajas(QStringLiteral("A1"), QString::fromLatin1(c.unid)));
        EXPECT_EQ(stock().toInt(), 5000 - c.movidas);
        ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, id));
        EXPECT_EQ(stock().toInt(), 5000);
    }
    // A modification moves the change against the stored units as a whole
    // number: 2,5 (2) to 3,5 moves 2 more, so the line has taken 4 in all.
    const qint32 id = aceptar(facturas, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("2,5")));
    aceptar(facturas, id, cajas(QStringLiteral("A1"), QStringLiteral("3,5")));
    // 5000 - 4. Rounding the bare difference 3,5 - 2,5 = 1 would take only 1 more and end at 4997.
    EXPECT_EQ(stock().toInt(), 4996);
    EXPECT_TRUE(dialogs.asked().empty());
}

// Changing a line's article moved stock on neither article, and units
// changed to 2,5 and then deleted lost one unit (the change was rounded
// against the stored units). Each step of a line takes what its rounded
// units take from its article; at the end every stock is where it started.
TEST_F(LineasDb, AcceptChangeAndDeleteLeaveTheStockWhereItStarted)
{
    articulo(QStringLiteral("B2"), 100, QVariant());
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 100, STKM_ART = NULL")));
    struct Paso {
        const char *ref;
        const char *unid;
    };
    // Each row is the life of one line, from its first accept to its last change; an empty
    // reference is a free line. In the third, A1 goes to 98, back to 100 when the reference is
    // emptied, B2 drops to 96, and the last step restores B2 and takes nothing, as 0,5 rounds to
    // 0.
    const std::vector<std::vector<Paso>> recorridos = {
        {{"A1", "1"}, {"A1", "2,5"}},
        {{"A1", "3"}, {"B2", "3"}},
        {{"A1", "2,5"}, {"", "4"}, {"B2", "3,5"}, {"A1", "0,5"}},
        {{"", "2"}, {"A1", "2"}, {"a1", "-1,5"}},
    };
    for (const auto &pasos : recorridos) {
        // Empty for the first step, which adds the line. The ID returned then makes the following
        // steps change that same line.
        std::optional<qint32> id;
        for (const Paso &p : pasos) {
            SCOPED_TRACE(std::string(p.ref) + " " + p.unid);
            id = aceptar(facturas, id, cajas(QString::fromLatin1(p.ref), QString::fromLatin1(p.unid)));
            // Only the current step counts, not the sum of the steps, since each change first
            // undoes what the line held. "-1,5" rounds to -2, so A1 stands at 102 after it.
            const qint64 tomadas = text::roundHalfEven(*text::parseNumber(QString::fromLatin1(p.unid)));
            // "a1" and "A1" are one article, so the expected figure is chosen by the upper-cased
            // code.
            const QString ref = QString::fromLatin1(p.ref).toUpper();
            EXPECT_EQ(stock().toInt(), 100 - (ref == u"A1" ? tomadas : 0));
            EXPECT_EQ(stock(QStringLiteral("B2")).toInt(), 100 - (ref == u"B2" ? tomadas : 0));
        }
        ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, *id));
        EXPECT_EQ(stock().toInt(), 100);
        EXPECT_EQ(stock(QStringLiteral("B2")).toInt(), 100);
    }
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

// A line whose amount the totals could not hold broke the document
// ("Importe fuera de rango" on opening it). One whose sum with the others
// cannot be held is refused like an amount too large (see the checks).
TEST_F(LineasDb, ALineTheDocumentsTotalsCannotHoldIsRefused)
{
    Cajas medio = cajas(QStringLiteral("A1"), QStringLiteral("1"));
    // One line of this price fits. Two add up to 1000000000000000, more than the money type holds.
    medio.PREUNID = QStringLiteral("500000000000000");
    // Each line fits, but not their sum: the second is refused and the
    // document's totals can still be computed.
    aceptar(facturas, std::nullopt, medio);
    dialogs.clear();
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, std::nullopt, medio));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // The message names the units although the price is the large value: an amount or sum that
    // does not fit is reported on that box.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El campo Unid. no es correcto."));
    EXPECT_EQ(lineas(facturas), 1);
    // 10 - 1: only the accepted line took its unit.
    EXPECT_EQ(stock().toInt(), 9);
    QString error;
    const auto t = Documentos::Totales_Documento(*conexion, facturas, Numero, &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->Base, db::Money::fromInt(500000000000000));
}

TEST_F(LineasDb, WithoutStockControlOrReferenceNoArticleMoves)
{
    aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("4")));  // free line
    EXPECT_EQ(stock().toInt(), 10);
    // Switched off before the line is added, so the accept, the change from 4 to 9 and the delete
    // must all leave A1 at 10.
    sesion.CONTROL_STOCK = QStringLiteral(" 0");
    const qint32 id = aceptar(facturas, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("4")));
    aceptar(facturas, id, cajas(QStringLiteral("A1"), QStringLiteral("9")));
    ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, id));
    EXPECT_EQ(stock().toInt(), 10);
    EXPECT_TRUE(dialogs.asked().empty());
    // The free line from the start remains; the other one was deleted.
    EXPECT_EQ(lineas(facturas), 1);
}

// The first failing check is told; nothing is written.
TEST_F(LineasDb, TheChecksOfAcceptInTheirOrder)
{
    struct Caso {
        Cajas cajas;
        const char *mensaje;
    };
    const Cajas buenas = cajas(QStringLiteral("A1"), QStringLiteral("3"));
    // Copies the good boxes and replaces one, chosen by a pointer to member, so a case can fail
    // only because of that box.
    auto con = [&](QString Cajas::*campo, const char *texto) {
        Cajas c = buenas;
        c.*campo = QString::fromUtf8(texto);
        return c;
    };
    // Units and price are both wrong here. The message about the units shows that they are checked
    // first.
    Cajas dos = con(&Cajas::UNID, "x");
    dos.PREUNID = QStringLiteral("y");
    // The price fits by itself, but times the 3 units it is 2700000000000000, which does not. The
    // refusal therefore names the units, not the price.
    Cajas grande = con(&Cajas::PREUNID, "900000000000000");
    // An empty CONCEPTO or REQ gets the general message, while empty units get the message of
    // their own box. "1.5" is no price because the point is a thousands mark and the comma the
    // decimal one.
    const Caso casos[] = {
        {con(&Cajas::CONCEPTO, ""), "Faltan campos por completar"},
        {con(&Cajas::REQ, ""), "Faltan campos por completar"},
        {con(&Cajas::UNID, ""), "El campo Unid. no es correcto."},
        {dos, "El campo Unid. no es correcto."},
        {con(&Cajas::PREUNID, "1.5"), "El campo Precio/Unid. no es correcto."},
        {con(&Cajas::RETENCION, "a"), "El campo RETENCION no es correcto."},
        {con(&Cajas::IVA, "21%"), "El campo IVA no es correcto."},
        {con(&Cajas::REQ, "5,2,"), "El campo R.E. no es correcto."},
        // Amounts the money type cannot hold: a price of 999999999999999 was
        // stored as -844674407370956.
        {con(&Cajas::PREUNID, "999999999999999"), "El campo Precio/Unid. no es correcto."},
        {grande, "El campo Unid. no es correcto."},
        {con(&Cajas::UNID, "1000000000000000"), "El campo Unid. no es correcto."},
        {con(&Cajas::IVA, "100000000000000000000"), "El campo IVA no es correcto."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        dialogs.clear();
        EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, std::nullopt, c.cajas));
        // One dialog per refusal: the checks stop at the first failure.
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromLatin1(c.mensaje));
        const bool faltan = dialogs.last().text.startsWith(QStringLiteral("Faltan"));
        EXPECT_EQ(dialogs.last().title, faltan ? QStringLiteral("Faltan campos") : ui::applicationTitle());
        EXPECT_EQ(dialogs.last().icon, faltan ? ui::Icon::Exclamation : ui::Icon::Information);
    }
    EXPECT_EQ(lineas(facturas), 0);
    EXPECT_EQ(stock().toInt(), 10);

    // A good line is stored upper-cased, with its numbers read the Spanish way.
    Cajas c = con(&Cajas::GAR_ART, "24m");
    c.CONCEPTO = QStringLiteral("caña ñ");
    c.PREUNID = QStringLiteral("1.234,5678");
    c.REQ = QStringLiteral("5,2");
    const qint32 id = aceptar(facturas, std::nullopt, c);
    auto q = conexion->select(
        QStringLiteral("SELECT COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, REQ, GAR_ART, NLINEA FROM "
                       "T_ARTFACTVENT WHERE ID = ?"),
        {id});
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toLongLong(), Numero);
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("A1"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("CAÑA Ñ"));
    EXPECT_EQ(q->value(3).toDouble(), 3.0);
    // Compared as Money, not as double, so the four decimals must match exactly.
    EXPECT_EQ(db::Money::fromVariant(q->value(4)), db::Money::parse(QStringLiteral("1234,5678")));
    EXPECT_EQ(q->value(5).toDouble(), 21.0);
    EXPECT_EQ(q->value(6).toDouble(), 0.0);
    EXPECT_EQ(q->value(7).toDouble(), 5.2);
    EXPECT_EQ(q->value(8).toString(), QStringLiteral("24M"));
    EXPECT_EQ(q->value(9).toInt(), 1);
}

// The stock column holds -32768..32767: a move past it is told and nothing
// is written, the line neither.
TEST_F(LineasDb, AMoveOutsideTheStockRangeWritesNothing)
{
    // 10 - 40000 = -39990, under the lower limit.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, std::nullopt,
                               cajas(QStringLiteral("A1"), QStringLiteral("40000"))));
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 32000")));
    // Negative units add to the stock: 32000 + 1000 = 33000, over the upper limit.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, std::nullopt,
                               cajas(QStringLiteral("A1"), QStringLiteral("-1000"))));
    // Nothing was cleared in between, so this is one dialog for each of the two refusals.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    for (const auto &r : dialogs.asked())
        EXPECT_EQ(r.icon, ui::Icon::Critical);
    EXPECT_EQ(stock().toInt(), 32000);
    EXPECT_EQ(lineas(facturas), 0);
    // Without stock control the units are no stock move.
    sesion.CONTROL_STOCK = QStringLiteral("0");
    aceptar(facturas, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("40000")));
}

// Fault guarded: a line was stored although its stock move failed, or the
// stock moved although its line was not stored.
TEST_F(LineasDb, AFailingStatementLeavesNothingWritten)
{
    const qint32 id = aceptar(facturas, std::nullopt, cajas(QStringLiteral("A1"), QStringLiteral("1")));  // 9
    // Two articles may no longer share a stock figure: moving A1 to 7 fails.
    articulo(QStringLiteral("B2"), 7, 0);
    // The index can be created because A1 stands at 9 and B2 at 7. From here on, a move that gives
    // both the same figure makes the UPDATE fail inside the operation.
    ASSERT_TRUE(conexion->exec(QStringLiteral("CREATE UNIQUE INDEX UX_PRUEBA ON T_ALMACEN (STK_ART)")));
    dialogs.clear();
    // A new line of 2 units: 9 - 2 = 7, the figure of B2.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, std::nullopt,
                               cajas(QStringLiteral("A1"), QStringLiteral("2"))));
    // Changing the stored line from 1 to 3 takes 2 more, so it runs into the same 7.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, id, cajas(QStringLiteral("A1"), QStringLiteral("3"))));
    // Moves the obstacle to 10, the figure A1 would reach when the deleted line gives its unit
    // back.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 10 WHERE COD_ART = 'B2'")));
    EXPECT_FALSE(Borrar_Linea(*conexion, sesion, facturas, Numero, id));  // 9 + 1 = 10
    EXPECT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(stock().toInt(), 9);
    EXPECT_EQ(numeracion(facturas), QStringList{QString::number(id) + QStringLiteral(":1")});
    // The line keeps its 1 unit, so the failed change to 3 was undone together with its stock
    // move.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT UNID FROM T_ARTFACTVENT")).toDouble(), 1.0);

    // A line another station deleted meanwhile.
    dialogs.clear();
    ASSERT_TRUE(conexion->exec(QStringLiteral("DELETE FROM T_ARTFACTVENT")));
    EXPECT_FALSE(Borrar_Linea(*conexion, sesion, facturas, Numero, id));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay articulos que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // Changing a line that is gone is refused. It is not added again, and A1 stays at 9.
    EXPECT_FALSE(Aceptar_Linea(*conexion, sesion, facturas, Numero, id, cajas(QStringLiteral("A1"), QStringLiteral("3"))));
    EXPECT_EQ(lineas(facturas), 0);
    EXPECT_EQ(stock().toInt(), 9);
}

TEST_F(LineasDb, LinesStayNumberedOneToN)
{
    // Only the numbering matters here, so stock is left out and the lines carry no article.
    sesion.CONTROL_STOCK = QStringLiteral("0");
    qint32 id[3];
    for (qint32 &i : id)
        i = aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("1")));
    // Builds the same "ID:NLINEA" text as numeracion(), so whole lists can be compared.
    auto n = [](qint32 i, int nlinea) { return QString::number(i) + u':' + QString::number(nlinea); };
    EXPECT_EQ(numeracion(facturas), (QStringList{n(id[0], 1), n(id[1], 2), n(id[2], 3)}));

    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, id[1], Direccion::Bajar), Movimiento::Movida);
    EXPECT_EQ(numeracion(facturas), (QStringList{n(id[0], 1), n(id[2], 2), n(id[1], 3)}));
    // The line is already last, and below id[0] is first: a move past either end reports
    // Sin_Cambio and leaves the order alone.
    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, id[1], Direccion::Bajar), Movimiento::Sin_Cambio);
    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, id[0], Direccion::Subir), Movimiento::Sin_Cambio);
    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, id[1], Direccion::Subir), Movimiento::Movida);
    EXPECT_EQ(numeracion(facturas), (QStringList{n(id[0], 1), n(id[1], 2), n(id[2], 3)}));

    // A new line after three gets 4; deleting the second of four renumbers.
    const qint32 cuarta = aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("1")));
    EXPECT_EQ(numeracion(facturas).last(), n(cuarta, 4));
    ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, cuarta));
    ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, id[1]));
    // id[2] moves up from 3 to 2 to close the gap.
    EXPECT_EQ(numeracion(facturas), (QStringList{n(id[0], 1), n(id[2], 2)}));

    // Gaps and a line without a number: moving that line numbers them all in
    // their order and moves nothing; a moved line closes the gaps.
    const qint32 suelta = aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("1")));
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ARTFACTVENT SET NLINEA = NULL WHERE ID = ?"), {suelta}));
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ARTFACTVENT SET NLINEA = 7 WHERE ID = ?"), {id[2]}));
    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, suelta, Direccion::Bajar), Movimiento::Numeradas);
    // The line without a number sorts first, so it gets 1. The lines numbered 1 and 7 follow as 2
    // and 3.
    EXPECT_EQ(numeracion(facturas), (QStringList{n(suelta, 1), n(id[0], 2), n(id[2], 3)}));
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ARTFACTVENT SET NLINEA = 9 WHERE ID = ?"), {id[2]}));
    // The numbers are 1, 2 and 9 here. The line changes places with its neighbour in the order,
    // whatever the distance between the numbers, and ends at 2.
    EXPECT_EQ(Mover_Linea(*conexion, facturas, Numero, id[2], Direccion::Subir), Movimiento::Movida);
    EXPECT_EQ(numeracion(facturas), (QStringList{n(suelta, 1), n(id[2], 2), n(id[0], 3)}));
    EXPECT_TRUE(dialogs.asked().empty());
}

// Fault guarded: the stock was read and written back, so two stations (or a
// till) selling one article at once lost one of the moves.
TEST_F(LineasDb, TwoConnectionsAcceptingLinesOfOneArticleKeepTheStockExact)
{
    // Must be even: the expected stock below counts exactly half of the lines at 2 units and half
    // at 3.
    constexpr int Vueltas = 40;
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 1000, STKM_ART = NULL")));
    // Both threads count in it, so it has to be atomic.
    std::atomic<int> fallos = 0;
    // Each thread opens its own connection and calls Aceptar_Linea directly, because aceptar()
    // would use the fixture's shared one. The documents differ, so the two threads compete for the
    // article and not for line numbers.
    auto estacion = [&](qint64 documento) {
        db::Connection propia = Configuracion::Conexion_Empresa(sesion);
        for (int i = 0; i < Vueltas; ++i) {
            const auto id = Aceptar_Linea(propia, sesion, facturas, documento, std::nullopt,
                                          cajas(QStringLiteral("A1"), QStringLiteral("2")));
            // Every other line is changed to 3 units.
            if (!id || (i % 2 && !Aceptar_Linea(propia, sesion, facturas, documento, id,
                                                cajas(QStringLiteral("A1"), QStringLiteral("3")))))
                ++fallos;
        }
    };
    std::thread a(estacion, Numero), b(estacion, Numero + 1);
    // Both threads must have ended before the totals are read.
    a.join();
    b.join();
    EXPECT_EQ(fallos, 0);
    // Each thread takes 20 * 2 + 20 * 3 = 100 units, so 1000 - 200 = 800 must be left. A lost move
    // would leave a higher figure.
    EXPECT_EQ(stock().toInt(), 1000 - 2 * (Vueltas / 2 * 2 + Vueltas / 2 * 3));
    // The changes to 3 units add no rows, so there are 40 lines for each document.
    EXPECT_EQ(lineas(facturas), 2 * Vueltas);
}

TEST_F(LineasDb, SerialNumbersOfTheCurrentInvoiceLine)
{
    // CPER_NS takes the document number and IDPER_NS the line ID. Both are needed to find the
    // numbers of a line, as S3 shows.
    auto serie = [&](const char *codigo, qint64 documento, qint32 linea) {
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO T_NSERIE (COD_NS, DESC_NS, CPER_NS, IDPER_NS) VALUES (?, 'X', ?, ?)"),
            {QString::fromLatin1(codigo), documento, linea}));
    };
    sesion.ControlGarantia = QStringLiteral("1");
    // The session's current table counts as well as ControlGarantia: with another one set further
    // down, serial numbers are not shown.
    sesion.T_Principal = facturas.T_Principal;
    const qint32 a = aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("1")));
    const qint32 b = aceptar(facturas, std::nullopt, cajas(QString(), QStringLiteral("1")));
    serie("S1", Numero, a);
    serie("S2", Numero, a);
    serie("S3", Numero + 1, a);  // the same line ID on another invoice
    serie("S4", Numero, b);
    EXPECT_EQ(Cargar_Numeros_Serie(*conexion, sesion, Numero, a), (QStringList{"S1", "S2"}));
    EXPECT_EQ(Cargar_Numeros_Serie(*conexion, sesion, Numero, b), QStringList{"S4"});
    // A line without serial numbers gives an empty list. nullopt is kept for when there is nothing
    // to show: no current line, or the control switched off.
    EXPECT_EQ(Cargar_Numeros_Serie(*conexion, sesion, Numero, b + 1), QStringList());
    EXPECT_EQ(Cargar_Numeros_Serie(*conexion, sesion, Numero, std::nullopt), std::nullopt);
    sesion.ControlGarantia = QStringLiteral("0");
    EXPECT_EQ(Cargar_Numeros_Serie(*conexion, sesion, Numero, a), std::nullopt);
    sesion.ControlGarantia = QStringLiteral("1");
    sesion.T_Principal = QStringLiteral("T_ALBARANES");
    EXPECT_FALSE(Muestra_Numeros_Serie(sesion));

    // Deleting a line leaves its serial numbers sold.
    ASSERT_TRUE(Borrar_Linea(*conexion, sesion, facturas, Numero, a));
    // S1 and S2, plus S3, which carries the same line ID on the other invoice.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_NSERIE WHERE IDPER_NS = ?"), {a}).toInt(), 3);

    EXPECT_TRUE(Admite_Numeros_Serie(QStringLiteral("T_FACTVENTAS")));
    EXPECT_TRUE(dialogs.asked().empty());
    // The table name must match exactly: lower case and an empty name are refused like the other
    // kinds, each with one dialog.
    for (const char *otra : {"T_PRESUPUESTOS", "T_ALBARANES", "t_factventas", ""}) {
        dialogs.clear();
        EXPECT_FALSE(Admite_Numeros_Serie(QString::fromLatin1(otra)));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Solo se pueden asignar numeros de serie en facturas"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    }
}

}  // namespace
