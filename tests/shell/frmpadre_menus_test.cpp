/*
 * Checks the main window: its menu tree, its toolbar and the tasks it carries out itself, such as
 * changing year or firm, leaving, holding child windows, starting the backup program and repairing
 * empty tickets. The menu and toolbar tests use a bare window that is never shown. The other tests
 * share a fixture whose selection window comes from a factory and is handed a counter of firm
 * closings. Child windows note that counter when they close, which reveals whether they went
 * before the firm or after it. Menu items receive their work by name through setLanzador, and the
 * matching toolbar buttons run the same work.
 */
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "seleccion_de_prueba.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QThread>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The menu bar as a user sees it: one line per entry, indented by depth,
// "caption [control]" and the marks (hidden), (disabled), or "-" for a separator.
void recorrer(const QList<QAction *> &acciones, int nivel, QStringList &lineas)
{
    // Depth first, in display order: a submenu's own line goes in before its entries, which are
    // indented by two more spaces per level.
    for (QAction *a : acciones) {
        QString linea = QString(nivel * 2, u' ');
        linea += a->isSeparator() ? QStringLiteral("- [%1]").arg(a->objectName())
                                  : QStringLiteral("%1 [%2]").arg(a->text(), a->objectName());
        // Looks at the entry's own flag, so the entries below the hidden "Contabilidad" carry no
        // mark of their own.
        if (!a->isVisible())
            linea += QStringLiteral(" (hidden)");
        // Headings of submenus skip the check for (disabled) below; that mark is for entries that
        // open nothing further.
        if (a->menu()) {
            lineas << linea;
            recorrer(a->menu()->actions(), nivel + 1, lineas);
            continue;
        }
        // Reads the window's own property and not isEnabled(), so the mark stands for items that
        // stay disabled even once work is attached, whatever their state is at the moment.
        if (!a->isSeparator() && a->property("deshabilitado").toBool())
            linea += QStringLiteral(" (disabled)");
        lineas << linea;
    }
}

