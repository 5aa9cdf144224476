#pragma once

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

#include "core/CMyLog.h"
#include "engine/CFileProblem.h"

class CProduct;

// The common frame of the workers that go over the backup folders "TVL_" + data set + "_back" that
// the last install with backup left in one product's install targets: bringing them back and
// deleting them. It runs over the install targets, walks each breadth-first from the target down
// through every folder below it (also below a folder without a backup folder), and hands each
// folder that has a backup folder to the worker. Links are never followed: a backup folder that is
// a link, or anything else it cannot handle, is a problem of the run, which then fails and names
// it. Names are taken as the system's bytes, so no folder is missed for its name. One instance is
// reused for every product: Init, start(), then read the results after SignalFinished.
class CBackupFolderThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CBackupFolderThread)

public:
    ~CBackupFolderThread() override;

    // Prepares one run on the GUI thread, before start(), and clears the results.
    void Init(CProduct* product);
    // Asks a running worker to stop; it finishes the folder in progress. Safe from any thread.
    virtual void terminated();

    // The guarded recursive delete of a folder (never follows links, never takes a plain file).
    bool removeDir(const QString& path);

    // Result of the run, read after SignalFinished.
    bool m_bSuccess = false;
    // Stop request; set by terminated(), cleared by Init.
    std::atomic<bool> m_bTerminated{false};
    // The product being worked on (not owned).
    CProduct* m_pProduct = nullptr;
    // The worker's own log file.
    CMyLog m_Log;
    // "TVL_" + data set + "_back"
    QString m_strBackupDirName;
    // What the run could not handle, in walk order; any of them fails the run.
    QVector<CFileProblem> m_Problems;

signals:
    // The run has ended (delivered queued to the engine).
    void SignalFinished();

protected:
    // Starts the log file `logFileName` afresh with the entry "Init".
    CBackupFolderThread(const QString& logFileName, QObject* parent);

    // Logs "Run", does the product's work and announces the end.
    void run() override;
    // The work of one run: every install target of the product; sets m_bSuccess.
    virtual void ProcessProduct() = 0;
    // Clears the worker's own results (called by Init).
    virtual void ClearResults() {}
    // One folder `folder` of an install target and its backup folder `backup` (a real folder).
    virtual void ProcessBackupFolder(const QString& backup, const QString& folder) = 0;

    // Walks every install target of the product in order, logging each; an unresolved one is
    // logged as an error. The result is that of the last target (true when there is none).
    bool WalkInstallTargets();
    // Walks one resolved install target from its own backup folder down.
    void WalkInstallTarget(const QString& realPath);
    // Walks breadth-first from (backupFolder, folder) through every folder below, stopping before the
    // next folder when a stop was asked.
    void WalkBackupFolders(const QString& backupFolder, const QString& folder);
    // Records what the run could not handle and logs it.
    void RecordProblem(const QString& reason, const QString& path);
    // Every worker's destructor calls this first: a run still going reads the worker's members.
    void StopAndWait();

private:
    // Hands the backup folder `backup` of `folder` (both as the system's bytes) to the worker when it
    // is a real folder; records a problem when it is something else.
    void VisitBackupFolder(const QByteArray& backup, const QByteArray& folder);
    // Appends the subfolders of `folder` (not links, not the backup folder) to `queue`.
    void QueueSubFolders(const QByteArray& folder, QQueue<QByteArray>& queue);
};
