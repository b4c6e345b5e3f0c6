// Settling a table from the payment panel as the staff do it: cash or card,
// with or without a ticket, cancel, and a settlement that cannot be stored.
#include "bartill/frmtpvbar.h"
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

const QDateTime Ahora(QDate(2026, 6, 10), QTime(21, 30, 5));
const QByteArray Patada("\x1B\x70\x00\x0D\x0A", 5);

class CobroDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Sesion &s = padre.sesion;
        s.IVA_DEFAULT = 21;
        s.CONTROL_STOCK = QStringLiteral(" 1");
        s.FUENTETICKETS = QStringLiteral("Courier New");
        s.TAMANOFUENTETICKETS = 9;
        s.ImpresoraTickets = QStringLiteral("Barra");
        s.Imprimir_Ticket_Mini = QStringLiteral("0");
        s.APERTURA_CAJON = folder.file(QStringLiteral("cajon"));
        s.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON");
        ASSERT_TRUE(QFile(s.APERTURA_CAJON).open(QIODevice::WriteOnly));
        impresoras.puertoCajon = s.APERTURA_CAJON;
        padre.resize(1400, 1000);
        padre.show();
        w = new FrmTPVBAR(padre);
        padre.mostrarHija(w, false, true);
        w->Reloj = [] { return Ahora; };
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART) VALUES ('C1', 'CAFE', 10)")));
    }

    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Table 12 with a coffee and two beers: 12,50 in all.
    void servirMesa12()
    {
        w->Abrir_Seleccion_Mesa();
        for (int k : {1, 2})
            clic(w->CmdTecladoMesa[k]);
        clic(w->CmdAceptarMesa);
        w->Insertar_Articulo(QStringLiteral("C1"), QStringLiteral("CAFE"), 1.5, 10);
        w->Insertar_Articulo(QStringLiteral("K2"), QStringLiteral("CERVEZA"), 5.5, 21);
        w->Insertar_Articulo(QStringLiteral("K2"), QStringLiteral("CERVEZA"), 5.5, 21);
        ASSERT_EQ(w->TxtTotal->text(), QStringLiteral("12,50"));
    }
    // The panel shown as the till's menu shows it: amounts filled, then the
    // two choices pressed.
    void abrirCobro(QToolButton *pago, QToolButton *ticket)
    {
        w->TxtTotalCaja->setText(w->TxtTotal->text());
        w->TxtEntregadoCaja->clear();
        w->TxtDevolverCaja->clear();
        w->Colocar_Panel(w->FraFinalTicket);
        clic(pago);
        clic(ticket);
    }
    QStringList tickets()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        auto q = c.select(QStringLiteral("SELECT COD_FAC, FPAGO_FAC, (SELECT count(*) FROM T_ARTTICK WHERE COD_ART = "
                                         "COD_FAC) FROM T_TICKETS ORDER BY COD_FAC"));
        EXPECT_TRUE(q);
        QStringList filas;
        while (q && q->next())
            filas << QStringLiteral("%1 %2 %3").arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString());
        return filas;
    }
    int lineasMesa(const char *mesa)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_PREVENTAS WHERE MESA_PREV = ?"),
                        {QString::fromLatin1(mesa)}).toInt();
    }
    QByteArray cajon()
    {
        QFile f(padre.sesion.APERTURA_CAJON);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    testprint::Impresoras impresoras{{QStringLiteral("Oficina"), QStringLiteral("Barra")}};
    FrmPadre padre;
    FrmTPVBAR *w = nullptr;
};

