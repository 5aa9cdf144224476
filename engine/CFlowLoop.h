#pragma once

#include <functional>

// The loop of a flow made of asynchronous steps: position after position, a step either starts work
// whose end calls Next() again, or is done at once and the loop goes on by itself (no recursion);
// past the last position the flow's end runs, once. The position is an index member of the flow's
// owner, held by reference, so that each flow keeps its own.
class CFlowLoop
{
public:
    // The number of positions; negative while there is nothing to run over: Next() then stops
    // without running the end.
    using Count = std::function<int()>;
    // Handles position `index`; true when it started work whose end calls Next().
    using Step = std::function<bool(int index)>;
    // The loop has passed the last position.
    using End = std::function<void()>;

    CFlowLoop(int& nIndex, Count count, Step step, End end);
    CFlowLoop(const CFlowLoop&) = delete;
    CFlowLoop& operator=(const CFlowLoop&) = delete;

    // Puts the position before the first (-1).
    void Rewind();
    // Advances to the next position whose step starts work, or runs the end.
    void Next();
    // Puts the position at the end, so that the next Next() ends the flow; nothing while there is
    // nothing to run over.
    void StopAtEnd();

private:
    int& m_nIndex;
    Count m_Count;
    Step m_Step;
    End m_End;
};
