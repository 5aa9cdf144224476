#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QtGlobal>

// Mouse positions and the enter event's type, spelled once for Qt 5 and Qt 6 (Qt 6 gives positions
// as globalPosition() and position(), and hands enterEvent a QEnterEvent).
namespace MouseEvents
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
#else
using EnterEvent = QEvent;
#endif

// Where the event happened on the screen, in whole pixels.
inline QPoint GlobalPos(const QMouseEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition().toPoint();
#else
    return event->globalPos();
#endif
}

// Where the event happened in the receiving widget.
inline QPointF LocalPos(const QMouseEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position();
#else
    return event->localPos();
#endif
}
} // namespace MouseEvents
