#pragma once

#include <QCheckBox>

// A check box with an 18-pixel indicator and a font two points larger than inherited.
class KvCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY(KvCheckBox)

public:
    explicit KvCheckBox(QWidget* parent = nullptr);
};
