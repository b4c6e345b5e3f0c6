// Deleting whole documents from the list, and the list's searches.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/borrado.h"
#include "sales/busquedas.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using Documentos::Clase;
using Documentos::TipoDocumento;

namespace {

// The test document's number: the year in its first four digits, then a counter. documento() also
// puts one line under Numero + 1, so that number has to stay free for the neighbouring document.
constexpr qint64 Numero = 20260001;

// The order of the members matters. scope holds a reference to dialogs and so comes after it, and
// conexion, declared last, is destroyed first, while the folder and the session still exist.
// conexion is optional because it can be built only once SetUp has opened the firm.
class BorradoDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // too, so no connection is attempted on a firm that failed to open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        // The leading space is part of the value. With " 1" deletions may give stock back; the
        // first test also covers " 0" and the empty text, which give none.
        sesion.CONTROL_STOCK = QStringLiteral(" 1");
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        // Both articles start at 10, the base of the sums below: 15 is 10 + 3 + 2, and 8 is 10 -
        // 2.
        for (const char *codigo : {"A1", "B2"})
            ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, STK_ART) VALUES (?, 10)"),
                                       {QString::fromLatin1(codigo)}));
    }
    // Document `numero` of `tipo`: lines (A1, 3), (B2, -2), a free line of 5,
    // (A1, 2,5); and a line of 7 of A1 in another document.
    void documento(const TipoDocumento &tipo, qint64 numero = Numero)
    {
        // A table name cannot be a bound value, so it is put into the text with arg(), while the
        // number is bound.
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE) VALUES (?, '2026-03-05', 1)").arg(tipo.T_Principal),
            {numero}));
        // Two of the lines have no article, one given as a null QString and the other as a typed
        // null variant; neither may move stock. A1 comes first and returns later with a fraction,
        // so both repeated articles and the cut to whole units are covered.
        const std::pair<QVariant, double> lineas[] = {{QStringLiteral("A1"), 3},
                                                      {QStringLiteral("B2"), -2},
                                                      {QString(), 5},
                                                      {QVariant(QMetaType(QMetaType::QString)), 4},
                                                      {QStringLiteral("A1"), 2.5}};
        for (const auto &[ref, unid] : lineas)
            ASSERT_TRUE(linea(tipo, numero, ref, unid));
        // This line has no header. It shows that deletion goes by the document's number: its 7
        // units must stay out of A1's stock and its row must remain.
        ASSERT_TRUE(linea(tipo, numero + 1, QStringLiteral("A1"), 7));
    }
    // In the line tables COD_ART holds the document's number and REF the article, whereas in
    // T_ALMACEN COD_ART is the article itself. Mixing them up gives queries that run and find
    // nothing. The result is returned so that the caller can assert on it.
    bool linea(const TipoDocumento &tipo, qint64 numero, const QVariant &ref, double unid)
    {
        return conexion->exec(
            QStringLiteral("INSERT INTO %1 (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, NLINEA) VALUES (?, ?, 'X', ?, "
                           "1, 21, 1)")
                .arg(tipo.T_Articulos),
            {numero, ref, unid});
    }
    int stock(const char *codigo)
    {
        return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"),
                                {QString::fromLatin1(codigo)})
            .toInt();
    }
    // The column is a parameter because the number is COD_FACTV in a header table, COD_ART in a
    // line table and CPER_NS in T_NSERIE.
    int cuenta(const QString &tabla, const QString &columna, qint64 numero)
    {
        return conexion->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, columna), {numero})
            .toInt();
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
};

TEST_F(BorradoDb, StockComesBackOnlyForInvoicesAndDeliveryNotesWhenAgreed)
{
    // devolver is the answer passed to the deletion and devuelve whether stock is then expected to
    // move. They differ where the kind of document or the stock setting overrules a yes.
    struct Caso {
        Clase clase;
        const char *control;
        bool devolver;
        bool devuelve;
    } casos[] = {
        {Clase::Factura, " 1", true, true},     {Clase::Albaran, " 1", true, true},
        {Clase::Presupuesto, " 1", true, false}, {Clase::Factura, " 1", false, false},
        {Clase::Factura, " 0", true, false},    {Clase::Albaran, "", true, false},
    };
    for (const Caso &c : casos) {
        const TipoDocumento &tipo = Documentos::Tipo_Documento(c.clase);
        SCOPED_TRACE(tipo.T_Principal.toStdString() + c.control + (c.devolver ? " yes" : " no"));
        // The six cases share one database, so the stock goes back to 10 before each of them.
        ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 10")));
        // The previous case leaves the neighbour's line behind. Without this, a second invoice
        // case would count two lines under Numero + 1 instead of one.
        ASSERT_TRUE(conexion->exec(QStringLiteral("DELETE FROM %1").arg(tipo.T_Articulos)));
        ASSERT_NO_FATAL_FAILURE(documento(tipo));
        sesion.CONTROL_STOCK = QString::fromLatin1(c.control);
        // Whether to ask depends on the session and the kind, not on the answer. For the invoice
        // answered no, devuelve is false but !devolver is true, so the question is still due; for
        // the quotation both are false, so it is not.
        EXPECT_EQ(Borrado::Pregunta_Stock(sesion, tipo), c.devuelve || !c.devolver);

        // The answer is passed on even where no question was due: a quotation deleted with true
        // must still leave the stock alone.
        ASSERT_TRUE(Borrado::Borrar_Documento(*conexion, sesion, tipo, Numero, c.devolver));
        // 3 and 2,5 (as 2) come back to A1, -2 leaves B2, free lines nothing.
        EXPECT_EQ(stock("A1"), c.devuelve ? 15 : 10);
        EXPECT_EQ(stock("B2"), c.devuelve ? 8 : 10);
        EXPECT_EQ(cuenta(tipo.T_Articulos, QStringLiteral("COD_ART"), Numero), 0);
        EXPECT_EQ(cuenta(tipo.T_Principal, QStringLiteral("COD_FACTV"), Numero), 0);
        EXPECT_EQ(cuenta(tipo.T_Articulos, QStringLiteral("COD_ART"), Numero + 1), 1);
    }
    // Pregunta_Stock just tells whether the question is due and shows nothing itself, and a
    // successful deletion is silent, so after six cases no dialog has appeared.
    EXPECT_TRUE(dialogs.asked().empty());
}

