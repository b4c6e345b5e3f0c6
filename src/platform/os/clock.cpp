/*
 * Answers today's date from one stored day, or from the system when none is set.
 */
#include "platform/os/clock.h"

namespace os {

namespace {
// Built on first use, so it is ready even during static initialisation.
std::optional<QDate> &fijado()
{
    static std::optional<QDate> dia;
    return dia;
}
}  // namespace

QDate today() { return fijado().value_or(QDate::currentDate()); }

void setToday(std::optional<QDate> day) { fijado() = day; }

}  // namespace os
