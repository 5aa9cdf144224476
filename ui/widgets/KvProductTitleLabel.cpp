/*
 * Applies its whole look once, in the constructor, through the shared KvStyle helpers.
 */
#include "ui/widgets/KvProductTitleLabel.h"

#include "ui/widgets/KvStyle.h"

KvProductTitleLabel::KvProductTitleLabel(QWidget* parent) : QLabel(parent)
{
    KvStyle::SetWindowTextColor(this, QColor(0, 60, 160));
    setFont(KvStyle::AppFont(this, 3));
}
