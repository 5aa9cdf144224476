#include "net/CTransferRate.h"

#include <algorithm>

namespace {
// The weight of the newest interval: the speed follows a change within a few seconds, without
// jumping with every burst of the network.
const double kNewestWeight = 0.3;
} // namespace

void CTransferRate::Start(qint64 nowMs)
{
    m_nLastMs = nowMs;
    m_nLastBytes = 0;
    m_bReported = false;
    m_dBytesPerSecond = 0;
}

bool CTransferRate::Sample(qint64 bytes, qint64 nowMs)
{
    const qint64 elapsed = nowMs - m_nLastMs;
    if (m_bReported && elapsed < st_nReportIntervalMs)
        return false;
    const double recent = double(bytes - m_nLastBytes) * 1000.0 / double(std::max<qint64>(elapsed, 1));
    m_dBytesPerSecond =
        m_bReported ? kNewestWeight * recent + (1 - kNewestWeight) * m_dBytesPerSecond : recent;
    m_dBytesPerSecond = std::max(0.0, m_dBytesPerSecond);
    m_nLastMs = nowMs;
    m_nLastBytes = bytes;
    m_bReported = true;
    return true;
}
