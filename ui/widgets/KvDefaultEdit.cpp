/*
 * Gives line edits a larger font and a matching least height; ApplyLook() is static so that other
 * line edits can share it.
 */
#include "ui/widgets/KvDefaultEdit.h"

#include "ui/widgets/KvStyle.h"

KvDefaultEdit::KvDefaultEdit(QWidget* parent) : QLineEdit(parent)
{
    ApplyLook(this);
}

void KvDefaultEdit::ApplyLook(QLineEdit* edit)
{
    const int size = KvStyle::InheritedPointSize(edit) + 2;
    edit->setFont(KvStyle::AppFont(edit, 2));
    edit->setMinimumHeight(KvStyle::LineHeightFor(size));
}
