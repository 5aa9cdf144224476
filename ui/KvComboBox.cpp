/*
 * A plain QComboBox under its own type, with nothing added.
 */
#include "KvComboBox.h"

KvComboBox::KvComboBox(QWidget* parent) : QComboBox(parent) {}
