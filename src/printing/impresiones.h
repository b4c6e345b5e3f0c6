#pragma once
// Print procedures shared by every printout.

struct Sesion;

namespace Impresiones {

// Kicks the cash drawer on the port `APERTURA_CAJON` when
// `SECUENCIA_APERTURA_CAJON` names a known model. The port is a device path
// ("LPT<n>" and "COM<n>" stand for /dev/lp<n-1> and /dev/ttyS<n-1>); empty
// means no drawer. Failures end the kick silently. `flag` is not read.
void Abrir_Cajon(const Sesion &sesion, bool &flag);

}  // namespace Impresiones
