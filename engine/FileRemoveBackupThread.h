#pragma once

#include <QString>

#include "engine/CBackupFolderThread.h"

// Deletes, on its own thread, the backup folders "TVL_" + data set + "_back" that the install left
// in one product's install targets; the installed files do not change. One instance is reused for
// every product.
class FileRemoveBackupThread : public CBackupFolderThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileRemoveBackupThread)

public:
    explicit FileRemoveBackupThread(QObject* parent = nullptr);
    ~FileRemoveBackupThread() override;

    // Removes the backups of every install target; the result (also in m_bSuccess) is false when the
    // last target was not resolved or when a backup folder could not be deleted or handled
    // (m_Problems names them).
    bool RemoveBackupProductFiles();
    // Removes the backups of one resolved install target; always true.
    bool RemoveBackupProductFilesSub(const QString& realPath);
    // Walks `folder` breadth-first, deleting each folder's backup folder.
    void RemoveBackupFolder(const QString& backupFolder, const QString& folder);

    // At least one backup folder could not be deleted in this run.
    bool m_bRemoveFailed = false;

protected:
    void ProcessProduct() override;
    void ClearResults() override;
    // Deletes `backup` with everything in it.
    void ProcessBackupFolder(const QString& backup, const QString& folder) override;
};
