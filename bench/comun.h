#pragma once
// What every measure program needs: the firm of its folder and its peak memory.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct Sesion;

namespace bench {

// The process's peak resident memory in KB.
long peakKb();

// The processor time the process has used, in seconds: what a measure takes
// here alone, on a machine whose other work comes and goes. With
// MOSTRADOR_BENCH_SERVIDOR naming a data-base server's main process (as
// bench/servidor.sh sets it), the time the server spends on the folder's
// firm is added: the work the program has the server do is part of what it
// costs.
double cpuSeconds();

// Whether a measure taking the best of its rounds goes on to round `ronda`
// (from 0) when its rounds started at processor time `inicio`: three rounds,
// and more, up to fifteen, while they have taken under a second (the best
// of a handful of ten-millisecond runs says little).
bool otraRonda(int ronda, double inicio);

// Creates firm 1 in the current folder ("1.UDL" naming "1.mdb") with every
// table of a firm and no rows; nullopt (the reason printed) on failure.
std::optional<db::Connection> nuevaEmpresa();

// The start every measure program shares: `<folder> prepare <rows>` makes
// the folder and runs `preparar` with <rows> (the program's exit code comes
// back in `salida`); `<folder> <measure>` makes the folder current and gives
// the measure's name. nullopt when the program is to end with `salida`.
std::optional<QString> empezar(int argc, char **argv, const std::function<bool(int)> &preparar, int &salida);

// Makes firm 1 (see nuevaEmpresa) with the chart `plan` (code, name; an
// account the template's chart holds keeps its row there) and
// a journal "T_2024" of `filas` lines: entries of two lines spread over the
// year, the debit line of entry n on cuenta(n, 0) and its credit line on
// cuenta(n, 1), both of importe(n). False (the reason printed) on failure.
bool nuevoDiario(const QList<std::pair<QString, QString>> &plan, int filas,
                 const std::function<QString(int, int)> &cuenta, const std::function<double(int)> &importe);

// The firm of the folder ("1.UDL") opened for `sesion`, whose DB_FILE it
// sets; nullopt (the reason printed) when it cannot be opened.
std::optional<db::Connection> abrirEmpresa(Sesion &sesion);

// The same with stock control on.
std::optional<db::Connection> empresaConStock(Sesion &sesion);

}  // namespace bench
