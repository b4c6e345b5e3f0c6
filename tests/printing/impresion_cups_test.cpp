// The document print window printing on queues of the test print scheduler:
// the A4 invoice read back from the job's PDF, and a queue that refuses jobs.

#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/frmimprimirfacturas.h"
#include "printing/ventanas.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/cola_pdf.h"
#include "support/firm.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QDate Hoy = QDate::currentDate();
const qint64 Primero = Hoy.year() * 10000LL + 1;
const QString Pago = QStringLiteral("Transferencia bancaria a 30, 60 y 90 dias");

// Invoices 1 and 2 of the year, one line each, the first paid in three terms.
class ImpresionCupsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        padre.sesion.ImpresoraDefault = cola.nombre();
        padre.sesion.Decimales = 2;
        Sales::Registrar_Ventanas(padre);
        Printing::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, RE) VALUES (7, 'Zurita Gil, Ana', ?)"), {false}));
        for (const qint64 n : {Primero, Primero + 1}) {
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO) VALUES (?, ?, 7, ?)"),
                               {n, db::toDbDate(Hoy), n == Primero ? Pago : QStringLiteral("Contado")}));
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, NLINEA) "
                                              "VALUES (?, 'Tornillos', 2, 10, 21, 1)"),
                               {n}));
        }
    }
    void TearDown() override { FrmPrincipal::setImpresion({}); }
    FrmImprimirFacturas *abrir()
    {
        padre.accion(QStringLiteral("FacturasVentas"))->trigger();
        auto *lista = padre.hija<FrmPrincipal>();
        EXPECT_NE(lista, nullptr);
        if (!lista)
            return nullptr;
        QTest::mouseClick(lista->CmdPrincipal[6], Qt::LeftButton);
        auto *w = padre.hija<FrmImprimirFacturas>();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_EQ(w->CmbImpresora->currentText(), cola.nombre());
        }
        return w;
    }
    static void teclear(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    // Presses the print button; true when the window closed.
    bool imprimir(FrmImprimirFacturas *w)
    {
        QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return padre.hija<FrmImprimirFacturas>() == nullptr;
    }

    TempProgramFolder folder;
    testprint::ColaPdf cola{QStringLiteral("Oficina")};
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// On paper each text stands where the layout puts it, measured from the
// sheet's corner, and a long payment form stays clear of its label.
TEST_F(ImpresionCupsDb, TheA4InvoiceLandsAtItsMillimetres)
{
    FrmImprimirFacturas *w = abrir();
    ASSERT_NE(w, nullptr);
    teclear(w->TxtCodigo, QString::number(Primero));
    ASSERT_TRUE(imprimir(w));
    EXPECT_TRUE(dialogs.asked().empty());
    const testpdf::PdfText pdf = testpdf::readPdf(cola.pdfs(1).value(0));
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width() / testpdf::kPointsPerMm, 210, 0.1);
    EXPECT_NEAR(pdf.pages[0].height() / testpdf::kPointsPerMm, 297, 0.1);

    struct Sitio {
        const char *palabra;
        char borde;  // 'i' left edge, 'c' centre, 'd' right edge at x
        double x, y;
    };
    const Sitio sitios[] = {
        {"FACTURA", 'c', 164, 7}, {"Factura", 'i', 138, 26}, {"Fecha", 'i', 138, 30},
        {"Zurita", 'i', 129, 50}, {"CONCEPTO", 'i', 32, 81},  {"IMPORTE", 'i', 183, 81},
        {"Tornillos", 'i', 20, 91}, {"20,00", 'd', 196, 91},
    };
    const double mm = testpdf::kPointsPerMm;
    for (const Sitio &s : sitios) {
        SCOPED_TRACE(s.palabra);
        // The word on its row (the amount comes again in the totals).
        const testpdf::PdfWord *p = nullptr;
        for (const testpdf::PdfWord &w : pdf.words)
            if (!p && w.text == QString::fromUtf8(s.palabra) && std::abs(w.yMin / testpdf::kPointsPerMm - s.y) < 2)
                p = &w;
        ASSERT_TRUE(p) << pdf.allWords();
        const double x = s.borde == 'i' ? p->xMin : s.borde == 'd' ? p->xMax : (p->xMin + p->xMax) / 2;
        EXPECT_NEAR(x / mm, s.x, 0.5);
        EXPECT_NEAR(p->yMin / mm, s.y, 0.5);
    }
    // The number ends at X 193 on the row of its label.
    const testpdf::PdfWord *numero = pdf.find(QString::number(Primero));
    ASSERT_TRUE(numero);
    EXPECT_NEAR(numero->xMax / mm, 193, 0.5);

    const testpdf::PdfWord *etiqueta = pdf.find(QStringLiteral("Pago:"));
    const testpdf::PdfWord *inicio = pdf.find(QStringLiteral("Transferencia"));
    const testpdf::PdfWord *fin = pdf.find(QStringLiteral("dias"));
    ASSERT_TRUE(etiqueta && inicio && fin) << pdf.allWords();
    EXPECT_GT(inicio->xMin, etiqueta->xMax);
    EXPECT_NEAR(fin->xMax / mm, 193, 0.5);
}

// A queue that refuses jobs: the user is told, with the scheduler's reason,
// for each document of a range, and the window stays open to print again.
TEST_F(ImpresionCupsDb, ARefusedJobIsToldAndTheWindowStaysOpen)
{
    cola.rechazar();
    FrmImprimirFacturas *w = abrir();
    ASSERT_NE(w, nullptr);
    teclear(w->TxtCodigo, QString::number(Primero));
    EXPECT_FALSE(imprimir(w));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(cola.nombre())) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("not accepting jobs"))) << dialogs.last().text.toStdString();

    dialogs.clear();
    teclear(w->TxtCodigoINI, QString::number(Primero));
    teclear(w->TxtCodigoFIN, QString::number(Primero + 2));
    EXPECT_FALSE(imprimir(w));
    // Two refused invoices, then a number without one.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("not accepting jobs")));
    EXPECT_TRUE(dialogs.asked()[1].text.contains(QStringLiteral("not accepting jobs")));
    EXPECT_EQ(dialogs.asked()[2].text, QStringLiteral("No hay articulos que imprimir"));
    EXPECT_EQ(cola.recibidos(), 0);
}

}  // namespace
