#pragma once
// What every measure program needs: the firm of its folder and its peak memory.

#include "platform/db/connection.h"

#include <optional>

namespace bench {

// The process's peak resident memory in KB.
long peakKb();

// Creates firm 1 in the current folder ("1.UDL" naming "1.mdb") with every
// table of a firm and no rows; nullopt (the reason printed) on failure.
std::optional<db::Connection> nuevaEmpresa();

}  // namespace bench
