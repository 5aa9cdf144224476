#include "FileResetThread.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QQueue>

#include "CFileMove.h"
#include "CProduct.h"

FileResetThread::FileResetThread(QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = "log_freset.txt";
    m_Log.WriteString("Init", true);
}

FileResetThread::~FileResetThread()
{
    terminated();
    wait();
}

void FileResetThread::Init(CProduct* product)
{
    m_bSuccess = false;
    m_pProduct = product;
    m_strBackupDirName = "TVL_" + product->m_strDataset + "_back";
    m_FailedFiles.clear();
    // Cleared here rather than in run(): a stop asked right after start() must not be lost.
    m_bTerminated = false;
}

void FileResetThread::terminated()
{
    m_bTerminated = true;
}

void FileResetThread::run()
{
    m_Log.WriteString("Run");
    ResetProductFiles();
    emit SignalFinished();
}

bool FileResetThread::ResetProductFiles()
{
    bool ok = true;
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        m_Log.WriteString(target.m_strRealPath);
        if (target.m_strRealPath.isEmpty()) {
            m_Log.WriteString("!!ERROR not find install_path -" + target.m_strInstallPath);
            ok = false;
        } else {
            ok = ResetProductFilesSub(target.m_strRealPath);
        }
    }
    if (!m_FailedFiles.isEmpty())
        m_Log.WriteString("!!ERROR " + QString::number(m_FailedFiles.size()) + " file(s) not moved back");
    m_bSuccess = ok && m_FailedFiles.isEmpty();
    return m_bSuccess;
}

bool FileResetThread::ResetProductFilesSub(const QString& realPath)
{
    resetFolder(realPath + "/" + m_strBackupDirName, realPath);
    return true;
}

void FileResetThread::resetFolder(const QString& backupFolder, const QString& folder)
{
    QQueue<QPair<QString, QString>> queue;
    queue.enqueue(qMakePair(backupFolder, folder));
    while (!queue.isEmpty() && !m_bTerminated) {
        const QPair<QString, QString> pair = queue.dequeue();
        const QString& b = pair.first;
        const QString& d = pair.second;
        // A backup folder is ours only as a real folder; below the install target no link is followed.
        if (!CFileMove::IsRealDir(b) || !QFileInfo(d).isDir())
            continue;

        if (RestoreFiles(b, d)) {
            if (!removeDir(b))
                m_Log.WriteString("!!WARNING backup folder not deleted completely: " + b);
        } else {
            m_Log.WriteString("!!ERROR backup folder kept: " + b);
        }

        const QFileInfoList subFolders =
            QDir(d).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& sub : subFolders) {
            if (sub.isSymLink() || sub.fileName() == m_strBackupDirName)
                continue;
            queue.enqueue(qMakePair(sub.filePath() + "/" + m_strBackupDirName, sub.filePath()));
        }
    }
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
        QString error;
        if (CFileMove::MoveFile(entry.filePath(), target, true, &error))
            continue;
        allBack = false;
        m_FailedFiles << target;
        m_Log.WriteString("!!ERROR cannot move back " + entry.filePath() + " to " + target + " - " + error);
    }
    return allBack;
}

bool FileResetThread::removeDir(const QString& path)
{
    return CFileMove::RemoveFolder(path);
}
