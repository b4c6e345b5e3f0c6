// The printout of a listing: orientation from the printed width, the page
// header, header cells, rows, page breaks, ticket lines, totals and VAT
// table, on the recording surface (a table of layout cases) and once into a
// PDF read back.
#include "listings/impresionlistado.h"
#include "platform/print/paintersurface.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using namespace Listados;
using print::RecordingSurface;
using Kind = RecordingSurface::Kind;

namespace {

// A recording surface whose items outlive it: each document printed lands
// in `documentos`.
struct Documento {
    // A copy taken when the surface dies, in the order things were drawn. Tests that compare whole
    // lists rely on that order.
    std::vector<RecordingSurface::Item> items;
    print::Orientation orientacion;
};
// Imprimir_Listado owns the surfaces it prints on and has released them by the time it returns, so
// their contents must be saved elsewhere to be checked.
class Grabadora : public RecordingSurface {
public:
    explicit Grabadora(std::vector<Documento> &destino) : destino_(destino) {}
    // The document is stored on destruction, whatever was drawn on it. An empty `documentos`
    // therefore means that no surface was made, not that a blank one was. The destination vector
    // must outlive the surface.
    ~Grabadora() override { destino_.push_back({items(), orientation()}); }

private:
    std::vector<Documento> &destino_;
};

// Widths are in units of a fiftieth of a millimetre on paper: 1000 gives a cell 20 wide. The class
// follows from the alignment, so a right-aligned column counts as a number and anything else as
// text.
ColumnaGrid columna(const char *cabecera, const char *campo, int ancho, int alineacion = Izquierda,
                    const char *formato = "")
{
    ColumnaGrid c;
    c.Cabecera = QString::fromLatin1(cabecera);
    c.Campo = QString::fromLatin1(campo);
    c.Ancho = ancho;
    c.Alineacion = alineacion;
    c.Formato = QString::fromLatin1(formato);
    c.clase = alineacion == Derecha ? Clase::Numero : Clase::Texto;
    c.Oculta = false;
    return c;
}

// Finds the first text equal to `t` as a whole, so "2" matches neither "2 Und" nor "PAGINA........
// 2". The result points into `items` and is dead once that vector is cleared or changed; nullptr
// means nothing matched.
const RecordingSurface::Item *texto(const std::vector<RecordingSurface::Item> &items, const QString &t)
{
    // The loop has to go by reference, because the address of the element itself is returned.
    for (const auto &i : items)
        if (i.kind == Kind::Text && i.text == t)
            return &i;
    return nullptr;
}

int cuenta(const std::vector<RecordingSurface::Item> &items, Kind kind)
{
    return int(std::count_if(items.begin(), items.end(), [kind](const auto &i) { return i.kind == kind; }));
}

class ListingPrintDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper ends the helper alone. This wrapper ends SetUp as
        // well, so no connection is opened on a firm that failed to open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        sesion.Empresa = "FERRETERIA LOPEZ";
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        detalle.emplace(Configuracion::Conexion_Empresa(sesion));
        // The prices cover three cases: 1234.5 needs a thousands separator and a padded decimal,
        // NULL must print as a blank, and 7 must gain its two decimals.
        testdb::ejecutar(sesion, "INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVD_ART) VALUES ('A1', 'Tuerca', 1234.5), "
                                 "('A2', 'Arandela', NULL), ('A3', 'Tornillo', 7)");
    }

    // The print formats are kept in a list beside the columns, one for each and in the same order.
    // A test that replaces `Columnas` afterwards must keep the count equal or refill that list.
    DatosListado datos(QList<ColumnaGrid> columnas, const QString &sql)
    {
        DatosListado d;
        d.Title = "LISTADO DE ARTICULOS";
        d.Condition = "Completo";
        d.Empresa = sesion.Empresa;
        d.Columnas = columnas;
        for (const auto &c : columnas)
            d.DFormatoImprimir << c.Formato;
        d.Listado = {sql, {}};
        return d;
    }

    bool imprimir(const DatosListado &d, int copias, QString *error = nullptr)
    {
        // The factory makes a new Grabadora at each call, so `docs` ends up with one entry for
        // each document printed. It never reports an error of its own.
        return Imprimir_Listado(*conexion, *detalle, d, copias, [this](QString *) { return std::make_unique<Grabadora>(docs); },
                                error);
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    // Declared after `dialogs`, so it is destroyed first and the provider is withdrawn while the
    // object it refers to still exists.
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
    std::optional<db::Connection> detalle;
    std::vector<Documento> docs;
};

