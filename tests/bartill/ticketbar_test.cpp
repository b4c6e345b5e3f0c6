// The bar ticket on both rolls: the layout on the recording surface, the
// printer and drawer steps with stand-in printers and a file as the drawer
// port, and one ticket on paper.
#include "bartill/ticketbar.h"

#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/ui/scripteddialogs.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Item = print::RecordingSurface::Item;
using testprint::ancla;
using testprint::textoEn;

// Builds one table line for the tickets below. The price is written with a decimal comma and must
// be a text that Money::parse accepts, because its result is dereferenced without a check.
Preventas::Linea linea(const char *descripcion, double unidades, const char *precio, double iva = 10)
{
    Preventas::Linea l;
    l.DES_PREV = QString::fromLatin1(descripcion);
    l.UNID_PREV = unidades;
    l.PVP_PREV = *db::Money::parse(QString::fromLatin1(precio));
    l.IVA_PREV = iva;
    return l;
}

// Makes a complete ticket from its lines, with everything else fixed so that the expected texts
// can be literals. The change of 7,5 fits only a ticket of 12,50 paid with 20; it is not worked
// out from other lines.
Cuenta::Ticket ticket(QList<Preventas::Linea> lineas)
{
    Cuenta::Ticket t;
    t.Numero_Ticket = QStringLiteral("26000042");
    t.ahora = QDateTime(QDate(2026, 6, 10), QTime(13, 45, 20));
    t.Forma_Pago = QStringLiteral("Contado");
    t.vendedor = QStringLiteral("Luisa");
    // Both amounts are texts as typed, with no fixed decimals; the layout turns 20 into 20,00 and
    // 7,5 into 7,50.
    t.entregado = QStringLiteral("20");
    t.devolver = QStringLiteral("7,5");
    // The lines go in first: the totals and the VAT breakdown below are worked out from t.lineas,
    // as the parameter is empty of use once moved.
    t.lineas = std::move(lineas);
    t.totales = Preventas::Totales_Lineas(t.lineas);
    t.tasas = Cuenta::Desglose_Iva(t.lineas);
    return t;
}

// Holds a firm's session and a temporary folder with the end logo, and draws tickets without any
// printer. The tests compare text, row and anchor in millimetres, so a changed step in the layout
// moves every row below it.
class TicketBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sesion = testprint::firmaTickets();
        sesion.ImpresoraTickets = QStringLiteral("Barra");
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::black);
        ASSERT_TRUE(logo.save(carpeta.file(QStringLiteral("fin.png"))));
        sesion.LOGOFINALTICKETS = QStringLiteral("fin.png");
        // The height of 10 sets where the paper ends: a logo drawn at 154 reaches 164, and one
        // drawn at 158 reaches 168.
        sesion.ANCHOLOGOFINALTICKETS = 30;
        sesion.ALTOLOGOFINALTICKETS = 10;
    }
    // Draws on a roll of the chosen width and hands back the recorded items by value, so they
    // outlive the roll.
    std::vector<Item> dibujar(const Cuenta::Ticket &t, bool mini)
    {
        Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
        TicketBar::Dibujar_Ticket_Bar(sesion, t, mini, rollo);
        return rollo.dibujo().items();
    }
    // The text `texto` at row `y` with its anchor (by `alineacion`) at `x`.
    static void en(const std::vector<Item> &items, const QString &texto, double y, double x, int alineacion)
    {
        // A missing text ends only this helper, not the test that called it, so one run reports
        // every misplaced row. The calls pass 0 for the amount columns, 1 for the footer lines and
        // 2 for texts starting at the left.
        const Item *i = textoEn(items, texto, y);
        ASSERT_TRUE(i) << texto.toStdString() << " at " << y;
        EXPECT_NEAR(ancla(*i, alineacion), x, 1e-3) << texto.toStdString();
    }

    TempProgramFolder carpeta;
    Sesion sesion;
};

