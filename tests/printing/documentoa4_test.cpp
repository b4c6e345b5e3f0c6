// The A4 page of a quotation, delivery note or invoice: page header, line
// rows with their page breaks, totals and footers, on the recording surface
// and once into a PDF read back with pdftotext and zbarimg.

#include "printing/documentoa4.h"

#include "platform/print/paintersurface.h"
#include "platform/print/recordingsurface.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace DocumentoA4 {
namespace {

using Item = print::RecordingSurface::Item;
using Kind = print::RecordingSurface::Kind;
using Clase = Documentos::Clase;

// Which point of a text its expected X refers to; ancla() turns a recorded item back into that
// point.
enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };

// A recording surface that hands its items over when the job is closed.
class Trabajo : public print::RecordingSurface {
public:
    // Holds a reference to the caller's list, so the list must outlive every job opened on it.
    explicit Trabajo(std::vector<std::vector<Item>> &trabajos) : trabajos_(trabajos) {}
    // The printing code owns the surface and destroys it, so its items are copied out at the last
    // moment. One entry per surface is added, even for a job with nothing drawn, which lets the
    // tests count jobs as well as read them. The base part is still alive here, so items() can be
    // called.
    ~Trabajo() override { trabajos_.push_back(items()); }

private:
    std::vector<std::vector<Item>> &trabajos_;
};

// Copies the texts in drawing order; page 0 stands for all pages, as it does in buscar().
std::vector<Item> textos(const std::vector<Item> &items, int pagina = 0)
{
    std::vector<Item> t;
    for (const Item &i : items)
        if (i.kind == Kind::Text && (pagina == 0 || i.page == pagina))
            t.push_back(i);
    return t;
}

// Returns the first match in drawing order, or null. The pointer leads into the vector passed in,
// so that vector has to stay alive and unchanged while the result is used.
const Item *buscar(const std::vector<Item> &items, const QString &texto, int pagina = 0)
{
    for (const Item &i : items)
        if (i.kind == Kind::Text && i.text == texto && (pagina == 0 || i.page == pagina))
            return &i;
    return nullptr;
}

int contar(const std::vector<Item> &items, const QString &texto)
{
    int n = 0;
    for (const Item &i : items)
        n += i.kind == Kind::Text && i.text == texto;
    return n;
}

// The X a text was placed by: its left edge, centre or right edge.
double ancla(const Item &i, Alineacion a)
{
    // Recorded items carry their left edge and width. A text right-aligned at 193 is thus found by
    // x + width = 193, whatever its length.
    return a == Izquierda ? i.x : a == Centro ? i.x + i.width / 2 : i.x + i.width;
}

struct Esperado {
    QString texto;
    int pagina;
    Alineacion alineacion;
    double x, y, puntos;
    bool negrita, cursiva;
};

void comprobar(const std::vector<Item> &items, const std::vector<Esperado> &esperados)
{
    // Checks that each listed text is there, and says nothing about others that may have been
    // drawn. Texts that must not appear need their own check with contar(), buscar() or a loop
    // over the items.
    for (const Esperado &e : esperados) {
        // The same text may stand on several rows: the one at its Y.
        const Item *i = nullptr;
        // Collects every Y at which the text was found, so a failure tells a misplaced text from
        // one that was not printed.
        QStringList otras;
        for (const Item &t : items)
            if (t.kind == Kind::Text && t.text == e.texto && t.page == e.pagina) {
                if (std::abs(t.y - e.y) < 1e-4 && !i)
                    i = &t;
                otras << QString::number(t.y);
            }
        ASSERT_TRUE(i) << qPrintable(e.texto) << " on page " << e.pagina << " at Y " << e.y << ", found at Y "
                       << qPrintable(otras.join(u' '));
        EXPECT_NEAR(ancla(*i, e.alineacion), e.x, 1e-6) << qPrintable(e.texto);
        EXPECT_EQ(i->font.name, QStringLiteral("Verdana")) << qPrintable(e.texto);
        EXPECT_DOUBLE_EQ(i->font.size, e.puntos) << qPrintable(e.texto);
        EXPECT_EQ(i->font.bold, e.negrita) << qPrintable(e.texto);
        EXPECT_EQ(i->font.italic, e.cursiva) << qPrintable(e.texto);
    }
}

// Compares the coordinates exactly and in the direction drawn: the same line recorded from right
// to left does not match.
bool hayLinea(const std::vector<Item> &items, double x1, double y1, double x2, double y2, int pagina = 1)
{
    for (const Item &i : items)
        if (i.kind == Kind::Line && i.page == pagina && i.x == x1 && i.y == y1 && i.x2 == x2 && i.y2 == y2)
            return true;
    return false;
}

// One document line with the values most tests don't care about filled in: one unit at 10, VAT 21,
// no withholding and no surcharge. The numbers are variants because they are bound straight into
// the INSERT. A description alone is enough to make a line.
struct LineaDatos {
    LineaDatos(QString c, QVariant u = 1, QVariant p = 10, QVariant i = 21, QVariant r = 0, QVariant q = 0,
               QString rf = {}, QString g = {})
        : concepto(std::move(c)), unid(std::move(u)), preunid(std::move(p)), iva(std::move(i)), retencion(std::move(r)),
          req(std::move(q)), ref(std::move(rf)), garantia(std::move(g))
    {
    }
    QString concepto;
    QVariant unid, preunid, iva, retencion, req;
    QString ref;
    QString garantia;
};

