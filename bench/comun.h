#pragma once
// What every measure program needs: the firm of its folder and its peak memory.

#include "platform/db/connection.h"

#include <optional>

struct Sesion;

namespace bench {

// The process's peak resident memory in KB.
long peakKb();

// Creates firm 1 in the current folder ("1.UDL" naming "1.mdb") with every
// table of a firm and no rows; nullopt (the reason printed) on failure.
std::optional<db::Connection> nuevaEmpresa();

// Firm 1 of the current folder with stock control on: `sesion` pointed at it
// and a connection to it; nullopt (the reason printed) on failure.
std::optional<db::Connection> empresaConStock(Sesion &sesion);

}  // namespace bench
