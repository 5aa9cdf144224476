#pragma once

#include <QSize>

#include "PaintKit.h"

class QPainter;

// The clickable pictures: tool-row buttons, title-bar buttons, product-row command buttons and the small
// fold arrows. Each normal picture has a hover twin that differs by its brighter blue.
namespace ButtonArt {

// The glyphs of the window's title-bar buttons.
enum class ETitleGlyph
{
    Close,
    Minimise,
    Maximise,
    Restore
};

// A round tool-row button with a white glyph; slate when normal, bright blue when hovered.
void PaintToolButton(QPainter& painter, const QSize& size, PaintKit::GlyphFunction glyph, bool bHover);

// A title-bar button: a grey or blue rounded key with a white glyph.
void PaintTitleButton(QPainter& painter, const QSize& size, ETitleGlyph eGlyph, bool bHover);

// A product-row command button: a light grey key with a dark glyph, blue with a white glyph on hover.
void PaintRowButton(QPainter& painter, const QSize& size, PaintKit::GlyphFunction glyph, bool bHover);

// A small solid arrow centred in the picture, pointing in rDirection degrees (0 = right, 90 = up).
void PaintArrow(QPainter& painter, const QSize& size, qreal rDirection);

} // namespace ButtonArt
