#include "FileRemoveBackupThread.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QQueue>

#include "CFileMove.h"
#include "CProduct.h"

FileRemoveBackupThread::FileRemoveBackupThread(QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = "log_fremovebackup.txt";
    m_Log.WriteString("Init", true);
}

FileRemoveBackupThread::~FileRemoveBackupThread()
{
    terminated();
    wait();
}

void FileRemoveBackupThread::Init(CProduct* product)
{
    m_bSuccess = false;
    m_pProduct = product;
    m_strBackupDirName = "TVL_" + product->m_strDataset + "_back";
    m_bRemoveFailed = false;
    // Cleared here rather than in run(): a stop asked right after start() must not be lost.
    m_bTerminated = false;
}

void FileRemoveBackupThread::terminated()
{
    m_bTerminated = true;
}

void FileRemoveBackupThread::run()
{
    m_Log.WriteString("Run");
    RemoveBackupProductFiles();
    emit SignalFinished();
}

bool FileRemoveBackupThread::RemoveBackupProductFiles()
{
    bool ok = true;
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        m_Log.WriteString(target.m_strRealPath);
        if (target.m_strRealPath.isEmpty()) {
            m_Log.WriteString("!!ERROR not find install_path -" + target.m_strInstallPath);
            ok = false;
        } else {
            ok = RemoveBackupProductFilesSub(target.m_strRealPath);
        }
    }
    m_bSuccess = ok && !m_bRemoveFailed;
    return m_bSuccess;
}

bool FileRemoveBackupThread::RemoveBackupProductFilesSub(const QString& realPath)
{
    RemoveBackupFolder(realPath + "/" + m_strBackupDirName, realPath);
    return true;
}

void FileRemoveBackupThread::RemoveBackupFolder(const QString& backupFolder, const QString& folder)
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

        if (!removeDir(b)) {
            m_bRemoveFailed = true;
            m_Log.WriteString("!!ERROR backup folder not deleted completely: " + b);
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

bool FileRemoveBackupThread::removeDir(const QString& path)
{
    return CFileMove::RemoveFolder(path);
}
