/*
 * A label whose text colour tells normal messages from errors.
 */
#include "KvMessageLabel.h"

#include "KvStyle.h"

namespace {
const QColor kNormalColor(0, 60, 255);
const QColor kErrorColor(255, 10, 10);
} // namespace

KvMessageLabel::KvMessageLabel(QWidget* parent) : QLabel(parent)
{
    KvStyle::SetWindowTextColor(this, kNormalColor);
    setFont(KvStyle::AppFont(this, 2));
}

void KvMessageLabel::SetError(bool bError)
{
    // Only the colour changes; the text stays as it is.
    KvStyle::SetWindowTextColor(this, bError ? kErrorColor : kNormalColor);
}