TEST(FrmPadreMenus, TheMenuTreeInDisplayOrder)
{
    FrmPadre padre;
    QStringList lineas;
    recorrer(padre.menuBar()->actions(), 0, lineas);
    // Compared as a whole, so a new, moved or renamed entry needs the same change here. The two
    // spaces before [MenuCambiarIVA] are right: the caption itself ends in a space.
    const QStringList esperado = {
        "Archivo [Archivo]",
        "  Cambiar de Empresa [ConfigurarEmpresa]",
        "  Configuracion General [ConfigurarImpresiones]",
        "  Cambio de Ejercicio [CambioEjercicio]",
        "  - [C]",
        "  Salir [Salir]",
        "Almacen [Almacen]",
        "  Familias [Familias]",
        "  Articulos [Articulos]",
        "  Bienes de Inversion [BienesInversion] (hidden) (disabled)",
        "  - [separador1]",
        "  Numeros de Serie [Mnu_NSerie]",
        "  - [separador2]",
        "  Personal [Personal]",
        "Compras [Compras]",
        "  Proveedores [Proveedores]",
        "  - [CD_6]",
        "  Facturas de Compras [FacturasCompras]",
        "  Pedidos a Proveedor [PedidosProveedor] (hidden)",
        "Ventas [Ventas]",
        "  Clientes [Clientes]",
        "  - [CD34_1]",
        "  Servicio Tecnico [MnuEntradasTaller]",
        "  TPV Tactil [TPV_BAR]",
        "  TPV [Mnu_TPV]",
        "  Facturas de Ingresos [FacturasVentas]",
        "  Presupuestos [Presupuestos]",
        "  Albaranes [Albaranes]",
        "  - [lineasep]",
        "  Duplicar Presupuesto [Mnu_Clonar_Presupuesto]",
        "  Convertir Presupuestos en Albaran [ConvPresAlb]",
        "  Convertir Presupuestos en Factura [ConvPresFact]",
        "  Convertir Albaranes en Factura [ConvAlbFact]",
        "Cuentas [Cuentas2]",
        "  Recibos [MnuRecibos]",
        "  Libro Gastos e Ingresos [MnuLibroGI]",
        "  Relacion Gastos e Ingresos [CalculoIVA]",
        "Contabilidad [Contabilidad] (hidden)",
        "  Plan Contable [Cuentas]",
        "  Libro Diario [LibroDiario]",
        "  Libro Mayor [LibroMayor]",
        "  Balances de Sumas y Saldos [BalanceS]",
        "  Auxiliar de Comprobacion de Sumas y Saldos [Auxiliar]",
        "  Cuentas Anuales [C_Anuales]",
        "    Perdidas y Ganancias [Mnu_PerdyGanan]",
        "    Balance de Situacion [BalanceSituacion]",
        "    Insertar B. de Inversion [Insertar_BInversion]",
        "    Cierre de Ejercicio [CerrarLibro]",
        "    Apertura de Ejercicio [AbrirLibro]",
        "Listados [Listados]",
        "  Listado de Clientes [Listado_Clientes]",
        "    Completo [LstCliComp]",
        "  Listado de Proveedores [Listado_Proveedores]",
        "    Completo [LstProComp]",
        "  Listado de Articulos [Lst_Art]",
        "    Completo [Lst_Art_Comp]",
        "  Listado de Facturas de Compras [Listado_FactComp]",
        "    Completo [LstFCComp]",
        "    Por Cantidades [LstFcCant] (disabled)",
        "    Por Proveedor [LstFcProv]",
        "  Listado de Facturas de Ingresos [Listado_FactVentas]",
        "    Completo [LstFICompleto]",
        "    Por Cantidades [LstFICantidades]",
        "    Por Cliente [LstFICliente]",
        "  Listado de Presupuestos [LstPresupuestos]",
        "    Completo [LstPresCompleto]",
        "    Por Cliente [LstPresCliente]",
        "  Listado de Albaranes [LstAlbaranes]",
        "    Completo [LstAlbCompleto]",
        "    Por Cliente [LstAlbCliente]",
        "  Listado de Facturas Simplificadas [Listado_Inmuebles]",
        "    Completo [LstInmCompleto]",
        "    Detallado [ListadoTicketsDetallado]",
        "  Listado Servicio Tecnico [MnuListadoEntradaTaller]",
        "  Listado del Libro GI [Mnu_Lis_LibroGI]",
        "    Completo [Mnu_List_LibroGIComp]",
        "  Consulta IRPF [Mnu_IRPF] (hidden)",
        "Herramientas [Herramientas]",
        "  Liberar Bloqueos [MnuLiberarBloqueos]",
        "  Consulta SQL [MnuConsultaSQL]",
        "  Cambio de IVA  [MenuCambiarIVA]",
        "  Reorganizar Numeros de Asiento [ReorganizarAsientos] (hidden)",
        "  Analisis de Descuadres [AnalDescuadres] (hidden)",
        "  Reparar Fras Simplificadas Vacias [Mnu_Ticket_Vacio]",
        "  Importar Articulos del Almacen [ImportarArticulos] (hidden)",
        "  Exportar Articulos del Almacen [ExportarArticulos] (hidden)",
        "  Imprimir Etiquetas [MnuImpEtiquetas] (disabled)",
        "  Imprimir Etiquetas Envios [ImpEtiquetasEnvios]",
        "  Copias de Seguridad [Cop_Seg]",
        "    Hacer Copia de Seguridad [HacerCopSeg]",
        "    Restaurar Copia de Seguridad [RestaurarCopSeg]",
        "  Crear Tickets Automaticos [CrearTitcketsAuto] (hidden)",
        "Ayuda [Ayuda]",
        "  Buscar Actualizacion [BuscarActualizacion]",
        "  Nociones basicas y requisitos minimos [howtonocionesbasicas] (disabled)",
        "  Como Configurar el programa [howtoconfigurarprograma] (disabled)",
        "  Como agregar clientes o proveedores [howtoclientes] (disabled)",
        "  Como agregar mis articulos [howtoarticulos] (disabled)",
        "  Como hacer una factura, presupuesto o albaran [howtofacturas] (disabled)",
        "  Como archivar mis facturas de compras [howtofacturascompras] (disabled)",
        "  Como hacer tickets con el TPV [howtotpv] (disabled)",
        "  Como funciona el TPV Tactil [howtotpvtactil] (disabled)",
        "  Ver o imprimir listados [howtolistados] (disabled)",
    };
    EXPECT_EQ(lineas, esperado);
    // No item has a shortcut; an item the window keeps disabled stays so once wired.
    for (QAction *a : padre.findChildren<QAction *>())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    // "LstFcCant" is one of the entries marked (disabled) above. Attaching work must not switch it
    // on, unlike "FacturasVentas" in the toolbar test.
    padre.setLanzador(QStringLiteral("LstFcCant"), [] {});
    EXPECT_FALSE(padre.accion(QStringLiteral("LstFcCant"))->isEnabled());
}

