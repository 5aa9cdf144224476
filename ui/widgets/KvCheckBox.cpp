/*
 * Sets the font and the indicator size once, when the box is made.
 */
#include "ui/widgets/KvCheckBox.h"

#include "ui/widgets/KvStyle.h"

KvCheckBox::KvCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setFont(KvStyle::OwnFont(this, 2));
    setStyleSheet("QCheckBox::indicator { width: 18px; height: 18px; };");
}
