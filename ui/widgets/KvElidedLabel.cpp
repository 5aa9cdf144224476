#include "ui/widgets/KvElidedLabel.h"

#include <QPainter>
#include <QStyle>

KvElidedLabel::KvElidedLabel(QWidget* parent) : QLabel(parent) {}

QString KvElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void KvElidedLabel::paintEvent(QPaintEvent* event)
{
    // Computed on every paint, so a resize shortens or restores the text without further ado.
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
