#pragma once

#include <QLabel>

// Body text of the dialogs: two points larger than inherited, at least one and a half lines high.
class KvDefaultLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KvDefaultLabel)

public:
    explicit KvDefaultLabel(QWidget* parent = nullptr);
};
