// Documents made from stored ones: conversions between kinds and the
// duplication of quotations, each stored whole or not at all.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/conversion.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using namespace Conversion;
using Documentos::Clase;
using Documentos::TipoDocumento;

namespace {

// A fixed day instead of the clock's: new headers carry it as their date, and its year starts the
// numbering of a kind with no documents yet.
const QDate Hoy(2026, 3, 5);
constexpr qint64 A = 20250010;
// The highest quotation number stored, so duplicates start at B + 1.
constexpr qint64 B = 20250011;

// Quotations A (lines 1 and 2, customer 1) and B (one line, customer 2, every
// header column filled), invoices of two years, and the article of A's first
// line with its stock.
class ConversionDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, STK_ART) VALUES ('A1', 10)")));
        // The last argument fills TIPO, OBRA_FACTV, FORMA_PAGO and OBSER in that order. A has just
        // the form of payment, so that empty columns are seen to stay null in a copy.
        cabecera(presupuestos, A, QDate(2025, 6, 1), 1, {QVariant(), QVariant(), QStringLiteral("Contado"), QVariant()});
        cabecera(presupuestos, B, QDate(2025, 7, 1), 2,
                 {QStringLiteral("Venta"), QStringLiteral("OBRA B"), QStringLiteral("Tarjeta"), QStringLiteral("NOTA B")});
        linea(presupuestos, A, 2, QStringLiteral("A1"), QStringLiteral("SEGUNDA"), 3, 12.5, 21);
        linea(presupuestos, A, 1, QString(), QStringLiteral("PRIMERA"), 1, 100, 10);
        // The number 7 shows which operation renumbers: converted after A, this line becomes
        // number 5, while a duplicate keeps the numbers of its source.
        linea(presupuestos, B, 7, QStringLiteral("B2"), QStringLiteral("DE B"), 2, 4.25, 4);
        cabecera(facturas, 20250099, QDate(2025, 12, 31), 1, {});
        // The highest invoice number, from which the next one follows: 20260004.
        cabecera(facturas, 20260003, QDate(2026, 1, 2), 1, {});
    }
    // resto may be shorter than four values; the missing ones are stored as null, so {} gives a
    // header with number, date and customer alone.
    void cabecera(const TipoDocumento &tipo, qint64 numero, QDate fecha, int cliente, QVariantList resto)
    {
        while (resto.size() < 4)
            resto << QVariant();
        // The values are the three fixed ones followed by resto, and have to match the column list
        // in number and order.
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, TIPO, OBRA_FACTV, "
                                                  "FORMA_PAGO, OBSER) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                       .arg(tipo.T_Principal),
                                   QVariantList{numero, db::toDbDate(fecha), cliente} + resto))
            << conexion->lastError().toStdString();
    }
    // The withholding, surcharge and guarantee are the same in each line made here and never zero,
    // so a copy that dropped one of these columns would show it.
    void linea(const TipoDocumento &tipo, qint64 numero, int nlinea, const QString &ref, const QString &concepto,
               double unid, double precio, double iva)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO %1 (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                                  "RETENCION, REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, ?, 15, "
                                                  "5.2, '24', ?)")
                                       .arg(tipo.T_Articulos),
                                   {numero, ref, concepto, unid, precio, iva, nlinea}))
            << conexion->lastError().toStdString();
    }
    // The lines of a document in their order, one text each.
    QStringList lineas(const TipoDocumento &tipo, qint64 numero)
    {
        QStringList filas;
        // ID settles the order of lines that share a number; without it the comparison of a copy
        // with its source could vary.
        auto query = conexion->select(QStringLiteral("SELECT NLINEA, REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                                     "REQ, GAR_ART FROM %1 WHERE COD_ART = ? ORDER BY NLINEA, ID")
                                          .arg(tipo.T_Articulos),
                                      {numero});
        EXPECT_TRUE(query);
        while (query && query->next()) {
            QStringList campos;
            // Columns 3 to 7, UNID to REQ, are read as numbers so that their text does not depend
            // on how the database stores them; a null among them would show as 0. In the other
            // columns null is told apart from empty text.
            for (int i = 0; i < 9; ++i)
                campos << (i >= 3 && i <= 7     ? QString::number(query->value(i).toDouble())
                           : query->value(i).isNull() ? QStringLiteral("<null>")
                                                      : query->value(i).toString());
            filas << campos.join(u'|');
        }
        return filas;
    }
    // Returns an empty list when no such header exists, which the numbering test uses to show that
    // a reserved number has no document.
    QStringList cabeceraDe(const TipoDocumento &tipo, qint64 numero)
    {
        auto query = conexion->select(QStringLiteral("SELECT FECHA, CLIENTE, TIPO, OBRA_FACTV, FORMA_PAGO, OBSER FROM "
                                                     "%1 WHERE COD_FACTV = ?")
                                          .arg(tipo.T_Principal),
                                      {numero});
        QStringList campos;
        if (query && query->next()) {
            // A date that cannot be read becomes an empty text, which matches none of the expected
            // headers.
            campos << db::fromDbDate(query->value(0)).value_or(QDate()).toString(QStringLiteral("dd/MM/yyyy"));
            for (int i = 1; i < 6; ++i)
                campos << (query->value(i).isNull() ? QStringLiteral("<null>") : query->value(i).toString());
        }
        return campos;
    }
    qint64 filas(const QString &tabla)
    {
        return conexion->scalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toLongLong();
    }
    // Reads the header that Convertir copies. If it is missing the test is marked as failed and an
    // empty header is returned, because a fatal assertion is not possible in a function with a
    // result.
    Cabecera_Origen origen(const TipoDocumento &tipo, qint64 numero)
    {
        QString error;
        const auto c = Buscar_Origen(*conexion, tipo, QString::number(numero), &error);
        EXPECT_TRUE(c) << error.toStdString();
        return c.value_or(Cabecera_Origen{});
    }
    // The header is B's whatever sources are listed, so a test can tell what comes from the header
    // argument from what comes from the sources' lines.
    std::optional<qint64> convertir(const QStringList &entradas, const TipoDocumento &destino, QString *error)
    {
        return Convertir(sesion, presupuestos, destino, origen(presupuestos, B), entradas, Hoy, error);
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
    // References can be kept because the lookup by class returns the element of the shared list of
    // kinds, not a copy.
    const TipoDocumento &facturas = Documentos::Tipo_Documento(Clase::Factura);
    const TipoDocumento &presupuestos = Documentos::Tipo_Documento(Clase::Presupuesto);
    const TipoDocumento &albaranes = Documentos::Tipo_Documento(Clase::Albaran);
};

TEST_F(ConversionDb, QuotationsBecomeOneInvoiceWithAHeadingPerSource)
{
    // Taken before the conversion, to compare the source with itself afterwards.
    const QStringList presupuestoA = lineas(presupuestos, A);
    QString error;
    const auto numero = convertir({QString::number(A), QString::number(B)}, facturas, &error);
    ASSERT_TRUE(numero) << error.toStdString();
    EXPECT_EQ(*numero, 20260004);  // highest stored + 1, whatever its year
    EXPECT_EQ(cabeceraDe(facturas, *numero),
              (QStringList{"05/03/2026", "2", "Venta", "OBRA B", "Tarjeta", "NOTA B"}));
    // The lines are numbered afresh in one run, headings included: A's 1 and 2 become 2 and 3, and
    // B's 7 becomes 5. A heading has a blank as reference, no units and no price.
    EXPECT_EQ(lineas(facturas, *numero), (QStringList{
                                             "1| |--- PRESUPUESTO 20250010 ---|0|0|16|0|0|",
                                             "2|<null>|PRIMERA|1|100|10|15|5.2|24",
                                             "3|A1|SEGUNDA|3|12.5|21|15|5.2|24",
                                             "4| |--- PRESUPUESTO 20250011 ---|0|0|16|0|0|",
                                             "5|B2|DE B|2|4.25|4|15|5.2|24",
                                         }));
    // The sources and the stock stay as they were.
    EXPECT_EQ(lineas(presupuestos, A), presupuestoA);
    EXPECT_EQ(filas(QStringLiteral("T_PRESUPUESTOS")), 2);
    EXPECT_EQ(filas(QStringLiteral("T_ARTPRESUPUESTOS")), 3);
    // The invoice contains 3 units of A1, yet the stock is still 10: converting does not draw on
    // it.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN")).toInt(), 10);

    // A number listed twice is converted twice; the header of A, empty
    // columns included; the next number.
    const auto otro = Convertir(sesion, presupuestos, facturas, origen(presupuestos, A),
                                {QString::number(B), QString::number(B)}, Hoy, &error);
    ASSERT_TRUE(otro) << error.toStdString();
    EXPECT_EQ(*otro, 20260005);
    EXPECT_EQ(cabeceraDe(facturas, *otro), (QStringList{"05/03/2026", "1", "<null>", "<null>", "Contado", "<null>"}));
    // Two headings and B's single line twice.
    EXPECT_EQ(lineas(facturas, *otro).size(), 4);
    EXPECT_EQ(lineas(facturas, *otro).at(2), QStringLiteral("3| |--- PRESUPUESTO 20250011 ---|0|0|16|0|0|"));
}

TEST_F(ConversionDb, DeliveryNotesAndEmptyDestinations)
{
    QString error;
    // No delivery note stored: today's year's first; a source without lines
    // (or no longer stored) gives its heading alone.
    const auto albaran = convertir({QString::number(A), QStringLiteral("20259999")}, albaranes, &error);
    ASSERT_TRUE(albaran) << error.toStdString();
    EXPECT_EQ(*albaran, 20260001);
    // A gives a heading and two lines, and the number that is not stored gives a heading alone, 4
    // in all.
    EXPECT_EQ(lineas(albaranes, *albaran).size(), 4);
    EXPECT_EQ(lineas(albaranes, *albaran).last(), QStringLiteral("4| |--- PRESUPUESTO 20259999 ---|0|0|16|0|0|"));

    // The delivery note just made is now the source, and the heading takes its word from that
    // kind.
    const auto factura = Convertir(sesion, albaranes, facturas, origen(albaranes, *albaran),
                                   {QString::number(*albaran)}, Hoy, &error);
    ASSERT_TRUE(factura) << error.toStdString();
    EXPECT_EQ(lineas(facturas, *factura).first(), QStringLiteral("1| |--- ALBARAN 20260001 ---|0|0|16|0|0|"));
    // The four lines of the delivery note under a new heading. Its two earlier headings are copied
    // like ordinary lines.
    EXPECT_EQ(lineas(facturas, *factura).size(), 5);

    // Invoices are no source; an empty list writes nothing.
    EXPECT_FALSE(Convertir(sesion, facturas, albaranes, {}, {QStringLiteral("20260003")}, Hoy, &error));
    EXPECT_FALSE(convertir({}, facturas, &error));
    // The two invoices of SetUp and the one made above; neither refused call added a header.
    EXPECT_EQ(filas(QStringLiteral("T_FACTVENTAS")), 3);
    EXPECT_EQ(filas(QStringLiteral("T_ALBARANES")), 1);
}

// The typed text finds a source only when it is its number in plain digits;
// whatever else is typed is a value, never part of the statement.
TEST_F(ConversionDb, SourcesAreFoundByTheirNumberInPlainDigits)
{
    // A conversion to a number would accept " 20250011" and "020250011", so these rows show that
    // the text must equal the number's own digits. 20260003 is found among invoices but not among
    // quotations: the search stays within the given kind.
    const struct {
        const char *texto;
        const TipoDocumento *tipo;
        bool encontrado;
    } Casos[] = {
        {"20250011", &presupuestos, true},        {"", &presupuestos, false},
        {" 20250011", &presupuestos, false},      {"020250011", &presupuestos, false},
        {"20250011.0", &presupuestos, false},     {"20260003", &presupuestos, false},  // an invoice's
        {"20260003", &facturas, true},            {"abc", &presupuestos, false},
        {"20250011' OR '1'='1", &presupuestos, false}, {"\"20250011\"", &presupuestos, false},
    };
    for (const auto &c : Casos) {
        // Filled beforehand to prove that the search clears it. Finding nothing is not an error,
        // so a caller can tell an unknown number from a failed query by the text.
        QString error = QStringLiteral("antes");
        const auto encontrado = Buscar_Origen(*conexion, *c.tipo, QString::fromUtf8(c.texto), &error);
        EXPECT_EQ(encontrado.has_value(), c.encontrado) << c.texto;
        EXPECT_TRUE(error.isEmpty()) << c.texto << error.toStdString();
    }
    EXPECT_EQ(origen(presupuestos, B).OBSER.toString(), QStringLiteral("NOTA B"));
    EXPECT_EQ(No_Existe(presupuestos), QStringLiteral("El numero de presupuesto no existe"));
    EXPECT_EQ(No_Existe(albaranes), QStringLiteral("El numero de albaran no existe"));
}

// Fault guarded: a conversion that failed half-way left a header and some
// lines behind as a document nobody made.
TEST_F(ConversionDb, AFailureHalfWayLeavesNothing)
{
    // The second copy of A's lines may not be stored.
    ASSERT_TRUE(conexion->exec(QStringLiteral("CREATE UNIQUE INDEX UX_PRUEBA ON T_ARTFACTVENT (REF)")));
    QString error;
    // Listing A twice repeats its references, so the index refuses a row when part of the invoice
    // has already been written.
    EXPECT_FALSE(convertir({QString::number(A), QString::number(A)}, facturas, &error));
    EXPECT_FALSE(error.isEmpty());
    // Just the two invoices of SetUp: the new header was undone along with its lines.
    EXPECT_EQ(filas(QStringLiteral("T_FACTVENTAS")), 2);
    EXPECT_EQ(filas(QStringLiteral("T_ARTFACTVENT")), 0);

    // The number was let go: the next conversion takes it.
    ASSERT_TRUE(conexion->exec(QStringLiteral("DROP INDEX UX_PRUEBA")));
    EXPECT_EQ(convertir({QString::number(A), QString::number(A)}, facturas, &error), 20260004);
}

TEST_F(ConversionDb, TheNumberSkipsOneHeldByAnEditorOrAnotherStation)
{
    // Run for one station and for several, since a number in use has to be skipped in both modes.
    for (const bool multipuesto : {false, true}) {
        sesion.MULTIUSER = multipuesto;
        QString error;
        // Reserves a number without storing a document, as an open editor would.
        const auto editor = Numeracion::Nuevo_Numero_Listado(sesion, facturas, Hoy, &error);
        ASSERT_TRUE(editor) << error.toStdString();
        const auto numero = convertir({QString::number(B)}, facturas, &error);
        ASSERT_TRUE(numero) << error.toStdString();
        // In the first pass the editor holds 20260004 and the conversion takes 20260005. The
        // second pass starts from that stored invoice, which is why the expectation is relative to
        // the editor's number.
        EXPECT_EQ(*numero, *editor + 1) << multipuesto;
        EXPECT_TRUE(cabeceraDe(facturas, *editor).isEmpty());
        // The reservation is let go so that the next pass starts with no number held.
        Numeracion::Liberar_Numero(sesion, facturas, *editor);
    }
}

TEST_F(ConversionDb, MoreLinesThanTheDocumentCanNumberAreRefused)
{
    // Prepared once and run for thousands of rows, with the number and the line as its values.
    auto insertar = conexion->prepare(QStringLiteral("INSERT INTO T_ARTPRESUPUESTOS (COD_ART, CONCEPTO, NLINEA) VALUES (?, 'X', ?)"));
    ASSERT_TRUE(insertar);
    {
        // One transaction for the whole load avoids a commit per row. If an assertion leaves the
        // loop early, commit is not reached.
        db::Transaction t(*conexion);
        // Leaves room for exactly five more lines: A's two from SetUp, B's one and the two
        // headings. That is 32762 + 5 = 32767.
        for (int i = 1; i <= Max_Lineas - 5; ++i)
            ASSERT_TRUE(insertar->exec({A, i}));
        ASSERT_TRUE(t.commit());
    }
    // A's lines and B's with their two headings: 32767 lines, the most.
    QString error;
    EXPECT_TRUE(convertir({QString::number(A), QString::number(B)}, albaranes, &error)) << error.toStdString();
    EXPECT_EQ(filas(QStringLiteral("T_ARTALBARANES")), Max_Lineas);
    // One more line is refused, and nothing is written.
    EXPECT_FALSE(convertir({QString::number(A), QString::number(B), QStringLiteral("1")}, facturas, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("32767"))) << error.toStdString();
    EXPECT_EQ(filas(QStringLiteral("T_FACTVENTAS")), 2);
    EXPECT_EQ(filas(QStringLiteral("T_ARTFACTVENT")), 0);
}

TEST_F(ConversionDb, DuplicationCopiesTheQuotationWithItsLineNumbers)
{
    // Numbers 1, 2, 4 and a repeated 2, kept in their order (the repeat by ID).
    linea(presupuestos, B, 4, QStringLiteral("C"), QStringLiteral("CUARTA"), 1, 1, 21);
    linea(presupuestos, B, 2, QStringLiteral("D"), QStringLiteral("DOS"), 1, 1, 21);
    linea(presupuestos, B, 1, QStringLiteral("E"), QStringLiteral("UNA"), 1, 1, 21);
    linea(presupuestos, B, 2, QStringLiteral("F"), QStringLiteral("DOS BIS"), 1, 1, 21);
    // B's first line moves from 7 to 4 and shares that number with the line C. Having been stored
    // earlier, it comes before C when ID decides.
    ASSERT_TRUE(conexion->exec(QStringLiteral("UPDATE T_ARTPRESUPUESTOS SET NLINEA = 4 WHERE REF = 'B2'")));
    // The order is E, D, F, B2, C, with the numbers 1, 2, 2, 4, 4. A duplicate has to keep the
    // repeats and the missing 3, so whole line texts are compared.
    const QStringList fuente = lineas(presupuestos, B);
    ASSERT_EQ(fuente.size(), 5);

    qint64 primero = 0, segundo = 0;
    QString error;
    ASSERT_EQ(Duplicar(sesion, QString::number(B), Hoy, &primero, &error), Estado::Hecho) << error.toStdString();
    ASSERT_EQ(Duplicar(sesion, QString::number(B), Hoy, &segundo, &error), Estado::Hecho) << error.toStdString();
    // The copies follow the highest quotation: 20250012 and 20250013. The numbering goes on from
    // there although the day given is in 2026.
    EXPECT_EQ(primero, B + 1);
    EXPECT_EQ(segundo, B + 2);
    for (const qint64 copia : {primero, segundo}) {
        // No heading and no new numbers, unlike a conversion: the lines equal the source's.
        EXPECT_EQ(lineas(presupuestos, copia), fuente);
        EXPECT_EQ(cabeceraDe(presupuestos, copia),
                  (QStringList{"05/03/2026", "2", "Venta", "OBRA B", "Tarjeta", "NOTA B"}));
    }
    EXPECT_EQ(lineas(presupuestos, B), fuente);

    // A copy without lines, of a copy; unknown numbers write nothing.
    ASSERT_TRUE(conexion->exec(QStringLiteral("DELETE FROM T_ARTPRESUPUESTOS WHERE COD_ART = ?"), {segundo}));
    qint64 tercero = 0;
    // Duplicates the copy whose lines were just deleted. A quotation with a header alone is still
    // a valid source.
    EXPECT_EQ(Duplicar(sesion, QString::number(segundo), Hoy, &tercero, &error), Estado::Hecho);
    EXPECT_EQ(tercero, B + 3);
    EXPECT_TRUE(lineas(presupuestos, tercero).isEmpty());
    // The empty text, an invoice's number and a text with quotes all end in No_Existe, the state
    // for a source not found, and not in an error.
    for (const QString &texto : {QString(), QStringLiteral("20260003"), QStringLiteral("x' OR 'a'='a")})
        EXPECT_EQ(Duplicar(sesion, texto, Hoy, &tercero, &error), Estado::No_Existe) << texto.toStdString();
    // The two of SetUp and three copies; the unknown numbers added none.
    EXPECT_EQ(filas(QStringLiteral("T_PRESUPUESTOS")), 5);
}

}  // namespace
