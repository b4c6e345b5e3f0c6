#pragma once
// The main window's "Listados" menu: each entry opens the preparation window
// with its listing's column set, kind, filter frames and heading.

#include <QString>

class FrmPadre;
class FrmSelCampos;

namespace Listings {

// Runs the entry `control` ("LstCliComp", "Mnu_List_LibroGIComp"...): the
// preparation window in its load state, then the entry's set, kind, frames
// and heading. nullptr when the entry is not a listing or its set is missing.
FrmSelCampos *Abrir_Listado(FrmPadre &padre, const QString &control);

// Wires every listing entry whose column set exists.
void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Listings
