// The document kinds, the working year and the totals summed over the lines.
#include "platform/db/dates.h"
#include "sales/documentos.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using namespace Documentos;

namespace {

TEST(TipoDocumento, FoundByItsHeaderTableNameExactly)
{
    for (const TipoDocumento &tipo : Tipos_Documento()) {
        // Addresses are compared, not contents: both lookups must return the element of the list
        // itself, so that references to it can be kept. The lookup by name gives a pointer because
        // a name may be unknown; the one by class gives a reference.
        ASSERT_EQ(Tipo_Documento(tipo.T_Principal), &tipo);
        EXPECT_EQ(&Tipo_Documento(tipo.clase), &tipo);
    }
    EXPECT_EQ(Tipo_Documento(QStringLiteral("T_PRESUPUESTOS"))->T_Articulos, QStringLiteral("T_ARTPRESUPUESTOS"));
    EXPECT_EQ(Tipo_Documento(QStringLiteral("T_ALBARANES"))->Zona, QStringLiteral("ALBARANES"));
    // The name must match in case as well, and the name of a line table does not lead to its kind.
    EXPECT_EQ(Tipo_Documento(QStringLiteral("t_factventas")), nullptr);
    EXPECT_EQ(Tipo_Documento(QStringLiteral("T_ARTFACTVENT")), nullptr);
    EXPECT_EQ(Tipo_Documento(QString()), nullptr);
}

TEST(AnoTrabajo, TheLastFourCharactersOfTheJournalTableName)
{
    // "T_16" has four characters, so the last four are the whole text and no number; "T_20x6" ends
    // in "20x6", which is none either. Both give no year instead of a partial one, as does the
    // empty text.
    const struct {
        const char *anoActual;
        std::optional<int> ano;
    } casos[] = {{"T_2016", 2016}, {"T_2026", 2026}, {"", std::nullopt}, {"T_16", std::nullopt}, {"T_20x6", std::nullopt}};
    for (const auto &caso : casos) {
        Sesion sesion;
        sesion.AnoActual = QString::fromLatin1(caso.anoActual);
        EXPECT_EQ(Ano_Trabajo(sesion), caso.ano) << caso.anoActual;
    }
}

// Takes the result without checking it, so it is meant for literals that are valid decimal numbers
// with a point.
db::Money dinero(const char *texto) { return *db::Money::fromDecimalText(QString::fromLatin1(texto)); }

// Headers and lines are stored separately, so a test can have a header without lines or lines
// without a header. The connection is made in SetUp because it needs the opened firm.
class TotalesDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    void cabecera(qint64 numero, QDate fecha)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, 1)"),
                                   {numero, db::toDbDate(fecha)}))
            << conexion->lastError().toStdString();
    }
    // The price comes as text and is stored through Money, so 1.14 does not pass through a binary
    // fraction before it is saved.
    void linea(qint64 numero, double unid, const char *precio, double iva, double retencion = 0, double req = 0)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                                  "RETENCION, REQ, NLINEA) VALUES (?, '', 'x', ?, ?, ?, ?, ?, 1)"),
                                   {numero, unid, dinero(precio).toVariant(), iva, retencion, req}))
            << conexion->lastError().toStdString();
    }
    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> conexion;
    const TipoDocumento &facturas = Tipo_Documento(Clase::Factura);
};

TEST_F(TotalesDb, FiveSumsEachLineWithItsOwnRates)
{
    cabecera(20260001, QDate(2026, 3, 5));
    // Base 20 + 100 = 120; VAT 4.20 + 21 = 25.20; withholding 15 and surcharge 5.20 from the
    // second line alone. The withholding is subtracted: 120 + 25.20 - 15 + 5.20 = 135.40.
    linea(20260001, 2, "10", 21);
    linea(20260001, 1, "100", 21, 15, 5.2);
    linea(20260002, 3, "7.5", 10);  // another document's line

    QString error;
    const auto t = Totales_Documento(*conexion, facturas, 20260001, &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->Base, dinero("120"));
    EXPECT_EQ(t->Iva, dinero("25.20"));
    EXPECT_EQ(t->Retencion, dinero("15"));
    EXPECT_EQ(t->Recargo, dinero("5.20"));
    EXPECT_EQ(t->Total, dinero("135.40"));

    // Whole-number percentages still divide as real numbers.
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) "
                                              "VALUES (20260003, 1, 50, 21, 0, 0)")));
    // This document has lines but no header, which the sum does not need. 50 x 21 / 100 is 10.50;
    // a division of integers would lose the half.
    const auto entero = Totales_Documento(*conexion, facturas, 20260003, &error);
    ASSERT_TRUE(entero) << error.toStdString();
    EXPECT_EQ(entero->Iva, dinero("10.50"));
    EXPECT_EQ(entero->Total, dinero("60.50"));
}

