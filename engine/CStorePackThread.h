#pragma once

#include <QString>
#include <QThread>

#include <atomic>

// Packs the local data set store into a zip archive on its own thread: the folder `storeName` of
// `baseFolder` with everything in it, links kept as links, every entry beginning with `storeName`.
// The archive appears at its place only once it is complete; a failed or stopped run leaves none.
// One instance is reused for every run: Init, start(), then read the results on SignalFinished.
class CStorePackThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CStorePackThread)

public:
    explicit CStorePackThread(QObject* parent = nullptr);
    // Stops a run still going and waits for its end.
    ~CStorePackThread() override;

    // Prepares one run on the GUI thread, before start(), and clears the results; returns the run's
    // number, which its SignalFinished carries.
    int Init(const QString& archive, const QString& baseFolder, const QString& storeName);
    // Asks a running pack to stop; it ends within one chunk of the file being written. Safe from any
    // thread.
    void terminated() { m_bTerminated = true; }

    // The archive of the current run.
    QString m_strArchive;
    // Results of the run, read after SignalFinished.
    bool m_bSuccess = false;
    bool m_bStopped = false;
    int m_nEntries = 0;
    // What went wrong, naming the file or entry (English, for the log).
    QString m_strError;

signals:
    // The run numbered `run` has ended (delivered queued to the GUI thread).
    void SignalFinished(int run);

protected:
    void run() override;

private:
    QString m_strBaseFolder;
    QString m_strStoreName;
    int m_nRun = 0;
    std::atomic<bool> m_bTerminated{false};
};
