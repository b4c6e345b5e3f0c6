#pragma once
// The firm's configuration file "<code>.CFG": 48 lines read by position, each
// one quoted item made of a key, "=" and the value (Windows-1252, CR LF).

#include "shell/sesion.h"

#include <QString>
#include <array>
#include <optional>

namespace ConfigEmpresa {

constexpr int NumLineas = 48;
using Valores = std::array<QString, NumLineas>;

// The key text of each line, "=" included ("CONTROL_STOCK= " on line 32).
const std::array<QString, NumLineas> &Claves();

// Loads the file named by CFG_FILE into the session's configuration members,
// line by line, and resets AnoActual to "T_" and the current year. A line
// that cannot be taken or converted ends the load there: earlier members are
// loaded, that one and the later ones keep what they held. Line 33 set to "1"
// starts "parcheo.bat" of the program folder, detached. Reports nothing.
// A sealed password that cannot be opened (no key file, or another user's)
// leaves FTP_PASSWORD empty and sets FTP_PASSWORD_SIN_ABRIR; a clear one, as
// older files hold it, is taken as it stands.
void Cargar_Valores(Sesion &sesion);

// The values of a file as its lines hold them, for the configuration window;
// line 25's password comes unprotected (empty when its seal cannot be opened).
// nullopt when the file cannot be read.
std::optional<Valores> Leer(const QString &fichero);

// The writing rules applied to the window's values before saving: empty size
// and line-count values become "0", an empty VAT becomes "21".
void Normalizar(Valores &valores);

// Writes the 48 lines (line 12 always "TRUE", line 25 protected); a line
// break inside a value is written as a blank. False and `error` when the file
// cannot be written.
bool Grabar(const QString &fichero, const Valores &valores, QString *error = nullptr);

}  // namespace ConfigEmpresa
