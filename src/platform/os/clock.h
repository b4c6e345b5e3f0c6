#pragma once
// The program's clock: today's date as every window reads it. Tests set it to
// a fixed day; otherwise it is the system's date.

#include <QDate>
#include <optional>

namespace os {

QDate today();

// Fixes the date `today()` answers; nullopt gives the system's date back.
void setToday(std::optional<QDate> day);

}  // namespace os
