/*
 * Connects the main window's named launchers to the master-file windows. Nothing is opened at
 * registration: each launcher runs its body when called, and most look for an existing child
 * window first, create one if there is none, and show it. The families window doubles as a picker,
 * so its tag and receiver are set on every opening. The article export opens no window here and
 * works from the main window's session.
 */
#include "masterfiles/ventanas.h"

#include "masterfiles/exportacion.h"
#include "masterfiles/frmalmacen.h"
#include "masterfiles/frmclientes.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/frminsertarenalmacen.h"
#include "masterfiles/frmnserie.h"
#include "masterfiles/frmpersonal.h"
#include "masterfiles/frmproveedores.h"
#include "shell/frmpadre.h"

#include <QPointer>

namespace MasterFiles {

namespace {

// Shows the one instance of a party window with its table set.
template <class W>
void abrirParte(FrmPadre &padre, const QString &tabla)
{
    // Tabla is set only on creation and before the window is shown; reopening keeps the existing
    // window and its table.
    W *ventana = padre.hija<W>();
    if (!ventana) {
        ventana = new W(padre);
        ventana->Tabla = tabla;
    }
    padre.mostrarHija(ventana);
}

FrmFamilias *abrirFamilias(FrmPadre &padre, const QString &llamado, ReceptorFamilia *receptor)
{
    FrmFamilias *ventana = padre.hija<FrmFamilias>();
    if (!ventana)
        ventana = new FrmFamilias(padre);
    // Set even on a reused window: opening families from the menu after the article window used it
    // replaces that receiver with null, so a later choice does not go to the article window.
    ventana->Llamado = llamado;
    ventana->receptor = receptor;
    padre.mostrarHija(ventana);
    return ventana;
}

}  // namespace

// The launchers hold padre by reference, so it must outlive them.
void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("Clientes"), [&padre] { abrirParte<FrmClientes>(padre, QStringLiteral("T_CLIENTES")); });
    padre.setLanzador(QStringLiteral("Proveedores"),
                      [&padre] { abrirParte<FrmProveedores>(padre, QStringLiteral("T_PROVEEDORES")); });
    padre.setLanzador(QStringLiteral("Personal"), [&padre] { abrirParte<FrmPersonal>(padre, QStringLiteral("T_PERSONAL")); });
    padre.setLanzador(QStringLiteral("Familias"),
                      [&padre] { abrirFamilias(padre, QStringLiteral("PADRE"), nullptr); });
    padre.setLanzador(QStringLiteral("Articulos"), [&padre] {
        FrmAlmacen *ventana = padre.hija<FrmAlmacen>();
        if (!ventana) {
            ventana = new FrmAlmacen(padre);
            // A guarded pointer, which turns null by itself when the article window is destroyed.
            // The callback is installed once, with the window, and serves all its later openings.
            QPointer<FrmAlmacen> almacen = ventana;
            ventana->abrirFamilias = [&padre, almacen] {
                // The article window passes itself as receiver. With familias as the context of
                // the connection below, Qt drops the connection if the picker is destroyed first,
                // so the lambda does not touch a dead window.
                FrmFamilias *familias = abrirFamilias(padre, QStringLiteral("Almacen"), almacen.data());
                // The article window may close first: the picker then hands back to nobody.
                QObject::connect(almacen.data(), &QObject::destroyed, familias, [familias] { familias->receptor = nullptr; });
            };
        }
        padre.mostrarHija(ventana);
    });
    padre.setLanzador(QStringLiteral("Mnu_NSerie"), [&padre] { FrmNSerie::Abrir(padre); });
    // Both stay hidden with their menu items, as the main window keeps them.
    padre.setLanzador(QStringLiteral("ExportarArticulos"), [&padre] { Exportacion::Exportar(padre.sesion); });
    padre.setLanzador(QStringLiteral("ImportarArticulos"), [&padre] {
        FrmInsertarenAlmacen *ventana = padre.hija<FrmInsertarenAlmacen>();
        if (!ventana)
            ventana = new FrmInsertarenAlmacen(padre);
        padre.mostrarHija(ventana);
    });
}

}  // namespace MasterFiles
