/*
 * Walks an index owned by the caller through a list. Next runs steps until one returns true, and
 * calls the end callback once the index reaches the count.
 */
#include "engine/CFlowLoop.h"

#include <utility>

CFlowLoop::CFlowLoop(int& nIndex, Count count, Step step, End end)
    : m_nIndex(nIndex), m_Count(std::move(count)), m_Step(std::move(step)), m_End(std::move(end))
{
}

void CFlowLoop::Rewind()
{
    m_nIndex = -1;
}

void CFlowLoop::Next()
{
    for (;;) {
        ++m_nIndex;
        const int count = m_Count();
        // A negative count stops the walk without calling the end callback.
        if (count < 0)
            return;
        if (m_nIndex >= count) {
            m_End();
            return;
        }
        if (m_Step(m_nIndex))
            return;
    }
}

void CFlowLoop::StopAtEnd()
{
    const int count = m_Count();
    if (count >= 0)
        m_nIndex = count;
}
