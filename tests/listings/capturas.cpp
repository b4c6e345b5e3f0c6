// Screenshots of the listings, to be looked at: the preparation window of the
// article listing, the viewer of an invoice listing with its totals and VAT
// breakdown, the customers' totals between amounts and the tickets per day,
// over a fresh firm in a temporary program folder. Writes preparacion.png,
// listado.png, listado.xlsx, cantidades.png, cantidades_listado.png,
// tickets.png, tickets.pdf, and from the Listados menu libro.png,
// libro_listado.png, proveedor.png, taller_listado.png and taller.pdf into
// the folder given.
#include "listings/conjuntos.h"
#include "listings/frmlistados.h"
#include "listings/frmselcampos.h"
#include "listings/exportacionlistado.h"
#include "listings/impresionlistado.h"
#include "listings/ventanas.h"
#include "platform/os/reloj.h"
#include "platform/print/paintersurface.h"
#include "platform/print/surface.h"
#include "shell/configuracion.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/captura.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cstdio>


// Runs every capture in turn on one main window and gathers the outcomes in ok. Steps of the form
// "step && ok" put the step on the left, so it still runs after an earlier failure and as many
// images as possible are produced. It returns 0 when all steps succeeded, 1 when one failed and 2
// on wrong usage.
int main(int argc, char **argv)
{
    // Comes before the argument check because QApplication takes its own options, such as
    // -platform, out of argc; only the folder should then be left.
    QApplication app(argc, argv);
    print::installFontSubstitutions();
    if (argc != 2) {
        std::fprintf(stderr, "usage: capturas_listados FOLDER\n");
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    // Fixes the time at noon on 20 May 2026, so that anything drawn from the current date is the
    // same on each run. The dates inserted below all fall earlier in that year.
    os::RelojFijo reloj(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
    // The order of these locals matters: they are destroyed in reverse, so the main window goes
    // before the dialog provider, and the program folder outlives them both.
    TempProgramFolder folder;
    // No answer is queued here, because none of the steps below is expected to ask the user
    // anything.
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    testdb::openFirm(padre.sesion);
    // The last article has no stock and another VAT rate, so the rows are not all alike. A price
    // of 12.1 at 21 % is 10 without VAT.
    testdb::ejecutar(padre.sesion,
                     "INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, STK_ART, IVA_ART) VALUES "
                     "('AB12', 'Tornillo largo', 'Ferreteria', 7.5, 12.1, 100, 21), "
                     "('AB13', 'Tuerca', 'Ferreteria', 0.2, 0.5, 50, 21), ('CF01', 'Cafe solo', 'Bar', 0.3, 1.2, 0, 10)");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI) VALUES (1, 'GARCIA PEREZ, ANA', "
                                   "'12345678Z'), (2, 'TALLERES DEL NORTE SL', 'B1234567')");
    // The second customer has two invoices and the first has one, so a listing by customer has
    // something to add up.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1), "
                                   "(2, '2026-03-01', 2), (3, '2026-04-11', 2)");
    // The first value of each row matches an invoice number above. Units by price give 200 for
    // invoice 1 (100 + 2 x 50), 1205 for invoice 2 and 3600 for invoice 3. Invoice 1 mixes two VAT
    // rates, and invoice 2 alone has a retention and a REQ.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) VALUES "
                                   "(1, 1, 100, 21, 0, 0), (1, 2, 50, 10, 0, 0), (2, 10, 120.5, 21, 15, 5.2), "
                                   "(3, 3, 1200, 21, 0, 0)");
    // Two tickets share a day and the third falls on the next, so a listing per day has one row
    // that groups and one that does not.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-04-01'), (2, '2026-04-01'), "
                                   "(3, '2026-04-02')");
    // Each ticket has a single line with a VAT rate of its own (21, 10 and 4), which gives the VAT
    // table several rates to show.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTTICK (COD_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) VALUES "
                                   "(1, 2, 12.10, 10, 21), (2, 1, 10, 0, 10), (3, 1, 5.20, 0, 4)");
    // The geometry is set by hand first, so the window fills the screen even on a platform that
    // does not carry out the maximising.
    padre.setGeometry(padre.screen()->availableGeometry());
    padre.showMaximized();
    padre.activateWindow();

    // This one window serves all the listings until the menu is used. Each Cargar_Campos call
    // loads another listing into it.
    FrmSelCampos &w = FrmSelCampos::Instancia(padre);
    // The name must be one that Conjunto knows, since its result is dereferenced at once.
    w.Cargar_Campos(*Listados::Conjunto("Cargar_Campos_Articulos"));
    w.Mostrar_Seleccion_Campos();
    for (int i : {1, 2, 5, 8}) {
        w.Campo[i]->setChecked(true);
        // In Qt setChecked does not emit clicked, so the handler of a user's click is called by
        // hand after each tick.
        w.Campo_Click(i);
    }
    bool ok = testdb::capturar(padre, destino.filePath(QStringLiteral("preparacion.png")));

    w.Cargar_Campos(*Listados::Conjunto("Cargar_Campos_Documentos_Venta"));
    // The listing type and the heading are set by hand here, after the fields are loaded; further
    // down the menu entries open the window instead.
    w.Tipo_Listado = "FICOMP";
    w.Mostrar_Seleccion_Campos();
    w.LblListado->setText("Listado de Facturas de Ingresos - Completo");
    for (int i : {1, 2, 3}) {
        w.Campo[i]->setChecked(true);
        w.Campo_Click(i);
    }
    // Has to come before the capture and the export below, which both show what this click put in
    // the viewer.
    ok = w.CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("listado.png"))) && ok;
    {
        // The same listing exported: its dates are dates.
        db::Connection conexion = Configuracion::Conexion_Empresa(padre.sesion);
        FrmListados &v = FrmListados::Instancia(padre);
        QString error;
        ok = Listados::Exportar_Listado(conexion, v.Datos_Listado(), v.DFormatoExcel(),
                                        destino.filePath(QStringLiteral("listado.xlsx")), &error) &&
             ok;
    }

    // The customers' totals between amounts: every box ticked and locked.
    w.Cargar_Campos(*Listados::Conjunto("LstFICantidades"));
    w.Mostrar_Seleccion_Campos();
    w.FraCantidades->show();
    // The limits are typed as text, as a user would, and before the capture so that the image
    // shows them.
    w.TxtCantIni->setText("200");
    w.TxtCantFin->setText("5000");
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("cantidades.png"))) && ok;
    ok = w.CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("cantidades_listado.png"))) && ok;

    // Tickets per day, with the VAT table.
    w.Cargar_Campos(*Listados::Conjunto("Cargar_Campos_Tickets"));
    w.Mostrar_Seleccion_Campos();
    w.Campo[1]->setChecked(true);
    w.Campo_Click(1);
    ok = w.CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("tickets.png"))) && ok;

    // The detailed ticket listing printed into tickets.pdf: each ticket's
    // lines under it, the totals and the VAT table.
    w.TicketDetallado = true;
    // Lists again with the same tick, because Datos_Listado() below must describe the detailed
    // listing and not the one per day.
    ok = w.CmdListar_Click() && ok;
    // Two connections, one for the rows and one for the lines printed under them. Both stay open
    // and serve the workshop listing at the end too.
    db::Connection filas = Configuracion::Conexion_Empresa(padre.sesion);
    db::Connection lineas = Configuracion::Conexion_Empresa(padre.sesion);
    QString error;
    const QString pdf = destino.filePath(QStringLiteral("tickets.pdf"));
    // The printer asks this function for its surface, which here is a PDF file instead of a
    // device. The path is captured by reference, so it must outlive the call.
    ok = Listados::Imprimir_Listado(filas, lineas, FrmListados::Instancia(padre).Datos_Listado(), 1,
                                    [&](QString *) { return print::PainterSurface::forPdf(pdf); }, &error) &&
         ok;

    // From the menu: the book of income and expenses and the workshop entries.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) VALUES "
                                   "('2026-02-01', 'FACTURA Nº 20260001 - GARCIA PEREZ, ANA', 100, 0), "
                                   "('2026-02-01', 'Gasolina', 0, 30.50), ('2026-03-15', 'Alquiler local', 0, 450)");
    // The second entry has a NULL repair date, so the listing also shows a job that is still open.
    testdb::ejecutar(padre.sesion,
                     "INSERT INTO T_ENTRADATALLER (COD_ENT, FECHA_ENT, NOMBRE_ENT, TEL_ENT, TIPOART_ENT, TIPO_ENT, "
                     "MOD_ENT, AVERIA_ENT, FECHAREP_ENT) VALUES "
                     "(20260001, '2026-01-02', 'GARCIA PEREZ, ANA', '600111222', 'Movil', 'Xiaomi', 'Redmi 12', "
                     "'Pantalla rota', '2026-01-09'), "
                     "(20260002, '2026-03-05', 'TALLERES DEL NORTE SL', '944000000', 'Portatil', 'Lenovo', "
                     "'ThinkPad E14', 'No enciende', NULL)");
    // Must run before the first trigger() below, which relies on the menu entries being tied to
    // their windows.
    Listings::Registrar_Ventanas(padre);
    padre.accion(QStringLiteral("Mnu_List_LibroGIComp"))->trigger();
    // The window is looked up among the main window's children, since the menu entry opened it and
    // trigger() returns nothing.
    FrmSelCampos *libro = padre.hija<FrmSelCampos>();
    for (int i : {1, 2, 3}) {
        libro->Campo[i]->setChecked(true);
        libro->Campo_Click(i);
    }
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("libro.png"))) && ok;
    ok = libro->CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("libro_listado.png"))) && ok;

    // The entry with the most filter frames.
    padre.accion(QStringLiteral("LstFcProv"))->trigger();
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("proveedor.png"))) && ok;

    padre.accion(QStringLiteral("MnuListadoEntradaTaller"))->trigger();
    // Looked up again after the new menu entry, rather than trusting the pointer obtained for the
    // book.
    FrmSelCampos *taller = padre.hija<FrmSelCampos>();
    for (int i : {1, 2, 5, 6, 9, 10}) {
        taller->Campo[i]->setChecked(true);
        taller->Campo_Click(i);
    }
    ok = taller->CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("taller_listado.png"))) && ok;
    const QString pdfTaller = destino.filePath(QStringLiteral("taller.pdf"));
    // Datos_Listado() is read afresh here, so the PDF holds the workshop listing that the click
    // above produced.
    ok = Listados::Imprimir_Listado(filas, lineas, FrmListados::Instancia(padre).Datos_Listado(), 1,
                                    [&](QString *) { return print::PainterSurface::forPdf(pdfTaller); }, &error) &&
         ok;
    return ok ? 0 : 1;
}
