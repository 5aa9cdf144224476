#include "CBackupFolderThread.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QQueue>

#include "CFileMove.h"
#include "CProduct.h"

CBackupFolderThread::CBackupFolderThread(const QString& logFileName, QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = logFileName;
    m_Log.WriteString("Init", true);
}

CBackupFolderThread::~CBackupFolderThread()
{
    StopAndWait();
}

void CBackupFolderThread::StopAndWait()
{
    terminated();
    wait();
}

void CBackupFolderThread::Init(CProduct* product)
{
    m_bSuccess = false;
    m_pProduct = product;
    m_strBackupDirName = "TVL_" + product->m_strDataset + "_back";
    ClearResults();
    // Cleared here rather than in run(): a stop asked right after start() must not be lost.
    m_bTerminated = false;
}

void CBackupFolderThread::terminated()
{
    m_bTerminated = true;
}

bool CBackupFolderThread::removeDir(const QString& path)
{
    return CFileMove::RemoveFolder(path);
}

void CBackupFolderThread::run()
{
    m_Log.WriteString("Run");
    ProcessProduct();
    emit SignalFinished();
}

bool CBackupFolderThread::WalkInstallTargets()
{
    bool ok = true;
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        m_Log.WriteString(target.m_strRealPath);
        if (target.m_strRealPath.isEmpty()) {
            m_Log.WriteString("!!ERROR not find install_path -" + target.m_strInstallPath);
            ok = false;
        } else {
            WalkInstallTarget(target.m_strRealPath);
            ok = true;
        }
    }
    return ok;
}

void CBackupFolderThread::WalkInstallTarget(const QString& realPath)
{
    WalkBackupFolders(realPath + "/" + m_strBackupDirName, realPath);
}

void CBackupFolderThread::WalkBackupFolders(const QString& backupFolder, const QString& folder)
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

        ProcessBackupFolder(b, d);

        const QFileInfoList subFolders =
            QDir(d).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& sub : subFolders) {
            if (sub.isSymLink() || sub.fileName() == m_strBackupDirName)
                continue;
            queue.enqueue(qMakePair(sub.filePath() + "/" + m_strBackupDirName, sub.filePath()));
        }
    }
}