// Gives every test a fresh session and firm database with two customers. A test sets `sesion` and
// `opciones` first, writes its document with documento() and then prints it, reading the result
// from the recorded items.
class DocumentoA4Db : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside openFirm() would end just that function; the wrapper ends SetUp
        // too, before the connection is made from a session that is not ready.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        sesion.Decimales = 2;
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        // Customer 7 is under the surcharge and customer 8 is not. The tests choose between them
        // to decide whether surcharge values are printed.
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI, DOMICILIO, CP, "
                                                  "POBLACION, RE) VALUES (7, 'Zurita Gil, Ana', '11111111H', "
                                                  "'C/ Mayor 1', '28001', 'Madrid', ?), (8, 'Sin Recargo SL', "
                                                  "'B2222222', 'Plaza 2', '41001', 'Sevilla', ?)"),
                                   {true, false}))
            << conexion->lastError().toStdString();
    }

    // Writes the head and the lines into the tables of the given kind, so the same number can
    // exist as an invoice, a quotation and a delivery note at once. The date and the payment form
    // are fixed, which is why the pages show 05/03/2026 and Contado.
    void documento(Clase clase, qint64 numero, int cliente, const std::vector<LineaDatos> &lineas,
                   const QString &obser = QString())
    {
        const Documentos::TipoDocumento &tipo = Documentos::Tipo_Documento(clase);
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO, OBSER) "
                                                  "VALUES (?, '2026-03-05', ?, 'Contado', ?)")
                                       .arg(tipo.T_Principal),
                                   {numero, cliente, obser}));
        // Numbers the lines from 1 in the order given; idLinea() finds a line by this number.
        int nlinea = 0;
        for (const LineaDatos &l : lineas)
            ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO %1 (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                                      "RETENCION, REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                                      "?, ?)")
                                           .arg(tipo.T_Articulos),
                                       {numero, l.ref, l.concepto, l.unid, l.preunid, l.iva, l.retencion, l.req,
                                        l.garantia, ++nlinea}))
                << conexion->lastError().toStdString();
    }

    // The database assigns the line's ID, so it has to be read back before serial numbers can be
    // tied to that line. A line that is not found gives 0.
    qint32 idLinea(Clase clase, qint64 numero, int nlinea)
    {
        return conexion
            ->scalar(QStringLiteral("SELECT ID FROM %1 WHERE COD_ART = ? AND NLINEA = ?")
                         .arg(Documentos::Tipo_Documento(clase).T_Articulos),
                     {numero, nlinea})
            .toInt();
    }

    // Prints `numero` and gives every job's items.
    std::vector<std::vector<Item>> imprimir(Clase clase, qint64 numero, int copias = 1,
                                            Resultado esperado = Resultado::Impreso)
    {
        // Filled by the destructors of the Trabajo objects, which the print function receives
        // through the factory below. By the time it returns, the closed jobs are in the list in
        // the order they were destroyed.
        std::vector<std::vector<Item>> trabajos;
        QString error;
        const Resultado r = Imprimir_Documento_A4(
            sesion, *conexion, Documentos::Tipo_Documento(clase), QString::number(numero), copias, opciones,
            [&] { return std::make_unique<Trabajo>(trabajos); }, [&](double v) { progreso.push_back(v); }, &error);
        // Not fatal, so the jobs are still returned for the caller to examine. The progress values
        // of successive calls add up in `progreso`, which is not cleared here.
        EXPECT_EQ(r, esperado) << error.toStdString();
        return trabajos;
    }

    // Prints one copy of `numero`: its job's items.
    std::vector<Item> unaCopia(Clase clase, qint64 numero)
    {
        auto trabajos = imprimir(clase, numero);
        EXPECT_EQ(trabajos.size(), 1u);
        // An empty result instead of an index out of range when no job was made; the test then
        // fails on its own checks and does not crash.
        return trabajos.empty() ? std::vector<Item>{} : trabajos[0];
    }

    // Members are destroyed in reverse order, so the connection goes before the session and the
    // folder declared above it. Keep that order when adding members.
    TempProgramFolder folder;
    Sesion sesion;
    Opciones opciones;
    // Optional because it can be made only after SetUp() has filled the session.
    std::optional<db::Connection> conexion;
    std::vector<double> progreso;
};

// The document number used by nearly every test. Its eight digits are also the text of the
// barcode.
constexpr qint64 F = 20260001;

TEST(FormatoTotales, TheFirmsDecimals)
{
    // Zero and one decimals both give whole numbers. Values outside 0 to 4, here 5 and -1, fall
    // back to two decimals.
    const std::pair<qint16, const char *> casos[] = {{0, "###,##0"},      {1, "###,##0"},      {2, "###,##0.00"},
                                                     {3, "###,##0.000"},  {4, "###,##0.0000"}, {5, "###,##0.00"},
                                                     {-1, "###,##0.00"}};
    for (const auto &[d, f] : casos)
        EXPECT_EQ(Formato_Totales(d), QString::fromLatin1(f)) << d;
}