TEST_F(CobroDb, CashWithoutTicketStoresKicksTheDrawerOnceAndEmptiesTheTable)
{
    servirMesa12();
    abrirCobro(w->CmdCajaEfectivo, w->CmdCajaNoImprimirTicket);
    EXPECT_EQ(w->LblFormaPago->text(), QStringLiteral("EFECTIVO"));
    EXPECT_EQ(w->LblImprimoTicket->text(), QStringLiteral("SIN TICKET"));
    clic(w->Command2);

    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(tickets(), QStringList{QStringLiteral("26000001 Contado 2")});
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_EQ(cajon(), Patada);
    EXPECT_EQ(w->DTA_Ticket->model()->rowCount(), 0);
    EXPECT_EQ(w->TxtTotal->text(), QString());
    EXPECT_EQ(w->TxtTotalBase->text(), QString());
    EXPECT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("12"));
    EXPECT_EQ(w->Mesa_Actual, 12);
    EXPECT_EQ(w->LblUltimaCuenta->text(), QStringLiteral("Ultima Operacion: 12,50"));
    EXPECT_EQ(lineasMesa("12"), 0);
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'C1'")).toInt(), 9);
    const auto fecha = c.scalar(QStringLiteral("SELECT FEC_FAC FROM T_TICKETS"));
    EXPECT_EQ(db::fromDbDate(fecha), Ahora.date());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(CobroDb, CancelThenCardWithTicketStoresOneTicketPrintedOnTheRoll)
{
    servirMesa12();
    abrirCobro(w->CmdCajaTarjeta, w->CmdCajaImprimirTicket);
    for (int k : {2, 0})
        clic(w->CmdTecladoCaja[k]);
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("7,50"));
    clic(w->CmdCancelarFin);
    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(w->TxtEntregadoCaja->text(), QString());
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("7,50"));
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(lineasMesa("12"), 3 - 1);  // two lines: the beers share one

    abrirCobro(w->CmdCajaTarjeta, w->CmdCajaImprimirTicket);
    EXPECT_EQ(w->Forma_Pago_Cuenta, QStringLiteral("Tarjeta"));
    for (int k : {2, 0})
        clic(w->CmdTecladoCaja[k]);
    clic(w->Command2);

    EXPECT_EQ(tickets(), QStringList{QStringLiteral("26000001 Tarjeta 2")});
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("Barra"));
    EXPECT_DOUBLE_EQ(t.ancho, 80);
    QStringList textos;
    for (const auto &i : t.textos())
        textos << i.text;
    for (const char *esperado : {"Factura Simplif. Num. : 26000001", "Fecha y Hora: 10/06/2026 21:30:05",
                                 "Forma Pago  : Tarjeta", "CERVEZA", "( 2 Unid x 5,50 € )", "20,00", "7,50"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << ": " << textos.join(u'|').toStdString();
    EXPECT_EQ(t.cajonAlTerminar, Patada);  // by the printout, before its job ended
    EXPECT_EQ(cajon(), Patada);
    EXPECT_EQ(w->LblUltimaCuenta->text(), QStringLiteral("Ultima Operacion: 12,50"));

    // The narrow roll when the firm asks for it.
    padre.sesion.Imprimir_Ticket_Mini = QStringLiteral("1");
    w->Insertar_Articulo(QStringLiteral("C1"), QStringLiteral("CAFE"), 1.5, 10);
    abrirCobro(w->CmdCajaEfectivo, w->CmdCajaImprimirTicket);
    clic(w->Command2);
    ASSERT_EQ(impresoras.trabajos.size(), 2u);
    EXPECT_DOUBLE_EQ(impresoras.trabajos[1].ancho, 57);
    EXPECT_EQ(tickets().last(), QStringLiteral("26000002 Contado 1"));

    // A setting that is not a number: the 80 mm roll.
    padre.sesion.Imprimir_Ticket_Mini = QString();
    w->Insertar_Articulo(QStringLiteral("C1"), QStringLiteral("CAFE"), 1.5, 10);
    abrirCobro(w->CmdCajaEfectivo, w->CmdCajaImprimirTicket);
    clic(w->Command2);
    ASSERT_EQ(impresoras.trabajos.size(), 3u);
    EXPECT_DOUBLE_EQ(impresoras.trabajos[2].ancho, 80);
}

// A ticket that could not be stored is told; the table keeps its lines and
// the panel stays open to try again.
TEST_F(CobroDb, ASettlementThatCannotBeStoredLeavesTheTableAndThePanel)
{
    servirMesa12();
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE T_TICKETS RENAME TO T_TICKETS_FUERA")));
    abrirCobro(w->CmdCajaEfectivo, w->CmdCajaNoImprimirTicket);
    clic(w->Command2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("No se ha podido cerrar la cuenta.")));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(lineasMesa("12"), 2);
    EXPECT_EQ(w->DTA_Ticket->model()->rowCount(), 2);
    EXPECT_EQ(w->LblUltimaCuenta->text(), QStringLiteral("Ultima Operacion: "));
    EXPECT_EQ(cajon(), QByteArray());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = 'C1'")).toInt(), 10);

    // Put right, the same accept settles it.
    ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE T_TICKETS_FUERA RENAME TO T_TICKETS")));
    clic(w->Command2);
    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(tickets(), QStringList{QStringLiteral("26000001 Contado 2")});
}

// The lines were taken off the table (another station) while the panel was
// open: the accept writes nothing, says so and closes the panel.
TEST_F(CobroDb, AcceptOnATableWithNoLineLeftWritesNothing)
{
    servirMesa12();
    abrirCobro(w->CmdCajaEfectivo, w->CmdCajaNoImprimirTicket);
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_PREVENTAS")));
    clic(w->Command2);
    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(cajon(), QByteArray());
    EXPECT_EQ(w->DTA_Ticket->model()->rowCount(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("La mesa no tiene ninguna linea que cobrar.")});
}

