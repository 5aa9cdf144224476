/*
 * Runs the backup-folder work of one product on a thread of its own. Init() sets the product and
 * clears the last results, start() leads to run(), and run() calls the worker's ProcessProduct().
 * The walk goes from install target to folder to backup folder and ends in the worker's
 * ProcessBackupFolder(). The atomic stop flag is the link between the threads during a run; the
 * other members may be read or changed from outside only before start() or after the end.
 */
#include "engine/CBackupFolderThread.h"

#include <QFile>
#include <QFileInfo>
#include <QQueue>

#include "engine/CFileMove.h"
#include "engine/CInstallMark.h"
#include "model/CDirListing.h"
#include "model/CProduct.h"

CBackupFolderThread::CBackupFolderThread(const QString& logFileName, QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = logFileName;
    m_Log.WriteString("Init", true);
}

// By now the derived part is gone, so a worker must already have stopped its run in its own
// destructor; this call covers the members of the base.
CBackupFolderThread::~CBackupFolderThread()
{
    StopAndWait();
}

void CBackupFolderThread::StopAndWait()
{
    // Inside a destructor the virtual call resolves to the class being destroyed, so a worker's
    // override is reached only from that worker's own destructor.
    terminated();
    wait();
}

void CBackupFolderThread::Init(CProduct* product)
{
    m_bSuccess = false;
    m_pProduct = product;
    // Worked out once per run; the product is dereferenced here and must not be null.
    m_strBackupDirName = CInstallMark::BackupFolderName(*product);
    m_Problems.clear();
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
    // Emitted on the worker's thread, after a stopped run as well as a full one, while the thread
    // has not quite ended.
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
            // After a stop this returns without visiting a folder, so the remaining targets are
            // merely logged.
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
    // The install target itself may be a link the user made; below it no link is followed.
    if (!QFileInfo(folder).isDir())
        return;
    const QByteArray backupName = QFile::encodeName(m_strBackupDirName);
    QQueue<QByteArray> queue;
    // The queue gives level order: a target T with A, B and A/C is visited as T, A, B, A/C.
    queue.enqueue(QFile::encodeName(folder));
    bool first = true;
    while (!queue.isEmpty() && !m_bTerminated) {
        const QByteArray current = queue.dequeue();
        VisitBackupFolder(first ? QFile::encodeName(backupFolder) : current + '/' + backupName, current);
        first = false;
        // Listed after the visit, so the listing shows the folder as the worker left it.
        QueueSubFolders(current, queue);
    }
}

void CBackupFolderThread::VisitBackupFolder(const QByteArray& backup, const QByteArray& folder)
{
    CDirListing::EType type;
    // With nothing to examine under that name, the folder is passed over without a problem.
    if (!CDirListing::Stat(backup, &type))
        return;
    if (type == CDirListing::TypeLink)
        RecordProblem(QT_TRANSLATE_NOOP("TrevolanMainWindow", "a symbolic link, not followed"),
                      CDirListing::Printable(backup));
    else if (type != CDirListing::TypeFolder)
        RecordProblem(QT_TRANSLATE_NOOP("TrevolanMainWindow", "not a folder"),
                      CDirListing::Printable(backup));
    else if (!CDirListing::IsDecodable(backup))
        RecordProblem(QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is not valid UTF-8"),
                      CDirListing::Printable(backup));
    else
        ProcessBackupFolder(QFile::decodeName(backup), QFile::decodeName(folder));
}

void CBackupFolderThread::QueueSubFolders(const QByteArray& folder, QQueue<QByteArray>& queue)
{
    QVector<CDirListing::Entry> entries;
    QString error;
    // A folder that cannot be listed costs its own subtree only; the folders already queued are
    // still walked.
    if (!CDirListing::List(folder, &entries, &error)) {
        RecordProblem(error, CDirListing::Printable(folder));
        return;
    }
    const QByteArray backupName = QFile::encodeName(m_strBackupDirName);
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        // Entering the backup folder would treat the saved files as installed ones, and leaving
        // out links keeps the walk inside the target and free of loops.
        if (entry.eType == CDirListing::TypeFolder && entry.name != backupName)
            queue.enqueue(folder + '/' + entry.name);
    }
}

void CBackupFolderThread::RecordProblem(const QString& reason, const QString& path)
{
    m_Problems << CFileProblem(reason, path);
    m_Log.WriteString("!!ERROR " + path + " - " + reason);
}
