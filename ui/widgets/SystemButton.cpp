/*
 * Show and pointer events choose between the two pictures, and ShowImage applies the choice by
 * recording the path and refitting size and mask.
 */
#include "ui/widgets/SystemButton.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPixmap>

SystemButton::SystemButton(const QString& image, const QString& imageMove, QWidget* parent)
    : QLabel(parent), m_strImage(image), m_strImageMove(imageMove)
{
    // Without tracking, moves arrive only while a button is held, so mouseMoveEvent could not
    // bring back the hover picture after showEvent resets it.
    setMouseTracking(true);
    ShowImage(m_strImage);
}

void SystemButton::ShowImage(const QString& image)
{
    m_strCurrent = image;
    const QPixmap pixmap(image);
    setPixmap(pixmap);
    if (pixmap.isNull()) {
        // A failed load drops the old mask but keeps the previous fixed size.
        clearMask();
        return;
    }
    setFixedSize(pixmap.size());
    if (pixmap.hasAlphaChannel())
        setMask(pixmap.mask());
    else
        clearMask();
}

void SystemButton::showEvent(QShowEvent* event)
{
    ShowImage(m_strImage);
    QLabel::showEvent(event);
}

void SystemButton::enterEvent(MouseEvents::EnterEvent* event)
{
    ShowImage(m_strImageMove);
    event->accept();
}

void SystemButton::mouseMoveEvent(QMouseEvent* event)
{
    // Avoids reloading the picture and resetting the mask on every move.
    if (m_strCurrent != m_strImageMove)
        ShowImage(m_strImageMove);
    event->accept();
}

void SystemButton::leaveEvent(QEvent* event)
{
    ShowImage(m_strImage);
    event->accept();
}

void SystemButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}
