#pragma once
// Printouts on the ticket roll. A roll has no pages: the printout is laid
// out first, on a surface as tall as it needs, and then sent to the ticket
// printer as one page exactly as long as its content, the paper feed
// included, so the printer cuts right below it.

#include "platform/print/recordingsurface.h"

#include <QString>
#include <QStringList>
#include <functional>

struct Sesion;

namespace Rollo {

// Roll widths in millimetres.
inline constexpr double Ancho = 80;
inline constexpr double AnchoMini = 57;
// Paper left below the lowest line, so that glyphs reaching as deep as their
// font allows (below the line's own height) still stand on the roll, also
// where the printer's page length is rounded to whole points.
inline constexpr double Holgura = 1;

// The long line of a roll's description split into pieces of at most 23
// characters (no word split).
QStringList Partir_Descripcion(const QString &texto);

// A text with its top at `y`, its right edge (Derecha), centre or left edge
// at `x`, as every roll printout places its texts.
enum Alineacion { Derecha = 0, Centro = 1, Izquierda = 2 };
void Texto(print::Surface &hoja, double x, double y, const QString &texto, Alineacion a = Izquierda);

// The ticket header of the 80 mm roll, or of the narrow one with `mini`; a
// logo that cannot be loaded is left out.
void Cabecera(const Sesion &sesion, print::Surface &hoja, bool mini);
// The end-of-ticket picture LOGOFINALTICKETS at x 3 and `y`, at its
// configured size; nothing when none is set or it cannot be loaded.
void Logo_Final(const Sesion &sesion, print::Surface &hoja, double y);


class Ticket {
public:
    explicit Ticket(double ancho = Ancho);

    // Where the printout is drawn, in millimetres from the roll's top-left.
    print::Surface &hoja() { return hoja_; }
    const print::RecordingSurface &dibujo() const { return hoja_; }

    // The paper feed after the last text: a blank (or `texto`) printed `lineas` + 1 times
    // at the print position, each ending its line, so the first stays on the
    // line of the last text and the paper runs `lineas` lines further. A
    // negative count feeds nothing.
    void Avance(int lineas, const QString &texto = QStringLiteral(" "));

    // How long the roll runs: the bottom of the lowest item and the Holgura.
    double Largo() const { return hoja_.contentBottom() + Holgura; }

    // Sends the printout to the printer called exactly `impresora`, as one
    // page of the roll's width and Largo(). `antesDeTerminar` runs after the
    // last drawing and before the job ends (the drawer kick). False, with
    // `error`, when there is no such printer or the job fails or is refused.
    bool Imprimir(const QString &impresora, QString *error, const std::function<void()> &antesDeTerminar = {}) const;
    // The same on an opened surface (a PDF file).
    bool Imprimir(print::Surface &destino, const std::function<void()> &antesDeTerminar = {}) const;

private:
    double ancho_;
    print::RecordingSurface hoja_;
};

}  // namespace Rollo
