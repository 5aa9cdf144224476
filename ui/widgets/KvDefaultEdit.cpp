#include "ui/widgets/KvDefaultEdit.h"

#include "ui/widgets/KvStyle.h"

KvDefaultEdit::KvDefaultEdit(QWidget* parent) : QLineEdit(parent)
{
    const int size = KvStyle::InheritedPointSize(this) + 2;
    setFont(KvStyle::AppFont(this, 2));
    setMinimumHeight(KvStyle::LineHeightFor(size));
}
