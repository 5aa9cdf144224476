#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl-C (SIGINT), SIGTERM and a lost terminal (SIGHUP) into a Qt signal on the event loop, so
// that a running flow stops as the dialog's Stop would instead of the process dying mid-file. Only
// one instance may exist; while it lives the signals no longer end the process.
class CStopSignals : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CStopSignals)

public:
    explicit CStopSignals(QObject* parent = nullptr);
    ~CStopSignals() override;

    // The first stop signal received, 0 while none came.
    int ReceivedSignal() const { return m_nSignal; }

signals:
    // A stop was asked for; `nSignal` is the signal's number. Emitted once, for the first one.
    void SignalStopRequested(int nSignal);

private:
    void ReadSignalSlot();
    static void Handler(int nSignal);

    QSocketNotifier* m_pNotifier = nullptr;
    int m_nSignal = 0;
    static int st_Pipe[2];
};
