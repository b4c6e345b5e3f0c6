/*
 * Reads the time from one stored moment when it is valid, otherwise from the computer; date and
 * time of day both derive from ahora().
 */
#include "platform/os/reloj.h"

namespace os {

namespace {

// Invalid: the computer's clock.
QDateTime fijado;

}  // namespace

QDateTime ahora() { return fijado.isValid() ? fijado : QDateTime::currentDateTime(); }
QDate hoy() { return ahora().date(); }
QTime horaActual() { return ahora().time(); }

// The old value is saved before it is overwritten, so nested objects must be destroyed in reverse
// order.
RelojFijo::RelojFijo(const QDateTime &momento) : anterior_(fijado) { fijado = momento; }
RelojFijo::~RelojFijo() { fijado = anterior_; }

}  // namespace os
