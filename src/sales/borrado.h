#pragma once
// Deleting a whole document (sales or purchase) from its list: its lines, then its
// header, and, when the user agrees, the units of its article lines given
// back to stock first, all in one transaction. The questions are the list
// window's; the answers come in as arguments.

#include "sales/documentos.h"
#include "shell/sesion.h"

namespace Borrado {

// Whether deleting a document of `tipo` asks to give its stock back: stock
// control on, and a kind that gives stock back (invoices, delivery notes).
bool Pregunta_Stock(const Sesion &sesion, const Documentos::TipoDocumento &tipo);

// Deletes document `numero` of `tipo`. With `devolverStock` (the user's
// answer; it counts only where Pregunta_Stock holds) each article line adds
// its units, as a whole number rounded half to even, to its article's stock:
// a line of 3 gives 3 back, one of -2 takes 2, a free line nothing.
// In multi-user mode the document's lock is taken for the deletion and let
// go after it; a document held by another station (or an open editor) is not
// deleted and the user is warned "El registro esta en uso actualmente por otro
// usuario, espere a que sea liberado". Serial numbers sold on its lines keep
// their marks. A failure is told to the user and deletes nothing. True when
// the document was deleted.
bool Borrar_Documento(db::Connection &conexion, const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                      qint64 numero, bool devolverStock);

}  // namespace Borrado
