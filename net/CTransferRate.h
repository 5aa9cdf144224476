#pragma once

#include <QtGlobal>

// The speed of one transfer, smoothed over its recent reports, and the pace of those reports: a
// progress display is told at most every st_nReportIntervalMs, so a fast transfer does not flood it.
// Times are given by the caller (milliseconds of one clock), which keeps the class free of a clock.
class CTransferRate
{
public:
    // The least time between two reports.
    static const int st_nReportIntervalMs = 250;

    // Starts a transfer at `nowMs` with nothing received.
    void Start(qint64 nowMs);
    // Takes the bytes this transfer has received by `nowMs`; true when a report is due (the first
    // sample after the start, then one per interval), and the speed is then brought up to date.
    bool Sample(qint64 bytes, qint64 nowMs);
    // The smoothed speed in bytes per second as of the last report; 0 before the first.
    qint64 BytesPerSecond() const { return qint64(m_dBytesPerSecond); }

private:
    qint64 m_nLastMs = 0;
    qint64 m_nLastBytes = 0;
    bool m_bReported = false;
    double m_dBytesPerSecond = 0;
};
