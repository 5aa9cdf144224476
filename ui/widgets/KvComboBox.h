#pragma once

#include <QComboBox>

// The program's combo box; it keeps the inherited look.
class KvComboBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(KvComboBox)

public:
    explicit KvComboBox(QWidget* parent = nullptr);
};