// 20 one-piece rows: 19 on page 1 from Y 91 every 6.5 mm, the note, and the
// 20th at Y 90 under the repeated header of page 2, which ends with the totals.
TEST_F(DocumentoA4Db, TwentyRowsBreakAfterTheNineteenth)
{
    std::vector<LineaDatos> lineas;
    for (int i = 1; i <= 20; ++i)
        lineas.push_back({QStringLiteral("Articulo %1").arg(i)});
    documento(Clase::Factura, F, 7, lineas);
    const auto items = unaCopia(Clase::Factura, F);

    for (int i = 1; i <= 20; ++i) {
        const Item *fila = buscar(items, QStringLiteral("Articulo %1").arg(i));
        ASSERT_TRUE(fila) << i;
        EXPECT_EQ(fila->page, i <= 19 ? 1 : 2) << i;
        // Row 19 stands at 91 + 18 x 6.5 = 208. Row 20 would come to 214.5, past the limit of 211,
        // so it moves to the next page, where rows begin at 90 and not 91.
        EXPECT_NEAR(fila->y, i <= 19 ? 91 + 6.5 * (i - 1) : 90, 1e-4) << i;
        EXPECT_EQ(fila->font, (print::FontState{QStringLiteral("Verdana"), 9, false, false})) << i;
    }
    comprobar(items, {{QStringLiteral("Continúa en la siguiente página . . ."), 1, Izquierda, 120, 253, 9, false, true},
                      {QStringLiteral("Página: 1"), 1, Derecha, 200, 75, 9, false, true},
                      {QStringLiteral("Página: 2"), 2, Derecha, 200, 75, 9, false, true},
                      {QStringLiteral("FACTURA"), 2, Centro, 164, 7, 26, true, true},
                      {QStringLiteral("Zurita Gil, Ana"), 2, Izquierda, 129, 50, 10, true, false},
                      {QStringLiteral("TOTAL"), 2, Derecha, 194, 226, 11, false, false}});
    // The note appears once and the title twice, because the header is repeated and the totals are
    // not. The observations heading is printed even though this document has no observations.
    EXPECT_EQ(contar(items, QStringLiteral("Continúa en la siguiente página . . .")), 1);
    EXPECT_EQ(contar(items, QStringLiteral("FACTURA")), 2);
    EXPECT_EQ(contar(items, QStringLiteral("TOTAL")), 1);
    EXPECT_EQ(contar(items, QStringLiteral("Observaciones:")), 1);
    EXPECT_TRUE(hayLinea(items, 6, 80, 205, 80, 2));
    // Nothing of the line area below Y 211.
    for (const Item &t : textos(items))
        if (t.x >= 20 && t.y > 85 && t.y < 219) {
            // The filter picks the texts between the column headings and the footer at 219,
            // leaving out those that begin left of X 20.
            EXPECT_LE(t.y, 211) << qPrintable(t.text);
        }
    ASSERT_EQ(items.back().kind, Kind::EndDoc);
    EXPECT_EQ(items.back().page, 2);

    // Progress: 20 after the header, 3.5 a row, 90 after the totals.
    ASSERT_EQ(progreso.size(), 22u);
    EXPECT_DOUBLE_EQ(progreso.front(), 20);
    EXPECT_NEAR(progreso[20], 90, 1e-9);
    EXPECT_DOUBLE_EQ(progreso.back(), 90);
}

// Every item of the page header and of one full row of an invoice for a
// customer under the surcharge, guarantee control on.
TEST_F(DocumentoA4Db, TheHeaderAndAFullRowOfAnInvoice)
{
    // Turns on the guarantee column: its heading at X 6 and the value 24 right-aligned at 15.
    sesion.ControlGarantia = QStringLiteral("1");
    sesion.Pie_Pagina1 = QStringLiteral("Pie uno");
    sesion.Pie_Pagina2 = QStringLiteral("Pie dos");
    sesion.Pie_PaginaP1 = QStringLiteral("Presupuesto uno");
    sesion.LeyPD = QStringLiteral("Sus datos");
    sesion.Logo = QStringLiteral("logo.png");  // no picture loaded: nothing drawn
    // The first line fills every column: 1234.5 x 2.5 = 3086.25. Its reference goes 4.5 mm below,
    // at 95.5, and the next row 6.5 mm below that, at 102. The second line has neither units nor
    // price, which makes it a plain text line.
    documento(Clase::Factura, F, 7,
              {{QStringLiteral("Taladro"), 1234.5, 2.5, 21, 15, 5.2, QStringLiteral("TAL-1"), QStringLiteral("24")},
               {QStringLiteral("Texto"), 0, 0, 21, 0, 0}},
              QStringLiteral("Entregar por la tarde"));
    const auto items = unaCopia(Clase::Factura, F);
    // Units, prices and amounts have two decimals and a point for thousands, while the percentages
    // drop needless zeros: 21 and 15, but 5,2. The postcode and the town share one line with two
    // blanks between them.
    comprobar(items, {
                         {QStringLiteral("FACTURA"), 1, Centro, 164, 7, 26, true, true},
                         {QStringLiteral("Factura Nr.:"), 1, Izquierda, 138, 26, 10, false, false},
                         {QStringLiteral("Fecha :"), 1, Izquierda, 138, 30, 10, false, false},
                         {QStringLiteral("Forma Pago:"), 1, Izquierda, 138, 34, 10, false, false},
                         {QStringLiteral("20260001"), 1, Derecha, 193, 26, 10, false, false},
                         {QStringLiteral("05/03/2026"), 1, Derecha, 193, 30, 10, false, false},
                         {QStringLiteral("Contado"), 1, Derecha, 193, 34, 10, false, false},
                         {QStringLiteral("Zurita Gil, Ana"), 1, Izquierda, 129, 50, 10, true, false},
                         {QStringLiteral("C/ Mayor 1"), 1, Izquierda, 129, 54, 10, false, false},
                         {QStringLiteral("28001  Madrid"), 1, Izquierda, 129, 58, 10, false, false},
                         {QStringLiteral("11111111H"), 1, Izquierda, 129, 62, 10, false, false},
                         {QStringLiteral("GARANTIA"), 1, Izquierda, 6, 81, 8, true, false},
                         {QStringLiteral("CONCEPTO"), 1, Izquierda, 32, 81, 8, true, false},
                         {QStringLiteral("UND"), 1, Izquierda, 118, 81, 8, true, false},
                         {QStringLiteral("PVP/UND"), 1, Izquierda, 130, 81, 8, true, false},
                         {QStringLiteral("%IVA"), 1, Izquierda, 147, 81, 8, true, false},
                         {QStringLiteral("%RET"), 1, Izquierda, 158, 81, 8, true, false},
                         {QStringLiteral("%R.E."), 1, Izquierda, 170, 81, 8, true, false},
                         {QStringLiteral("IMPORTE"), 1, Izquierda, 183, 81, 8, true, false},
                         {QStringLiteral("Sus datos"), 1, Centro, 105, 270, 6, false, false},
                         {QStringLiteral("Página: 1"), 1, Derecha, 200, 75, 9, false, true},
                         {QStringLiteral("Pie uno"), 1, Centro, 105, 219, 7, false, true},
                         {QStringLiteral("Pie dos"), 1, Centro, 105, 264, 7, false, true},
                         // The row at Y 91.
                         {QStringLiteral("24"), 1, Derecha, 15, 91, 9, false, false},
                         {QStringLiteral("Taladro"), 1, Izquierda, 20, 91, 9, false, false},
                         {QStringLiteral("1.234,50"), 1, Derecha, 126, 91, 9, false, false},
                         {QStringLiteral("2,50"), 1, Derecha, 147, 91, 9, false, false},
                         {QStringLiteral("21"), 1, Derecha, 157, 91, 9, false, false},
                         {QStringLiteral("15"), 1, Derecha, 165, 91, 9, false, false},
                         {QStringLiteral("5,2"), 1, Derecha, 175, 91, 9, false, false},
                         {QStringLiteral("3.086,25"), 1, Derecha, 196, 91, 9, false, false},
                         {QStringLiteral("Ref.: TAL-1"), 1, Izquierda, 20, 95.5, 7, false, true},
                         // A text line: its description only.
                         {QStringLiteral("Texto"), 1, Izquierda, 20, 102, 9, false, false},
                         {QStringLiteral("Observaciones:"), 1, Izquierda, 10, 251, 8, true, false},
                         {QStringLiteral("Entregar por la tarde"), 1, Izquierda, 10, 255, 8, false, false},
                     });
    // The rule at 235 closes the breakdown by rate. Rate rows start at 230 and take 5 mm each, and
    // both lines here have VAT 21, so there is a single row: 230 + 5 = 235.
    for (const auto &[x1, y1, x2, y2] : {std::array<double, 4>{6, 80, 205, 80}, {6, 85, 205, 85}, {6, 225, 205, 225},
                                         {6, 260, 205, 260}, {20, 235, 200, 235}})
        EXPECT_TRUE(hayLinea(items, x1, y1, x2, y2)) << x1 << "," << y1;
    // The text line's row holds nothing but its description; no picture, no
    // firm header (a logo is configured), no barcode (not asked for), no
    // quotation footer.
    for (const Item &t : textos(items))
        if (std::abs(t.y - 102) < 1e-4) {
            EXPECT_EQ(t.text, QStringLiteral("Texto"));
        }
    for (const Item &i : items)
        EXPECT_TRUE(i.kind != Kind::Picture && i.kind != Kind::FilledBox);
    // The quotation's footer text is set in the session, so its absence shows that the invoice
    // chose its own.
    EXPECT_EQ(contar(items, QStringLiteral("Presupuesto uno")), 0);
}

