/*
 * Makes a thin grey rule from an empty label with a background colour.
 */
#include "ui/widgets/KvLineCtrl.h"

KvLineCtrl::KvLineCtrl(QWidget* parent) : QLabel(parent)
{
    setFixedHeight(1);
    setMinimumWidth(parent ? parent->width() : 0);
    setStyleSheet("background-color: rgb(90, 90, 100)");
}
