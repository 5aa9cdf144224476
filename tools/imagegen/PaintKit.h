#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Shared shapes and glyphs of the picture set. Every glyph is drawn as filled vector shapes into the box it
// is given, so the same glyph serves a 16-pixel state icon and a 64-pixel toolbar button.
namespace PaintKit {

// A glyph drawn in one colour into a square box.
using GlyphFunction = void (*)(QPainter& painter, const QRectF& box, const QColor& colour);

// Loads the bundled DejaVu faces once when they are installed; returns the family to use for labels.
QString LabelFamily(bool bCondensed);

// A bold label font of the given pixel size.
QFont LabelFont(qreal rPixelSize, bool bCondensed = false);

// Largest pixel size, at most rPreferred, at which strText fits into rMaxWidth.
qreal FitPixelSize(const QString& strText, qreal rPreferred, qreal rMaxWidth, bool bCondensed);

// Draws strText centred on its ink (not its line box) inside rect, so short labels sit optically centred.
void DrawCentredText(QPainter& painter, const QRectF& rect, const QString& strText, const QFont& font,
                     const QColor& colour);

// A vertical two-stop gradient from top to bottom of rect.
QBrush VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);

// Point on a circle at a Qt angle (degrees, counter-clockwise from three o'clock, y pointing down).
QPointF PointOnCircle(const QPointF& centre, qreal rRadius, qreal rAngle);

// A circular arc of the given stroke width ending in an arrow head; the span's sign gives the direction
// (positive = counter-clockwise on screen).
QPainterPath ArcArrow(const QPointF& centre, qreal rRadius, qreal rStartAngle, qreal rSpan, qreal rWidth,
                      qreal rHeadSize);

// Glyphs, each filling the square box with one colour.
void DrawTick(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawCross(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawMinus(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawGear(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawDownload(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawDownArrow(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawUndo(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawSync(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawTrash(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawQuestion(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawChecklist(QPainter& painter, const QRectF& box, const QColor& colour);

// A solid triangle with softened corners pointing in the direction given in degrees (0 = right, 90 = up).
void DrawTriangle(QPainter& painter, const QRectF& box, qreal rDirection, const QColor& colour);

// An airliner seen from above, nose up, filling the square box.
QPainterPath AirplanePath(const QRectF& box);

} // namespace PaintKit
