#include "engine/FileResetThread.h"

#include <QFile>

#include "engine/CFileMove.h"
#include "engine/CInstallMark.h"
#include "model/CDirListing.h"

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
    m_strUnfinishedMark = CInstallMark::FindForProduct(*m_pProduct);
}

bool FileResetThread::ResetProductFiles()
{
    const bool ok = WalkInstallTargets();
    if (!m_FailedFiles.isEmpty())
        m_Log.WriteString("!!ERROR " + QString::number(m_FailedFiles.size()) + " file(s) not moved back");
    m_bSuccess = ok && m_Problems.isEmpty();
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
    // Incomplete copies that an interrupted install or reset left behind are nobody's files.
    CFileMove::RemoveLeftoverTemporaries(folder);
    CFileMove::RemoveLeftoverTemporaries(backup);
    QString reason, failedEntry;
    if (!m_strUnfinishedMark.isEmpty() && !CInstallMark::IsMarked(backup, m_strUnfinishedMark)) {
        // The backup of an earlier install, in a folder the unfinished one had not reached: the files
        // there are the ones from before it, and this generation is superseded.
        m_Log.WriteString("#backup of an earlier install, not brought back: " + backup);
        if (!CFileMove::RemoveFolder(backup, &reason, &failedEntry))
            RecordProblem(reason, failedEntry);
        return;
    }
    if (!RestoreFiles(backup, folder)) {
        m_Log.WriteString("!!ERROR backup folder kept: " + backup);
        return;
    }
    if (!CFileMove::RemoveFolder(backup, &reason, &failedEntry))
        m_Log.WriteString("!!WARNING backup folder not deleted completely: " + backup + " - " + reason +
                          " (" + failedEntry + ")");
}

bool FileResetThread::RestoreFiles(const QString& backup, const QString& folder)
{
    // Files and links (a link the install replaced was backed up as the link); folders such as the
    // version marker stay behind and go with the backup folder.
    QVector<CDirListing::Entry> entries;
    QString error;
    if (!CDirListing::List(backup, &entries, &error)) {
        RecordProblem(error, backup);
        return false;
    }
    bool allBack = true;
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        if (entry.eType == CDirListing::TypeFolder)
            continue;
        if (!entry.bDecodable) {
            allBack = false;
            RecordProblem(QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is not valid UTF-8"),
                          CDirListing::Printable(QFile::encodeName(backup) + '/' + entry.name));
            continue;
        }
        const QString target = folder + "/" + entry.strName;
        // One rename: whatever the install put there is replaced in one step; a folder refuses it.
        if (CFileMove::PlaceFile(backup + "/" + entry.strName, target, &error))
            continue;
        allBack = false;
        m_FailedFiles << target;
        RecordProblem(error, target);
        m_Log.WriteString("!!ERROR cannot move back " + backup + "/" + entry.strName + " to " + target);
    }
    return allBack;
}
