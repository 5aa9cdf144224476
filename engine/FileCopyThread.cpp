#include "FileCopyThread.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QQueue>

#include "CFileMove.h"
#include "CProduct.h"

namespace {
const QString kFlightFactorA320 = QStringLiteral("FlightFactor A320");

// A cycle or revision text becomes part of a folder name; it must stay one name.
QString asFolderNamePart(QString text)
{
    return text.replace('/', '_').replace('\\', '_');
}
} // namespace

FileCopyThread::FileCopyThread(QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = "log_fcopy.txt";
    m_Log.WriteString("Init", true);
}

FileCopyThread::~FileCopyThread()
{
    terminated();
    wait();
}

void FileCopyThread::Init(CProduct* product, const QString& sourcePath, bool createBackup)
{
    m_bFileWritten = false;
    m_pProduct = product;
    m_nBytesWritten = 0;
    m_bBackupDone = false;
    m_bFailed = false;
    m_FailedFiles.clear();
    // Cleared here rather than in run(): a stop asked right after start() must not be lost.
    m_bTerminated = false;
    m_strBackupDirName = "TVL_" + product->m_strDataset + "_back";

    QString cycle = product->GetCycleVersion();
    m_bUnknownCycle = cycle.isEmpty();
    if (m_bUnknownCycle)
        cycle = "unknown";
    m_strVersionDirName = "_V_" + asFolderNamePart(cycle) + "_R_" + asFolderNamePart(product->m_strRevision);

    m_bCreateBackup = createBackup;
    m_strSourcePath = sourcePath;
}

void FileCopyThread::terminated()
{
    m_bTerminated = true;
}

void FileCopyThread::run()
{
    MoveProductFiles();
    if (m_bBackupDone && m_bUnknownCycle)
        m_pProduct->WriteUnknownBackupCycleInfoFile();
    if (m_bFailed)
        m_Log.WriteString("!!ERROR " + QString::number(m_FailedFiles.size()) + " file(s) not installed");
    emit SignalFinished();
}

bool FileCopyThread::MoveProductFiles()
{
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        m_Log.WriteString(target.m_strRealPath);
        if (target.m_strRealPath.isEmpty()) {
            m_Log.WriteString("!!ERROR not find install_path -");
            m_Log.WriteString(target.m_strInstallPath);
            continue;
        }
        MoveProductFilesSub(target.m_strRealPath, target.m_strSubPath);
    }
    return m_bFileWritten;
}

bool FileCopyThread::MoveProductFilesSub(const QString& realPath, const QString& subPath)
{
    const QString source = m_strSourcePath + subPath;
    if (HasLinkBelow(m_strSourcePath, subPath)) {
        m_Log.WriteString("!!WARNING symbolic link in the data set not followed: " + source);
        return false;
    }
    if (!QDir(source).exists())
        return false;
    copyFolder(source, realPath);
    return true;
}

void FileCopyThread::copyFolder(const QString& src, const QString& dst)
{
    QQueue<QPair<QString, QString>> queue;
    queue.enqueue(qMakePair(src, dst));
    while (!queue.isEmpty() && !m_bTerminated) {
        const QPair<QString, QString> pair = queue.dequeue();
        const QString& s = pair.first;
        const QString& d = pair.second;
        if (!PrepareDestination(d, dst))
            continue;

        QString backup;
        bool backupReady = false;
        if (m_bCreateBackup) {
            backup = GetBackupDirPath(d);
            backupReady = IsBackupFolderReady(backup);
            if (IsFlightFactorA320())
                RefreshSecondNavDatabase(dst);
        }
        if (!QDir(s).exists())
            continue;
        if (!QDir(d).exists() && !QDir().mkpath(d)) {
            RecordFailure(d, "the folder cannot be created");
            continue;
        }

        // Regular files only: links are never installed or followed, hidden entries are not listed.
        const QFileInfoList entries =
            QDir(s).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        QStringList subFolders;
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink()) {
                m_Log.WriteString("!!WARNING symbolic link not installed: " + entry.filePath());
                continue;
            }
            if (entry.isDir()) {
                subFolders << entry.fileName();
                continue;
            }
            if (!entry.isFile()) {
                m_Log.WriteString("!!WARNING not a regular file, not installed: " + entry.filePath());
                continue;
            }
            m_nBytesWritten += quint64(entry.size());
            if (InstallFile(entry.filePath(), d + "/" + entry.fileName(), backup, backupReady))
                m_bFileWritten = true;
            emit SignalFileWritten(m_nBytesWritten);
        }

        // Until a first file was backed up, a backup folder that received nothing goes again.
        if (!m_bBackupDone && !backup.isEmpty())
            removeDir(backup);
        for (const QString& name : qAsConst(subFolders))
            queue.enqueue(qMakePair(s + "/" + name, d + "/" + name));
    }
}