// Sums rounded first at four decimals and then at two showed a cent wrong:
// 7 x 1,14 at R.E. 5,2 % has a surcharge of 0,41496, shown 0,42 beside a
// total of 10,07, so the row did not add up to its total.
TEST_F(TotalesDb, EachSumIsRoundedOnceAtTheDecimalsShown)
{
    // Before rounding: base 7.98, VAT 1.6758, surcharge 0.41496 and total 10.07076. Rounding the
    // surcharge to 0.4150 first would then lift it to 0.42.
    linea(20260004, 7, "1.14", 21, 0, 5.2);
    QString error;
    const auto t = Totales_Documento(*conexion, facturas, 20260004, &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->Base, dinero("7.98"));
    EXPECT_EQ(t->Iva, dinero("1.68"));
    EXPECT_EQ(t->Recargo, dinero("0.41"));
    EXPECT_EQ(t->Total, dinero("10.07"));
    // The addition gives an optional amount, hence the extra star. 7.98 + 1.68 + 0.41 is the 10.07
    // shown as total.
    EXPECT_EQ(*(*t->Base + *t->Iva) + *t->Recargo, t->Total);

    // At three decimals (a firm printing its totals so) the same sums round
    // once there.
    auto q = conexion->select(QStringLiteral("SELECT %1 FROM T_ARTFACTVENT WHERE COD_ART = ?")
                                  .arg(Expresiones_Totales().join(QStringLiteral(", "))),
                              {20260004});
    ASSERT_TRUE(q && q->next());
    // The same query row is read with three decimals: 1.6758 gives 1.676, 0.41496 gives 0.415 and
    // 10.07076 gives 10.071.
    const auto tres = Leer_Totales(*q, 0, 3);
    ASSERT_TRUE(tres);
    EXPECT_EQ(tres->Iva, dinero("1.676"));
    EXPECT_EQ(tres->Recargo, dinero("0.415"));
    EXPECT_EQ(tres->Total, dinero("10.071"));
    // The number of decimals is that of the digits after the point in the format, and 0 when there
    // is no point.
    EXPECT_EQ(Decimales_Formato(QStringLiteral("###,##0.000")), 3);
    EXPECT_EQ(Decimales_Formato(QStringLiteral("###,##0")), 0);
}

// A document without lines has no totals (shown empty), not zeros; lines of
// no document and documents of other years count in no list.
TEST_F(TotalesDb, PerDocumentOfTheYear)
{
    // The higher number is stored first, so the list has to sort by number. The dates are the
    // first and last days of 2026 and the last of 2025, to test both ends of the year.
    cabecera(20260002, QDate(2026, 12, 31));
    cabecera(20260001, QDate(2026, 1, 1));
    cabecera(20250009, QDate(2025, 12, 31));
    linea(20260002, 4, "2.5", 21);
    linea(20250009, 1, "1", 21);
    linea(20269999, 1, "1000", 21);  // no header

    QString error;
    const auto sinLineas = Totales_Documento(*conexion, facturas, 20260001, &error);
    ASSERT_TRUE(sinLineas) << error.toStdString();
    // The query succeeds and yields a result whose five amounts are empty. The failure of a query
    // is a different case, caught by the assertion before.
    EXPECT_FALSE(sinLineas->Base || sinLineas->Iva || sinLineas->Retencion || sinLineas->Recargo || sinLineas->Total);

    const auto lista = Totales_Por_Documento(*conexion, facturas, 2026, &error);
    ASSERT_TRUE(lista) << error.toStdString();
    // The document without lines is in the list too; the one of 2025 and the lines without a
    // header are not.
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ((*lista)[0].numero, 20260001);
    EXPECT_FALSE((*lista)[0].totales.Base);
    EXPECT_FALSE((*lista)[0].totales.Total);
    EXPECT_EQ((*lista)[1].numero, 20260002);
    EXPECT_EQ((*lista)[1].totales.Base, dinero("10"));
    EXPECT_EQ((*lista)[1].totales.Iva, dinero("2.10"));
    // Zero and not empty: this document has a line, and its withholding rate is 0. Its base is 4 x
    // 2.5 = 10 and the VAT 2.10.
    EXPECT_EQ((*lista)[1].totales.Retencion, dinero("0"));
    EXPECT_EQ((*lista)[1].totales.Total, dinero("12.10"));
}

// One number, one document: a second header under a stored number is refused.
TEST_F(TotalesDb, TheNumberIsUniqueInEachHeaderTable)
{
    cabecera(20260001, QDate(2026, 3, 5));
    EXPECT_FALSE(conexion->exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA) VALUES (20260001, ?)"),
                                {db::toDbDate(QDate(2026, 3, 6))}));
    // The same number is accepted in another header table: each kind of document has its own
    // numbering.
    EXPECT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALBARANES (COD_FACTV, FECHA) VALUES (20260001, ?)"),
                               {db::toDbDate(QDate(2026, 3, 6))}));
}

}  // namespace
