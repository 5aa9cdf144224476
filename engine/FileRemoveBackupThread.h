#pragma once

#include <QString>
#include <QThread>

#include <atomic>

#include "CMyLog.h"

class CProduct;

// Deletes, on its own thread, the backup folders "TVL_" + data set + "_back" that the install left
// in one product's install targets; the installed files do not change. One instance is reused for
// every product.
class FileRemoveBackupThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileRemoveBackupThread)

public:
    explicit FileRemoveBackupThread(QObject* parent = nullptr);
    ~FileRemoveBackupThread() override;

    // Prepares one run on the GUI thread, before start(), and clears the result.
    void Init(CProduct* product);
    // Asks a running worker to stop; it finishes the folder in progress. Safe from any thread.
    virtual void terminated();

    // Removes the backups of every install target; the result (also in m_bSuccess) is false when the
    // last target was not resolved or when a backup folder could not be deleted.
    bool RemoveBackupProductFiles();
    // Removes the backups of one resolved install target; always true.
    bool RemoveBackupProductFilesSub(const QString& realPath);
    // Walks `folder` breadth-first, deleting each folder's backup folder.
    void RemoveBackupFolder(const QString& backupFolder, const QString& folder);
    // The guarded recursive delete of a folder (never follows links, never takes a plain file).
    bool removeDir(const QString& path);

    // Result of the run, read after SignalFinished.
    bool m_bSuccess = false;
    // Stop request; set by terminated(), cleared by Init.
    std::atomic<bool> m_bTerminated{false};
    // The product whose backups go (not owned).
    CProduct* m_pProduct = nullptr;
    // log_fremovebackup.txt
    CMyLog m_Log;
    // "TVL_" + data set + "_back"
    QString m_strBackupDirName;
    // At least one backup folder could not be deleted in this run.
    bool m_bRemoveFailed = false;

signals:
    // The run has ended (delivered queued to the engine).
    void SignalFinished();

protected:
    void run() override;
};
