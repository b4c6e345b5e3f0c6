// Deleting a sales document (see borrado.h).
#include "sales/borrado.h"

#include "platform/ui/dialogs.h"
#include "sales/stock.h"
#include "shell/bloqueos.h"

#include <stdexcept>

using Documentos::TipoDocumento;

namespace Borrado {

namespace {

void informarFallo(const QString &error)
{
    ui::msgBox(QStringLiteral("No se ha podido borrar el documento.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("Borrado de Registro"));
}

// The deletion itself, the same with or without locks. Each early return leaves the transaction
// uncommitted, so stock already given back is undone together with the deleted rows.
bool borrar(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo, qint64 numero,
            bool devolverStock)
{
    db::Transaction t(conexion);
    QString error;
    if (!t.isActive()) {
        informarFallo(conexion.lastError());
        return false;
    }
    // The stock goes first because it is worked out from the document's lines, which the next
    // statement deletes. The user's answer alone is not enough: the kind of document and the stock
    // control must allow it too.
    if (devolverStock && Pregunta_Stock(sesion, tipo) && !Stock::Devolver_Documento(
            conexion, {tipo.T_Articulos, QStringLiteral("REF"), QStringLiteral("UNID"), QStringLiteral("ID")}, numero,
            &error)) {
        informarFallo(error);
        return false;
    }
    // The chain stops at the first failure, so the commit is reached only when both the lines and
    // the header were deleted without error.
    if (!conexion.exec(QStringLiteral("DELETE FROM %1 WHERE COD_ART = ?").arg(tipo.T_Articulos), {numero}) ||
        !conexion.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tipo.T_Principal, tipo.Clave), {numero}) ||
        !t.commit()) {
        informarFallo(conexion.lastError());
        return false;
    }
    return true;
}

}  // namespace

bool Pregunta_Stock(const Sesion &sesion, const TipoDocumento &tipo)
{
    return tipo.Devuelve_Stock && Stock::Control_Stock(sesion);
}

bool Borrar_Documento(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo, qint64 numero,
                      bool devolverStock)
{
    QString error;
    // The names in `tipo` are put into the SQL text, where they cannot be bound as parameters, so
    // they are checked before any statement is built.
    if (!Documentos::Tablas_Validas(tipo, &error)) {
        informarFallo(error);
        return false;
    }
    // Without multi-user mode no lock is taken, and so none has to be released.
    if (!sesion.MULTIUSER)
        return borrar(conexion, sesion, tipo, numero, devolverStock);

    const QString registro = QString::number(numero);
    try {
        // One insert takes the lock, so no station opens the document while
        // it is being deleted.
        if (!BLOQUEOS::Bloquear_Registro(sesion, tipo.Zona, registro)) {
            // Reached when the lock was not obtained. The general message is shown only if the
            // record turns out not to be locked; otherwise the call with `true` is left to warn
            // the user.
            if (!BLOQUEOS::Registro_Bloqueado(sesion, tipo.Zona, registro, true))
                informarFallo(QStringLiteral("No se ha podido bloquear el documento."));
            return false;
        }
    } catch (const std::runtime_error &e) {
        informarFallo(QString::fromStdString(e.what()));
        return false;
    }
    // The result is kept rather than returned at once, so that the lock is let go after a failed
    // deletion as well.
    const bool borrado = borrar(conexion, sesion, tipo, numero, devolverStock);
    try {
        BLOQUEOS::Liberar_Bloqueo(sesion, tipo.Zona, registro);
    } catch (const std::runtime_error &e) {
        // The deletion stands; the lock row stays until the locks are released.
        ui::msgBox(QStringLiteral("El documento se ha borrado, pero su bloqueo no se ha podido liberar.\n") +
                       QString::fromStdString(e.what()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Borrado de Registro"));
    }
    return borrado;
}

}  // namespace Borrado
