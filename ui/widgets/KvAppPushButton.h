#pragma once

#include <QPushButton>

// A small button (20 pixels high) in the application font two points larger than inherited.
class KvAppPushButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(KvAppPushButton)

public:
    explicit KvAppPushButton(QWidget* parent = nullptr);
};
