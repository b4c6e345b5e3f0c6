#pragma once
// Stand-in printers for window tests: the printers the program sees, and
// every print job opened on them kept as drawn on the recording surface.

#include "platform/print/recordingsurface.h"
#include "shell/sesion.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace testprint {

// One print job: the printer it went to and what it drew, kept when the
// printout let the job go.
struct Trabajo {
    QString impresora;
    std::vector<print::RecordingSurface::Item> items;
    print::Orientation orientacion = print::Orientation::Portrait;
    int copias = 1;
    double ancho = 0;  // page size in millimetres
    double alto = 0;
    // What the drawer port file held when the job ended (see Impresoras).
    QByteArray cajonAlTerminar;

    std::vector<print::RecordingSurface::Item> textos() const;
    // The number of the last page drawn.
    int paginas() const;
};

// The texts among `items`, in order.
std::vector<print::RecordingSurface::Item> textos(const std::vector<print::RecordingSurface::Item> &items);

// Where a text was placed by its alignment code: 0 its right edge, 1 its
// centre, 2 its left edge.
double ancla(const print::RecordingSurface::Item &texto, int alineacion);

// The text item `texto` whose top is at `y` (within 1e-4 mm), or nullptr.
const print::RecordingSurface::Item *textoEn(const std::vector<print::RecordingSurface::Item> &items,
                                             const QString &texto, double y);

// A text expected with its top at `y` and its anchor (alignment code as
// above) at `x`.
struct Esperado {
    const char *texto;  // UTF-8
    int alineacion;
    double x, y;
};
// Fails the calling test for each expected text missing or placed elsewhere.
void comprobar(const std::vector<print::RecordingSurface::Item> &items, const std::vector<Esperado> &esperados);

// A firm whose ticket printouts are in Courier New 9 with two footers.
Sesion firmaTickets();

// While alive, the installed printers are `nombres` (the first one the
// system's default) and every job is kept in `trabajos`.
class Impresoras {
public:
    explicit Impresoras(const QStringList &nombres);
    ~Impresoras();
    Impresoras(const Impresoras &) = delete;
    Impresoras &operator=(const Impresoras &) = delete;

    std::vector<Trabajo> trabajos;
    // A file standing for the cash-drawer port: when set, each job keeps
    // what it held as the job ended, so a kick sent before the end shows.
    QString puertoCajon;
};

}  // namespace testprint