// One line of 1 unit: every row of the ticket where the 80 mm layout puts
// it, and on the narrow roll the units row added and the closing 4 mm lower.
TEST_F(TicketBarTest, OneLineOfOneUnitOnBothRolls)
{
    // 12,50 with 10 % VAT included gives a base of 12,50 / 1,10 = 11,3636, shown as 11,36, and VAT
    // of 1,1364, shown as 1,14; the two still add up to 12,50.
    const Cuenta::Ticket t = ticket({linea("CAFE CON LECHE", 1, "12,5")});
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "57 mm" : "80 mm");
        const auto items = dibujar(t, mini);
        // The narrow roll prints the units row even for one unit, which takes 4 mm, so each row
        // after the lines is expected at its 80 mm place plus d.
        const double d = mini ? 4 : 0;
        const double der = mini ? 46 : 63;
        const QString regla(mini ? 32 : 39, u'_');
        en(items, QStringLiteral("Factura Simplif. Num. : 26000042"), 39, 0, 2);
        en(items, QStringLiteral("Fecha y Hora: 10/06/2026 13:45:20"), 44, 0, 2);
        en(items, QStringLiteral("Le Atendio  : Luisa"), 49, 0, 2);
        en(items, QStringLiteral("Forma Pago  : Contado"), 54, 0, 2);
        en(items, QStringLiteral("Cant. Descripcion"), 63, 0, 2);
        en(items, QStringLiteral("Importe"), 63, der, 0);
        en(items, QStringLiteral("1"), 72, 5, 0);
        en(items, QStringLiteral("CAFE CON LECHE"), 72, 6, 2);
        // On the narrow roll the amount stands on the units row at 76, not beside the description
        // at 72.
        if (mini) {
            en(items, QStringLiteral("1 Unid x 12,50"), 76, 12, 2);
            en(items, QStringLiteral("12,50"), 76, 46, 0);
        } else {
            en(items, QStringLiteral("12,50"), 72, 63, 0);
        }
        en(items, regla, 80 + d, 0, 2);
        en(items, regla, 85 + d, 0, 2);
        en(items, QStringLiteral("IVA"), 84 + d, mini ? 5 : 12, 0);
        en(items, QStringLiteral("Base Imp."), 84 + d, mini ? 23 : 40, 0);
        en(items, QStringLiteral("Cant.IVA"), 84 + d, der, 0);
        en(items, QStringLiteral("10%"), 89 + d, mini ? 5 : 12, 0);
        en(items, QStringLiteral("11,36 €"), 89 + d, mini ? 23 : 40, 0);
        en(items, QStringLiteral("1,14 €"), 89 + d, der, 0);
        en(items, regla, 93 + d, 2, 2);
        en(items, QStringLiteral("Base:"), 100 + d, mini ? 25 : 50, 0);
        en(items, QStringLiteral("11,36"), 100 + d, der, 0);
        en(items, QStringLiteral("Cantidad IVA:"), 104 + d, mini ? 25 : 50, 0);
        en(items, QStringLiteral("1,14"), 104 + d, der, 0);
        en(items, QStringLiteral("Total"), 110 + d, 2, 2);
        EXPECT_TRUE(textoEn(items, QStringLiteral("Total"), 110 + d)->font.bold);
        EXPECT_EQ(textoEn(items, QStringLiteral("Total"), 110 + d)->font.size, 15);
        en(items, QStringLiteral("12,50"), 110 + d, der, 0);
        en(items, QStringLiteral("Cantidad Entregada...: "), 122 + d, 2, 2);
        en(items, QStringLiteral("20,00"), 122 + d, der, 0);
        en(items, QStringLiteral("Cantidad a Devolver..: "), 126 + d, 2, 2);
        en(items, QStringLiteral("7,50"), 126 + d, der, 0);
        en(items, regla, 130 + d, 2, 2);
        en(items, QStringLiteral("Gracias por su visita"), 141 + d, mini ? 25 : 33, 1);
        en(items, QStringLiteral("Conserve su ticket"), 147 + d, mini ? 25 : 33, 1);
        // Counted rather than just found, so a logo drawn twice fails too.
        int logos = 0;
        for (const Item &i : items)
            if (i.kind == print::RecordingSurface::Kind::Picture) {
                ++logos;
                EXPECT_DOUBLE_EQ(i.x, 3);
                EXPECT_DOUBLE_EQ(i.y, 154 + d);
            }
        EXPECT_EQ(logos, 1);
        // The feed: one blank (a full stop on the narrow roll) ending the footer's line.
        int avance = 0;
        // Only an item whose whole text is the blank or the full stop counts; one inside a longer
        // text does not.
        for (const Item &i : items)
            avance += i.text == (mini ? QStringLiteral(".") : QStringLiteral(" "));
        EXPECT_EQ(avance, 1);
    }
}

