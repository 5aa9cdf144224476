/*
 * Paints one install-state icon by mapping the state to a colour and a glyph. A shared routine
 * draws a shaded disc and calls the glyph through a function pointer, while the warning has its
 * own triangle. The painter's pen and brush are left changed, so a caller that needs them must
 * save them.
 */
#include "StateArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "PaintKit.h"

namespace StateArt {

namespace {

// A coloured disc with a white glyph: the shape of every state but the warning.
void PaintDisc(QPainter& painter, const QSize& size, const QColor& colour, PaintKit::GlyphFunction glyph)
{
    // The half-pixel inset keeps the one-pixel outline inside the picture: at 16 pixels the disc
    // spans 0.5 to 15.5 and its outline 0 to 16.
    const QRectF disc(0.5, 0.5, size.width() - 1, size.height() - 1);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(PaintKit::VerticalGradient(disc, colour.lighter(122), colour.darker(108)));
    painter.drawEllipse(disc);
    // At 16 pixels the box is 9.92 wide; its corners lie 7.0 from the centre, within the disc's
    // radius of 7.5.
    const qreal rSide = size.width() * 0.62;
    const QRectF box(disc.center().x() - rSide / 2, disc.center().y() - rSide / 2, rSide, rSide);
    glyph(painter, box, Qt::white);
}

// An amber warning triangle with a dark exclamation mark.
void PaintWarning(QPainter& painter, const QSize& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPolygonF triangle;
    triangle << QPointF(w / 2, 1.5) << QPointF(w - 1.5, h - 2) << QPointF(1.5, h - 2);
    const QColor amber(248, 176, 20);
    painter.setPen(QPen(amber.darker(150), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(amber.darker(150));
    painter.drawPolygon(triangle);
    // The narrower amber pen covers the middle of the dark one and leaves a dark border of 1.1 -
    // 0.6 = 0.5 pixels, whatever the picture's size.
    painter.setPen(QPen(amber, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(PaintKit::VerticalGradient(triangle.boundingRect(), amber.lighter(115), amber));
    painter.drawPolygon(triangle);
    const QColor mark(70, 45, 0);
    painter.setPen(QPen(mark, w * 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(w / 2, h * 0.36), QPointF(w / 2, h * 0.62));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawEllipse(QPointF(w / 2, h * 0.77), w * 0.07, w * 0.07);
}

} // namespace

void PaintState(QPainter& painter, const QSize& size, EStateIcon eIcon)
{
    // There is no default case: a new state needs its own entry here, or nothing is painted for
    // it.
    switch (eIcon) {
    case EStateIcon::InstallRun:
        PaintDisc(painter, size, QColor(25, 90, 210), PaintKit::DrawSync);
        break;
    case EStateIcon::ResetRun:
        PaintDisc(painter, size, QColor(125, 75, 195), PaintKit::DrawUndo);
        break;
    case EStateIcon::RemoveBackupRun:
        PaintDisc(painter, size, QColor(0, 135, 140), PaintKit::DrawTrash);
        break;
    case EStateIcon::NotInstalled:
        PaintDisc(painter, size, QColor(150, 150, 160), PaintKit::DrawMinus);
        break;
    case EStateIcon::InstallOk:
        PaintDisc(painter, size, QColor(40, 160, 70), PaintKit::DrawTick);
        break;
    case EStateIcon::InstallError:
        PaintDisc(painter, size, QColor(215, 45, 45), PaintKit::DrawCross);
        break;
    case EStateIcon::Warning:
        PaintWarning(painter, size);
        break;
    case EStateIcon::Update:
        PaintDisc(painter, size, QColor(0, 150, 220), PaintKit::DrawDownArrow);
        break;
    }
}

} // namespace StateArt
