/*
 * Supplies the label fonts, centred text, gradients and one-colour glyphs from which the pictures
 * are composed. Glyph coordinates are fractions of the given box and pen widths are fractions of
 * its width, so a shape keeps its proportions at every size as long as the box is square. The
 * glyph functions save the painter and restore it, so the caller's pen and brush survive. Curved
 * arrows share one path builder, which returns an outline to be filled rather than a line to be
 * stroked.
 */
#include "PaintKit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QStringList>

#include <cmath>

namespace PaintKit {

namespace {

constexpr qreal kPi = 3.14159265358979323846;

// Maps a point given in fractions of the box onto the box.
QPointF At(const QRectF& box, qreal x, qreal y)
{
    return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
}

// Round caps and joins reach half the pen width beyond the given points, so glyph coordinates must
// leave that much room inside the box.
QPen RoundPen(const QColor& colour, qreal rWidth)
{
    return QPen(colour, rWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Registers the installed DejaVu faces once, so the labels do not depend on the font configuration.
void LoadBundledFonts()
{
    static bool st_bLoaded = false;
    if (st_bLoaded)
        return;
    // The flag is set before loading and the results are ignored: a face that cannot be loaded is
    // not tried again, and Qt's font matching then picks a substitute for the family name.
    st_bLoaded = true;
    const QStringList fontFiles = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"};
    for (const QString& strFile : fontFiles)
        QFontDatabase::addApplicationFont(strFile);
}

} // namespace

QString LabelFamily(bool bCondensed)
{
    // Loading comes first so that a font made from the returned name can already find the
    // registered faces. Qt's font database needs a QGuiApplication to exist by then.
    LoadBundledFonts();
    return bCondensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans");
}

QFont LabelFont(qreal rPixelSize, bool bCondensed)
{
    QFont font(LabelFamily(bCondensed));
    // Pixel sizes are whole numbers and Qt rejects zero or less, so 10.4 becomes 10 and 0.3
    // becomes 1.
    font.setPixelSize(qMax(1, qRound(rPixelSize)));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

qreal FitPixelSize(const QString& strText, qreal rPreferred, qreal rMaxWidth, bool bCondensed)
{
    qreal rSize = rPreferred;
    // Steps down one pixel at a time and measures the inked width with the same rounding that
    // LabelFont applies. The search has a floor: a start of 9.5 tries 9.5, 8.5, 7.5 and 6.5, then
    // returns 5.5 without measuring it. A preferred size of 6 or less comes back unchanged.
    while (rSize > 6) {
        const QFontMetricsF metrics(LabelFont(rSize, bCondensed));
        if (metrics.tightBoundingRect(strText).width() <= rMaxWidth)
            break;
        rSize -= 1;
    }
    return rSize;
}

void DrawCentredText(QPainter& painter, const QRectF& rect, const QString& strText, const QFont& font,
                     const QColor& colour)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(strText);
    // Whole-pixel baseline and start keep the hinted glyphs sharp.
    const qreal x = std::round(rect.center().x() - ink.width() / 2 - ink.left());
    // The ink rectangle is relative to the baseline, so its top is negative for letters standing
    // on it. With the centre at 20 and ink 10 high from -10 to 0, the baseline lands at 20 - 5 +
    // 10 = 25 and the ink covers 15 to 25.
    const qreal y = std::round(rect.center().y() - ink.height() / 2 - ink.top());
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, y), strText);
    painter.restore();
}

QBrush VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    // The gradient is fixed to this rectangle's coordinates, not to the shape later filled with
    // it. Pass the bounds of that shape, or it shows only part of the range; beyond the ends the
    // end colours continue.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return QBrush(gradient);
}

QPointF PointOnCircle(const QPointF& centre, qreal rRadius, qreal rAngle)
{
    const qreal rRad = rAngle * kPi / 180.0;
    // The sine is subtracted because y grows downwards: 90 degrees gives the point straight above
    // the centre.
    return QPointF(centre.x() + rRadius * std::cos(rRad), centre.y() - rRadius * std::sin(rRad));
}

