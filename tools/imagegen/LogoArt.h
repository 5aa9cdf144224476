#pragma once

#include <QSize>

class QPainter;

// The program's emblem: a blue globe with an airliner and the orange arc of the update cycle.
namespace LogoArt {

// Paints the emblem filling a square picture; small sizes leave out the finer details.
void PaintLogo(QPainter& painter, const QSize& size);

} // namespace LogoArt
