#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

// The program's text button: the application font two points larger than inherited, 24 pixels high.
class KvPushButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(KvPushButton)

public:
    // A text button at least 98 pixels wide (room for "Cancel" and "Abbrechen").
    explicit KvPushButton(QWidget* parent = nullptr);
    // A button with an icon and a text, padded by 2 pixels.
    KvPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

private:
    void ApplyLook();
};