// Long descriptions in pieces 4.5 mm apart, the reference below them and the
// serial numbers of an invoice line 3 mm apart after 1.5 mm.
TEST_F(DocumentoA4Db, PiecesReferencesAndSerialNumbersGoDown)
{
    // One hundred characters of five-character words, printed as pieces of 40, 40 and 20 at Y 91,
    // 95.5 and 100.
    QString cien;
    for (int i = 0; cien.size() < 100; ++i)
        cien += QStringLiteral("pal%1 ").arg(i % 10);
    cien.truncate(100);
    const QString palabra60(60, QLatin1Char('x'));
    documento(Clase::Factura, F, 7, {{cien}, {palabra60, 1, 10, 21, 0, 0, QStringLiteral("R-9")}});
    const qint32 id2 = idLinea(Clase::Factura, F, 2);
    // Stored with B before A so that the order on paper can be told from an alphabetical one: B
    // must come first.
    for (const char *serie : {"SN-B", "SN-A"})
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO T_NSERIE (COD_NS, CPER_NS, IDPER_NS) VALUES (?, ?, ?)"),
            {QString::fromLatin1(serie), F, id2}));
    // A serial number of another document's line of the same ID is not this one's.
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, CPER_NS, IDPER_NS) VALUES ('AJENO', ?, ?)"),
                               {F + 1, id2}));
    const auto items = unaCopia(Clase::Factura, F);

    std::vector<Item> piezas;
    // Size 9 at X 20 singles out the descriptions. The reference also stands at X 20 but in size
    // 7, and the serial numbers stand at 25.
    for (const Item &t : textos(items))
        if (t.x == 20 && t.font.size == 9)
            piezas.push_back(t);
    ASSERT_EQ(piezas.size(), 5u);
    QString unidas;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(piezas[i].y, 91 + 4.5 * i, 1e-4);
        EXPECT_LE(piezas[i].text.size(), 42);
        unidas += piezas[i].text;
    }
    EXPECT_EQ(unidas, cien);
    EXPECT_TRUE(piezas[0].text.endsWith(u' ') && piezas[1].text.endsWith(u' '));
    // The second row 6.5 mm under the last piece: the 60-letter word as 42 + 18.
    EXPECT_EQ(piezas[3].text, palabra60.left(42));
    EXPECT_EQ(piezas[4].text, palabra60.mid(42));
    EXPECT_NEAR(piezas[3].y, 100 + 6.5, 1e-4);
    EXPECT_NEAR(piezas[4].y, 111, 1e-4);
    // The reference follows the last piece by 4.5 mm, 111 + 4.5 = 115.5. The first serial number
    // is 1.5 + 3 mm further down, at 120, and the next 3 mm after it.
    comprobar(items, {{QStringLiteral("Ref.: R-9"), 1, Izquierda, 20, 115.5, 7, false, true},
                      {QStringLiteral("S/N SN-B"), 1, Izquierda, 25, 120, 8, true, true},
                      {QStringLiteral("S/N SN-A"), 1, Izquierda, 25, 123, 8, true, true}});
    EXPECT_LT(buscar(items, QStringLiteral("S/N SN-B"))->y, buscar(items, QStringLiteral("S/N SN-A"))->y);
    EXPECT_EQ(contar(items, QStringLiteral("S/N AJENO")), 0);
}

