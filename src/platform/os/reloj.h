#pragma once
// The program's one clock: every "today" and "now" of the program comes from
// here, so a test can set the day and time the program lives in.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace os {

// The current date and time: the computer's, unless a test has set its own.
QDateTime ahora();
QDate hoy();
QTime horaActual();

// While it lives, the program's clock reads `momento` (tests). Setting one
// inside another restores the outer one at the end.
class RelojFijo {
public:
    explicit RelojFijo(const QDateTime &momento);
    ~RelojFijo();
    RelojFijo(const RelojFijo &) = delete;
    RelojFijo &operator=(const RelojFijo &) = delete;

private:
    QDateTime anterior_;
};

}  // namespace os
