#include "FileResetThread.h"

#include <QDir>
#include <QFileInfo>

#include "CFileMove.h"

FileResetThread::FileResetThread(QObject* parent) : CBackupFolderThread("log_freset.txt", parent) {}

FileResetThread::~FileResetThread()
{
    StopAndWait();
}

void FileResetThread::ProcessProduct()
{
    ResetProductFiles();
}

void FileResetThread::ClearResults()
{
    m_FailedFiles.clear();
}

bool FileResetThread::ResetProductFiles()
{
    const bool ok = WalkInstallTargets();
    if (!m_FailedFiles.isEmpty())
        m_Log.WriteString("!!ERROR " + QString::number(m_FailedFiles.size()) + " file(s) not moved back");
    m_bSuccess = ok && m_FailedFiles.isEmpty();
    return m_bSuccess;
}

bool FileResetThread::ResetProductFilesSub(const QString& realPath)
{
    WalkInstallTarget(realPath);
    return true;
}

void FileResetThread::resetFolder(const QString& backupFolder, const QString& folder)
{
    WalkBackupFolders(backupFolder, folder);
}

void FileResetThread::ProcessBackupFolder(const QString& backup, const QString& folder)
{
    if (!RestoreFiles(backup, folder)) {
        m_Log.WriteString("!!ERROR backup folder kept: " + backup);
        return;
    }
    if (!removeDir(backup))
        m_Log.WriteString("!!WARNING backup folder not deleted completely: " + backup);
}

bool FileResetThread::RestoreFiles(const QString& backup, const QString& folder)
{
    // Files and links (a link the install replaced was backed up as the link); folders such as the
    // version marker stay behind and go with the backup folder.
    bool allBack = true;
    const QFileInfoList entries =
        QDir(backup).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        const QString target = folder + "/" + entry.fileName();
        // One rename: whatever the install put there is replaced in one step; a folder refuses it.
        QString error;
        if (CFileMove::PlaceFile(entry.filePath(), target, &error))
            continue;
        allBack = false;
        m_FailedFiles << target;
        m_Log.WriteString("!!ERROR cannot move back " + entry.filePath() + " to " + target + " - " + error);
    }
    return allBack;
}