TEST(FrmPadreMenus, TheToolbarMirrorsItsMenuItems)
{
    FrmPadre padre;
    // Position, caption and tooltip. Positions count from 1; the gaps 2, 5, 9 and 17 are
    // separators, so 14 buttons and 4 separators make the 18 actions checked below. Button 16 has
    // no caption and is told by its icon and tooltip.
    const std::tuple<int, const char *, const char *> botones[] = {
        {1, "Configurar", "Configurar"},        {3, "Clientes", "Clientes"},
        {4, "Proveedores", "Proveedores"},      {6, "Articulos", "Articulos"},
        {7, "S. Tecnico", "Servicio Tecnico"},  {8, "N.Serie", "Numeros de Serie"},
        {10, "F.Compras", "Facturas Compras"},  {11, "TPV", "TPV"},
        {12, "TPV Tactil", "TPV Tactil"},       {13, "F.Ventas", "Facturas Ventas"},
        {14, "Presup.", "Presupuestos"},        {15, "Albaranes", "Albaranes"},
        {16, "", "Libro Gastos/Ingresos"},      {18, "Salir", "Salir"},
    };
    ASSERT_EQ(padre.Toolbar1->actions().size(), 18);
    for (int separador : {2, 5, 9, 17})
        EXPECT_TRUE(padre.botonToolbar(separador)->isSeparator()) << separador;
    for (const auto &[indice, caption, ayuda] : botones) {
        QAction *b = padre.botonToolbar(indice);
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << indice;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(ayuda)) << indice;
        EXPECT_FALSE(b->icon().isNull()) << indice;
    }

    // Button 13 runs what the menu item "Facturas de Ingresos" runs, once wired.
    EXPECT_FALSE(padre.botonToolbar(13)->isEnabled());
    int facturas = 0;
    padre.setLanzador(QStringLiteral("FacturasVentas"), [&] { ++facturas; });
    EXPECT_TRUE(padre.botonToolbar(13)->isEnabled());
    // trigger() does nothing on a disabled action, so the work has to be attached first. Button
    // and menu item then raise the same counter once each, which gives 2.
    padre.botonToolbar(13)->trigger();
    padre.accion(QStringLiteral("FacturasVentas"))->trigger();
    EXPECT_EQ(facturas, 2);
    // The handler is called directly, which gets past the disabled state of a button, so it has to
    // cope by itself with positions that have nothing to run.
    padre.Toolbar1_ButtonClick(9);  // a separator does nothing
    padre.Toolbar1_ButtonClick(12);  // not wired: nothing
    EXPECT_EQ(facturas, 2);
}


// Fixture for the tasks that open dialogs, close the firm or start programs; it shows the main
// window before each test.
class FrmPadreTareas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory has to be in place before anything asks for the selection window. The window
        // it makes receives the counter, so tests can see how often the firm was closed without
        // opening a real one.
        padre.setFabricaSeleccion([this](FrmPadre &p) { return new SeleccionDePrueba(p, cierres); });
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
        padre.show();
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // Stands before padre so that it is destroyed after it: the windows that work with the counter
    // must not outlive it.
    int cierres = 0;
    FrmPadre padre;
};

