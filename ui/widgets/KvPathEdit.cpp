/*
 * Paints a path that is too long with an ellipsis in the middle and leaves text() whole. Each
 * paint asks ShownText() for what fits into TextArea(); QLineEdit paints when that is the whole
 * text or the user is typing, otherwise the frame and the short text are drawn here.
 */
#include "ui/widgets/KvPathEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// The gap QLineEdit leaves between its text area's sides and the text.
constexpr int kTextGap = 2;
} // namespace

KvPathEdit::KvPathEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &QWidget::setToolTip);
}

QString KvPathEdit::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextArea().width());
}

QRect KvPathEdit::TextArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // With no text margins, a contents rectangle 200 pixels wide leaves 196 for the text.
    return contents.marginsRemoved(textMargins()).adjusted(kTextGap, 0, -kTextGap, 0);
}

bool KvPathEdit::IsBeingEdited() const
{
    return hasFocus() && isEnabled() && !isReadOnly();
}

void KvPathEdit::paintEvent(QPaintEvent* event)
{
    // Computed on every paint, so a resize shortens or restores the path without further ado.
    const QString shown = ShownText();
    if (shown == text() || IsBeingEdited()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // Drawing by hand bypasses QLineEdit's choice of colours, so the palette group is picked here.
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(TextArea(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
