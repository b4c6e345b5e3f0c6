// Screenshots of the listings, to be looked at: the preparation window of the
// article listing, and the viewer of an invoice listing with its totals and
// VAT breakdown, over a fresh firm in a temporary program folder. Writes
// preparacion.png and listado.png into the folder given.
#include "listings/conjuntos.h"
#include "listings/frmlistados.h"
#include "listings/frmselcampos.h"
#include "platform/print/surface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/captura.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cstdio>


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    print::installFontSubstitutions();
    if (argc != 2) {
        std::fprintf(stderr, "usage: capturas_listados FOLDER\n");
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    testdb::openFirm(padre.sesion);
    testdb::ejecutar(padre.sesion,
                     "INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, STK_ART, IVA_ART) VALUES "
                     "('AB12', 'Tornillo largo', 'Ferreteria', 7.5, 12.1, 100, 21), "
                     "('AB13', 'Tuerca', 'Ferreteria', 0.2, 0.5, 50, 21), ('CF01', 'Cafe solo', 'Bar', 0.3, 1.2, 0, 10)");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI) VALUES (1, 'GARCIA PEREZ, ANA', "
                                   "'12345678Z'), (2, 'TALLERES DEL NORTE SL', 'B1234567')");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1), "
                                   "(2, '2026-03-01', 2), (3, '2026-04-11', 2)");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA) VALUES (1, 1, 100, 21), "
                                   "(1, 2, 50, 10), (2, 10, 120.5, 21), (3, 3, 1200, 21)");
    padre.setGeometry(padre.screen()->availableGeometry());
    padre.showMaximized();
    padre.activateWindow();

    FrmSelCampos &w = FrmSelCampos::Instancia(padre);
    w.Cargar_Campos(*Listados::Conjunto("Cargar_Campos_Articulos"));
    w.Mostrar_Seleccion_Campos();
    for (int i : {1, 2, 5, 8}) {
        w.Campo[i]->setChecked(true);
        w.Campo_Click(i);
    }
    bool ok = testdb::capturar(padre, destino.filePath(QStringLiteral("preparacion.png")));

    Listados::ConjuntoColumnas c;
    c.Tipo_Listado = "FICOMP";
    c.Encabezado = "Listado de Facturas de Ingresos - Completo";
    c.Orden0 = "Codigo";
    c.Campo = {"Codigo", "Fecha", "Cliente", "NIF/CIF"};
    c.DCampos = {"COD_FACTV", "FECHA", "NOMBRE", "DNI"};
    c.DField = c.DCampos;
    c.Clases = {Listados::Clase::Numero, Listados::Clase::Fecha, Listados::Clase::Texto, Listados::Clase::Texto};
    c.Linea = {8, 9, 40, 9};
    while (c.Linea.size() < Listados::MaxCampos)
        c.Linea << 0;
    c.Linea << 9 << 8 << 9;
    c.Cantidades = {"Base Imp", "IVA", "Total"};
    c.TCampos = {"SUM(CENTIMOS(PREUNID*UNID)) AS S_BASE", "SUM(CENTIMOS(PREUNID*UNID*(IVA/100.0))) AS S_IVA",
                 "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA)/100.0))) AS S_TOTAL"};
    c.TField = {"S_BASE", "S_IVA", "S_TOTAL"};
    c.DJustif = QList<int>(Listados::MaxCampos, 0) << 1 << 1 << 1;
    c.DFormato = QStringList(Listados::MaxCampos) << "###,###,##0.00" << "###,###,##0.00" << "###,##0.00";
    c.DFormatoTipoExcel = c.DFormato;
    c.Totales_en_Columnas = true;
    w.Cargar_Campos(c);
    w.Mostrar_Seleccion_Campos();
    for (int i : {1, 2, 3}) {
        w.Campo[i]->setChecked(true);
        w.Campo_Click(i);
    }
    ok = w.CmdListar_Click() && ok;
    ok = testdb::capturar(padre, destino.filePath(QStringLiteral("listado.png"))) && ok;
    return ok ? 0 : 1;
}