TEST_F(FrmPadreTareas, ChangeOfYearTakesOnlyAFourDigitYear)
{
    // The session keeps the year with the prefix "T_", so the answer 2016 becomes "T_2016".
    padre.sesion.AnoActual = QStringLiteral("T_2026");
    dialogs.thenText(QStringLiteral("2016"));
    padre.accion(QStringLiteral("CambioEjercicio"))->trigger();
    EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016"));
    // The first dialog is the input box, the second the notice that the year has changed; the
    // notice needs no queued answer.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Introduzca el año del ejercicio que quiere abrir: p.e.(2007)"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Cambio de Ejercicio"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Se ha cambiado el ejercicio al año 2016"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("CAMBIO DE EJERCICIO VALIDO"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);

    // Cancelled: nothing changes and nothing more is shown.
    dialogs.clear();
    dialogs.thenCancel();
    padre.CambioEjercicio_Click();
    EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016"));
    EXPECT_EQ(dialogs.asked().size(), 1u);

    // Fault guarded: the answer becomes a table name, so anything but a year is refused.
    for (const char *malo : {"16", "2016 ", "2016; DROP TABLE T_CLIENTES", "dos mil"}) {
        // "16" is too short and "dos mil" has no digits. "2016 " and the one with the semicolon
        // begin with a valid year, so checking just the start of the answer would let them
        // through.
        dialogs.clear();
        dialogs.thenText(QString::fromLatin1(malo));
        padre.CambioEjercicio_Click();
        EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016")) << malo;
        EXPECT_EQ(dialogs.asked().size(), 2u) << malo;  // the refusal is said
    }
}

// A child window that notes how many firm closings had happened when it unloaded.
class Hija : public QWidget {
public:
    // Keeps references, not copies: it must see the counter as it stands on closing, and visto has
    // to live until then. Tests start visto at -1, which means that the window was not asked to
    // close.
    Hija(int &cierres, int &visto) : cierres_(cierres), visto_(visto) {}
    void closeEvent(QCloseEvent *e) override
    {
        // Taken while the window is closing, so 0 means that the firm was still open and 1 that it
        // had been closed before.
        visto_ = cierres_;
        e->accept();
    }

private:
    int &cierres_;
    int &visto_;
};

TEST_F(FrmPadreTareas, ChangeOfFirmClosesChildWindowsThenTheFirm)
{
    int cierresAlDescargar = -1;
    padre.mostrarHija(new Hija(cierres, cierresAlDescargar));
    padre.ConfigurarEmpresa_Click();
    // A value of -1 would mean that the child was never closed, and 1 that the firm went first.
    EXPECT_EQ(cierresAlDescargar, 0);  // unloaded before the firm closed
    EXPECT_EQ(cierres, 1);
    // The main window stays visible but disabled while the selection window is up, so no menu item
    // can be used without a firm.
    EXPECT_FALSE(padre.isEnabled());
    EXPECT_TRUE(padre.ventanaSeleccion()->isVisible());

    // Closing the selection window now ends the program and closes nothing twice.
    padre.close();
    EXPECT_EQ(cierres, 1);
}

// A child window that refuses to close until it is let (an editor whose
// document cannot be stored as it stands).
class Reacia : public QWidget {
public:
    bool dejar = false;
    // Leaving the event unaccepted makes QWidget::close() return false and keeps the window open;
    // the flag lets the same window go later in the test.
    void closeEvent(QCloseEvent *e) override { e->setAccepted(dejar); }
};

