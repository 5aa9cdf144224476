#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <mutex>

#include "archive/CArchiveGate.h"
#include "archive/CZipReader.h"
#include "engine/CFileProblem.h"

// Unpacks one zip archive into an empty folder on its own thread, with a pool of threads that each
// hold their own archive handle. The entry list passes CArchiveGate (names, links, free space)
// before anything is written; then the folders are made, the files unpacked in parallel (large ones
// in chunks, the stop checked between entries and inside them), and last the links that may stay.
// The first failure stops the others. One instance is reused: Init, start(), then read the results
// after SignalFinished. What a failed or stopped run wrote is left in the folder for the caller to
// delete.
class CUnpackThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CUnpackThread)

public:
    // How the run ended.
    enum EOutcome
    {
        OutcomeNone,
        OutcomeDone,
        OutcomeRefused, // the gate refused an entry or the free space
        OutcomeFailed,  // the archive could not be read or a file not written
        OutcomeStopped
    };

    // What a run does besides unpacking the files.
    struct Options
    {
        CArchiveGate::ELinks eLinks = CArchiveGate::RefuseLinks;
        // Files get the permission bits of their Unix mode (a program's executable bit).
        bool bKeepModes = false;
        // The disks the unpacked size must be free on (the folder's own always counts).
        QStringList spaceFolders;
    };

    explicit CUnpackThread(QObject* parent = nullptr);
    ~CUnpackThread() override;

    // Prepares a run on the calling thread, before start(): `archive` into the existing folder
    // `target`, opened with `password` (may be empty). Clears the results.
    void Init(const QString& archive, const QString& target, const QByteArray& password,
              const Options& options);
    // The number of the run prepared by the last Init; SignalFinished carries it.
    int Run() const { return m_nRun; }
    // True once a stop was asked (or a failure stopped the pool).
    bool IsStopping() const { return m_bStop; }
    // Asks a running unpack to stop; it ends within one chunk. Safe from any thread.
    void Stop() { m_bStop = true; }

    // The size of the pool: the environment variable TREVOLAN_UNPACK_THREADS when it holds a positive
    // integer (it limits the pool), otherwise QThread::idealThreadCount().
    static int ThreadCount();

    // Results, valid from SignalFinished until the next Init -----------------------------------------

    EOutcome m_eOutcome = OutcomeNone;
    // Why the archive could not be read, for OutcomeFailed.
    CZipReader::EFailure m_eFailure = CZipReader::FailureNone;
    // The first problem, naming the entry or file (empty when done).
    CFileProblem m_Problem;
    // The links that were left out (CArchiveGate::LeaveLinksOut).
    QStringList m_LeftOut;
    int m_nFiles = 0;
    qint64 m_nBytes = 0;
    // How many threads unpacked.
    int m_nThreads = 0;

signals:
    // The end of run `nRun`, whatever its outcome.
    void SignalFinished(int nRun);
    // `bytes` more were unpacked; emitted from the pool's threads after each chunk.
    void SignalBytesUnpacked(qint64 bytes);

protected:
    void run() override;

private:
    // Opens, reads and gates the entry list; false (outcome set) when the run cannot go on.
    bool ReadAndCheck(CZipReader& reader, QVector<CZipEntry>* pEntries);
    // Makes every folder the entries need, parents first.
    bool MakeFolders(const QVector<CZipEntry>& entries);
    // The pool's work: unpacks the files of m_Files until none is left, a stop or a failure.
    void UnpackFiles(int nThreads);
    void WorkerLoop();
    // Makes the links that passed the gate, after every file is in.
    bool MakeLinks(const QVector<CZipEntry>& entries);
    // Keeps the first failure; every later one (a consequence of the stop) is dropped.
    void RecordFailure(EOutcome eOutcome, CZipReader::EFailure eFailure, const CFileProblem& problem);
    QString PathOf(const CZipEntry& entry) const { return m_strTarget + "/" + entry.strPath; }

    QString m_strArchive;
    QString m_strTarget;
    QByteArray m_baPassword;
    Options m_Options;
    std::atomic<bool> m_bStop{false};
    int m_nRun = 0;
    // The files to unpack, largest first; the pool takes them by m_nNext.
    QVector<CZipEntry> m_Files;
    std::atomic<int> m_nNext{0};
    std::atomic<int> m_nDoneFiles{0};
    std::atomic<qint64> m_nDoneBytes{0};
    // Each entry is opened alone from the directory records (set before the pool starts).
    bool m_bEntryAlone = false;
    quint64 m_nDirectoryOffset = 0;
    std::mutex m_FailureMutex;
    bool m_bFailed = false;
};
