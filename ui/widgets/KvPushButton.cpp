/*
 * Both constructors share one look, then add either a minimum width or padding.
 */
#include "ui/widgets/KvPushButton.h"

#include "ui/widgets/KvStyle.h"

namespace {
constexpr int kHeight = 24;
constexpr int kMinimumWidth = 98;
} // namespace

KvPushButton::KvPushButton(QWidget* parent) : QPushButton(parent)
{
    ApplyLook();
    setMinimumWidth(kMinimumWidth);
}

KvPushButton::KvPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
    ApplyLook();
    setStyleSheet("padding: 2px;");
}

void KvPushButton::ApplyLook()
{
    // Run once per button: AppFont adds to the current size, so a second call would enlarge it
    // again.
    setFont(KvStyle::AppFont(this, 2));
    setFixedHeight(kHeight);
}
