/*
 * Keeps one console line up to date: setStatus and setMessage only store values, and update()
 * prints them over the same line until clear() ends it.
 */
#include "net/TextProgressBar.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>

namespace {
const int kBarWidth = 50;
const int kMarkerCycle = 48;
} // namespace

void TextProgressBar::setStatus(qint64 value, qint64 maximum)
{
    m_nValue = value;
    m_nMaximum = maximum;
}

void TextProgressBar::setMessage(const QString& message)
{
    m_strMessage = message;
}

void TextProgressBar::update()
{
    ++m_nIteration;
    const QByteArray message = m_strMessage.toLocal8Bit();
    if (m_nMaximum > 0) {
        m_nPercent = int(m_nValue * 100 / m_nMaximum);
        // One '#' stands for two percent and an odd percentage adds '>': 37 gives 18 '#' and one
        // '>', which the format pads to 50 columns.
        QByteArray bar(std::max(m_nPercent / 2, 0), '#');
        if (m_nPercent % 2 != 0)
            bar += '>';
        printf("\r[%-50s] %3d%% %s     ", bar.constData(), m_nPercent, message.constData());
    } else {
        // The marker moves with the count of update() calls, not with the bytes, and starts again
        // after 48 steps.
        const int position = m_nIteration % kMarkerCycle;
        const QByteArray before(std::max(position - 1, 0), ' ');
        const QByteArray after(std::min(position + 3, kBarWidth), ' ');
        printf("\r[%s###%s]      %s      ", before.constData(), after.constData(), message.constData());
    }
}

void TextProgressBar::clear()
{
    printf("\n");
    fflush(stdout);
    m_nIteration = 0;
    m_nPercent = 0;
    m_nValue = 0;
    m_nMaximum = -1;
}
