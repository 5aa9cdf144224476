#pragma once

#include <QString>

// The console progress display of a download: a bar of "#" with the percentage and a message when
// the size is known, a moving marker when it is not. Prints to standard output.
class TextProgressBar
{
public:
    // Stores the bytes so far and the total (0 or less: unknown).
    void setStatus(qint64 value, qint64 maximum);
    // Stores the text shown after the bar (the speed).
    void setMessage(const QString& message);
    // Advances the display by one step and prints it on the current console line.
    void update();
    // Ends the console line and starts again at 0 % with an unknown total.
    void clear();

    // The last percentage computed by update(); kept while the total is unknown.
    int percent() const { return m_nPercent; }

private:
    QString m_strMessage;
    qint64 m_nValue = 0;
    qint64 m_nMaximum = -1;
    int m_nIteration = 0;
    int m_nPercent = 0;
};
