/*
 * A combo box that keeps its font family, two points larger.
 */
#include "KvBigComboBox.h"

#include "KvStyle.h"

KvBigComboBox::KvBigComboBox(QWidget* parent) : QComboBox(parent)
{
    setFont(KvStyle::OwnFont(this, 2));
}
