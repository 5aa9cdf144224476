/*
 * Sets a slightly enlarged font taken from KvStyle::OwnFont.
 */
#include "ui/widgets/KvBigComboBox.h"

#include "ui/widgets/KvStyle.h"

KvBigComboBox::KvBigComboBox(QWidget* parent) : QComboBox(parent)
{
    setFont(KvStyle::OwnFont(this, 2));
}
