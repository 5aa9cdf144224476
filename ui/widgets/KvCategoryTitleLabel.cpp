/*
 * Keeps the inherited size plus 3 as a fixed base, so that repeated selecting sets base or base
 * plus 2 and never adds up.
 */
#include "ui/widgets/KvCategoryTitleLabel.h"

#include "ui/widgets/KvStyle.h"

KvCategoryTitleLabel::KvCategoryTitleLabel(QWidget* parent) : QLabel(parent)
{
    const int size = KvStyle::InheritedPointSize(this);
    m_nPointSize = size + 3;
    KvStyle::SetWindowTextColor(this, QColor(255, 255, 255));
    setFont(KvStyle::AppFont(this, 0));
}

void KvCategoryTitleLabel::UpdateSelect(bool bSelect)
{
    QFont changed = font();
    changed.setPointSize(bSelect ? m_nPointSize + 2 : m_nPointSize);
    setFont(changed);
}
