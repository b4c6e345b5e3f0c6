#pragma once
// The export of the article file for other programs: the first twelve columns
// of every article of the open firm go into the table T_ALMACEN of the
// exchange data base "ARTEXP.MDB", reached through the data-link file
// "ARTICULOSEXP.udl" of the program folder, and the exchange file is then
// copied to the user's home folder, where other programs pick it up.
//   0 COD_ART, 1 DES_ART, 2 FAM_ART, 3 PRO_ART, 4 PVD_ART, 5 MAR1_ART,
//   6 MAR2_ART, 7 PVP1_ART, 8 PVP2_ART, 9 STK_ART, 10 STKM_ART, 11 GAR_ART
// The picture and the VAT rate stay behind. Columns go across by position,
// values as they are stored.

#include "shell/sesion.h"

#include <QString>
#include <optional>

namespace Exportacion {

inline const QString EnlaceExportacion = QStringLiteral("ARTICULOSEXP.udl");
inline const QString BaseExportacion = QStringLiteral("ARTEXP.MDB");
inline const QString TituloExportar = QStringLiteral("Exportar Articulos");
constexpr int ColumnasExportadas = 12;

// Where the copy for other programs goes: "ARTEXP.MDB" in the user's home folder.
QString Destino_Copia();

// The path of the exchange data base file. The data-link file is written when
// it is missing, naming "ARTEXP.MDB"; nullopt (with `error`) when it cannot be
// read or does not name an SQLite file.
std::optional<QString> Fichero_Exportacion(QString *error);

// Replaces the rows of the exchange table with the firm's articles, in one
// transaction: on failure the exchange table keeps its earlier rows. The
// exchange data base and its table are created when missing. False with
// `error` when anything fails.
bool Llenar_Base_Exportacion(const Sesion &sesion, QString *error);

// The export as the main window's menu item runs it: fills the exchange data
// base, copies it to Destino_Copia() replacing an earlier copy, and tells the
// user where the articles are once the copy is in place. A failure is shown
// and nothing is copied. True when everything was done.
bool Exportar(const Sesion &sesion);

}  // namespace Exportacion
