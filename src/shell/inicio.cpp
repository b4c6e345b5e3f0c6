/*
 * Decides between single-user and multi-user mode, stores the answer in the session and then opens
 * the firm-selection window; the mode comes first because ventanaSeleccion gives the window of the
 * working mode.
 */
#include "shell/inicio.h"

#include "platform/os/programfolder.h"
#include "shell/frmpadre.h"
#include "shell/seleccionempresa.h"

#include <QFile>

QString Version_Programa() { return QStringLiteral(MOSTRADOR_VERSION_TEXT); }

bool Leer_Modo_Multiusuario(const QString &fichero)
{
    QByteArray primera;
    {
        QFile modo(os::pathOf(fichero));
        if (!modo.open(QIODevice::ReadOnly))
            return false;
        // Only the first line counts; its end is CR LF, CR or LF.
        const QByteArray inicio = modo.read(64);
        // "YES" followed by CR LF stops at 3 and matches; "YES " keeps its space and does not.
        qsizetype fin = 0;
        while (fin < inicio.size() && inicio.at(fin) != '\r' && inicio.at(fin) != '\n')
            ++fin;
        primera = inicio.left(fin);
    }
    return primera == "YES";
}

void Iniciar_Programa(FrmPadre &padre)
{
    padre.sesion.MULTIUSER = Leer_Modo_Multiusuario();
    SeleccionEmpresa *seleccion = padre.ventanaSeleccion();
    seleccion->VersionPrograma = Version_Programa();
    seleccion->setEnabled(true);
    seleccion->show();
}