// A page break among serial numbers: the note in the size in use (8), the
// rest of the numbers from Y 90 on the new page.
TEST_F(DocumentoA4Db, ABreakAmongSerialNumbers)
{
    std::vector<LineaDatos> lineas;
    for (int i = 1; i <= 18; ++i)
        lineas.push_back({QStringLiteral("Fila %1").arg(i)});
    documento(Clase::Factura, F, 7, lineas);
    // Row 18 stands at y 115.5; its numbers at 120, 123, then 126 breaks.
    const qint32 id = idLinea(Clase::Factura, F, 18);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, CPER_NS, IDPER_NS) VALUES (?, ?, ?)"),
                                   {QStringLiteral("N%1").arg(i), F, id}));
    // Row 18 stands at 91 + 17 x 6.5 = 201.5, its first number at 206 and the second at 209. The
    // third would be at 212, past 211, so the page breaks in the middle of the list. The numbers
    // must get their own font back after the new header, whose page number is in size 9 and not
    // bold.
    comprobar(unaCopia(Clase::Factura, F), {{QStringLiteral("Fila 18"), 1, Izquierda, 20, 201.5, 9, false, false},
                            {QStringLiteral("S/N N1"), 1, Izquierda, 25, 206, 8, true, true},
                            {QStringLiteral("S/N N2"), 1, Izquierda, 25, 209, 8, true, true},
                            {QStringLiteral("Continúa en la siguiente página . . ."), 1, Izquierda, 120, 253, 8, false, true},
                            {QStringLiteral("S/N N3"), 2, Izquierda, 25, 90, 8, true, true},
                            {QStringLiteral("S/N N4"), 2, Izquierda, 25, 93, 8, true, true},
                            {QStringLiteral("Página: 2"), 2, Derecha, 200, 75, 9, false, true}});
}

// The breakdown by rate, the grand totals and the totals format.
TEST_F(DocumentoA4Db, RatesInOrderGrandTotalsAndTheFirmsDecimals)
{
    // The totals follow this option and not the session's two decimals; the rows are not affected
    // by it.
    opciones.formatoTotales = Formato_Totales(3);
    // Rates given out of order; withholding 15 on the VAT 10 line.
    documento(Clase::Factura, F, 7,
              {{QStringLiteral("a"), 1, 100, 21, 0, 0}, {QStringLiteral("b"), 2, 50, 4, 0, 0.5},
               {QStringLiteral("c"), 1, 200, 10, 15, 0}, {QStringLiteral("d"), 3, 1.1115, 21, 0, 0}});
    const auto items = unaCopia(Clase::Factura, F);
    // VAT 21: base 100 + 3.3345 = 103.3345, VAT 21.700245.
    comprobar(items, {
                         {QStringLiteral("4 % IVA"), 1, Derecha, 25, 230, 10, false, false},
                         {QStringLiteral("100,000"), 1, Derecha, 60, 230, 10, false, false},
                         {QStringLiteral("4,000"), 1, Derecha, 93, 230, 10, false, false},
                         {QStringLiteral("0,500"), 1, Derecha, 160, 230, 10, false, false},
                         {QStringLiteral("104,500"), 1, Derecha, 194, 230, 10, false, false},
                         {QStringLiteral("10 % IVA"), 1, Derecha, 25, 235, 10, false, false},
                         {QStringLiteral("200,000"), 1, Derecha, 60, 235, 10, false, false},
                         {QStringLiteral("30,000"), 1, Derecha, 126, 235, 10, false, false},
                         {QStringLiteral("190,000"), 1, Derecha, 194, 235, 10, false, false},
                         {QStringLiteral("21 % IVA"), 1, Derecha, 25, 240, 10, false, false},
                         {QStringLiteral("103,335"), 1, Derecha, 60, 240, 10, false, false},
                         {QStringLiteral("21,700"), 1, Derecha, 93, 240, 10, false, false},
                         {QStringLiteral("125,035"), 1, Derecha, 194, 240, 10, false, false},
                         {QStringLiteral("BASE IMP."), 1, Derecha, 60, 226, 11, false, false},
                         {QStringLiteral("I.V.A."), 1, Derecha, 93, 226, 11, false, false},
                         {QStringLiteral("RET."), 1, Derecha, 126, 226, 11, false, false},
                         {QStringLiteral("R.E."), 1, Derecha, 160, 226, 11, false, false},
                         {QStringLiteral("TOTAL"), 1, Derecha, 194, 226, 11, false, false},
                         {QStringLiteral("403,335"), 1, Derecha, 60, 246, 11, false, false},
                         {QStringLiteral("45,700"), 1, Derecha, 93, 246, 11, false, false},
                         {QStringLiteral("30,000"), 1, Derecha, 126, 246, 11, false, false},
                         {QStringLiteral("0,500"), 1, Derecha, 160, 246, 11, false, false},
                         {QStringLiteral("419,535"), 1, Derecha, 194, 246, 11, true, false},
                         // The rows keep two decimals.
                         {QStringLiteral("1,11"), 1, Derecha, 147, 110.5, 9, false, false},
                         {QStringLiteral("3,33"), 1, Derecha, 196, 110.5, 9, false, false},
                     });
    // Three rates end at 230 + 3 x 5 = 245, where the rule goes; the grand totals stand 1 mm below
    // it.
    EXPECT_TRUE(hayLinea(items, 20, 245, 200, 245));
    // Under the surcharge the customer's rows show it.
    EXPECT_TRUE(buscar(items, QStringLiteral("0,5")));
}

