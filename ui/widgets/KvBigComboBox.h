#pragma once

#include <QComboBox>

// A combo box whose font is two points larger than inherited.
class KvBigComboBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(KvBigComboBox)

public:
    explicit KvBigComboBox(QWidget* parent = nullptr);
};
