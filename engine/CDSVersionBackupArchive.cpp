// The local backup archive of the dataset engine: the store folder "TrevolanCycle" is packed on the
// pack worker into an archive the user keeps, and such an archive is unpacked inside the program back
// into the store.
//
// Loading unpacks into a fresh staging folder first, through the same gate as an install (links are
// not made); only the regular files and folders found there under "TrevolanCycle" are moved into the
// store, so a stray entry in an archive never makes the program write anywhere else.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/CFolderLayout.h"
#include "engine/CFileMove.h"

namespace {
// The file packed for `archive`: as `zip` has it, a name without any "." gets ".zip" appended.
QString ZipArchivePath(const QString& archive)
{
    const QFileInfo info(archive);
    const QString path = info.absoluteFilePath();
    return info.fileName().contains('.') ? path : path + ".zip";
}

// Moves the regular files and folders of an unpacked store into `store`, replacing files of the same
// name and keeping the others; links and special files are left behind. False when `loadedStore` is
// not there or anything could not be moved.
bool MoveLoadedStore(const QString& loadedStore, const QString& store, CMyLog& log)
{
    if (!CFileMove::IsRealDir(loadedStore)) {
        log.WriteString("!!ERROR the archive holds no " + CFolderLayout::DatasetStoreName() + " folder");
        return false;
    }
    bool ok = true;
    const QDir from(loadedStore);
    QDirIterator entries(loadedStore, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString relative = from.relativeFilePath(source);
        const QString target = store + "/" + relative;
        if (info.isSymLink() || !(info.isDir() || info.isFile())) {
            log.WriteString("!!WARNING not loaded (no regular file): " + relative);
            continue;
        }
        const QString folder = info.isDir() ? target : QFileInfo(target).path();
        if (!CFileMove::IsRealDir(folder) && !QDir().mkpath(folder)) {
            log.WriteString("!!ERROR cannot create " + folder);
            ok = false;
            continue;
        }
        QString error;
        if (info.isFile() && !CFileMove::MoveFile(source, target, true, &error)) {
            log.WriteString("!!ERROR cannot load " + target + ": " + error);
            ok = false;
        }
    }
    return ok;
}
} // namespace

bool CDSVersion::CreateBackup(const QString& archive)
{
    return StartZipBackup(ZipArchivePath(archive));
}

bool CDSVersion::StartZipBackup(const QString& archive)
{
    // A pack still running is stopped; its end is not reported, as the page waits for this one.
    m_StorePackThread.terminated();
    m_StorePackThread.wait();
    if (m_strDownloadDir.isEmpty())
        InitDownloadDirectory();
    // The store is packed relative to the download folder, so every entry begins with "TrevolanCycle/".
    // Links in the store are packed as links, never followed out of it.
    m_nStorePackRun = m_StorePackThread.Init(archive, m_strDownloadDir, CFolderLayout::DatasetStoreName());
    m_Log.WriteString("-- pack " + CFolderLayout::DatasetStoreName() + " of " + m_strDownloadDir + " into " +
                      archive);
    m_StorePackThread.start();
    return true;
}

bool CDSVersion::LoadBackup(const QString& archive)
{
    if (!QFileInfo(archive).isFile()) {
        m_Log.WriteString("!!ERROR LoadBackup: no file " + archive);
        return false;
    }
    return LoadZipBackup(archive);
}

bool CDSVersion::LoadZipBackup(const QString& archive)
{
    m_bLoadingBackup = false;
    m_BackupUnpackThread.Stop();
    m_BackupUnpackThread.wait();
    if (m_strDownloadDir.isEmpty())
        InitDownloadDirectory();
    const QString staging = CFolderLayout::BackupLoadFolder();
    CFileMove::RemoveFolder(staging);
    QDir().mkpath(staging);

    // A backup carries no password: an encrypted archive fails.
    CUnpackThread::Options options;
    options.eLinks = CArchiveGate::LeaveLinksOut;
    options.spaceFolders = QStringList{m_strDatasetDir};
    m_Log.WriteString("-- load " + QFileInfo(archive).absoluteFilePath() + " into " + staging);
    m_BackupUnpackThread.Init(QFileInfo(archive).absoluteFilePath(), staging, QByteArray(), options);
    m_bLoadingBackup = true;
    m_BackupUnpackThread.start();
    return true;
}

void CDSVersion::StopZipBackProcess()
{
    // A stopped pack or unpack ends within one chunk and reports its operation as failed, from the
    // event loop.
    m_StorePackThread.terminated();
    if (m_bLoadingBackup)
        m_BackupUnpackThread.Stop();
}

void CDSVersion::StorePackThreadFinishedSlot(int run)
{
    if (run != m_nStorePackRun)
        return;
    m_nStorePackRun = 0;
    const CStorePackThread& pack = m_StorePackThread;
    if (pack.m_bSuccess)
        m_Log.WriteString(QString("#packed %1 entries into %2").arg(pack.m_nEntries).arg(pack.m_strArchive));
    else
        m_Log.WriteString("!!ERROR pack " + pack.m_strArchive + ": " + pack.m_strError);
    emit SignalZipBackProcessFinished(pack.m_bSuccess);
}

void CDSVersion::BackupUnpackFinishedSlot(int nRun)
{
    if (!m_bLoadingBackup || nRun != m_BackupUnpackThread.Run())
        return;
    m_bLoadingBackup = false;
    const CUnpackThread& unpack = m_BackupUnpackThread;
    bool ok = unpack.m_eOutcome == CUnpackThread::OutcomeDone;
    m_Log.WriteString(
        QString::asprintf("backup unpacked: outcome %d, %d files", int(unpack.m_eOutcome), unpack.m_nFiles));
    if (!ok)
        m_Log.WriteString("!!ERROR load: " + unpack.m_Problem.m_strReason + " (" +
                          unpack.m_Problem.m_strPath + ")");
    for (const QString& link : unpack.m_LeftOut)
        m_Log.WriteString("!!WARNING not loaded (no regular file): " + link);

    const QString staging = CFolderLayout::BackupLoadFolder();
    if (ok)
        ok = MoveLoadedStore(staging + "/" + CFolderLayout::DatasetStoreName(), m_strDatasetDir, m_Log);
    CFileMove::RemoveFolder(staging);
    if (ok)
        InitLocalVersion();
    emit SignalUnZipBackProcessFinished(ok);
}
