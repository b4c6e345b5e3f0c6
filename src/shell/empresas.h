#pragma once
// The firm catalogue and the single-user opening, closing and release of a
// firm through the working slots.
//
// Opening copies "<code>.MDB" into the first suitable slot's working data base
// and marks the firm "EN USO"; closing copies the working data base back and
// frees both. Each step that could leave the catalogue half-changed runs in
// one transaction, and a copy that fails changes nothing.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace Empresas {

inline const QString Libre = QStringLiteral("LIBRE");
inline const QString EnUso = QStringLiteral("EN USO");
inline const QString SinFichero = QStringLiteral("NO_FILE");

struct Empresa {
    int COD_EMP = 0;
    QString NOMBRE_EMP;
    QString DNI;
    QString DIRECCION;
    QString CP;
    QString POBLACION;
    QString ESTADO;
    QVariant DECIMALES;  // null when not given
};

// A connection to the catalogue through "Empresas.udl".
db::Connection Catalogo();

std::optional<Empresa> Leer(db::Connection &catalogo, int codigo);

// Decimals of unit prices: the firm's DECIMALES, 2 when empty.
qint16 Decimales(const Empresa &empresa);

struct Apertura {
    // Abandonada: "EN USO", but no session has it open any more (a killed
    // program); the release frees it.
    enum class Resultado { Abierta, EnUso, Abandonada, SinAccesos, Error } resultado = Resultado::Error;
    QString F_ACCESS;  // the slot's data-link file: the session's DB_FILE
    QString error;
};

// Takes a slot for the firm, copies its data base into it and marks it "EN
// USO". Only a firm whose state is exactly "LIBRE" opens; the test and the
// change are one conditional update, so two stations never both open it.
Apertura Abrir(int codigo);

// Copies the working data base of the session's slot back over the firm's
// data base, frees the slot and marks the firm "LIBRE". When the copy fails
// nothing is freed (the working copy stays for the release) and false is
// returned with `error`.
bool Cerrar(const QString &dbFile, const QString &cfgFile, QString *error);

// Recovers a firm left "EN USO" by an abnormal end: the slot's working copy
// goes back over the firm's data base, the slot is freed and the firm marked
// "LIBRE". A firm that is not exactly "EN USO" is left alone (returns true).
bool Liberar(int codigo, QString *error);

// ---- The catalogue window's operations --------------------------------

// The code proposed for a new firm: the highest code plus one, 1 for an empty
// catalogue. nullopt (with `error`) past 32767 or when the catalogue fails.
std::optional<int> Siguiente_Codigo(QString *error);

// A firm from the texts of the window's eight boxes (code, name, NIF,
// address, post code, town, state, decimals). The code and the decimals must
// be whole numbers (1..32767 and 0..4); nullopt with a message otherwise.
std::optional<Empresa> Desde_Textos(const QStringList &cajas, QString *error);

// Creates a firm: its row, "<code>.mdb" from the template data base,
// "<code>.CFG" from the template configuration and its data-link file. A code in use, or files of
// that code already in the folder, are refused: nothing is overwritten.
bool Crear(const Empresa &empresa, QString *error);

// Rewrites the row of the firm coded `codigoAnterior` (its code may change;
// no file is renamed).
bool Modificar(int codigoAnterior, const Empresa &empresa, QString *error);

// Deletes the firm's data base, its configuration and data-link files and its row. A firm
// "EN USO" is refused.
bool Borrar(int codigo, QString *error);

// The file names of a firm.
inline QString BaseDatos(int codigo) { return QString::number(codigo) + QStringLiteral(".MDB"); }
inline QString Configuracion(int codigo) { return QString::number(codigo) + QStringLiteral(".CFG"); }
// The data-link file the multi-user mode opens the firm through.
inline QString EnlaceDatos(int codigo) { return QString::number(codigo) + QStringLiteral(".UDL"); }

// Writes "<code>.UDL" naming "<code>.mdb" when the firm has none.
bool Crear_Enlace(int codigo, QString *error);

}  // namespace Empresas
