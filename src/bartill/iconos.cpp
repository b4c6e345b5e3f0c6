/*
 * Paints the till's pictures in code and returns each as a QIcon chosen by name. Icono first picks
 * a tile colour, which also decides whether the name is known, then paints a rounded tile on a
 * transparent pixmap and a figure over it. The branches share one painter and start from the pen
 * and brush set just before them. The direction arrows and the arrow leaving the door are one
 * path, placed by the painter's transform. A QGuiApplication must exist before a call, because
 * QPixmap needs it.
 */
#include "bartill/iconos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace BarTill {

namespace {

// Side of the tile in pixels. The figures use fixed coordinates on a 96 x 96 grid, so changing
// this alone resizes the tile and moves the arrows' pivot but leaves the figures as they are.
constexpr int Lado = 96;

QPainterPath flecha()
{
    // Pointing right, inside the tile's central area.
    QPainterPath p;
    p.moveTo(22, 40);
    p.lineTo(50, 40);
    p.lineTo(50, 24);
    p.lineTo(76, 48);
    p.lineTo(50, 72);
    p.lineTo(50, 56);
    p.lineTo(22, 56);
    p.closeSubpath();
    return p;
}

}  // namespace

// Names match exactly, case included, except that whatever begins with "cobrar" is accepted. An
// unknown name gives a null icon before anything is painted. Nothing is cached: each call paints
// again.
QIcon Icono(const QString &nombre)
{
    // A new name needs a colour here and a figure below. With a colour only, it would fall to the
    // last branch and come out as an arrow pointing up.
    QColor fondo;
    if (nombre == u"aceptar")
        fondo = QColor(46, 125, 50);
    else if (nombre == u"cancelar" || nombre == u"cerrar")
        fondo = QColor(183, 28, 28);
    else if (nombre == u"izquierda" || nombre == u"derecha" || nombre == u"arriba" || nombre == u"abajo" ||
             nombre == u"teclado")
        fondo = QColor(21, 101, 192);
    else if (nombre == u"tarjeta" || nombre == u"efectivo")
        fondo = QColor(0, 105, 92);
    else if (nombre == u"imprimir" || nombre == u"noimprimir")
        fondo = QColor(69, 90, 100);
    else if (nombre.startsWith(u"cobrar") || nombre == u"cajon" || nombre == u"totales" || nombre == u"tickets")
        fondo = QColor(0, 105, 92);
    else if (nombre == u"mesas" || nombre == u"familias" || nombre == u"articulos" || nombre == u"buscar" ||
             nombre == u"manual" || nombre == u"usuario")
        fondo = QColor(94, 53, 177);
    else
        return {};

    QPixmap pixmap(Lado, Lado);
    // A new pixmap's contents are undefined; this keeps the margin and the rounded corners
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(4, 4, Lado - 8, Lado - 8), 16, 16);
    p.setBrush(Qt::white);
    QPen trazo(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    if (nombre == u"aceptar") {
        p.setPen(trazo);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(26, 50), QPointF(42, 66), QPointF(72, 32)}));
    } else if (nombre == u"cancelar") {
        p.setPen(trazo);
        p.drawLine(QPointF(30, 30), QPointF(66, 66));
        p.drawLine(QPointF(66, 30), QPointF(30, 66));
    } else if (nombre == u"cerrar") {
        // A door with an arrow leaving it.
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(52, 28), QPointF(28, 28), QPointF(28, 68), QPointF(52, 68)}));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The calls apply to the path in reverse order: x becomes 0.9 * (x + 14) + 8 and y becomes
        // 0.9 * (y + 5). The tip (76, 48) lands at about (89, 47.7), just inside the tile's edge
        // at 92, and the tail at x = 40.4, inside the door.
        p.translate(8, 0);
        p.scale(0.9, 0.9);
        p.translate(14, 5);
        p.drawPath(flecha());
    } else if (nombre == u"teclado") {
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(16, 28, 64, 40), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int fila = 0; fila < 2; ++fila)
            for (int col = 0; col < 5; ++col)
                p.drawRect(QRectF(23 + col * 11, 35 + fila * 10, 7, 6));
        p.drawRect(QRectF(32, 56, 32, 6));
    } else if (nombre == u"tarjeta") {
        // A card with its magnetic stripe.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(18, 28, 60, 40), 5, 5);
        // Details painted in the tile's colour look cut out of the white figure; the branches
        // below do the same.
        p.setBrush(fondo);
        p.drawRect(QRectF(18, 36, 60, 8));
        p.drawRect(QRectF(26, 54, 18, 5));
    } else if (nombre == u"efectivo") {
        // A banknote.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(16, 30, 64, 36));
        p.setBrush(fondo);
        p.drawEllipse(QPointF(48, 48), 10, 10);
    } else if (nombre == u"imprimir" || nombre == u"noimprimir") {
        // A printer with its sheet.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(32, 20, 32, 16));
        p.drawRoundedRect(QRectF(18, 36, 60, 26), 4, 4);
        p.drawRect(QRectF(30, 56, 36, 20));
        p.setBrush(fondo);
        p.drawRect(QRectF(34, 62, 28, 3));
        p.drawRect(QRectF(34, 68, 20, 3));
        if (nombre == u"noimprimir") {
            // Painted last, so the red stroke crosses the finished printer.
            p.setPen(QPen(QColor(229, 57, 53), 9, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(20, 20), QPointF(76, 76));
        }
    } else if (nombre.startsWith(u"cobrar")) {
        // A cash register, with what it is paid with beside it.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(18, 44, 44, 30));
        p.drawRect(QRectF(24, 30, 32, 12));
        p.setBrush(fondo);
        p.drawRect(QRectF(28, 33, 24, 6));
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(24 + col * 12, 50, 7, 6));
        p.setBrush(Qt::white);
        if (nombre == u"cobrar_monedas") {
            // The coins go from the bottom up (centres at y = 70, 61 and 52), each overlapping the
            // one before; the outline in the tile's colour keeps them apart.
            p.setPen(QPen(fondo, 3));
            for (int k = 0; k < 3; ++k)
                p.drawEllipse(QPointF(72, 70 - k * 9), 10, 5);
        } else if (nombre == u"cobrar_ticket") {
            p.drawRect(QRectF(62, 18, 16, 28));
            p.setBrush(fondo);
            for (int k = 0; k < 3; ++k)
                p.drawRect(QRectF(65, 23 + k * 7, 10, 3));
        } else {
            // A bank card, for plain "cobrar" and for endings other than the two above.
            p.drawRoundedRect(QRectF(58, 56, 28, 20), 3, 3);
            p.setBrush(fondo);
            p.drawRect(QRectF(58, 60, 28, 4));
        }
    } else if (nombre == u"cajon") {
        // A drawer pulled open.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(16, 46, 64, 26));
        p.setBrush(fondo);
        p.drawRect(QRectF(38, 56, 20, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(24, 26, 48, 16));
    } else if (nombre == u"totales") {
        // A sum sign.
        p.setPen(trazo);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(68, 26), QPointF(30, 26), QPointF(52, 48), QPointF(30, 70), QPointF(68, 70)}));
    } else if (nombre == u"tickets" || nombre == u"manual") {
        // A sheet with lines, and for the manual article a pencil over it.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(28, 16, 40, 64));
        p.setBrush(fondo);
        for (int k = 0; k < 5; ++k)
            p.drawRect(QRectF(34, 24 + k * 10, 28, 3));
        if (nombre == u"manual") {
            p.setPen(QPen(QColor(255, 193, 7), 8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(50, 70), QPointF(78, 38));
        }
    } else if (nombre == u"mesas") {
        // A table seen from the side.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(16, 34, 64, 10));
        p.drawRect(QRectF(22, 44, 8, 32));
        p.drawRect(QRectF(66, 44, 8, 32));
    } else if (nombre == u"familias") {
        // Three stacked boxes.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(18, 52, 28, 24));
        p.drawRect(QRectF(50, 52, 28, 24));
        p.drawRect(QRectF(34, 22, 28, 26));
    } else if (nombre == u"articulos") {
        // A box with its lid.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(20, 40, 56, 36));
        p.drawRect(QRectF(16, 26, 64, 12));
        p.setBrush(fondo);
        p.drawRect(QRectF(40, 48, 16, 5));
    } else if (nombre == u"buscar") {
        // A magnifying glass.
        p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(42, 42), 18, 18);
        p.drawLine(QPointF(56, 56), QPointF(76, 76));
    } else if (nombre == u"usuario") {
        // Head and shoulders.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(48, 36), 14, 14);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this
        // fills the upper half of the ellipse, flat at y = 76.
        p.drawChord(QRectF(22, 54, 52, 44), 0, 180 * 16);
    } else {
        // Only the four directions get here, so 270 stands for "arriba". Positive angles turn
        // clockwise because y grows downwards.
        const int giro = nombre == u"derecha" ? 0 : nombre == u"abajo" ? 90 : nombre == u"izquierda" ? 180 : 270;
        // Turns about the tile's centre instead of its corner: for "abajo" the tip (76, 48) goes
        // to (48, 76).
        p.translate(Lado / 2.0, Lado / 2.0);
        p.rotate(giro);
        p.translate(-Lado / 2.0, -Lado / 2.0);
        p.drawPath(flecha());
    }
    // Painting ends before the icon takes its copy, so the pixmap is no longer in use by a
    // painter.
    p.end();
    return QIcon(pixmap);
}

}  // namespace BarTill