// More than one unit: the units-times-price row, in parentheses with the
// euro sign on the 80 mm roll; rates in ascending order; an empty tendered
// box prints no amount.
TEST_F(TicketBarTest, UnitsTimesPriceRowsAndVatGroupsInOrder)
{
    // The 21 % line comes first on purpose: the VAT rows must follow the rate, not the order of
    // the lines.
    Cuenta::Ticket t = ticket({linea("CANA", 3, "1,5", 21), linea("BOCADILLO DE JAMON SERRANO CON TOMATE", 0.5, "4", 10)});
    t.entregado.clear();
    t.devolver.clear();

    const auto ancho = dibujar(t, false);
    en(ancho, QStringLiteral("3"), 72, 5, 0);
    en(ancho, QStringLiteral("4,50"), 72, 63, 0);
    en(ancho, QStringLiteral("CANA"), 72, 6, 2);
    en(ancho, QStringLiteral("( 3 Unid x 1,50 € )"), 76, 12, 2);
    // The first line took its row at 72 and a units row 4 mm lower, and the next line starts 5 mm
    // after that: 72 + 4 + 5 = 81.
    en(ancho, QStringLiteral("0,5"), 81, 5, 0);
    // The long description breaks between words, 4 mm apart, and the first part keeps its closing
    // blank, so the text looked for must have it.
    en(ancho, QStringLiteral("BOCADILLO DE JAMON "), 81, 6, 2);
    en(ancho, QStringLiteral("SERRANO CON TOMATE"), 85, 6, 2);
    // Half a unit is not more than one, so the wide roll has no units row at 89; the narrow roll
    // does print it there, as checked below.
    EXPECT_FALSE(textoEn(ancho, QStringLiteral("( 0,5 Unid x 4,00 € )"), 89));
    // Lines end at 90: VAT rows at 102 (10 %) and 106 (21 %).
    en(ancho, QStringLiteral("10%"), 102, 12, 0);
    en(ancho, QStringLiteral("21%"), 106, 12, 0);
    // With one rate and lines ending at 77 this row is at 122, which is 45 lower. Here the lines
    // end at 90 and a second rate adds 4: 90 + 45 + 4 = 139.
    en(ancho, QStringLiteral("Cantidad Entregada...: "), 139, 2, 2);
    // The label stays at the left of its row; anything beyond 40 there would be an amount printed
    // for the empty box.
    for (const Item &i : ancho)
        EXPECT_FALSE(std::abs(i.y - 139) < 1e-4 && i.x > 40) << i.text.toStdString();

    const auto estrecho = dibujar(t, true);
    en(estrecho, QStringLiteral("3"), 72, 5, 0);
    en(estrecho, QStringLiteral("3 Unid x 1,50"), 76, 12, 2);
    en(estrecho, QStringLiteral("4,50"), 76, 46, 0);
    en(estrecho, QStringLiteral("0,5 Unid x 4,00"), 89, 12, 2);
}

// 0,005 units at 10,99 printed 0,06: the exact 0,05495 was rounded first at
// four decimals (0,0550) and then at two. A line's amount is rounded once.
TEST_F(TicketBarTest, ALinesAmountIsRoundedOnce)
{
    // Both lines come to exactly 0,05495, one through tiny units and the other through a price of
    // four decimals, so rounding early on either factor would show.
    const Cuenta::Ticket t = ticket({linea("AZAFRAN", 0.005, "10,99"), linea("TE", 0.5, "0,1099")});
    const auto ancho = dibujar(t, false);
    en(ancho, QStringLiteral("0,05"), 72, 63, 0);
    // Neither line has more than one unit, so on the wide roll the second follows the first by 5
    // mm.
    en(ancho, QStringLiteral("0,05"), 77, 63, 0);
    const auto estrecho = dibujar(t, true);
    en(estrecho, QStringLiteral("0,05"), 76, 46, 0);
}

// The ticket printer as the program sees it, with a file as the drawer port.
class ImpresionBarTest : public TicketBarTest {
protected:
    // The base set-up runs first because it assigns the whole session, which would wipe the drawer
    // settings made here.
    void SetUp() override
    {
        TicketBarTest::SetUp();
        sesion.APERTURA_CAJON = carpeta.file(QStringLiteral("cajon"));
        sesion.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON");
        // Creates the port as an empty file, so any byte found in it later is a kick.
        ASSERT_TRUE(QFile(sesion.APERTURA_CAJON).open(QIODevice::WriteOnly));
        impresoras.puertoCajon = sesion.APERTURA_CAJON;
    }

    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // Two printers, so that a job on Barra shows the printer was chosen by its name.
    testprint::Impresoras impresoras{{QStringLiteral("Oficina"), QStringLiteral("Barra")}};
    std::vector<testprint::Trabajo> &trabajos = impresoras.trabajos;
};

