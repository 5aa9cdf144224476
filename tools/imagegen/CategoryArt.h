#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

// The category badges of the main window's category column.
namespace CategoryArt {

// A simulator badge: the family on a dark band at the top, the version large below it.
struct SSimulatorBadge
{
    QString strFamily;
    QString strVersion;
    QColor colour;
};

// Paints a simulator badge filling a square picture of the given size.
void PaintSimulator(QPainter& painter, const QSize& size, const SSimulatorBadge& badge);

// Paints the "All" badge: the four simulator families as tiles.
void PaintAll(QPainter& painter, const QSize& size);

// Paints the badge of the update list ("Selected"): a ticked list.
void PaintUpdateList(QPainter& painter, const QSize& size);

} // namespace CategoryArt