// The fixed order makes the rows A1, A2, A3, which the expected heights depend on. Columns pick
// their value by field name, so one field can be shown twice or left out.
const QString Articulos = "Select distinct COD_ART , PVD_ART from T_ALMACEN order by COD_ART ASC";

TEST_F(ListingPrintDb, TheWidthChoosesTheOrientationOrRefusesToPrint)
{
    // The cases stand in pairs on both sides of a limit, 50 units or one millimetre apart. A right
    // edge of 9 + 9650/50 = 202 is still portrait and 203 turns the page; 284 still fits in
    // landscape and 285 is refused.
    struct Caso {
        int ancho0;  // one column: 9 + ancho0/50
        bool imprime;
        print::Orientation orientacion;
        double marco, numero, centro;
    };
    const Caso casos[] = {
        {9650, true, print::Orientation::Portrait, 200, 160, 100},    // 202
        {9700, true, print::Orientation::Landscape, 289, 256, 149},   // 203
        {13750, true, print::Orientation::Landscape, 289, 256, 149},  // 284
        {13800, false, {}, 0, 0, 0},                                  // 285
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ancho0);
        docs.clear();
        // Too many columns also returns true: the refusal is told to the user in a dialog and is
        // not reported to the caller as a failure.
        ASSERT_TRUE(imprimir(datos({columna("Codigo", "COD_ART", c.ancho0)}, Articulos), 1));
        if (!c.imprime) {
            EXPECT_TRUE(docs.empty());
            ASSERT_FALSE(dialogs.asked().empty());
            EXPECT_EQ(dialogs.last().title, "Error en Impresion: Demasiadas columnas");
            EXPECT_EQ(dialogs.last().text,
                      "Ha seleccionado demasiadas columnas y no caben en un A4 en ninguna de sus orientaciones");
            continue;
        }
        ASSERT_EQ(docs.size(), 1u);
        const auto &items = docs[0].items;
        EXPECT_EQ(docs[0].orientacion, c.orientacion);
        const auto *pagina = texto(items, "PAGINA........ 1");
        ASSERT_NE(pagina, nullptr);
        EXPECT_DOUBLE_EQ(pagina->x, c.numero);
        EXPECT_DOUBLE_EQ(pagina->y, 28);
        const auto *titulo = texto(items, "LISTADO DE ARTICULOS");
        ASSERT_NE(titulo, nullptr);
        // The middle of the title is compared, not its start, because the start depends on how
        // wide the text comes out in its font.
        EXPECT_NEAR(titulo->x + titulo->width / 2, c.centro, 1e-6);
        EXPECT_EQ(titulo->font.size, 16);
        EXPECT_TRUE(titulo->font.bold);
        // The header frame is picked out by its top left corner, 10,10, as a listing may draw
        // other boxes. With a height of 24 it ends at 34, above the header cells at 39.
        const auto marco = std::find_if(items.begin(), items.end(), [](const auto &i) {
            return i.kind == Kind::Box && i.x == 10 && i.y == 10;
        });
        ASSERT_NE(marco, items.end());
        EXPECT_DOUBLE_EQ(marco->x + marco->width, c.marco);
        EXPECT_DOUBLE_EQ(marco->height, 24);
    }
    // No copies: nothing, and nothing asked.
    docs.clear();
    // The refused case above has already left a question in the list, so the count is compared
    // with the one before instead of with zero.
    const size_t preguntas = dialogs.asked().size();
    ASSERT_TRUE(imprimir(datos({columna("Codigo", "COD_ART", 1000)}, Articulos), 0));
    EXPECT_TRUE(docs.empty());
    EXPECT_EQ(dialogs.asked().size(), preguntas);
}

