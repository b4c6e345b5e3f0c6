#pragma once
// Print procedures shared by every printout: the firm header of an A4 page,
// the ticket headers of the two rolls and the cash-drawer kick.
//
// The headers print on a surface the caller has already opened, in
// millimetres; they neither start nor end a page.

#include <QImage>
#include <QString>
#include <QStringList>

struct Sesion;

class QComboBox;

namespace print {
class Surface;
}

namespace Impresiones {

// `texto` in pieces of at most `largo` characters for printing: a full-length
// piece whose last character is not a blank is cut after its last blank
// (keeping that blank), so no word is split; a full-length piece with no
// blank at all is cut at `largo`.
QStringList Partir_Texto(const QString &texto, int largo);

// `texto` with its top at `y` and, by the alignment code `horizontal` of
// Imprimir_Texto, its right edge, centre or left edge at `x`, in the current
// font or, when it would not lie between `izquierda` and `derecha`, in the
// largest smaller size (by half points) at which it does. The font size is
// left as it was.
void Imprimir_Texto_Ajustado(print::Surface &impresora, double x, double y, const QString &texto, int horizontal,
                             double izquierda, double derecha);

// Makes the printer called exactly `impresora` (letter case included) the
// current printer. When none is installed by that name, tells `aviso`
// (critical, title "Impresiones") and gives false.
bool Elegir_Impresora(const QString &impresora, const QString &aviso);

// Fills a printer list with the installed printers in the system's order,
// the first selected, then the one called exactly `preferida` when there is.
void Llenar_Impresoras(QComboBox *lista, const QString &preferida);

// The picture file `fichero` of the program folder. Throws
// std::runtime_error when it is missing or is not a picture.
QImage Imagen_Programa(const Sesion &sesion, const QString &fichero);

// The firm block at the top of an A4 page, centred on X 60 mm, in Verdana;
// leaves the surface in Verdana 12, not bold.
void Cabecera_Empresa_A4(const Sesion &sesion, print::Surface &impresora);

// The ticket header of the 80 mm roll (centred on X 33 mm) and of the narrow
// roll (X 25 mm): the firm's text in FUENTETICKETS, each line drawn smaller
// when it would not fit the width of the surface's page, or the picture
// LOGOTICKETS instead when it is set. A logo that cannot be loaded throws
// std::runtime_error.
void Cabecera_Ticket(const Sesion &sesion, print::Surface &impresora);
void Cabecera_Ticket_Mini(const Sesion &sesion, print::Surface &impresora);

// Kicks the cash drawer on the port `APERTURA_CAJON` when
// `SECUENCIA_APERTURA_CAJON` names a known model. The port is a device path
// ("LPT<n>" and "COM<n>" stand for /dev/lp<n-1> and /dev/ttyS<n-1>); empty
// means no drawer. Failures end the kick silently. `flag` is not read.
void Abrir_Cajon(const Sesion &sesion, bool &flag);

}  // namespace Impresiones
