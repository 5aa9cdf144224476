/*
 * Paints each button from the back forwards: a vertical gradient body with a one-pixel rim, then
 * the glyph on top; the fold arrow is a bare triangle. bHover swaps the colours and leaves the
 * geometry alone, so the normal and hover pictures line up exactly. Tool and row buttons receive
 * their glyph as a function and give it a square box and a colour, while title glyphs are drawn
 * here from the enum. Pen and brush are left changed on the painter.
 */
#include "ButtonArt.h"

#include <QPainter>

namespace ButtonArt {

namespace {

QRectF CentredBox(const QRectF& area, qreal rSide)
{
    return QRectF(area.center().x() - rSide / 2, area.center().y() - rSide / 2, rSide, rSide);
}

void PaintTitleGlyph(QPainter& painter, const QRectF& key, ETitleGlyph eGlyph)
{
    // The centre is rounded to a whole pixel because the offsets below rely on it: fills use whole
    // coordinates and 1-pixel outlines use halves, which keeps both sharp under antialiasing. A
    // 32x18 button gives 16, 9.
    const qreal cx = qRound(key.center().x());
    const qreal cy = qRound(key.center().y());
    painter.setBrush(Qt::NoBrush);
    switch (eGlyph) {
    case ETitleGlyph::Close:
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(cx - 4, cy - 4), QPointF(cx + 4, cy + 4));
        painter.drawLine(QPointF(cx + 4, cy - 4), QPointF(cx - 4, cy + 4));
        break;
    case ETitleGlyph::Minimise:
        painter.fillRect(QRectF(cx - 5, cy + 2, 10, 2), Qt::white);
        break;
    case ETitleGlyph::Maximise:
        painter.setPen(QPen(Qt::white, 1));
        // The pen straddles its path, so an outline at 4.5 reaches out to 5, and the 10-pixel bar
        // below ends flush with it.
        painter.drawRect(QRectF(cx - 4.5, cy - 4.5, 9, 9));
        painter.fillRect(QRectF(cx - 5, cy - 5, 10, 2), Qt::white);
        break;
    case ETitleGlyph::Restore:
        painter.setPen(QPen(Qt::white, 1));
        // The rear window is an open line that traces just its uncovered part. The front window
        // has no fill and would not hide the rest.
        painter.drawPolyline(QPolygonF() << QPointF(cx - 2.5, cy - 3.5) << QPointF(cx - 2.5, cy - 5.5)
                                         << QPointF(cx + 5.5, cy - 5.5) << QPointF(cx + 5.5, cy + 1.5)
                                         << QPointF(cx + 3.5, cy + 1.5));
        painter.drawRect(QRectF(cx - 5.5, cy - 2.5, 8, 7));
        painter.fillRect(QRectF(cx - 6, cy - 3, 9, 2), Qt::white);
        break;
    }
}

} // namespace

void PaintToolButton(QPainter& painter, const QSize& size, PaintKit::GlyphFunction glyph, bool bHover)
{
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The radius comes from the width alone, so the picture is expected to be square: 44 pixels
    // give a radius of 21 and a disc from 1 to 43.
    const qreal rRadius = size.width() / 2.0 - 1;
    const QRectF disc = CentredBox(area, 2 * rRadius);
    const QColor top = bHover ? QColor(70, 165, 250) : QColor(98, 110, 134);
    const QColor bottom = bHover ? QColor(0, 78, 185) : QColor(50, 58, 76);
    const QColor rim = bHover ? QColor(0, 48, 125) : QColor(34, 39, 52);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(PaintKit::VerticalGradient(disc, top, bottom));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(255, 255, 255, bHover ? 150 : 70), 1));
    painter.setBrush(Qt::NoBrush);
    // One pixel inside the rim, a translucent white ring serves as the highlight.
    painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
    glyph(painter, CentredBox(area, size.width() * 0.52), Qt::white);
}

void PaintTitleButton(QPainter& painter, const QSize& size, ETitleGlyph eGlyph, bool bHover)
{
    const QRectF key(0.5, 0.5, size.width() - 1, size.height() - 1);
    const QColor top = bHover ? QColor(85, 165, 248) : QColor(170, 170, 182);
    const QColor bottom = bHover ? QColor(8, 92, 205) : QColor(118, 118, 132);
    painter.setPen(QPen(bHover ? QColor(0, 58, 150) : QColor(92, 92, 106), 1));
    painter.setBrush(PaintKit::VerticalGradient(key, top, bottom));
    painter.drawRoundedRect(key, 4, 4);
    PaintTitleGlyph(painter, key, eGlyph);
}

void PaintRowButton(QPainter& painter, const QSize& size, PaintKit::GlyphFunction glyph, bool bHover)
{
    const QRectF key(0.5, 0.5, size.width() - 1, size.height() - 1);
    const QColor top = bHover ? QColor(75, 155, 242) : QColor(252, 252, 255);
    const QColor bottom = bHover ? QColor(0, 84, 190) : QColor(198, 200, 212);
    painter.setPen(QPen(bHover ? QColor(0, 55, 140) : QColor(132, 134, 152), 1));
    painter.setBrush(PaintKit::VerticalGradient(key, top, bottom));
    painter.drawRoundedRect(key, 5, 5);
    // The glyph follows the height, so 34x24 and 40x24 buttons both get a box of 15.84 pixels.
    glyph(painter, CentredBox(key, size.height() * 0.66), bHover ? QColor(Qt::white) : QColor(62, 72, 96));
}

void PaintArrow(QPainter& painter, const QSize& size, qreal rDirection)
{
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The shorter side decides, so the arrow fits whichever way it points: 19x16 gives 11.2.
    const qreal rSide = qMin(size.width(), size.height()) * 0.7;
    PaintKit::DrawTriangle(painter, CentredBox(area, rSide), rDirection, QColor(0, 80, 180));
}

} // namespace ButtonArt
