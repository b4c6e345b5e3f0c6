#pragma once
// Settings of the program installation, kept in "Mostrador.ini" of the program
// folder (not in a firm's configuration): the backup FTP server and the
// address of the version file.
//
//   [Copias]
//   Servidor=copias.example.com      (host, or host:port)
//   [Actualizaciones]
//   Version=https://www.example.com/web/descargas/version.inf
//   [Programas]
//   TecladoPantalla=onboard          (the on-screen keyboard of the bar till)

#include <QString>

namespace Ajustes {

inline const QString Fichero = QStringLiteral("Mostrador.ini");

QString Servidor_Copias();
QString Direccion_Version();
// The on-screen keyboard command; "onboard" when none is set.
QString Teclado_Pantalla();

// Writes the settings file with empty values when there is none, so users
// find where to set them.
bool Crear_Si_Falta(QString *error);

}  // namespace Ajustes