// The printed totals were rounded at four decimals and then at two: 7 x 1,14
// at R.E. 5,2 % printed a surcharge of 0,42 beside a total of 10,07.
TEST_F(DocumentoA4Db, EachPrintedSumIsRoundedOnce)
{
    documento(Clase::Factura, F, 7, {{QStringLiteral("a"), 7, 1.14, 21, 0, 5.2}});
    const auto items = unaCopia(Clase::Factura, F);
    // Base 7.98, VAT 1.6758 and surcharge 0.41496 give 10.07076. Each figure is rounded from its
    // exact value: going through four decimals would turn 0.41496 into 0.4150 and then into 0.42.
    // There is one rate, so the grand totals are at 230 + 5 + 1 = 236.
    comprobar(items, {
                         {QStringLiteral("7,98"), 1, Derecha, 60, 230, 10, false, false},
                         {QStringLiteral("1,68"), 1, Derecha, 93, 230, 10, false, false},
                         {QStringLiteral("0,41"), 1, Derecha, 160, 230, 10, false, false},
                         {QStringLiteral("10,07"), 1, Derecha, 194, 230, 10, false, false},
                         {QStringLiteral("0,41"), 1, Derecha, 160, 236, 11, false, false},
                         {QStringLiteral("10,07"), 1, Derecha, 194, 236, 11, true, false},
                     });
}

// A row of 0,005 units at 10,99 printed 0,06: the exact 0,05495 was rounded
// at four decimals and then at two. A row's amount is rounded once.
TEST_F(DocumentoA4Db, ARowsAmountIsRoundedOnce)
{
    documento(Clase::Factura, F, 8, {{QStringLiteral("a"), 0.005, 10.99, 21, 0, 0}});
    comprobar(unaCopia(Clase::Factura, F), {{QStringLiteral("0,05"), 1, Derecha, 196, 91, 9, false, false}});
}

// Title, label, footers and serial numbers by kind; a customer without the
// surcharge gets no surcharge values; an unknown customer an empty block.
TEST_F(DocumentoA4Db, EachKindItsTitleAndFooters)
{
    sesion.Pie_Pagina1 = QStringLiteral("F1");
    sesion.Pie_Pagina2 = QStringLiteral("F2");
    sesion.Pie_PaginaP1 = QStringLiteral("P1");
    sesion.Pie_PaginaP2 = QStringLiteral("P2");
    struct Caso {
        Clase clase;
        bool proforma;
        int cliente;
        QString titulo, etiqueta, pie1, pie2;
        bool series;
    };
    // A proforma is the quotation printed under another title and label: same table, same footers.
    // The delivery note shares the invoice's footers, and its customer 99 has no record. Only the
    // invoice prints serial numbers.
    const Caso casos[] = {
        {Clase::Factura, false, 8, "FACTURA", "Factura Nr.:", "F1", "F2", true},
        {Clase::Presupuesto, false, 8, "PRESUPUESTO", "Presupuesto Nr.:", "P1", "P2", false},
        {Clase::Presupuesto, true, 8, "FRA.PROFORMA", "Fra.Proforma Nr.:", "P1", "P2", false},
        {Clase::Albaran, false, 99, "ALBARÁN", "Albarán Nr.:", "F1", "F2", false},
    };
    for (const Clase c : {Clase::Factura, Clase::Presupuesto, Clase::Albaran}) {
        const int cliente = c == Clase::Albaran ? 99 : 8;
        // The line carries a surcharge of 5.2 on purpose, so that leaving it out must come from
        // the customer and not from an empty value.
        documento(c, F, cliente, {{QStringLiteral("Linea"), 2, 10, 21, 0, 5.2}});
    }
    // One serial number whose document and line the three kinds' lines all match.
    const qint32 id = idLinea(Clase::Factura, F, 1);
    // The IDs must agree across the three line tables, or the serial number below would match just
    // the invoice, and its absence on the other kinds would prove nothing.
    ASSERT_EQ(idLinea(Clase::Presupuesto, F, 1), id);
    ASSERT_EQ(idLinea(Clase::Albaran, F, 1), id);
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, CPER_NS, IDPER_NS) VALUES ('S1', ?, ?)"),
                               {F, id}));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        opciones.proforma = c.proforma;
        const auto items = unaCopia(c.clase, F);
        comprobar(items, {{c.titulo, 1, Centro, 164, 7, 26, true, true},
                          {c.etiqueta, 1, Izquierda, 138, 26, 10, false, false},
                          {c.pie1, 1, Centro, 105, 219, 7, false, true},
                          {c.pie2, 1, Centro, 105, 264, 7, false, true},
                          {QStringLiteral("%R.E."), 1, Izquierda, 170, 81, 8, true, false}});
        int series = 0;
        for (const Item &t : textos(items))
            series += t.text.startsWith(QLatin1String("S/N "));
        // Quotations and delivery notes leave out the number although its document number and line
        // ID fit theirs too, so the choice rests on the kind of document.
        EXPECT_EQ(series, c.series ? 1 : 0);
        // No surcharge value (5,2), no guarantee heading.
        EXPECT_FALSE(buscar(items, QStringLiteral("5,2")));
        EXPECT_FALSE(buscar(items, QStringLiteral("GARANTIA")));
        const bool conCliente = c.cliente == 8;
        EXPECT_EQ(buscar(items, QStringLiteral("Sin Recargo SL")) != nullptr, conCliente);
        int bloqueCliente = 0;
        for (const Item &t : textos(items))
            bloqueCliente += t.x == 129;
        // The customer block is the only text starting at X 129: name, address, postcode with
        // town, and tax number. An unknown customer prints none of the four, and the document is
        // still printed.
        EXPECT_EQ(bloqueCliente, conCliente ? 4 : 0);
    }
}

