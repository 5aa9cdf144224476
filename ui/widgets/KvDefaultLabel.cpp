/*
 * Reports a least height through minimumSizeHint(), worked out once for the enlarged font, so that
 * layouts leave the text enough room.
 */
#include "ui/widgets/KvDefaultLabel.h"

#include "ui/widgets/KvStyle.h"

KvDefaultLabel::KvDefaultLabel(QWidget* parent)
    : QLabel(parent), m_nLeastHeight(KvStyle::LineHeightFor(KvStyle::InheritedPointSize(this) + 2))
{
    setFont(KvStyle::AppFont(this, 2));
}

QSize KvDefaultLabel::minimumSizeHint() const
{
    return KvStyle::AtLeastHigh(QLabel::minimumSizeHint(), m_nLeastHeight);
}
