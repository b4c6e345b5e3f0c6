#pragma once
// Code 39 barcodes: bars only (no readable text, no check character), always
// at the same place in the target's coordinates, which are twips.

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace print {
class Surface;
}

namespace basCode39 {

// What a barcode is drawn on: one filled rectangle, in twips.
class Destino {
public:
    virtual ~Destino() = default;
    virtual void fillRectTwips(double x, double y, double width, double height, const QColor &color) = 0;
};

// Draws on a printer surface, whose units are millimetres.
class DestinoSuperficie : public Destino {
public:
    explicit DestinoSuperficie(print::Surface &surface) : surface_(surface) {}
    void fillRectTwips(double x, double y, double width, double height, const QColor &color) override;

private:
    print::Surface &surface_;
};

// Loads the character and pattern tables; calling it again reloads them.
void Iniciar_Codigo_Barras();

// Draws `texto` with start and stop characters, a narrow element being
// `modulo` twips wide. Characters missing from the table are skipped. The
// first bar starts at X 1200 twips and the bars stand from Y 4100 to 4250.
void Dibujar_Codigo_Barras(Destino &destino, const QString &texto, qint16 modulo);
// The same with the first bar at (`x`, `y`) twips.
void Dibujar_Codigo_Barras(Destino &destino, const QString &texto, qint16 modulo, double x, double y);

// The width, in twips, from the first bar's left edge to the last bar's
// right edge of `texto` drawn at `modulo`.
double Ancho_Codigo_Barras(const QString &texto, qint16 modulo);

}  // namespace basCode39
