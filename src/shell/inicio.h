#pragma once
// Start-up: the working mode and the first window.

#include <QString>

class FrmPadre;

// The program's version text (year.month.day, two digits each).
QString Version_Programa();

// True when the first line of the mode file, without its line end, is exactly
// "YES". A missing, empty or unreadable file means single-user mode. The file
// is closed before this returns.
bool Leer_Modo_Multiusuario(const QString &fichero = QStringLiteral("MULTIUSER.DAT"));

// Chooses the mode and shows the firm-selection window of that mode. The main
// window exists from now on but is neither loaded nor shown.
void Iniciar_Programa(FrmPadre &padre);
