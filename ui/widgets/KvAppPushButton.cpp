/*
 * Fixes the height, while the width may grow from 20 pixels.
 */
#include "ui/widgets/KvAppPushButton.h"

#include "ui/widgets/KvStyle.h"

KvAppPushButton::KvAppPushButton(QWidget* parent) : QPushButton(parent)
{
    setFont(KvStyle::AppFont(this, 2));
    setFixedHeight(20);
    setMinimumWidth(20);
}
