/*
 * Paints the emblem in layers from back to front, each covering the middle of the one before, so
 * the order of the steps matters. Measures are fractions of the picture's width, with pixel floors
 * that keep rim and ring visible at small sizes. The globe lines and the airliner's outline appear
 * from 48 pixels, the arc from 32.
 */
#include "LogoArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "PaintKit.h"

namespace LogoArt {

namespace {

// Parallels and meridians of the globe, faint white lines clipped to the disc.
void PaintGlobeLines(QPainter& painter, const QPointF& centre, qreal rRadius, qreal rLine)
{
    // Without the save and restore, the clip would stay in the painter and cut the layers drawn
    // later.
    painter.save();
    QPainterPath clip;
    clip.addEllipse(centre, rRadius, rRadius);
    painter.setClipPath(clip);
    painter.setPen(QPen(QColor(255, 255, 255, 60), rLine));
    painter.setBrush(Qt::NoBrush);
    for (qreal f : {0.35, 0.7})
        painter.drawEllipse(centre, rRadius * f, rRadius);
    painter.drawLine(QPointF(centre.x(), centre.y() - rRadius), QPointF(centre.x(), centre.y() + rRadius));
    // These lines span the full diameter and rely on the clip: at half the radius the disc is only
    // 0.87 as wide.
    for (qreal f : {-0.5, 0.0, 0.5}) {
        const qreal y = centre.y() + f * rRadius;
        painter.drawLine(QPointF(centre.x() - rRadius, y), QPointF(centre.x() + rRadius, y));
    }
    painter.restore();
}

} // namespace

void PaintLogo(QPainter& painter, const QSize& size)
{
    const qreal s = size.width();
    const bool bDetailed = s >= 48;
    const QPointF centre(s / 2, s / 2);
    const qreal rOuter = s / 2 - qMax<qreal>(0.5, s * 0.01);
    const qreal rRing = qMax<qreal>(1, s * 0.035);
    // At 64 pixels rim and globe get radii of 31.36 and 29.12; at 16 pixels the floors apply and
    // give 7.5 and 6.5.
    const qreal rGlobe = rOuter - rRing;

    // Dark rim, white ring, blue globe.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 40, 110));
    painter.drawEllipse(centre, rOuter, rOuter);
    painter.setBrush(QColor(250, 250, 255));
    painter.drawEllipse(centre, rOuter - qMax<qreal>(0.8, s * 0.008), rOuter - qMax<qreal>(0.8, s * 0.008));
    QLinearGradient sea(QPointF(s * 0.2, s * 0.1), QPointF(s * 0.8, s * 0.9));
    sea.setColorAt(0.0, QColor(55, 145, 235));
    sea.setColorAt(1.0, QColor(0, 50, 150));
    painter.setBrush(sea);
    painter.drawEllipse(centre, rGlobe, rGlobe);
    if (bDetailed)
        PaintGlobeLines(painter, centre, rGlobe, qMax<qreal>(1, s * 0.012));

    // The update cycle: an orange arc round the lower half of the globe.
    if (s >= 32) {
        painter.setBrush(QColor(255, 160, 25));
        // The arc runs counter-clockwise from 200 degrees through the bottom to 350, so its head
        // points up on the right.
        painter.drawPath(PaintKit::ArcArrow(centre, rGlobe * 0.8, 200, 150, rGlobe * 0.11, rGlobe * 0.2));
    }

    // The airliner, climbing to the upper right.
    const qreal rPlane = s * (s >= 32 ? 0.52 : 0.62);
    painter.save();
    painter.translate(centre);
    // Positive angles turn clockwise on screen, which takes the nose from straight up to the upper
    // right.
    painter.rotate(45);
    painter.setBrush(Qt::white);
    painter.setPen(bDetailed ? QPen(QColor(0, 40, 110, 120), s * 0.008) : Qt::NoPen);
    painter.drawPath(PaintKit::AirplanePath(QRectF(-rPlane / 2, -rPlane / 2 - s * 0.02, rPlane, rPlane)));
    painter.restore();
}

} // namespace LogoArt
