#pragma once
// Backups of a firm's data base kept on the backup FTP server: the archive
// "<code>.zip" holding "<code>.mdb" under the firm's backup password, and the
// information file "info_<code>.txt" (the firm's name and the backup date).

#include <QDate>
#include <QString>

namespace Copias {

inline QString Archivo(int codigo) { return QString::number(codigo) + QStringLiteral(".zip"); }
inline QString Info(int codigo) { return QStringLiteral("info_%1.txt").arg(codigo); }
inline QString Base(int codigo) { return QString::number(codigo) + QStringLiteral(".mdb"); }

// Writes "info_<code>.txt": the name between double quotes and the date as
// #yyyy-mm-dd#, Windows-1252, CR LF.
bool Grabar_Info_Copia(int codigo, const QString &nombre, const QDate &fecha, QString *error = nullptr);
// Reads its two lines as they stand; lines that cannot be read stay as given.
void Leer_Info_Copia(int codigo, QString &linea1, QString &linea2);

// Packs a consistent copy of "<code>.mdb", taken through the engine, into
// "<code>.zip" with the password and reads the archive back whole before
// saying it is good.
bool Empaquetar(int codigo, const QString &password, QString *error);

// Unpacks "<code>.mdb" from "<code>.zip" into a temporary file and puts a
// checked copy of it in place of the firm's file. Refused while any station
// has the firm's data base open.
bool Desempaquetar(int codigo, const QString &password, QString *error);

}  // namespace Copias