QPainterPath ArcArrow(const QPointF& centre, qreal rRadius, qreal rStartAngle, qreal rSpan, qreal rWidth,
                      qreal rHeadSize)
{
    const QRectF circle(centre.x() - rRadius, centre.y() - rRadius, 2 * rRadius, 2 * rRadius);
    QPainterPath arc;
    // arcTo joins the current position to the start of the arc with a line, so the path must first
    // move there or it would begin with a stroke from the origin.
    arc.arcMoveTo(circle, rStartAngle);
    arc.arcTo(circle, rStartAngle, rSpan);

    QPainterPathStroker stroker;
    stroker.setWidth(rWidth);
    // Flat caps end the band exactly at the end angle; other caps would push it further into the
    // head and lengthen the tail.
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath shape = stroker.createStroke(arc);

    // The head sits on the arc's end and points along the direction of travel.
    const qreal rEnd = (rStartAngle + rSpan) * kPi / 180.0;
    const qreal rSign = rSpan >= 0 ? 1.0 : -1.0;
    // This is the derivative of the point on the circle, turned round for a negative span. At an
    // end angle of 0 it points up for a counter-clockwise arc and down for a clockwise one.
    const QPointF tangent(-std::sin(rEnd) * rSign, -std::cos(rEnd) * rSign);
    const QPointF radial(std::cos(rEnd), -std::sin(rEnd));
    const QPointF end = PointOnCircle(centre, rRadius, rStartAngle + rSpan);
    QPolygonF head;
    // The tip lies 0.95 head sizes past the end of the arc, so the arrow reaches further than its
    // span. The base starts 0.15 behind the end and overlaps the band, which avoids a seam.
    head << end + tangent * rHeadSize * 0.95 << end + radial * rHeadSize * 0.8 - tangent * rHeadSize * 0.15
         << end - radial * rHeadSize * 0.8 - tangent * rHeadSize * 0.15;
    QPainterPath headPath;
    headPath.addPolygon(head);
    headPath.closeSubpath();
    // Winding fill keeps overlapping parts of the stroked outline solid, where the default
    // odd-even rule would leave holes. Uniting and simplifying then give one outline without inner
    // edges.
    shape.setFillRule(Qt::WindingFill);
    return shape.united(headPath).simplified();
}

void DrawTick(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setPen(RoundPen(colour, box.width() * 0.15));
    painter.setBrush(Qt::NoBrush);
    const QPointF points[3] = {At(box, 0.2, 0.53), At(box, 0.42, 0.74), At(box, 0.8, 0.3)};
    painter.drawPolyline(points, 3);
    painter.restore();
}

void DrawCross(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setPen(RoundPen(colour, box.width() * 0.15));
    painter.drawLine(At(box, 0.27, 0.27), At(box, 0.73, 0.73));
    painter.drawLine(At(box, 0.73, 0.27), At(box, 0.27, 0.73));
    painter.restore();
}

void DrawMinus(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setPen(RoundPen(colour, box.width() * 0.16));
    painter.drawLine(At(box, 0.25, 0.5), At(box, 0.75, 0.5));
    painter.restore();
}

