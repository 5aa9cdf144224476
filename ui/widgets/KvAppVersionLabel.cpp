/*
 * Shifts its text right and down by margins derived from the inherited font size.
 */
#include "ui/widgets/KvAppVersionLabel.h"

#include "ui/widgets/KvStyle.h"

KvAppVersionLabel::KvAppVersionLabel(QWidget* parent) : QLabel(parent)
{
    const int size = KvStyle::InheritedPointSize(this);
    KvStyle::SetWindowTextColor(this, QColor(255, 255, 255));
    QFont font = KvStyle::AppFont(this, 0);
    font.setItalic(true);
    setFont(font);
    // For size 9 the left margin is 4 and the top margin 9 + 3 = 12.
    setContentsMargins(size / 2, size + size / 3, 0, 0);
}
