#pragma once

// Delivering what is already on its way, so that a test can check that something did not happen
// without waiting a fixed time for it.

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

// Delivers every event already posted (queued signals, deferred deletes) and what their handlers
// post in turn, a few rounds deep, without waiting for anything new: a reaction that was on its way
// has then happened.
inline void DeliverPostedEvents()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace testsupport