void DrawGear(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const QPointF centre = box.center();
    const qreal rOuter = box.width() * 0.47;
    const qreal rRoot = box.width() * 0.35;
    const int nTeeth = 8;
    const qreal rStep = 360.0 / nTeeth;
    QPolygonF outline;
    for (int i = 0; i < nTeeth; ++i) {
        const qreal a = i * rStep;
        // Each tooth rises from the root circle at 13 degrees either side of its axis to a flat
        // top 8 degrees either side.
        outline << PointOnCircle(centre, rRoot, a - 13) << PointOnCircle(centre, rOuter, a - 8)
                << PointOnCircle(centre, rOuter, a + 8) << PointOnCircle(centre, rRoot, a + 13);
        // Extra points let the valley follow the root circle instead of a straight chord. With a
        // step of 45, the first tooth gets points at 17, 21, 25 and 29, and the next tooth begins
        // at 32.
        for (qreal b = a + 17; b < a + rStep - 13; b += 4)
            outline << PointOnCircle(centre, rRoot, b);
    }
    QPainterPath gear;
    gear.addPolygon(outline);
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, box.width() * 0.15, box.width() * 0.15);
    painter.save();
    painter.setPen(RoundPen(colour, box.width() * 0.03));
    painter.setBrush(colour);
    // The hole is cut from the path, not painted over, so the background shows through it.
    painter.drawPath(gear.subtracted(hole));
    painter.restore();
}

void DrawDownload(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    painter.setPen(RoundPen(colour, w * 0.13));
    // The shaft ends at 0.48, below the head's upper edge at 0.42, so that the two overlap without
    // a gap.
    painter.drawLine(At(box, 0.5, 0.12), At(box, 0.5, 0.48));
    const QPointF tray[4] = {At(box, 0.15, 0.64), At(box, 0.15, 0.85), At(box, 0.85, 0.85),
                             At(box, 0.85, 0.64)};
    painter.drawPolyline(tray, 4);
    painter.setPen(RoundPen(colour, w * 0.06));
    painter.setBrush(colour);
    const QPointF head[3] = {At(box, 0.27, 0.42), At(box, 0.73, 0.42), At(box, 0.5, 0.67)};
    painter.drawPolygon(head, 3);
    painter.restore();
}

void DrawDownArrow(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    painter.setPen(RoundPen(colour, w * 0.18));
    painter.drawLine(At(box, 0.5, 0.18), At(box, 0.5, 0.5));
    // The thinner pen only softens the corners of the filled head; the shaft's wide pen would make
    // it much bigger.
    painter.setPen(RoundPen(colour, w * 0.08));
    painter.setBrush(colour);
    const QPointF head[3] = {At(box, 0.22, 0.47), At(box, 0.78, 0.47), At(box, 0.5, 0.82)};
    painter.drawPolygon(head, 3);
    painter.restore();
}

void DrawUndo(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The arc runs counter-clockwise from 190 to 455 degrees, which is 95, leaving the upper left
    // open with the head near the top pointing left. The head reaches about 0.48 of the width from
    // the centre, which is why little room remains above it.
    painter.drawPath(ArcArrow(At(box, 0.5, 0.54), w * 0.3, 190, 265, w * 0.13, w * 0.22));
    painter.restore();
}

void DrawSync(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(ArcArrow(box.center(), w * 0.31, 165, -125, w * 0.13, w * 0.2));
    // The start differs by 180 degrees from the first arrow's 165, so the pair is symmetric about
    // the centre. Both run clockwise, and their heads point into the 55-degree gaps between the
    // arcs.
    painter.drawPath(ArcArrow(box.center(), w * 0.31, -15, -125, w * 0.13, w * 0.2));
    painter.restore();
}

void DrawTrash(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    // Lid with its handle.
    painter.setPen(RoundPen(colour, w * 0.09));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(At(box, 0.17, 0.24), At(box, 0.83, 0.24));
    const QPointF handle[4] = {At(box, 0.39, 0.22), At(box, 0.39, 0.12), At(box, 0.61, 0.12),
                               At(box, 0.61, 0.22)};
    painter.drawPolyline(handle, 4);
    // Body with three slits cut out.
    QPainterPath body;
    QPolygonF bodyOutline;
    bodyOutline << At(box, 0.25, 0.33) << At(box, 0.75, 0.33) << At(box, 0.71, 0.88) << At(box, 0.29, 0.88);
    body.addPolygon(bodyOutline);
    body.closeSubpath();
    QPainterPath slits;
    for (qreal x : {0.385, 0.5, 0.615})
        slits.addRoundedRect(QRectF(At(box, x - 0.03, 0.42), At(box, x + 0.03, 0.79)), w * 0.03, w * 0.03);
    // This pen also follows the slits' edges and takes 0.025 of the width from each side,
    // narrowing them from 0.06 to 0.01. A pen of 0.06 or more would close them.
    painter.setPen(RoundPen(colour, w * 0.05));
    painter.setBrush(colour);
    painter.drawPath(body.subtracted(slits));
    painter.restore();
}

