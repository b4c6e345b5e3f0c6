/*
 * Opens the master-file windows the way the main window does, by menu action, toolbar button or
 * name, and checks which window appears and how it is connected. The fixture prepares the
 * installation, fills in the session of an open firm and registers the windows before showing the
 * main one. The tests then find each open window by its class with padre.hija.
 */
#include "journal/frmcuentas.h"
#include "journal/ventanas.h"
#include "masterfiles/frmalmacen.h"
#include "masterfiles/frmclientes.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/frminsertarenalmacen.h"
#include "masterfiles/frmnserie.h"
#include "masterfiles/frmpersonal.h"
#include "masterfiles/frmproveedores.h"
#include "masterfiles/ventanas.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The main window of an open firm with the master-file windows registered.
class VentanasMaestras : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        padre.sesion.DB_FILE = QStringLiteral("1.UDL");
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
        padre.sesion.AnoActual = QStringLiteral("T_2026");
        MasterFiles::Registrar_Ventanas(padre);
        // The accounts window belongs to the journal, so "Cuentas" needs this registration too.
        Journal::Registrar_Ventanas(padre);
        padre.show();
    }
    // `scope` refers to `dialogs` and must follow it. The main window comes last so that it is
    // destroyed first, while the dialogs and the folder still exist.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(VentanasMaestras, MenuItemsAndToolbarOpenOneInstanceEach)
{
    for (const char *item : {"Clientes", "Proveedores", "Personal", "Familias", "Articulos", "Mnu_NSerie"})
        EXPECT_TRUE(padre.accion(QString::fromLatin1(item))->isEnabled()) << item;
    // Hidden from the menu, yet ImportarArticulos still opens its window by name further down.
    for (const char *oculto : {"ExportarArticulos", "ImportarArticulos"})
        EXPECT_FALSE(padre.accion(QString::fromLatin1(oculto))->isVisible()) << oculto;
    EXPECT_TRUE(padre.botonToolbar(8)->isEnabled());
    EXPECT_TRUE(padre.botonToolbar(3)->isEnabled());
    EXPECT_TRUE(padre.botonToolbar(6)->isEnabled());
    EXPECT_FALSE(padre.accion(QStringLiteral("Contabilidad"))->isVisible());  // "Plan Contable" stays hidden

    padre.accion(QStringLiteral("Clientes"))->trigger();
    // Button 3 is the customers window again, so four triggers leave three windows.
    padre.botonToolbar(3)->trigger();
    padre.accion(QStringLiteral("Proveedores"))->trigger();
    padre.accion(QStringLiteral("Personal"))->trigger();
    ASSERT_NE(padre.hija<FrmClientes>(), nullptr);
    EXPECT_EQ(padre.hija<FrmClientes>()->Tabla, QStringLiteral("T_CLIENTES"));
    EXPECT_EQ(padre.hija<FrmProveedores>()->Tabla, QStringLiteral("T_PROVEEDORES"));
    EXPECT_EQ(padre.hija<FrmPersonal>()->Tabla, QStringLiteral("T_PERSONAL"));
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 3);  // the same window again, not a second one

    padre.botonToolbar(8)->trigger();
    EXPECT_NE(padre.hija<FrmNSerie>(), nullptr);
    padre.lanzar(QStringLiteral("ImportarArticulos"));
    EXPECT_NE(padre.hija<FrmInsertarenAlmacen>(), nullptr);
    padre.accion(QStringLiteral("Familias"))->trigger();
    // Llamado tells the families window who opened it: PADRE from the menu, Almacen from the
    // article window.
    EXPECT_EQ(padre.hija<FrmFamilias>()->Llamado, QStringLiteral("PADRE"));
    padre.lanzar(QStringLiteral("Cuentas"));
    EXPECT_NE(padre.hija<FrmCuentas>(), nullptr);
}

TEST_F(VentanasMaestras, TheArticleWindowPicksItsFamilyThroughTheFamiliesWindow)
{
    padre.botonToolbar(6)->trigger();
    FrmAlmacen *almacen = padre.hija<FrmAlmacen>();
    ASSERT_NE(almacen, nullptr);
    // The article window opens the families through this callback, which must be set before it is
    // called.
    ASSERT_TRUE(almacen->abrirFamilias);
    almacen->abrirFamilias();
    FrmFamilias *familias = padre.hija<FrmFamilias>();
    ASSERT_NE(familias, nullptr);
    EXPECT_EQ(familias->Llamado, QStringLiteral("Almacen"));
    // The cast gives the address of the ReceptorFamilia part, which may differ from that of the
    // window itself.
    EXPECT_EQ(familias->receptor, static_cast<ReceptorFamilia *>(almacen));

    // The article window closing first leaves the picker handing back to nobody.
    almacen->close();
    // The closed window is deleted by a posted event, and no event loop runs here to deliver it.
    // After this line `almacen` must not be used, and a receptor left set would point to a
    // destroyed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(familias->receptor, nullptr);
}

}  // namespace
