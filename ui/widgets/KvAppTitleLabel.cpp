/*
 * Takes the enlarged application font, turns it italic and then sets it.
 */
#include "ui/widgets/KvAppTitleLabel.h"

#include "ui/widgets/KvStyle.h"

KvAppTitleLabel::KvAppTitleLabel(QWidget* parent) : QLabel(parent)
{
    KvStyle::SetWindowTextColor(this, QColor(255, 255, 255));
    QFont font = KvStyle::AppFont(this, 15);
    font.setItalic(true);
    setFont(font);
}
