/*
 * Opens, closes and releases firms from the selection window, turning each outcome of the Empresas
 * functions into a message or an open session. Command1_Click takes a slot and hands its data-link
 * file to completarApertura; Cerrar_Empresa later copies the slot back, using the file names kept
 * in the session. A firm whose closing copy fails stays marked as in use, and Command2_Click is
 * the way to recover it.
 */
#include "shell/frmabrirempresa.h"

#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"
#include "platform/ui/dialogs.h"
#include "shell/configuracion.h"
#include "shell/empresas.h"
#include "shell/frmpadre.h"

#include <QToolButton>
#include <stdexcept>

FrmAbrirEmpresa::FrmAbrirEmpresa(FrmPadre &padre) : SeleccionEmpresa(padre)
{
    setObjectName(QStringLiteral("FrmAbrirEmpresa"));
    connect(Command2, &QToolButton::clicked, this, &FrmAbrirEmpresa::Command2_Click);
}

void FrmAbrirEmpresa::Form_Load()
{
    SeleccionEmpresa::Form_Load();
    Comprobar_Version();
}

// A missing or empty file, another version in its first line, or a line that Valor_Linea_Config
// throws on all lead to the write at the end, which leaves the file with one quoted VERSION line.
void FrmAbrirEmpresa::Comprobar_Version()
{
    const QString linea = text::quoted(QStringLiteral("VERSION=") + VersionPrograma);
    const auto actual = text::readLines(os::pathOf(QStringLiteral("version.txt")));
    if (actual && !actual->isEmpty()) {
        try {
            if (Configuracion::Valor_Linea_Config(actual->first()) == VersionPrograma)
                return;
        } catch (const std::invalid_argument &) {
            // an unreadable version line is rewritten
        }
    }
    text::writeLines(os::pathOf(QStringLiteral("version.txt")), {linea});
}

void FrmAbrirEmpresa::Command1_Click()
{
    if (!hayEmpresas())
        return;
    const int codigo = codigoActual();
    const Empresas::Apertura apertura = Empresas::Abrir(codigo);
    // Each case but Abierta returns here, so the code below the switch runs with a slot taken and
    // the firm marked as in use.
    switch (apertura.resultado) {
    case Empresas::Apertura::Resultado::EnUso:
        ui::msgBox(QStringLiteral("Esta empresa esta siendo usada por otro usuario, no puede ser abierta."),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Empresa Abierta"));
        Refrescar();
        return;
    case Empresas::Apertura::Resultado::Abandonada:
        ui::msgBox(QStringLiteral("Esta empresa quedo abierta por una salida anormal del programa. Liberela con el "
                                  "boton de desbloqueo antes de abrirla."),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Empresa Abierta"));
        Refrescar();
        return;
    case Empresas::Apertura::Resultado::SinAccesos:
        ui::msgBox(QStringLiteral("no hay accesos disponibles"));
        return;
    case Empresas::Apertura::Resultado::Error:
        ui::msgBox(QStringLiteral("No se ha podido abrir la empresa: %1").arg(apertura.error), ui::Buttons::Ok,
                   ui::Icon::Critical);
        Refrescar();
        return;
    case Empresas::Apertura::Resultado::Abierta:
        break;
    }
    // When the opening cannot be completed the slot must be given back at once; otherwise the firm
    // would stay in use with nobody working in it.
    if (!completarApertura(codigo, apertura.F_ACCESS)) {
        QString error;
        Empresas::Cerrar(apertura.F_ACCESS, Empresas::Configuracion(codigo), &error);
        Refrescar();
    }
}

void FrmAbrirEmpresa::Cerrar_Empresa()
{
    Sesion &s = padre_.sesion;
    // An empty CFG_FILE stands for no open firm, so a repeated call does nothing.
    if (s.CFG_FILE.isEmpty())
        return;
    // The firm's connections that wait idle go with its session.
    db::Connection::closeKept();
    QString error;
    if (!Empresas::Cerrar(s.DB_FILE, s.CFG_FILE, &error))
        ui::msgBox(QStringLiteral("No se han podido guardar los datos de la empresa: %1\n\n"
                                  "La copia de trabajo se conserva. Use el boton de desbloqueo de la seleccion de "
                                  "empresa para recuperarla.")
                       .arg(error),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
    // Cleared even after a failed copy: the user has been told, and the slot and the firm's state
    // wait for the release.
    s.CFG_FILE.clear();
    descargar();
}

void FrmAbrirEmpresa::Command2_Click()
{
    const bool si = ui::askYesNo(
        QStringLiteral("Liberacion de Empresa Bloqueada. Se utiliza solo cuando una empresa ha quedado bloqueada debido a "
                       "una salida anormal del programa, debe estar seguro que la empresa no esta siendo utilizada por "
                       "ningun otro usuario. ¿Desea Liberar Esta Empresa?"),
        QStringLiteral("Liberacion de Empresa"));
    if (!si || !hayEmpresas() || estadoActual() != Empresas::EnUso)
        return;
    QString error;
    if (!Empresas::Liberar(codigoActual(), &error))
        ui::msgBox(QStringLiteral("No se ha podido liberar la empresa: %1").arg(error), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
    Refrescar();
}
