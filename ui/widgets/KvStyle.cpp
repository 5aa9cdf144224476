/*
 * Derives fonts, text colours, picture labels and painting surfaces from the widget they are meant
 * for. The font helpers add a delta to the widget's current size, so setting the result and asking
 * again adds it twice. The picture and canvas helpers account for the screen's pixel ratio, while
 * callers keep working in logical sizes.
 */
#include "ui/widgets/KvStyle.h"

#include <QApplication>
#include <QBitmap>
#include <QBrush>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace KvStyle {

int InheritedPointSize(const QWidget* widget)
{
    const QFont font = widget->font();
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font set in pixels reports -1 as its point size; QFontInfo supplies the size actually in
    // use.
    return QFontInfo(font).pointSize();
}

QFont AppFont(const QWidget* widget, int delta)
{
    QFont font = widget->font();
    font.setFamily(QApplication::font().family());
    font.setPointSize(InheritedPointSize(widget) + delta);
    return font;
}

QFont OwnFont(const QWidget* widget, int delta)
{
    QFont font = widget->font();
    font.setPointSize(InheritedPointSize(widget) + delta);
    return font;
}

void SetWindowTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

int LineHeightFor(int pointSize)
{
    // The cast drops the fraction: 9 points give 13.
    return static_cast<int>(pointSize * 1.5);
}

QSize AtLeastHigh(const QSize& hint, int nHeight)
{
    return QSize(hint.width(), qMax(hint.height(), nHeight));
}

QLabel* MakePictureLabel(const QString& image, QWidget* parent)
{
    return MakePictureLabel(image, parent, QSize());
}

QLabel* MakePictureLabel(const QString& image, QWidget* parent, const QSize& shown)
{
    auto* label = new QLabel(parent);
    const QPixmap picture(image);
    // An image that cannot be loaded still yields a label, empty and without a fixed size.
    if (picture.isNull())
        return label;
    if (!shown.isValid() || shown == picture.size()) {
        label->setPixmap(picture);
        label->setFixedSize(picture.size());
        if (picture.hasAlphaChannel())
            label->setMask(picture.mask());
        return label;
    }
    // Limits the ratio to the pixels the picture has: shown 100 wide at ratio 2, a 300 pixel
    // picture is scaled to 200, a 150 pixel one stays at 150.
    const qreal ratio = qMin(label->devicePixelRatioF(), qreal(picture.width()) / shown.width());
    QPixmap scaled = picture.scaled(shown * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
    label->setFixedSize(shown);
    // The mask is in the label's own pixels.
    if (picture.hasAlphaChannel())
        label->setMask(picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation).mask());
    return label;
}

QImage CanvasImage(const QWidget* widget, const QSize& size)
{
    const qreal ratio = widget->devicePixelRatioF();
    // At least 1x1, since an empty size would make a null image that cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void PaintOpaqueFrame(QPainter& painter, const QSize& size, const QBrush& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), size), fill);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past the given width and height, hence the -1 to keep
    // it inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.restore();
}

} // namespace KvStyle
