#pragma once
// The two maintenance tools of the working year's journal: the renumbering
// of the entries in date order and the search for the first unbalanced
// entry from a given number upward. The window (FrmHerramientas) shows
// their progress and messages; these functions hold the rules.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Herramientas {

// The progress bar of the tools: a value from 0 to 100 and the label that
// goes with it ("37 %").
struct Progreso {
    double valor = 0;
    QString etiqueta = QStringLiteral("0 %");
};
using Aviso = std::function<void(const Progreso &)>;

// One step of `paso` over the bar: at 100 or more it stops at 100 ("100 %");
// otherwise the value grows by the step and the label shows the whole part
// of the new value (`etiquetaAntes`: of the value before the step).
void Avanzar(Progreso &p, double paso, bool etiquetaAntes);

struct Renumeracion {
    bool ok = false;
    QString error;           // why it failed (nothing changed)
    QList<qint64> retenidos; // the entries being typed that stopped it
    qint64 lineas = 0;       // lines read (0: nothing to renumber)
    qint64 escritas = 0;     // lines whose number changed
};

// Renumbers the entries of `tabla` in one transaction: its lines in order of
// date, then entry number (then ID, so that equal keys keep a fixed order);
// each run of lines with the same old number becomes one entry, numbered 1,
// 2, 3 ... in the order the runs come; only the lines whose number changes
// are written. Lines of entry -1 (the profit-and-loss printout's temporary
// result line) take no part and keep -1. `aviso` hears the bar at 0, then
// after each line's step.
// While a window of any station holds an entry number of the year (an entry
// being typed), nothing is renumbered: `retenidos` names them and `error`
// says so. No window takes a number from that check until the end.
Renumeracion Reorganizar_Asientos(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                                  const Aviso &aviso = {});

// The refusal that names the entries being typed.
QString Texto_Retenidos(const QList<qint64> &asientos);

struct Analisis {
    bool ok = false;
    QString error;
    bool hayAsientos = false;             // some entry number >= the start
    std::optional<qint32> descuadrado;    // the first unbalanced entry
    Progreso progreso;                    // the bar as the search leaves it
};

// Looks over every number from `desde` to the highest entry number of
// `tabla` (a number without lines counts as balanced) for the first entry
// whose debit and credit sums differ, in exact money. The progress follows
// the numbers looked at: step 100 / highest, and with a highest of 0 or
// less the bar goes to 100 at once.
Analisis Analizar_Descuadres(db::Connection &conexion, const QString &tabla, qint32 desde);

}  // namespace Herramientas
