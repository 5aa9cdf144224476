#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class QBrush;
class QLabel;
class QPainter;
class QWidget;

// The few font and colour rules that every styled widget applies once in its constructor, and the one
// way the widgets show a picture of their own.
namespace KvStyle {

// The point size of the font the widget has now (inherited from its parent, normally the application
// font); widgets sized in pixels report their effective point size.
int InheritedPointSize(const QWidget* widget);

// The widget's current font with the application font's family and the inherited size + `delta`.
QFont AppFont(const QWidget* widget, int delta);

// The widget's current font (its own family) with the inherited size + `delta`.
QFont OwnFont(const QWidget* widget, int delta);

// Sets the palette's window-text colour in every colour group.
void SetWindowTextColor(QWidget* widget, const QColor& color);

// The minimum height of a one-line text widget for a font of `pointSize`: one and a half times it.
int LineHeightFor(int pointSize);
// `hint` made at least `nHeight` high: the minimum of a text widget that may need more than one line
// height for its text and margins, but never less.
QSize AtLeastHigh(const QSize& hint, int nHeight);

// A label, child of `parent`, showing the picture `image` at its own size and answering the pointer
// only where the picture is opaque; a picture that does not load gives an empty label of free size.
QLabel* MakePictureLabel(const QString& image, QWidget* parent);
// The same with the picture shown at `shown` pixels, smoothly scaled (sharp on high-DPI screens as far
// as the picture's own pixels allow).
QLabel* MakePictureLabel(const QString& image, QWidget* parent, const QSize& shown);

// A transparent image to paint `size` (in the widget's coordinates, at least 1 x 1) on, holding as many
// pixels as the widget's screen shows there, so that painted backgrounds stay sharp on high-DPI screens.
QImage CanvasImage(const QWidget* widget, const QSize& size);

// For a window system that composes no translucent windows: fills all of `size` with `fill` and
// outlines it with the painter's pen, square and without antialiasing, so no pixel is left transparent
// (it would show black).
void PaintOpaqueFrame(QPainter& painter, const QSize& size, const QBrush& fill);

} // namespace KvStyle