// Fault guarded: a failing statement was skipped and the rest ran, leaving
// stock given back for lines that were not deleted.
TEST_F(BorradoDb, AFailureDeletesNothingAndGivesNothingBack)
{
    const TipoDocumento &facturas = Documentos::Tipo_Documento(Clase::Factura);
    ASSERT_NO_FATAL_FAILURE(documento(facturas));
    // A serial number tied to this document. It is looked at again at the end, once the document
    // is really gone.
    ASSERT_TRUE(conexion->exec(
        QStringLiteral("INSERT INTO T_NSERIE (COD_NS, CPER_NS, IDPER_NS) VALUES ('S1', ?, 1)"), {Numero}));
    // A1 rises from 20 to 23 first; then B2 may not fall to 8, which C3 holds.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 20 WHERE COD_ART = 'A1'")));
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, STK_ART) VALUES ('C3', 8)")));
    // The index can be created because the three stocks now differ: 20, 10 and 8. With A1 still at
    // 10 like B2 it would be refused, so the update of A1 has to come first.
    ASSERT_TRUE(conexion->exec(QStringLiteral("CREATE UNIQUE INDEX UX_PRUEBA ON T_ALMACEN (STK_ART)")));

    // B2 would go from 10 to 8, the value C3 already has, so its update breaks the index after
    // A1's has succeeded.
    EXPECT_FALSE(Borrado::Borrar_Documento(*conexion, sesion, facturas, Numero, true));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    // 20 and not 23: the update that had worked was undone together with the one that failed.
    EXPECT_EQ(stock("A1"), 20);
    EXPECT_EQ(stock("B2"), 10);
    // The five lines of the document, free ones included, are still there, and so is its header.
    EXPECT_EQ(cuenta(facturas.T_Articulos, QStringLiteral("COD_ART"), Numero), 5);
    EXPECT_EQ(cuenta(facturas.T_Principal, QStringLiteral("COD_FACTV"), Numero), 1);

    // Once it can be written the document goes; its serial number stays sold.
    ASSERT_TRUE(conexion->exec(QStringLiteral("DROP INDEX UX_PRUEBA")));
    EXPECT_TRUE(Borrado::Borrar_Documento(*conexion, sesion, facturas, Numero, true));
    // The row still carries the deleted document's number: giving back stock does not put the
    // serial number on sale again.
    EXPECT_EQ(cuenta(QStringLiteral("T_NSERIE"), QStringLiteral("CPER_NS"), Numero), 1);
}

