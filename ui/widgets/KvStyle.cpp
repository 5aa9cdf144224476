#include "ui/widgets/KvStyle.h"

#include <QApplication>
#include <QBitmap>
#include <QFontInfo>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace KvStyle {

int InheritedPointSize(const QWidget* widget)
{
    const QFont font = widget->font();
    if (font.pointSize() > 0)
        return font.pointSize();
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
    return static_cast<int>(pointSize * 1.5);
}

QLabel* MakePictureLabel(const QString& image, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QPixmap pixmap(image);
    label->setPixmap(pixmap);
    if (!pixmap.isNull()) {
        label->setFixedSize(pixmap.size());
        if (pixmap.hasAlphaChannel())
            label->setMask(pixmap.mask());
    }
    return label;
}

QImage CanvasImage(const QWidget* widget, const QSize& size)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace KvStyle
