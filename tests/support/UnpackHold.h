#pragma once

// Holds an unpack inside its first entry until someone asks it to stop, so that a test can stop,
// close or destroy what runs it at exactly that point. The unpack's thread waits in its own
// progress signal (a direct connection) for the stop request; nothing is timed.

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <thread>

#include "archive/CUnpackThread.h"

class UnpackHold
{
public:
    explicit UnpackHold(CUnpackThread& unpack) : m_Unpack(unpack)
    {
        m_Connection = QObject::connect(
            &unpack, &CUnpackThread::SignalBytesUnpacked, &unpack, [this](qint64 bytes) { Hold(bytes); },
            Qt::DirectConnection);
    }
    ~UnpackHold() { QObject::disconnect(m_Connection); }
    UnpackHold(const UnpackHold&) = delete;
    UnpackHold& operator=(const UnpackHold&) = delete;

    // True once a thread of the unpack is held inside an entry.
    bool IsHolding() const { return m_bHolding; }
    // The bytes unpacked when the hold began and until it ended.
    qint64 Bytes() const { return m_nBytes; }

private:
    void Hold(qint64 bytes)
    {
        m_nBytes += bytes;
        if (m_bHeldOnce.exchange(true))
            return;
        m_bHolding = true;
        // Bounded, so that a test that never stops fails instead of hanging.
        QElapsedTimer clock;
        clock.start();
        while (!m_Unpack.IsStopping() && clock.elapsed() < 60000)
            std::this_thread::yield();
    }

    CUnpackThread& m_Unpack;
    QMetaObject::Connection m_Connection;
    std::atomic<bool> m_bHeldOnce{false};
    std::atomic<bool> m_bHolding{false};
    std::atomic<qint64> m_nBytes{0};
};
