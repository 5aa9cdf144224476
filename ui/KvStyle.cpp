/*
 * Derives fonts and text colours from what a widget already has, changing only the parts asked
 * for.
 */
#include "KvStyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>

namespace KvStyle {

int InheritedPointSize(const QWidget* widget)
{
    const QFont font = widget->font();
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font sized in pixels reports -1 points; QFontInfo gives the size really used.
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
    // The fraction is cut off: 9 points give 13, not 13.5.
    return static_cast<int>(pointSize * 1.5);
}

} // namespace KvStyle
