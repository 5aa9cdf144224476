#pragma once

#include <QString>
#include <QStringList>

#include "engine/CBackupFolderThread.h"

// Brings back, on its own thread, the files that the last install with backup replaced in one
// product's install targets: every file of a backup folder "TVL_" + data set + "_back" returns to
// the folder beside it, and the backup folder goes. A backup folder whose files could not all move
// back is kept, so nothing backed up is lost. After an install with backup that did not finish,
// only its own backup folders are brought back: an earlier install's, in folders it had not reached,
// are deleted, as the files there are the ones from before it. One instance is reused for every
// product.
class FileResetThread : public CBackupFolderThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileResetThread)

public:
    explicit FileResetThread(QObject* parent = nullptr);
    ~FileResetThread() override;

    // Resets every install target; the result (also in m_bSuccess) is false when the last target was
    // not resolved, when any backed-up file could not move back or when a backup folder could not be
    // handled (m_Problems names them).
    bool ResetProductFiles();
    // Resets one resolved install target; always true.
    bool ResetProductFilesSub(const QString& realPath);
    // Walks `folder` breadth-first, moving the files of each folder's backup folder back.
    void resetFolder(const QString& backupFolder, const QString& folder);

    // The backed-up files that could not move back; they stay in their kept backup folders.
    QStringList m_FailedFiles;
    // The mark of the product's unfinished install when Init ran, or empty.
    QString m_strUnfinishedMark;

protected:
    void ProcessProduct() override;
    void ClearResults() override;
    // Moves the files of `backup` back into `folder`, then deletes `backup` unless one stayed.
    void ProcessBackupFolder(const QString& backup, const QString& folder) override;

private:
    bool RestoreFiles(const QString& backup, const QString& folder);
};
