#pragma once
// Workshop entries (T_ENTRADATALLER) and their state history
// (T_ESTADOS_ENTRADAS): numbering, reading, saving and deletion. The list
// and the card gather boxes and report; the rules are here.

#include "platform/db/connection.h"
#include "receipts_workshop/numerados.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace Entradas {

// The columns of T_ENTRADATALLER, in the table's order.
inline constexpr int NumColumnas = 18;
enum Columna {
    C_COD_ENT, C_FECHA_ENT, C_NOMBRE_ENT, C_TEL_ENT, C_TIPO_ENT, C_MOD_ENT, C_NS_ENT, C_AVERIA_ENT, C_OBSER_ENT,
    C_REPAR_ENT, C_TOTAL_ENT, C_ESTADO_ENT, C_DNI_ENT, C_FECHAREP_ENT, C_ACCESORIOS_ENT, C_CORREO_ENT,
    C_TIPOART_ENT, C_ENGARANTIA_ENT
};
const QStringList &Nombres_Columnas();
// "COD_ENT, FECHA_ENT, ..." (all eighteen).
QString Columnas();

// The most characters each text column holds; a text of several lines counts
// the CR and the LF of each line end.
inline constexpr int LargoTexto = 255;
// The caption of each of the card's sixteen boxes, by index, and of its two
// lists (at the positions of their columns).
QString Rotulo(int columna);

// The six repair states, by the index of their button on the card.
const QStringList &Estados();
// The state a card saved without one gets.
QString Estado_Entrada();

// One entry as stored: its columns by position. Empty columns hold nothing
// (a null QVariant); dates are QDate, the total a double.
struct Entrada {
    std::array<QVariant, NumColumnas> c;
    qint32 numero() const { return c[C_COD_ENT].toInt(); }
};

// The number a new entry takes: the highest stored plus one; for an empty
// table `hoy`'s year times ten thousand plus one. nullopt (with `error`)
// when the data base fails or no number is left.
std::optional<qint32> Siguiente_Numero(db::Connection &conexion, const QDate &hoy, QString *error);

// The statement that reads one entry, its number the one parameter.
QString Consulta_Entrada();
// Entry `numero`; nullopt when it is not stored (`error` empty) or the data
// base fails (`error` filled).
std::optional<Entrada> Leer(db::Connection &conexion, qint32 numero, QString *error);

// The card's boxes as typed, by their index: 0 to 15 are the columns of the
// same position; then the device kind and the guarantee lists.
struct Cajas {
    std::array<QString, 16> txt;
    QString tipo, garantia;
};
// What the boxes hold as an entry, or the message naming the box that holds
// no valid value (an entry or repair date that is not a date, a total that is
// not a number, a text longer than its column). The total is rounded half
// away from zero to cents; empty boxes leave their columns empty.
struct Lectura {
    std::optional<Entrada> entrada;
    QString error;
};
Lectura Leer_Cajas(const Cajas &cajas);

using Resultado = Numerados::Resultado;

// The message naming the box of the first text of `entrada` longer than its
// column holds; empty when each fits.
QString Texto_Largo(const Entrada &entrada);

// Stores `entrada`, as a new entry with `nueva`, else over the stored entry
// of its number. An entry without a state gets "Entrada" and a history row
// "Entrada" dated `hoy`, in the same transaction as the entry: either both
// are written or neither. A new entry whose number another has is refused
// (NumeroRepetido); an entry that is no longer stored is not written
// (NoExiste); a text longer than its column is not written either (Error,
// with Texto_Largo's message). `error` holds the engine's text on Error.
Resultado Guardar(db::Connection &conexion, const Entrada &entrada, bool nueva, const QDate &hoy, QString *error);

// Deletes entry `numero` and every history row of its number, in one
// transaction; false with the engine's text on failure.
bool Borrar(db::Connection &conexion, qint32 numero, QString *error);

// One row of an entry's history.
struct Estado {
    qint32 ID_ESTADO = 0;
    QString COD_ESTADO_ENT;
    QDate FECHA_ESTADO;
    QString DESC_ESTADO;
};
// The history of the entry numbered `numero` (as text), by date and then by
// identifier; nullopt with `error` when the data base fails.
std::optional<std::vector<Estado>> Historial(db::Connection &conexion, const QString &numero, QString *error);
// Records state `estado` of entry `numero` (as text) on `fecha`; gives the
// row's identifier, or nullopt with `error`.
std::optional<qint32> Anotar_Estado(db::Connection &conexion, const QString &numero, const QDate &fecha,
                                    const QString &estado, QString *error);
// Deletes the history rows `ids`, all or none; false with `error`.
bool Borrar_Estados(db::Connection &conexion, const QList<qint32> &ids, QString *error);

}  // namespace Entradas