TEST_F(ListingPrintDb, RowsUnderGreyHeaderCellsAndCopiesThatAreAlike)
{
    // The same field is shown in the first and the third column, with a right-aligned amount
    // between them. Widths of 1000, 1000 and 500 become 20, 20 and 10, and each cell starts 2
    // after the end of the one before.
    ASSERT_TRUE(imprimir(datos({columna("Codigo", "COD_ART", 1000), columna("P.Compra", "PVD_ART", 1000, Derecha, "###,##0.00"),
                                columna("Codigo", "COD_ART", 500)},
                               Articulos),
                         3));
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[1].items.size(), docs[0].items.size());
    EXPECT_EQ(docs[2].items.size(), docs[0].items.size());
    // The first and third copies are compared item by item in drawing order, by text and height. A
    // page number or row position carried over from one copy to the next would show up here.
    for (size_t i = 0; i < docs[0].items.size(); ++i) {
        EXPECT_EQ(docs[2].items[i].text, docs[0].items[i].text) << i;
        EXPECT_EQ(docs[2].items[i].y, docs[0].items[i].y) << i;
    }
    const auto &items = docs[0].items;
    // The first page leaves no NewPage item; the surface starts on it. One such item would already
    // mean a second page.
    EXPECT_EQ(cuenta(items, Kind::NewPage), 0);
    EXPECT_NE(texto(items, "PAGINA........ 1"), nullptr);
    // Header cells: 9 to 29, 31 to 51, 53 to 63, from y 39 to 44.
    std::vector<std::pair<double, double>> celdas;
    for (const auto &i : items)
        if (i.kind == Kind::FilledBox) {
            EXPECT_EQ(i.color, QColor(192, 192, 192));
            EXPECT_DOUBLE_EQ(i.y, 39);
            EXPECT_DOUBLE_EQ(i.height, 5);
            celdas.emplace_back(i.x, i.x + i.width);
        }
    EXPECT_EQ(celdas, (std::vector<std::pair<double, double>>{{9, 29}, {31, 51}, {53, 63}}));
    // Captions are printed in capitals, so the search is for "CODIGO" although the column was
    // given "Codigo".
    const auto *codigo = texto(items, "CODIGO");
    ASSERT_NE(codigo, nullptr);
    EXPECT_DOUBLE_EQ(codigo->x, 9);
    EXPECT_DOUBLE_EQ(codigo->y, 40);
    const auto *precio = texto(items, "P.COMPRA");
    ASSERT_NE(precio, nullptr);
    // A right-aligned caption ends where its cell ends, 31 + 20 = 51, and so do the amounts under
    // it.
    EXPECT_NEAR(precio->x + precio->width, 51, 1e-6);
    // The first row at 47, the next ones 4 below; a NULL leaves its place blank.
    const auto *a1 = texto(items, "A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_DOUBLE_EQ(a1->y, 47);
    EXPECT_FALSE(a1->font.bold);
    EXPECT_EQ(a1->font.size, 8);
    const auto *importe = texto(items, "1.234,50");
    ASSERT_NE(importe, nullptr);
    EXPECT_NEAR(importe->x + importe->width, 51, 1e-6);
    EXPECT_DOUBLE_EQ(texto(items, "A2")->y, 51);
    const auto *siete = texto(items, "7,00");
    ASSERT_NE(siete, nullptr);
    EXPECT_DOUBLE_EQ(siete->y, 55);
    // Counts what stands on the second row. A NULL price printed as "0,00" or as an empty text
    // would make it three.
    int enFila51 = 0;
    for (const auto &i : items)
        if (i.kind == Kind::Text && i.y == 51) {
            ++enFila51;
            EXPECT_TRUE(i.x == 9 || i.x == 53) << i.x;
        }
    EXPECT_EQ(enFila51, 2);  // "A2" twice, nothing for its price

    // Column 0 right-aligned: its caption starts at 9, its values end at 9 + width/50.
    docs.clear();
    ASSERT_TRUE(imprimir(datos({columna("P.Compra", "PVD_ART", 1000, Derecha, "###,##0.00")}, Articulos), 1));
    EXPECT_DOUBLE_EQ(texto(docs[0].items, "P.COMPRA")->x, 9);
    const auto *v = texto(docs[0].items, "1.234,50");
    EXPECT_NEAR(v->x + v->width, 29, 1e-6);

    // An empty listing prints its header and cells once, whatever the copies.
    docs.clear();
    ASSERT_TRUE(imprimir(datos({columna("Codigo", "COD_ART", 1000)},
                               "Select distinct COD_ART from T_ALMACEN WHERE COD_ART = 'Z' order by COD_ART"),
                         3));
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(texto(docs[0].items, "CODIGO"), nullptr);
    // With no rows, these five are the whole text of the page, so no stray value or total has been
    // printed.
    EXPECT_EQ(cuenta(docs[0].items, Kind::Text), 5);  // title, condition, firm, page, caption
}