// Fault guarded: the panel stayed open while the table changed and the
// settlement billed the new lines with the tendered amount and change typed
// against the old total. Now nothing is settled, the panel shows the new
// amount and change, and the waiter accepts that.
TEST_F(CobroDb, ThePanelBillsWhatItShowed)
{
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    auto otraEstacion = [&](const char *mesa, const char *precio) {
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, "
                                          "IVA_PREV) VALUES (?, 'Z', 'ZUMO', 1, ?, 10)"),
                           {QString::fromLatin1(mesa), db::Money::parse(QString::fromLatin1(precio))->toVariant()}));
    };
    const QString Cambiada = QStringLiteral("La mesa ha cambiado desde que se mostro el importe: no se ha cobrado "
                                            "nada.\nCompruebe el nuevo importe y vuelva a aceptar.");
    servirMesa12();
    w->CmdMenu_Click(3);  // cash with ticket
    for (int k : {2, 0})
        clic(w->CmdTecladoCaja[k]);
    ASSERT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("7,50"));
    otraEstacion("12", "2,25");
    clic(w->Command2);
    EXPECT_EQ(dialogs.texts(), QStringList{Cambiada});
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(w->TxtTotalCaja->text(), QStringLiteral("14,75"));
    EXPECT_EQ(w->TxtEntregadoCaja->text(), QStringLiteral("20"));
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("5,25"));
    EXPECT_EQ(w->DTA_Ticket->model()->rowCount(), 3);
    clic(w->Command2);
    EXPECT_EQ(tickets(), QStringList{QStringLiteral("26000001 Contado 3")});
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    QStringList textos;
    for (const auto &i : impresoras.trabajos[0].textos())
        textos << i.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("14,75")) && textos.contains(QStringLiteral("5,25")))
        << textos.join(u'|').toStdString();

    // The waiter chooses another table while the panel stands open: choosing
    // a table closes the panel, so nothing is billed against the old amount.
    servirMesa12();
    otraEstacion("5", "2,25");
    dialogs.clear();
    w->CmdMenu_Click(5);
    ASSERT_TRUE(w->FraFinalTicket->isVisible());
    w->Abrir_Seleccion_Mesa();
    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    clic(w->CmdTecladoMesa[5]);
    w->CmdAceptarMesa_Click();
    EXPECT_EQ(tickets().size(), 1);
    EXPECT_EQ(lineasMesa("12"), 2);
}

// Fault guarded: the second tap of a double tap on an accept, arriving as the
// panel closed, reached the article cell under it and served a unit to the
// table just settled. Each tap goes to whatever lies at its point.
TEST_F(CobroDb, ASecondTapOnAnAcceptNeverReachesTheCellUnderIt)
{
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    for (int i = 0; i < 26; ++i)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, IVA_ART) VALUES (?, ?, 1, "
                                          "10)"),
                           {QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("TAPA %1").arg(i)}));
    w->CmdFam_Click(0);
    QWindow *ventana = w->window()->windowHandle();
    ASSERT_TRUE(ventana);
    // A point of `boton` with an article cell under it, in the top window's
    // coordinates; nullopt when no cell lies under the button.
    auto sobreCelda = [&](QWidget *boton) -> std::optional<QPoint> {
        for (int y = 2; y < boton->height(); y += 4)
            for (int x = 2; x < boton->width(); x += 4) {
                const QPoint p = boton->mapTo(w, QPoint(x, y));
                for (CeldaTactil *celda : w->LblBoton)
                    if (celda->isVisible() && celda->geometry().contains(p))
                        return w->mapTo(w->window(), p);
            }
        return std::nullopt;
    };
    auto tocar = [&](const QPoint &p) { QTest::mouseClick(ventana, Qt::LeftButton, {}, p); };

    servirMesa12();
    QTest::qWait(QApplication::doubleClickInterval() + 100);  // the keypad's accept in servirMesa12
    w->CmdMenu_Click(2);  // cash, no ticket
    const auto aceptar = sobreCelda(w->Command2);
    ASSERT_TRUE(aceptar) << "no article cell under the payment accept";
    tocar(*aceptar);
    tocar(*aceptar);
    EXPECT_EQ(tickets(), QStringList{QStringLiteral("26000001 Contado 2")});
    EXPECT_EQ(lineasMesa("12"), 0);

    // The table keypad's accept alike.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    w->Abrir_Seleccion_Mesa();
    clic(w->CmdTecladoMesa[4]);
    const auto mesa = sobreCelda(w->CmdAceptarMesa);
    ASSERT_TRUE(mesa) << "no article cell under the keypad accept";
    tocar(*mesa);
    tocar(*mesa);
    EXPECT_EQ(w->Mesa_Actual, 4);
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_EQ(lineasMesa("4"), 0);

    // A tap after a double tap's time is an ordinary touch on the cell.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    tocar(*mesa);
    EXPECT_EQ(lineasMesa("4"), 1);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

}  // namespace
