// Screenshots of the whole screen, to be looked at: the shop till in the middle
// of a sale, the bar till with its payment panel and the cash window, each
// over a fresh firm in a temporary program folder. Writes tpv.png,
// tpv_bar.png and caja.png into the folder given.
#include "bartill/frmtpvbar.h"
#include "bartill/ventanas.h"
#include "platform/print/surface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "shoptill/ventanas.h"
#include "support/captura.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cstdio>


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    print::installFontSubstitutions();
    if (argc != 2) {
        std::fprintf(stderr, "usage: capturas_pantallas FOLDER\n");
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    testdb::openFirm(padre.sesion);
    padre.sesion.IVA_DEFAULT = 21;
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
    ShopTill::Registrar_Ventanas(padre);
    BarTill::Registrar_Ventanas(padre);
    testdb::ejecutar(padre.sesion,
                     QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, IVA_ART) VALUES "
                                    "('AB12', 'Tornillo largo', 12.1, 100, 21), ('AB13', 'Tuerca', 0.5, 50, 21), "
                                    "('CF01', 'Cafe solo', 1.2, 0, 10), ('CF02', 'Cafe con leche', 1.4, 0, 10)"));
    // The drawer open since before the day's first ticket, with 50,00 of change.
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CAJA (CAJA_ID, ULTIMA_FRA_CAJA, SIN_USO_CAJA, "
                                                  "CAMBIO_INICIAL_CAJA) VALUES (1, 0, 0, 50)"));
    padre.setGeometry(padre.screen()->availableGeometry());
    padre.showMaximized();
    padre.activateWindow();

    // The till: three lines rung up, the fourth being typed.
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    FrmTickets *tpv = padre.hija<FrmTickets>();
    tpv->CmdPrincipal_Click(0);
    for (const char *codigo : {"AB12", "AB13", "AB12"}) {
        QTest::keyClicks(tpv->TxtArticulo[1], QString::fromLatin1(codigo));
        QTest::keyClick(tpv->TxtArticulo[1], Qt::Key_Return);
        tpv->AceptarArticuloManual_Click();
        tpv->Command1_Click();
    }
    QTest::keyClicks(tpv->TxtArticulo[1], QStringLiteral("AB13"));
    QTest::keyClick(tpv->TxtArticulo[1], Qt::Key_Return);
    bool ok = testdb::capturar(padre, destino.filePath(QStringLiteral("tpv.png")));

    // The bar till with two coffees on the counter and its payment panel.
    padre.lanzar(QStringLiteral("TPV_BAR"));
    FrmTPVBAR *bar = padre.hija<FrmTPVBAR>();
    padre.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(bar->parentWidget()));
    bar->Insertar_Articulo(QStringLiteral("CF01"), QStringLiteral("Cafe solo"), 1.2, 10);
    bar->Insertar_Articulo(QStringLiteral("CF02"), QStringLiteral("Cafe con leche"), 1.4, 10);
    bar->CmdMenu_Click(3);
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("tpv_bar.png"))) && ok;

    // The cash window, the open period consulted.
    FrmTPVTotal::Mostrar(padre)->CmdConsultarCaja_Click();
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("caja.png"))) && ok;
    return ok ? 0 : 1;
}
