#include "ui/widgets/KvDefaultLabel.h"

#include "ui/widgets/KvStyle.h"

KvDefaultLabel::KvDefaultLabel(QWidget* parent) : QLabel(parent)
{
    const int size = KvStyle::InheritedPointSize(this) + 2;
    setFont(KvStyle::AppFont(this, 2));
    setMinimumHeight(KvStyle::LineHeightFor(size));
}