TEST_F(ListingPrintDb, PageBreaksTicketLinesTotalsAndTheVatTable)
{
    DatosListado d = datos({columna("Codigo", "COD_FAC", 1000)}, {});
    // The limit itself still belongs to the page: 265 in portrait comes back unchanged, while 266
    // starts a page, prints its header and returns 40 as the next row. Each orientation gets its
    // own surface, so the new page is number 2 both times.
    for (const Pagina *p : {&Vertical(), &Horizontal()}) {
        RecordingSurface hoja;
        const Copia c(hoja, d, *p);
        EXPECT_DOUBLE_EQ(c.Comprobar_Salto_Listado(p->limite), p->limite);
        EXPECT_EQ(cuenta(hoja.items(), Kind::NewPage), 0);
        EXPECT_DOUBLE_EQ(c.Comprobar_Salto_Listado(p->limite + 1), 40);
        EXPECT_EQ(cuenta(hoja.items(), Kind::NewPage), 1);
        EXPECT_NE(texto(hoja.items(), "PAGINA........ 2"), nullptr);
    }
    EXPECT_EQ(Vertical().limite, 265);
    EXPECT_EQ(Horizontal().limite, 185);

    // A detailed ticket listing: two lines at row + 5 and + 9, the next row at + 17.
    testdb::ejecutar(sesion, "INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-05-20'), (2, '2026-05-21'), "
                             "(3, '2026-05-22')");
    // COD_ART holds the ticket number here. Both lines belong to ticket 1, and tickets 2 and 3
    // have none.
    testdb::ejecutar(sesion, "INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                             "VALUES (1, 'R1', 'Cafe', 2, 1.5, 0, 10), (1, '', 'Tostada', 1, 2.25, 10, 10)");
    d.Listado = {"SELECT COD_FAC FROM T_TICKETS order by COD_FAC", {}};
    d.TicketDetallado = true;
    docs.clear();
    ASSERT_TRUE(imprimir(d, 1));
    const auto &items = docs[0].items;
    // The heights follow from the first row: ticket 1 at 47, its lines at 47 + 5 = 52 and 47 + 9 =
    // 56, ticket 2 at 47 + 17 = 64, and ticket 3 at the plain step of 4, at 68.
    EXPECT_DOUBLE_EQ(texto(items, "1")->y, 47);
    const auto *cafe = texto(items, "Cafe");
    ASSERT_NE(cafe, nullptr);
    EXPECT_DOUBLE_EQ(cafe->y, 52);
    EXPECT_DOUBLE_EQ(cafe->x, 40);
    EXPECT_EQ(cafe->font.size, 7);
    EXPECT_DOUBLE_EQ(texto(items, "R1")->x, 15);
    EXPECT_DOUBLE_EQ(texto(items, "Tostada")->y, 56);
    // The amount is units by price, 2 x 1,50 with no discount, and it is aligned by its right edge
    // at 199.
    const auto *importe = texto(items, "3,00 €");
    ASSERT_NE(importe, nullptr);
    EXPECT_NEAR(importe->x + importe->width, 199, 1e-6);
    EXPECT_NE(texto(items, "2 Und"), nullptr);
    EXPECT_NE(texto(items, "1,50 €"), nullptr);
    EXPECT_DOUBLE_EQ(texto(items, "2")->y, 64);  // a ticket without lines adds nothing
    // The ticket lines are printed in size 7, so the font has to be set back to 8 before the next
    // row.
    EXPECT_EQ(texto(items, "2")->font.size, 8);
    EXPECT_DOUBLE_EQ(texto(items, "3")->y, 68);
    // Not under ticket numbers: no lines looked up.
    d.Columnas = {columna("Fecha", "FEC_FAC", 1000)};
    d.Listado = {"SELECT FEC_FAC FROM T_TICKETS order by FEC_FAC", {}};
    docs.clear();
    ASSERT_TRUE(imprimir(d, 1));
    EXPECT_EQ(texto(docs[0].items, "Cafe"), nullptr);

    // Totals: labels 0 to 2 frame to 105, none to 55.
    struct Caso {
        QList<int> visibles;
        double borde;
    };
    // The last case leaves a gap at 1: the frame still reaches 105, and label 2 keeps its own
    // place instead of moving up.
    for (const Caso &caso : {Caso{{0, 1, 2}, 105}, Caso{{}, 55}, Caso{{0, 2}, 105}}) {
        RecordingSurface hoja;
        DatosListado t = d;
        for (int k : caso.visibles)
            t.Totales[k] = TotalImpreso{QStringLiteral("Suma %1").arg(k), QStringLiteral("%1,00").arg(k)};
        const Copia c(hoja, t, Vertical());
        // The height returned is that of the amounts, 100 + 5. It lies inside the frame, which
        // runs from 97 to 112, so it is not yet a free row.
        EXPECT_DOUBLE_EQ(c.Imprimir_Totales_Listado(100), 105);
        const auto marco = std::find_if(hoja.items().begin(), hoja.items().end(),
                                        [](const auto &i) { return i.kind == Kind::Box; });
        ASSERT_NE(marco, hoja.items().end());
        EXPECT_DOUBLE_EQ(marco->x, 10);
        EXPECT_DOUBLE_EQ(marco->y, 97);
        EXPECT_DOUBLE_EQ(marco->x + marco->width, caso.borde);
        EXPECT_DOUBLE_EQ(marco->y + marco->height, 112);
        for (int k : caso.visibles) {
            const auto *v = texto(hoja.items(), QStringLiteral("%1,00").arg(k));
            ASSERT_NE(v, nullptr);
            // Each total has a fixed place by its index, with right edges at 40, 65 and 90.
            EXPECT_NEAR(v->x + v->width, 25 * k + 40, 1e-6);
            EXPECT_DOUBLE_EQ(v->y, 105);
            EXPECT_TRUE(texto(hoja.items(), QStringLiteral("Suma %1").arg(k))->font.bold);
        }
    }

    // One VAT rate: its row, and sums equal to it, added as printed.
    RecordingSurface hoja;
    DatosListado iva = d;
    // The figures carry a third decimal to show the rounding: 100.005 prints as 100,01, 21.001 as
    // 21,00 and 121.006 as 121,01. The query needs no table.
    iva.Desglose = {"SELECT 21 AS IVA, 100.005 AS S_BASE, 21.001 AS S_IVA, 121.006 AS S_TOTAL", {}};
    const Copia c(hoja, iva, Vertical());
    // The sums stand at 110, one below the returned 109, so the result is not the height of the
    // last row printed.
    EXPECT_DOUBLE_EQ(c.Imprimir_Desglose_IVA(*conexion, 100), 109);
    std::vector<std::pair<QString, double>> vistos;
    for (const auto &i : hoja.texts())
        vistos.emplace_back(i.text, i.y);
    // The texts are compared in drawing order, which differs from the order of the captions: in
    // the row of a rate the percentage comes last, after the total.
    EXPECT_EQ(vistos, (std::vector<std::pair<QString, double>>{{"Suma Base", 100}, {"IVA %", 100}, {"Suma IVA", 100},
                                                                {"Total", 100}, {"100,01", 105}, {"21,00", 105},
                                                                {"121,01", 105}, {"21", 105}, {"100,01", 110},
                                                                {"21,00", 110}, {"121,01", 110}}));
    EXPECT_EQ(cuenta(hoja.items(), Kind::Line), 2);
}

TEST_F(ListingPrintDb, IntoAPdfReadBack)
{
    const QString pdf = folder.file("listado.pdf");
    DatosListado d = datos({columna("Codigo", "COD_ART", 1000), columna("P.Compra", "PVD_ART", 1000, Derecha, "###,##0.00")},
                           Articulos);
    d.ConTotales = true;
    // Totals arrive as finished text and are printed as they are. This one is the sum of the two
    // prices, 1234.5 + 7.
    d.Totales[0] = TotalImpreso{"Suma", "1.241,50"};
    QString error;
    ASSERT_TRUE(Imprimir_Listado(*conexion, *detalle, d, 1, [&](QString *) { return print::PainterSurface::forPdf(pdf); }, &error))
        << error.toStdString();
    // Read after the call has returned, when the surface has been released and the file is
    // complete.
    const testpdf::PdfText t = testpdf::readPdf(pdf);
    ASSERT_EQ(t.pages.size(), 1u);
    // The text is looked up word by word, so the title and the firm are each represented by one of
    // their words.
    for (const char *palabra : {"LISTADO", "Completo", "FERRETERIA", "PAGINA........", "CODIGO", "P.COMPRA", "A1",
                                "1.234,50", "A3", "7,00", "Suma", "1.241,50"})
        EXPECT_NE(t.find(QString::fromUtf8(palabra)), nullptr) << palabra << ": " << t.allWords();
    const auto *a1 = t.find("A1");
    ASSERT_NE(a1, nullptr);
    // The PDF measures in points, so the position is turned back into millimetres. Half a
    // millimetre is allowed around the expected 9.
    EXPECT_NEAR(a1->xMin / testpdf::kPointsPerMm, 9, 0.5);
}

}  // namespace
