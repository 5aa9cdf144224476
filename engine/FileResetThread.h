#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "CMyLog.h"

class CProduct;

// Brings back, on its own thread, the files that the last install with backup replaced in one
// product's install targets: every file of a backup folder "TVL_" + data set + "_back" returns to
// the folder beside it, and the backup folder goes. A backup folder whose files could not all move
// back is kept, so nothing backed up is lost. One instance is reused for every product.
class FileResetThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileResetThread)

public:
    explicit FileResetThread(QObject* parent = nullptr);
    ~FileResetThread() override;

    // Prepares one run on the GUI thread, before start(), and clears the results.
    void Init(CProduct* product);
    // Asks a running worker to stop; it finishes the folder in progress. Safe from any thread.
    virtual void terminated();

    // Resets every install target; the result (also in m_bSuccess) is false when the last target was
    // not resolved or when any backed-up file could not move back.
    bool ResetProductFiles();
    // Resets one resolved install target; always true.
    bool ResetProductFilesSub(const QString& realPath);
    // Walks `folder` breadth-first, moving the files of each folder's backup folder back.
    void resetFolder(const QString& backupFolder, const QString& folder);
    // The guarded recursive delete of a folder (never follows links, never takes a plain file).
    bool removeDir(const QString& path);

    // Result of the run, read after SignalFinished.
    bool m_bSuccess = false;
    // Stop request; set by terminated(), cleared by Init.
    std::atomic<bool> m_bTerminated{false};
    // The product being reset (not owned).
    CProduct* m_pProduct = nullptr;
    // log_freset.txt
    CMyLog m_Log;
    // "TVL_" + data set + "_back"
    QString m_strBackupDirName;
    // The backed-up files that could not move back; they stay in their kept backup folders.
    QStringList m_FailedFiles;

signals:
    // The run has ended (delivered queued to the engine).
    void SignalFinished();

protected:
    void run() override;

private:
    bool RestoreFiles(const QString& backup, const QString& folder);
};
