#include "ui/widgets/KvLinkLabel.h"

#include <QMouseEvent>

#include "ui/widgets/KvStyle.h"

KvLinkLabel::KvLinkLabel(QWidget* parent, bool bClickable) : QLabel(parent), m_bClickable(bClickable)
{
    const int size = KvStyle::InheritedPointSize(this) + 2;
    KvStyle::SetWindowTextColor(this, QColor(0, 10, 255));
    QFont font = KvStyle::AppFont(this, 2);
    font.setUnderline(true);
    setFont(font);
    m_nLeastHeight = KvStyle::LineHeightFor(size);
    // Without tracking the pointer would only change while a button is held.
    setMouseTracking(m_bClickable);
}

QSize KvLinkLabel::minimumSizeHint() const
{
    return KvStyle::AtLeastHigh(QLabel::minimumSizeHint(), m_nLeastHeight);
}

void KvLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (!m_bClickable) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    emit SignalClicked();
}

void KvLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Only a label that reacts to a press shows the hand.
    if (m_bClickable)
        setCursor(Qt::PointingHandCursor);
    QLabel::mouseMoveEvent(event);
}
