/*
 * Colours its text through KvStyle and adds no points to the font.
 */
#include "ui/widgets/KvActionLabel.h"

#include "ui/widgets/KvStyle.h"

KvActionLabel::KvActionLabel(QWidget* parent) : QLabel(parent)
{
    KvStyle::SetWindowTextColor(this, QColor(255, 255, 255));
    setFont(KvStyle::AppFont(this, 0));
}
