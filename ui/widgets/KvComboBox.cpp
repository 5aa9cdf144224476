/*
 * Hands the parent to QComboBox and changes nothing else about it.
 */
#include "ui/widgets/KvComboBox.h"

KvComboBox::KvComboBox(QWidget* parent) : QComboBox(parent) {}