TEST_F(BorradoDb, MultiUserDeletionTakesTheLockAndRefusesAHeldDocument)
{
    // Set before the session is copied, so that both users work in multi-user mode.
    sesion.MULTIUSER = true;
    const TipoDocumento &albaranes = Documentos::Tipo_Documento(Clase::Albaran);
    ASSERT_NO_FATAL_FAILURE(documento(albaranes));
    // A copy of the session plays the other user. A lock is identified by the zone of the document
    // kind and the number as text, so both sides must build the same pair.
    Sesion otra = sesion;
    ASSERT_TRUE(BLOQUEOS::Bloquear_Registro(otra, albaranes.Zona, QString::number(Numero)));

    EXPECT_FALSE(Borrado::Borrar_Documento(*conexion, sesion, albaranes, Numero, true));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("El registro esta en uso actualmente por otro usuario, espere a que sea liberado"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Registro en uso"));
    // The refusal comes before anything is written: the stock is untouched although its return was
    // agreed.
    EXPECT_EQ(stock("A1"), 10);
    EXPECT_EQ(cuenta(albaranes.T_Principal, QStringLiteral("COD_FACTV"), Numero), 1);
    // The refused attempt must not release a lock it did not take; the other user still holds the
    // document.
    EXPECT_TRUE(BLOQUEOS::Registro_Bloqueado(otra, albaranes.Zona, QString::number(Numero), false));

    // Once the lock is released, the same call succeeds and gives back 3 + 2 units of A1.
    BLOQUEOS::Liberar_Bloqueo(otra, albaranes.Zona, QString::number(Numero));
    EXPECT_TRUE(Borrado::Borrar_Documento(*conexion, sesion, albaranes, Numero, true));
    EXPECT_EQ(stock("A1"), 15);
    EXPECT_EQ(cuenta(albaranes.T_Principal, QStringLiteral("COD_FACTV"), Numero), 0);
    // No lock is left over: the one the deletion took for itself was released at its end.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
}

// The searches, run as the list runs its query: headers joined with their
// customers.
class BusquedasDb : public BorradoDb {
protected:
    void SetUp() override
    {
        // The base class creates the connection used below, so it has to run first.
        BorradoDb::SetUp();
        // Customer 9, named by the last document below, is left out here on purpose. The names
        // also bring an apostrophe and a letter outside ASCII.
        const std::pair<int, const char *> clientes[] = {{1, "GARCIA LOPEZ"}, {2, "O'BRIEN S.L."}, {3, "MUÑOZ"}};
        for (const auto &[codigo, nombre] : clientes)
            ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"),
                                       {codigo, QString::fromUtf8(nombre)}));
        // Customer 1 has the same day and month in two years, so a search that kept to one year
        // would miss a document. November and January test the months at both ends of a year.
        const std::tuple<qint64, int, QDate> documentos[] = {{20240001, 1, QDate(2024, 3, 25)},
                                                              {20250001, 1, QDate(2025, 3, 25)},
                                                              {20250002, 2, QDate(2025, 11, 3)},
                                                              {20260001, 3, QDate(2026, 1, 2)},
                                                              {20260002, 9, QDate(2026, 3, 5)}};
        for (const auto &[numero, cliente, fecha] : documentos)
            ASSERT_TRUE(conexion->exec(
                QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, ?)"),
                {numero, db::toDbDate(fecha), cliente}));
    }
    // The filter brings a condition with placeholders and the values for them, which must be in
    // the same order. LEFT JOIN keeps a document whose customer is not stored, and ORDER BY makes
    // the result comparable as a list.
    QList<qint64> buscar(const Busquedas::Filtro &filtro)
    {
        auto q = conexion->select(QStringLiteral("SELECT COD_FACTV FROM T_FACTVENTAS LEFT JOIN T_CLIENTES ON CLIENTE = "
                                                 "COD_CLI WHERE %1 ORDER BY COD_FACTV")
                                      .arg(filtro.where),
                                  filtro.params);
        // A fatal assertion cannot be used in a function that returns a value, so a failed query
        // is reported here and the loop below is skipped.
        EXPECT_TRUE(q) << conexion->lastError().toStdString();
        QList<qint64> numeros;
        while (q && q->next())
            numeros << q->value(0).toLongLong();
        return numeros;
    }
};

TEST_F(BusquedasDb, ByCustomerNameInAnyYearAndCase)
{
    // In "a_c%lo" the underscore stands for the R of GARCIA and the percent sign for "IA " before
    // LOPEZ. The empty text matches any stored name, but document 20260002 has no customer row,
    // its name is null, and null matches no pattern.
    const std::pair<const char *, QList<qint64>> casos[] = {
        {"garcia", {20240001, 20250001}},
        {"a_c%lo", {20240001, 20250001}},  // typed wildcards keep their meaning
        {"o'brien", {20250002}},           // an apostrophe is literal
        {"'", {20250002}},
        {"muñoz", {20260001}},
        {"", {20240001, 20250001, 20250002, 20260001}},  // not the unknown customer
        {"PEREZ", {}},
    };
    for (const auto &[texto, esperados] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(buscar(Busquedas::Buscar_por_Cliente(QString::fromUtf8(texto))), esperados);
    }
}

TEST_F(BusquedasDb, ByDateText)
{
    // A text is sought inside the date written as day/month/year. "1/2026" thus finds 02/01/2026
    // but not 05/03/2026, and "0_/1" finds 03/11/2025. 31/02/2025 is no real day and finds
    // nothing. The empty text includes 20260002 as well, since the date needs no customer.
    const std::pair<const char *, QList<qint64>> casos[] = {
        {"25/03/2025", {20250001}},
        {"25/03", {20240001, 20250001}},
        {"/03/", {20240001, 20250001, 20260002}},
        {"2025", {20250001, 20250002}},
        // A whole day, month or year is also a range of stored dates: the
        // same documents, December into the next year included.
        {"11/2025", {20250002}},
        {"/03/2025", {20250001}},
        {"/2026", {20260001, 20260002}},
        {"31/02/2025", {}},
        {"1/2026", {20260001}},
        {"0_/1", {20250002}},  // a day 01..09 of a month from 10
        {"'", {}},
        {"31/12/2099", {}},
        {"", {20240001, 20250001, 20250002, 20260001, 20260002}},
    };
    for (const auto &[texto, esperados] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(buscar(Busquedas::Buscar_por_Fecha(conexion->engine(), QString::fromUtf8(texto))), esperados);
    }
}

}  // namespace