// The background form, the logo, or the firm header in its place; the
// legend in pieces of 170 on every page; the barcode when asked for.
TEST_F(DocumentoA4Db, PicturesLegendAndBarcode)
{
    // Twenty rows force a second page, so everything that belongs to the header can be checked on
    // both.
    std::vector<LineaDatos> lineas;
    for (int i = 1; i <= 20; ++i)
        lineas.push_back({QStringLiteral("L%1").arg(i)});
    documento(Clase::Factura, F, 7, lineas);
    QString ley;
    // Six characters a word, 50 words, exactly 300. The first 170 hold 28 whole words, 168
    // characters, which leaves 132 for the second piece.
    for (int i = 0; ley.size() < 300; ++i)
        ley += QStringLiteral("dato%1 ").arg(i % 10);
    ley.truncate(300);
    sesion.LeyPD = ley;
    sesion.Empresa = QStringLiteral("MI EMPRESA SL");
    sesion.formato = QStringLiteral("form.png");
    sesion.AnchoFormato = 210;
    sesion.AltoFormato = 297;
    sesion.AnchoLogo = 50;
    sesion.AltoLogo = 20;
    sesion.ImprimirCodigoBarras = QStringLiteral("1");
    // The two images differ in their pixel size, which is how the loop below tells the background
    // from the logo. On paper they take the sizes set in the session.
    opciones.picture1 = QImage(20, 30, QImage::Format_RGB32);
    opciones.picture2 = QImage(10, 4, QImage::Format_RGB32);

    struct Caso {
        QString logo;
        bool chkFormato, chkLogo;
        int formas, logos, empresas;
    };
    // The firm header replaces the logo when none is configured and the logo option is on. With
    // that option off there is neither, whether or not a logo is configured.
    const Caso casos[] = {
        {QStringLiteral("logo.png"), true, true, 1, 1, 0},
        {QString(), true, true, 1, 0, 1},
        {QStringLiteral("logo.png"), false, false, 0, 0, 0},
        {QString(), false, false, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.logo.toStdString() << c.chkFormato << c.chkLogo);
        sesion.Logo = c.logo;
        opciones.formato = c.chkFormato;
        opciones.logo = c.chkLogo;
        const auto items = unaCopia(Clase::Factura, F);
        for (int pagina : {1, 2}) {
            int formas = 0, logos = 0, barras = 0;
            for (const Item &i : items) {
                if (i.page != pagina)
                    continue;
                if (i.kind == Kind::Picture) {
                    EXPECT_EQ(i.x, 0);
                    EXPECT_EQ(i.y, 0);
                    const bool forma = i.picture.size() == opciones.picture1.size();
                    EXPECT_EQ(i.width, forma ? 210 : 50);
                    EXPECT_EQ(i.height, forma ? 297 : 20);
                    // The logo over the background.
                    (forma ? formas : logos) += 1;
                    // By the time a logo turns up, the background must already have been counted.
                    // Drawn the other way round, the form would cover the logo.
                    if (!forma) {
                        EXPECT_EQ(formas, c.formas);
                    }
                }
                // Filled boxes are the bars of the barcode, since nothing else on the page is
                // drawn with them. They share one top edge, 4100 twips or about 72.32 mm, and none
                // lies left of the start at 1200 twips.
                if (i.kind == Kind::FilledBox) {
                    ++barras;
                    EXPECT_NEAR(i.y, 4100 * 25.4 / 1440, 1e-6);
                    EXPECT_GE(i.x, 1200 * 25.4 / 1440 - 1e-6);
                }
            }
            EXPECT_EQ(formas, c.formas) << pagina;
            EXPECT_EQ(logos, c.logos) << pagina;
            // A loose lower bound: eight digits with start and stop make 10 characters of five
            // bars, 50 on each page.
            EXPECT_GT(barras, 20) << pagina;
            EXPECT_EQ(buscar(items, sesion.Empresa, pagina) != nullptr, c.empresas == 1) << pagina;
            const auto piezas = textos(items, pagina);
            std::vector<Item> legend;
            for (const Item &t : piezas)
                if (t.y >= 270)
                    legend.push_back(t);
            ASSERT_EQ(legend.size(), 2u) << pagina;
            // The legend is the only text from Y 270 down. Joining the two pieces must give back
            // the whole text, blanks included.
            EXPECT_EQ(legend[0].text + legend[1].text, ley);
            EXPECT_LE(legend[0].text.size(), 170);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(legend[k].y, 270 + 3 * k, 1e-9);
                EXPECT_NEAR(ancla(legend[k], Centro), 105, 1e-6);
                EXPECT_DOUBLE_EQ(legend[k].font.size, 6);
            }
        }
    }
}