QString FileCopyThread::GetBackupDirPath(const QString& dir)
{
    const QString backup = dir + "/" + m_strBackupDirName;
    if (CFileMove::Exists(backup))
        removeDir(backup);
    if (!CFileMove::Exists(backup)) {
        QDir().mkpath(backup);
        QDir().mkpath(backup + "/" + m_strVersionDirName);
    }
    return backup;
}

bool FileCopyThread::removeDir(const QString& path)
{
    return CFileMove::RemoveFolder(path);
}

bool FileCopyThread::IsFlightFactorA320() const
{
    return m_pProduct->m_strName.compare(kFlightFactorA320, Qt::CaseInsensitive) == 0;
}

void FileCopyThread::RefreshSecondNavDatabase(const QString& dst)
{
    // The aircraft reads a second copy of its navigation database; it follows nav1.db. The old
    // nav2.db stays until the copy is complete, and stays as it is when there is no nav1.db.
    const QString nav1 = dst + "/nav1.db";
    const QString nav2 = dst + "/nav2.db";
    if (!QFileInfo(nav1).isFile())
        return;
    QString error;
    if (!CFileMove::CopyReplace(nav1, nav2, &error))
        m_Log.WriteString("!!ERROR cannot copy nav1.db to " + nav2 + ": " + error);
}

bool FileCopyThread::PrepareDestination(const QString& folder, const QString& root)
{
    // The install target itself may be a link the user made; below it the walk never leaves
    // through a link.
    const QFileInfo info(folder);
    if (folder != root && info.isSymLink()) {
        RecordFailure(folder, "the folder is a symbolic link, not entered");
        return false;
    }
    if (CFileMove::Exists(folder) && !info.isDir()) {
        RecordFailure(folder, "a file of that name is in the way of the folder");
        return false;
    }
    return true;
}

bool FileCopyThread::IsBackupFolderReady(const QString& backup)
{
    if (CFileMove::IsRealDir(backup) && CFileMove::IsRealDir(backup + "/" + m_strVersionDirName))
        return true;
    m_Log.WriteString("!!ERROR backup folder cannot be made: " + backup);
    return false;
}

bool FileCopyThread::InstallFile(const QString& sourceFile, const QString& targetFile, const QString& backup,
                                 bool backupReady)
{
    // The one look at the target, and only when it decides something: a file or link there goes
    // into the backup first. Everything else is answered by the rename itself, which replaces a
    // file or link in one step (the old one stays when it fails) and refuses a folder.
    if (m_bCreateBackup && CFileMove::Probe(targetFile) == CFileMove::EntryOther) {
        if (!backupReady) {
            RecordFailure(targetFile, "no backup folder, the file was not replaced");
            return false;
        }
        return ReplaceWithBackup(sourceFile, targetFile, backup);
    }
    QString error;
    if (!CFileMove::PlaceFile(sourceFile, targetFile, &error)) {
        RecordFailure(targetFile, error);
        return false;
    }
    if (!error.isEmpty())
        m_Log.WriteString("!!WARNING " + targetFile + ": " + error);
    return true;
}

bool FileCopyThread::ReplaceWithBackup(const QString& sourceFile, const QString& targetFile,
                                       const QString& backup)
{
    // The old file is kept without replacing anything in the backup: where names differ only in
    // case, another one may already be there.
    const QString kept = backup + "/" + QFileInfo(targetFile).fileName();
    QString error;
    if (!CFileMove::MoveFile(targetFile, kept, false, &error)) {
        RecordFailure(targetFile, "cannot back up the old file (" + error + "), it stays");
        return false;
    }
    if (CFileMove::PlaceFile(sourceFile, targetFile, &error)) {
        m_bBackupDone = true;
        if (!error.isEmpty())
            m_Log.WriteString("!!WARNING " + targetFile + ": " + error);
        return true;
    }
    // The new file did not arrive: the old one goes back to its place, or stays in the backup.
    QString restoreError;
    if (CFileMove::MoveFile(kept, targetFile, false, &restoreError)) {
        RecordFailure(targetFile, error + ", the old file stays");
    } else {
        m_bBackupDone = true;
        RecordFailure(targetFile, error + ", the old file is kept in " + kept);
    }
    return false;
}

bool FileCopyThread::HasLinkBelow(const QString& root, const QString& subPath) const
{
    QString path = root;
    const QStringList segments = subPath.split('/', Qt::SkipEmptyParts);
    for (const QString& segment : segments) {
        path += "/" + segment;
        if (QFileInfo(path).isSymLink())
            return true;
    }
    return false;
}

void FileCopyThread::RecordFailure(const QString& target, const QString& reason)
{
    m_bFailed = true;
    m_FailedFiles << target;
    m_Log.WriteString("!!ERROR not installed: " + target + " - " + reason);
}
