#pragma once

#include <QLabel>
#include <QString>

#include "ui/widgets/MouseEvents.h"

// An image button of a painted title bar (close, minimise, maximise, restore). It shows its normal
// picture, the hover picture while the pointer is over it, and is clickable only where the picture
// is opaque.
class SystemButton : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(SystemButton)

public:
    // `image` and `imageMove` are resource paths (":/images/..."); the widget takes the picture's size.
    SystemButton(const QString& image, const QString& imageMove, QWidget* parent = nullptr);

    // The resource path of the picture shown now.
    QString CurrentImage() const { return m_strCurrent; }

signals:
    // Emitted on every mouse press.
    void clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(MouseEvents::EnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows the picture and limits the widget to its opaque pixels.
    void ShowImage(const QString& image);

    QString m_strImage;
    QString m_strImageMove;
    QString m_strCurrent;
};