// Fault guarded: the program ended, or the firm closed, under a window that
// refused to close.
TEST_F(FrmPadreTareas, ExitAndChangeOfFirmStopAtAWindowThatRefusesToClose)
{
    int cierresAlDescargar = -1;
    // Opened before the refusing window on purpose: windows are closed from the newest back, so
    // the refusal comes before this one's turn.
    auto *anterior = new Hija(cierres, cierresAlDescargar);
    padre.mostrarHija(anterior);
    auto *reacia = new Reacia;
    padre.mostrarHija(reacia);

    // The Yes answers the exit question, so the false from Salir_Click is due to the refusing
    // window and not to the user's choice.
    dialogs.thenAnswer(ui::Answer::Yes);
    EXPECT_FALSE(padre.Salir_Click());
    padre.ConfigurarEmpresa_Click();
    EXPECT_EQ(cierres, 0);
    EXPECT_TRUE(padre.isVisible());
    EXPECT_TRUE(padre.isEnabled());
    // The newest closes first, so the older window was never asked.
    EXPECT_EQ(cierresAlDescargar, -1);
    // The window that refused is the active one, so the user sees what is holding things up.
    EXPECT_EQ(padre.mdiArea()->activeSubWindow()->widget(), reacia);

    // The earlier refusal left everything usable: the same command now goes through, closing both
    // windows first and then the firm, once.
    reacia->dejar = true;
    padre.ConfigurarEmpresa_Click();
    EXPECT_EQ(cierresAlDescargar, 0);
    EXPECT_EQ(cierres, 1);
    EXPECT_FALSE(padre.isEnabled());
}

TEST_F(FrmPadreTareas, ChildWindowsHaveOneInstance)
{
    auto *ventana = new QWidget;
    QMdiSubWindow *primera = padre.mostrarHija(ventana);
    // Showing the same widget again returns the frame it already has and adds no second one.
    EXPECT_EQ(padre.mostrarHija(ventana), primera);
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 1);
    ventana->close();  // a window that unloads itself takes its frame with it
    // Deferred deletions are not carried out without an event loop, so they are delivered by hand.
    // Two passes are made because the deletion in the first can cause another to be queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 0);
}

TEST_F(FrmPadreTareas, LocalBackupProgramMissingOrStarted)
{
    // The folder holds no backup program yet, so the item ends in an error message, and the main
    // window and the firm stay open.
    padre.accion(QStringLiteral("HacerCopSeg"))->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra el modulo especificado, contacte con su administrador"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(padre.isVisible());
    EXPECT_EQ(cierres, 0);

    // Present: started, and the program ends so it finds the firm free.
    folder.write(QStringLiteral("restaurar_copia_seguridad.exe"), "#!/bin/sh\ntouch restaurada\n");
    // The file is a shell script in spite of its name, so it needs the execute permission and a
    // system that honours the "#!" line.
    QFile::setPermissions(folder.file(QStringLiteral("restaurar_copia_seguridad.exe")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    padre.RestaurarCopSeg_Click();
    // The window goes and the firm is closed once, as on a normal exit.
    EXPECT_FALSE(padre.isVisible());
    EXPECT_EQ(cierres, 1);
    // The program runs in a process of its own, so its result is polled for up to 100 times 50 ms,
    // 5 seconds. The script creates its file by a relative name, so finding it here also shows
    // that it was started with the program folder as its working directory.
    for (int i = 0; i < 100 && !QFile::exists(folder.file(QStringLiteral("restaurada"))); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("restaurada"))));
}

TEST_F(FrmPadreTareas, EmptyTicketRepairAsksFirst)
{
    int reparaciones = 0;
    // The repair itself is a callable that can be replaced, so the test counts the calls and needs
    // no data base.
    padre.RepararTicketsVacios = [&] { ++reparaciones; };
    // Answers are used in the order queued: the first click gets No and must not repair, the
    // second gets Yes and repairs once.
    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    padre.Mnu_Ticket_Vacio_Click();
    EXPECT_EQ(reparaciones, 0);
    padre.Mnu_Ticket_Vacio_Click();
    EXPECT_EQ(reparaciones, 1);
    // The repair adds a line to each empty ticket: the question must not say
    // it deletes them.
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Este proceso añadirá una linea VARIOS sin importe a las "
                                                              "facturas simplificadas")));
    EXPECT_FALSE(dialogs.last().text.contains(QStringLiteral("eliminará")));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Mostrador"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
}

}  // namespace