// Copies are jobs of their own, each numbered from page 1; an unknown number
// prints nothing; a job that cannot be opened is a failure.
TEST_F(DocumentoA4Db, CopiesUnknownNumbersAndJobsThatDoNotOpen)
{
    documento(Clase::Factura, F, 7, {{QStringLiteral("Uno")}});
    // A quotation with a head and no lines, under a number that no invoice has.
    documento(Clase::Presupuesto, F + 1, 7, {});
    const auto trabajos = imprimir(Clase::Factura, F, 3);
    ASSERT_EQ(trabajos.size(), 3u);
    // Every copy is complete in itself: it starts again at page 1 and closes its own job, so
    // nothing such as the page count may carry over from one copy to the next.
    for (const auto &t : trabajos) {
        EXPECT_TRUE(buscar(t, QStringLiteral("Página: 1")));
        EXPECT_TRUE(buscar(t, QStringLiteral("Uno")));
        EXPECT_EQ(t.back().kind, Kind::EndDoc);
        EXPECT_EQ(t.back().page, 1);
    }

    // A quotation without lines: header and totals, no rate rows.
    const auto vacio = imprimir(Clase::Presupuesto, F + 1);
    ASSERT_EQ(vacio.size(), 1u);
    EXPECT_TRUE(buscar(vacio[0], QStringLiteral("TOTAL")));
    // No rates, so the rule stays where the first rate row would have been.
    EXPECT_TRUE(hayLinea(vacio[0], 20, 230, 200, 230));
    // Nothing is written below the rule down to the observations, so the grand totals are absent
    // as well; the column headings at 226 are still there.
    for (const Item &t : textos(vacio[0]))
        EXPECT_FALSE(t.y >= 230 && t.y < 250) << qPrintable(t.text);

    // The invoice's number is no quotation's; nor is text a number.
    EXPECT_TRUE(imprimir(Clase::Presupuesto, F, 1, Resultado::No_Existe).empty());
    std::vector<std::vector<Item>> ninguno;
    // Text that is not a number gives the same result as an unknown number. The empty progress
    // callback is allowed and must not be called.
    EXPECT_EQ(Imprimir_Documento_A4(sesion, *conexion, Documentos::Tipo_Documento(Clase::Factura), QStringLiteral("abc"),
                                    1, opciones, [&] { return std::make_unique<Trabajo>(ninguno); }, {}),
              Resultado::No_Existe);
    QString error;
    // The document exists this time, but the factory returns no surface. That is reported as a
    // failure with an error text and is kept apart from an unknown number.
    EXPECT_EQ(Imprimir_Documento_A4(sesion, *conexion, Documentos::Tipo_Documento(Clase::Factura), QString::number(F),
                                    1, opciones, [] { return std::unique_ptr<print::Surface>(); }, {}, &error),
              Resultado::Fallo);
    EXPECT_FALSE(error.isEmpty());
    // A Trabajo adds an entry whenever it is destroyed, even unused, so an empty list proves that
    // none was opened for "abc".
    EXPECT_TRUE(ninguno.empty());
}

// On paper: a two-page invoice lands at its places and its barcode scans.
TEST_F(DocumentoA4Db, ATwoPageInvoiceOnPaper)
{
    sesion.ImprimirCodigoBarras = QStringLiteral("1");
    sesion.Empresa = QStringLiteral("FERRETERIA LA ESQUINA");
    sesion.CIF = QStringLiteral("B12345678");
    sesion.Pie_Pagina1 = QStringLiteral("Gracias por su compra");
    sesion.LeyPD = QStringLiteral("Sus datos se tratan conforme a la ley de proteccion de datos.");
    std::vector<LineaDatos> lineas;
    // Each row begins with a word of its own, so a single row can be found among the words of the
    // PDF.
    for (int i = 1; i <= 20; ++i)
        lineas.push_back({QStringLiteral("Tornillo%1 de acero inoxidable").arg(i), i, 1.25, 21, 0, 0});
    documento(Clase::Factura, F, 7, lineas, QStringLiteral("Pagado"));

    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString pdf = carpeta.filePath(QStringLiteral("factura.pdf"));
    // Counts how often a surface is asked for. Every call would write to the same path, so one
    // copy must open exactly one job.
    int trabajos = 0;
    const Resultado r = Imprimir_Documento_A4(
        sesion, *conexion, Documentos::Tipo_Documento(Clase::Factura), QString::number(F), 1, opciones,
        [&]() -> std::unique_ptr<print::Surface> {
            ++trabajos;
            return print::PainterSurface::forPdf(pdf);
        },
        {});
    ASSERT_EQ(r, Resultado::Impreso);
    EXPECT_EQ(trabajos, 1);

    // Read after the print call has returned, when the surface it owned has been closed and the
    // file is complete.
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 2u);
    struct Palabra {
        QString texto;
        int pagina;
        double y;
    };
    // Expected tops in millimetres, measured on paper. Tornillo19 is the last row of page 1, at 91
    // + 18 x 6.5 = 208, and Tornillo20 the first of page 2, at 90.
    const Palabra palabras[] = {
        {"FERRETERIA", 1, 12},   {"FACTURA", 1, 7},         {"20260001", 1, 26},     {"05/03/2026", 1, 30},
        {"Zurita", 1, 50},       {"CONCEPTO", 1, 81},       {"Tornillo1", 1, 91},    {"Tornillo19", 1, 208},
        {"Continúa", 1, 253},    {"Gracias", 1, 219},       {"Tornillo20", 2, 90},   {"FACTURA", 2, 7},
        {"Página:", 2, 75},            {"TOTAL", 2, 226},         {"Observaciones:", 2, 251}, {"Pagado", 2, 255},
        {"Sus", 2, 270},
    };
    for (const Palabra &p : palabras) {
        const testpdf::PdfWord *w = nullptr;
        for (const auto &word : texto.words)
            if (word.text == p.texto && word.page == p.pagina && !w)
                w = &word;
        ASSERT_TRUE(w) << qPrintable(p.texto) << " on page " << p.pagina << ": " << texto.allWords();
        // Half a millimetre is a small part of the 6.5 mm between rows, so a text one row off
        // fails.
        EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, p.y, 0.5) << qPrintable(p.texto) << " on page " << p.pagina;
    }
    // Nothing of page 2's totals on page 1.
    for (const auto &word : texto.words)
        if (word.text == QLatin1String("TOTAL")) {
            EXPECT_EQ(word.page, 2);
        }
    EXPECT_EQ(testpdf::readBarcodes(pdf, 1), QStringList{QStringLiteral("CODE-39:20260001")});
    // The barcode belongs to the repeated header, so the second page must scan to the same number
    // as the first.
    EXPECT_EQ(testpdf::readBarcodes(pdf, 2), QStringList{QStringLiteral("CODE-39:20260001")});
}

}  // namespace
}  // namespace DocumentoA4
