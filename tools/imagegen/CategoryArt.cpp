/*
 * Paints square badges in two layers: a rounded, shaded base in the badge's colour, then the
 * content over it, which is a family band with a version below, four tiles, or a checklist. The
 * base has to come first because the content covers part of it. Positions and sizes derive from
 * BadgeRect, so one routine serves both the small and the large look.
 */
#include "CategoryArt.h"

#include <QPainter>
#include <QPainterPath>

#include "PaintKit.h"

namespace CategoryArt {

namespace {

// The rounded square shared by every badge; the half-pixel offset keeps its 1-pixel border sharp.
QRectF BadgeRect(const QSize& size)
{
    // A 48-pixel picture gets a rectangle at 2.5 with a side of 43, a 64-pixel one starts at 3.5
    // with a side of 57.
    const qreal rInset = size.width() >= 64 ? 3 : 2;
    return QRectF(rInset + 0.5, rInset + 0.5, size.width() - 2 * rInset - 1, size.height() - 2 * rInset - 1);
}

qreal BadgeRadius(const QRectF& rect)
{
    return rect.width() * 0.2;
}

QPainterPath BadgeShape(const QRectF& rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, BadgeRadius(rect), BadgeRadius(rect));
    return shape;
}

// Fills the badge with its colour and outlines it; the inner top highlight gives the flat shape depth.
void PaintBadgeBase(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(PaintKit::VerticalGradient(rect, colour.lighter(118), colour.darker(112)));
    painter.drawPath(BadgeShape(rect));
    // One pixel further in, the highlight runs just inside the dark border. Its radius is computed
    // again from the smaller width, 8.2 instead of 8.6 for a side of 43.
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, BadgeRadius(inner), BadgeRadius(inner));
}

} // namespace

void PaintSimulator(QPainter& painter, const QSize& size, const SSimulatorBadge& badge)
{
    const QRectF rect = BadgeRect(size);
    PaintBadgeBase(painter, rect, badge.colour);

    // The family band across the top, clipped to the badge's rounded corners.
    const qreal rBandHeight = qRound(rect.height() * 0.36);
    const QRectF band(rect.left(), rect.top(), rect.width(), rBandHeight);
    // The clip must not outlive the band, or it would also cut whatever is painted afterwards.
    painter.save();
    // Half a pixel inwards is the inner edge of the 1-pixel border, so the band leaves the border
    // visible.
    painter.setClipPath(BadgeShape(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.fillRect(band, badge.colour.darker(145));
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawLine(QPointF(rect.left(), band.bottom() + 0.5), QPointF(rect.right(), band.bottom() + 0.5));
    painter.restore();

    const qreal rMaxWidth = rect.width() * 0.8;
    const qreal rFamilySize = PaintKit::FitPixelSize(badge.strFamily, rBandHeight * 0.72, rMaxWidth, false);
    PaintKit::DrawCentredText(painter, band.adjusted(0, 1, 0, 0), badge.strFamily,
                              PaintKit::LabelFont(rFamilySize), Qt::white);

    // The version gets what is left below the band, less one pixel for the separating line: 27
    // pixels high for a side of 43.
    const QRectF lower(rect.left(), band.bottom() + 1, rect.width(), rect.bottom() - band.bottom() - 1);
    // "2004" is set condensed, while "10", "v4" and "X" are not. The same flag goes into the size
    // and into the font, so that both refer to the same lettering.
    const bool bCondensed = badge.strVersion.size() > 2;
    const qreal rVersionSize =
        PaintKit::FitPixelSize(badge.strVersion, lower.height() * 0.62, rMaxWidth, bCondensed);
    PaintKit::DrawCentredText(painter, lower, badge.strVersion, PaintKit::LabelFont(rVersionSize, bCondensed),
                              Qt::white);
}

void PaintAll(QPainter& painter, const QSize& size)
{
    const QRectF rect = BadgeRect(size);
    PaintBadgeBase(painter, rect, QColor(84, 96, 118));
    const QColor tiles[4] = {QColor(30, 120, 215), QColor(130, 75, 195), QColor(40, 150, 85),
                             QColor(195, 80, 50)};
    // Gap, tile and origin are each rounded so that every tile edge falls on a half pixel and its
    // outline stays sharp. A side of 43 gives a gap of 3, tiles of 12 and a left edge of 11.5,
    // which puts the second column at 26.5.
    const qreal rGap = qRound(rect.width() * 0.08);
    const qreal rTile = qRound((rect.width() * 0.62 - rGap) / 2);
    const qreal rLeft = qRound(rect.center().x() - rTile - rGap / 2) + 0.5;
    const qreal rTop = qRound(rect.center().y() - rTile - rGap / 2) + 0.5;
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row, so the colours run left to
        // right, then down.
        const QRectF tile(rLeft + (i % 2) * (rTile + rGap), rTop + (i / 2) * (rTile + rGap), rTile, rTile);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
        painter.setBrush(PaintKit::VerticalGradient(tile, tiles[i].lighter(120), tiles[i]));
        painter.drawRoundedRect(tile, rTile * 0.22, rTile * 0.22);
    }
}

void PaintUpdateList(QPainter& painter, const QSize& size)
{
    const QRectF rect = BadgeRect(size);
    PaintBadgeBase(painter, rect, QColor(222, 142, 24));
    // The checklist takes 64 percent of the badge's side, centred, which is 27.52 pixels for a
    // side of 43.
    const qreal rGlyph = rect.width() * 0.64;
    const QRectF box(rect.center().x() - rGlyph / 2, rect.center().y() - rGlyph / 2, rGlyph, rGlyph);
    PaintKit::DrawChecklist(painter, box, Qt::white);
}

} // namespace CategoryArt
