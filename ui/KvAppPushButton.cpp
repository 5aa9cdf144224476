/*
 * A 20 pixel high button in the application's font family, slightly enlarged.
 */
#include "KvAppPushButton.h"

#include "KvStyle.h"

KvAppPushButton::KvAppPushButton(QWidget* parent) : QPushButton(parent)
{
    setFont(KvStyle::AppFont(this, 2));
    setFixedHeight(20);
    setMinimumWidth(20);
}