// Prints the same ticket on both rolls and looks at the drawer port as it stood when each job
// ended, which is how a kick sent too late would be noticed.
TEST_F(ImpresionBarTest, EachRollIsOneJobOnTheTicketPrinterKickingTheDrawerBeforeItEnds)
{
    const Cuenta::Ticket t = ticket({linea("CAFE", 1, "1,2")});
    ASSERT_TRUE(TicketBar::Imprimir_Ticket_Bar(sesion, t));
    // Emptied between the jobs so that the first kick's bytes cannot pass for the second's.
    QFile::resize(sesion.APERTURA_CAJON, 0);
    ASSERT_TRUE(TicketBar::Imprimir_Ticket_Bar_Mini(sesion, t));
    ASSERT_EQ(trabajos.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(trabajos[i].impresora, QStringLiteral("Barra"));
        EXPECT_DOUBLE_EQ(trabajos[i].ancho, i == 0 ? 80 : 57);
        EXPECT_GE(trabajos[i].alto, i == 0 ? 164 : 168);  // down to the end logo's bottom
        // The length is given because the third byte is zero and would otherwise end the text
        // after two bytes.
        EXPECT_EQ(trabajos[i].cajonAlTerminar, QByteArray("\x1B\x70\x00\x0D\x0A", 5));
    }
    EXPECT_EQ(print::currentPrinter(), QStringLiteral("Barra"));
    EXPECT_TRUE(dialogs.asked().empty());

    // A drawer model it does not know, or no port: the job without a kick.
    QFile::resize(sesion.APERTURA_CAJON, 0);
    // The model's name is matched with its case: "EPSON" kicks the drawer, "epson" does not, and
    // the ticket still prints and reports success.
    sesion.SECUENCIA_APERTURA_CAJON = QStringLiteral("epson");
    ASSERT_TRUE(TicketBar::Imprimir_Ticket_Bar(sesion, t));
    EXPECT_EQ(trabajos.back().cajonAlTerminar, QByteArray());
}

// Each call breaks one condition only: the first has a line but a printer name in the wrong case,
// the second has the right printer but no lines. Each must return false with its own message.
TEST_F(ImpresionBarTest, NoPrinterOfThatExactNameOrNoLinePrintsAndKicksNothing)
{
    sesion.ImpresoraTickets = QStringLiteral("barra");
    EXPECT_FALSE(TicketBar::Imprimir_Ticket_Bar(sesion, ticket({linea("CAFE", 1, "1")})));
    sesion.ImpresoraTickets = QStringLiteral("Barra");
    EXPECT_FALSE(TicketBar::Imprimir_Ticket_Bar_Mini(sesion, ticket({})));
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("No se encuentra la impresora de tickets"),
                                            QStringLiteral("NO HAY NINGUN ARTICULO EN ESTA MESA")}));
    for (const auto &d : dialogs.asked()) {
        EXPECT_EQ(d.title, QStringLiteral("Impresiones"));
        EXPECT_EQ(d.icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(trabajos.empty());
    EXPECT_EQ(print::currentPrinter(), QStringLiteral("Barra"));
    QFile f(sesion.APERTURA_CAJON);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
}

// Sends the recorded drawing to a real PDF and measures it with outside tools, which checks the
// page size and the scale that the recorded items alone cannot show.
TEST_F(TicketBarTest, OnPaperEachRollIsOnePageOfItsWidth)
{
    const Cuenta::Ticket t = ticket({linea("CAFE CON LECHE", 3, "1,5")});
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "57 mm" : "80 mm");
        const QString pdf = carpeta.file(mini ? QStringLiteral("estrecho.pdf") : QStringLiteral("ancho.pdf"));
        Rollo::Ticket rollo(mini ? Rollo::AnchoMini : Rollo::Ancho);
        TicketBar::Dibujar_Ticket_Bar(sesion, t, mini, rollo);
        {
            // The surface lives only in this block: it must be destroyed, and the PDF so
            // completed, before the file is read.
            auto papel = print::PainterSurface::forPdf(pdf);
            ASSERT_TRUE(rollo.Imprimir(*papel));
        }
        QByteArray info;
        // An empty text from runTool means that the tool ran well; otherwise the comparison prints
        // what it returned.
        ASSERT_EQ(testpdf::runTool(QStringLiteral("pdfinfo"), {pdf}, &info), QString());
        EXPECT_TRUE(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info.constData();
        const testpdf::PdfText texto = testpdf::readPdf(pdf);
        ASSERT_EQ(texto.pages.size(), 1u);
        EXPECT_NEAR(texto.pages[0].width() / testpdf::kPointsPerMm, mini ? 57 : 80, 0.5);
        // Three units take a row on both rolls: the end logo ends at 168, and
        // the roll runs its margin past it.
        EXPECT_NEAR(texto.pages[0].height() / testpdf::kPointsPerMm, 168 + Rollo::Holgura, 0.5);
        // Three units add a row on both rolls, so the words after the lines are 4 mm below the
        // one-unit layout: Total at 110 + 4 and Gracias at 141 + 4.
        for (const auto &[palabra, y] : {std::pair{"Factura", 39.0}, std::pair{"LECHE", 72.0},
                                         std::pair{"Total", 114.0}, std::pair{"Gracias", 145.0}}) {
            const testpdf::PdfWord *w = texto.find(QString::fromLatin1(palabra));
            ASSERT_TRUE(w) << palabra << ": " << texto.allWords();
            EXPECT_NEAR(w->yMin / testpdf::kPointsPerMm, y, 1.0) << palabra;
        }
    }
}

}  // namespace
