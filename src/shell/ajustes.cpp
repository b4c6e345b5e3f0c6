/*
 * Reads the program's settings from an INI file and creates that file with starting values when it
 * does not exist. Each read opens the file's settings anew through valor, so nothing is cached
 * here between calls.
 */
#include "shell/ajustes.h"

#include "platform/os/programfolder.h"

#include <QSettings>

namespace Ajustes {

namespace {
QString valor(const QString &clave)
{
    QSettings ajustes(os::pathOf(Fichero), QSettings::IniFormat);
    return ajustes.value(clave).toString().trimmed();
}
}  // namespace

QString Servidor_Copias() { return valor(QStringLiteral("Copias/Servidor")); }

QString Direccion_Version() { return valor(QStringLiteral("Actualizaciones/Version")); }

QString Teclado_Pantalla()
{
    const QString comando = valor(QStringLiteral("Programas/TecladoPantalla"));
    // A missing key and a blank one look the same after trimming, and both fall back to the
    // default command.
    return comando.isEmpty() ? QStringLiteral("onboard") : comando;
}

bool Crear_Si_Falta(QString *error)
{
    // An existing file is left untouched, even if it lacks some keys.
    if (os::fileExists(Fichero))
        return true;
    QSettings ajustes(os::pathOf(Fichero), QSettings::IniFormat);
    ajustes.setValue(QStringLiteral("Copias/Servidor"), QString());
    ajustes.setValue(QStringLiteral("Actualizaciones/Version"), QString());
    ajustes.setValue(QStringLiteral("Programas/TecladoPantalla"), QStringLiteral("onboard"));
    // setValue may only change memory; sync forces the write, so that the status tested next
    // reflects it.
    ajustes.sync();
    if (ajustes.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("No se puede escribir %1").arg(Fichero);
        return false;
    }
    return true;
}

}  // namespace Ajustes
