#pragma once
// The installation data of a program folder: the firm catalogue reached
// through "Empresas.udl" with its working slots, the template data base
// "TALVERINOSADO.MDB", the template configuration "CONFIG.CFG" and an example
// firm. On first start in an empty folder everything is created; later starts
// create only what is missing and never overwrite a file.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace Instalacion {

constexpr int NumAccesos = 10;

inline const QString Catalogo = QStringLiteral("Empresas.udl");
inline const QString Plantilla = QStringLiteral("TALVERINOSADO.MDB");
inline const QString PlantillaConfig = QStringLiteral("CONFIG.CFG");

// Creates what is missing. False with `error` naming the file that failed.
bool Preparar(QString *error);

// Builds a firm data base with every table of the program into `fichero`
// (replacing nothing: the file must not exist).
bool Crear_Base_Empresa(const QString &fichero, QString *error);

// Adds to a firm data base the tables of the program it lacks (a data base
// made by an earlier version), with the rows those tables start with. Tables
// it has are left as they are.
bool Completar_Base(db::Connection &conexion, QString *error);

// The 48 lines of the template configuration.
QStringList Lineas_Config_Plantilla();

}  // namespace Instalacion
