/*
 * Deletes one product's backup folders by plugging into the base class's walk: ProcessProduct
 * starts the walk, and ProcessBackupFolder deletes the folder it is given.
 */
#include "engine/FileRemoveBackupThread.h"

#include "engine/CFileMove.h"

FileRemoveBackupThread::FileRemoveBackupThread(QObject* parent)
    : CBackupFolderThread("log_fremovebackup.txt", parent)
{
}

FileRemoveBackupThread::~FileRemoveBackupThread()
{
    // Done in this destructor because the overrides and m_bRemoveFailed are gone by the time the
    // base destructor runs.
    StopAndWait();
}

void FileRemoveBackupThread::ProcessProduct()
{
    RemoveBackupProductFiles();
}

void FileRemoveBackupThread::ClearResults()
{
    m_bRemoveFailed = false;
}

bool FileRemoveBackupThread::RemoveBackupProductFiles()
{
    const bool ok = WalkInstallTargets();
    // ProcessBackupFolder returns nothing, so a failed delete reaches this result through
    // m_Problems.
    m_bSuccess = ok && m_Problems.isEmpty();
    return m_bSuccess;
}

bool FileRemoveBackupThread::RemoveBackupProductFilesSub(const QString& realPath)
{
    WalkInstallTarget(realPath);
    return true;
}

void FileRemoveBackupThread::RemoveBackupFolder(const QString& backupFolder, const QString& folder)
{
    WalkBackupFolders(backupFolder, folder);
}

void FileRemoveBackupThread::ProcessBackupFolder(const QString& backup, const QString& /*folder*/)
{
    QString reason, failedEntry;
    if (!CFileMove::RemoveFolder(backup, &reason, &failedEntry)) {
        m_bRemoveFailed = true;
        RecordProblem(reason, failedEntry);
        m_Log.WriteString("!!ERROR backup folder not deleted completely: " + backup);
    }
}