void DrawQuestion(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    painter.setPen(RoundPen(colour, w * 0.15));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    const QRectF bowl(At(box, 0.3, 0.12), At(box, 0.7, 0.52));
    hook.arcMoveTo(bowl, 165);
    // Sweeps clockwise from the left over the top to -60 degrees, at the lower right of the bowl;
    // the curve that follows bends from there into the stem.
    hook.arcTo(bowl, 165, -225);
    hook.quadTo(At(box, 0.5, 0.5), At(box, 0.5, 0.64));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(At(box, 0.5, 0.84), w * 0.09, w * 0.09);
    painter.restore();
}

void DrawChecklist(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    painter.save();
    for (qreal y : {0.22, 0.5, 0.78}) {
        // Tick and line use different widths, so the pen has to be set again in each row.
        painter.setPen(RoundPen(colour, w * 0.075));
        const QPointF tick[3] = {At(box, 0.1, y), At(box, 0.18, y + 0.08), At(box, 0.32, y - 0.08)};
        painter.drawPolyline(tick, 3);
        painter.setPen(RoundPen(colour, w * 0.1));
        painter.drawLine(At(box, 0.45, y), At(box, 0.9, y));
    }
    painter.restore();
}

void DrawTriangle(QPainter& painter, const QRectF& box, qreal rDirection, const QColor& colour)
{
    const qreal w = qMin(box.width(), box.height());
    const qreal rCorner = w * 0.14;
    // Circumradius shrunk by the rounding pen so the soft triangle keeps the requested size.
    const qreal rRadius = w * 0.5 - rCorner;
    QPolygonF triangle;
    for (qreal a : {0.0, 120.0, 240.0})
        triangle << PointOnCircle(QPointF(), rRadius, rDirection + a);
    // Centre the triangle's bounding box, not its centroid, so it sits optically in the middle.
    triangle.translate(box.center() - triangle.boundingRect().center());
    painter.save();
    painter.setPen(RoundPen(colour, rCorner * 2));
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
}

QPainterPath AirplanePath(const QRectF& box)
{
    // Right half of the silhouette in a 100-unit box; the left half is its mirror image.
    const QPointF right[] = {{55, 17}, {55, 38}, {94, 60}, {94, 67}, {55, 57},
                             {54, 80}, {67, 89}, {67, 95}, {50, 91}};
    QPolygonF outline;
    outline << QPointF(50, 4);
    outline << QPointF(53.5, 7) << QPointF(55, 12);
    for (const QPointF& point : right)
        outline << point;
    // Starts at the second-last point, because the last one, the tail at x = 50, lies on the axis
    // and would be doubled. Going backwards keeps the outline in order round the shape: (94, 60)
    // becomes (6, 60).
    for (int i = int(sizeof(right) / sizeof(right[0])) - 2; i >= 0; --i)
        outline << QPointF(100 - right[i].x(), right[i].y());
    // The left side of the nose is mirrored by hand, so a change to the two right-hand points
    // after the tip must be repeated here.
    outline << QPointF(45, 12) << QPointF(46.5, 7);
    QPolygonF mapped;
    for (const QPointF& point : outline)
        mapped << At(box, point.x() / 100.0, point.y() / 100.0);
    QPainterPath path;
    path.addPolygon(mapped);
    path.closeSubpath();
    return path;
}

} // namespace PaintKit
