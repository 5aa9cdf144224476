// The local backup archive of the dataset engine: the store folder "TrevolanCycle" is packed on the
// pack worker into an archive the user keeps, and such an archive is unpacked by `unzip` back into
// the store.
//
// Loading unpacks into a fresh staging folder first; only the regular files and folders found there
// under "TrevolanCycle" are moved into the store, so a link or a stray entry in an archive never
// makes the program write anywhere else.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "core/CFolderLayout.h"
#include "engine/CFileMove.h"

namespace {
const QString kUnzipProgram = QStringLiteral("unzip");
// unzip exits with 1 when it only warned; 2 and above mean the archive was not (fully) unpacked.
const int kUnzipFirstErrorCode = 2;
// How much of a tool's error output goes into the log.
const int kToolErrorLogChars = 400;

// The file packed for `archive`: as `zip` has it, a name without any "." gets ".zip" appended.
QString ZipArchivePath(const QString& archive)
{
    const QFileInfo info(archive);
    const QString path = info.absoluteFilePath();
    return info.fileName().contains('.') ? path : path + ".zip";
}

QString ToolErrors(QProcess* process)
{
    if (!process)
        return QString();
    return QString::fromLocal8Bit(process->readAllStandardError()).simplified().left(kToolErrorLogChars);
}

// Disconnects, kills (when running) and releases a backup process; the pointer becomes null.
void DiscardProcess(QProcess*& process, QObject* receiver)
{
    if (!process)
        return;
    QProcess* old = process;
    process = nullptr;
    QObject::disconnect(old, nullptr, receiver, nullptr);
    old->close();
    old->deleteLater();
}

// A process with no input and no listing output; its error output is kept for the log.
QProcess* NewToolProcess(QObject* parent)
{
    auto* process = new QProcess(parent);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    return process;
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
    DiscardProcess(m_pUnzipBackProcess, this);
    if (m_strDownloadDir.isEmpty())
        InitDownloadDirectory();
    const QString staging = CFolderLayout::BackupLoadFolder();
    CFileMove::RemoveFolder(staging);
    QDir().mkpath(staging);

    QProcess* process = NewToolProcess(this);
    m_pUnzipBackProcess = process;
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process](int exitCode, QProcess::ExitStatus exitStatus) {
                if (process == m_pUnzipBackProcess)
                    unzipBackProcessFinishedSlot(exitCode, exitStatus);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process, staging](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, process, staging]() {
                if (process != m_pUnzipBackProcess)
                    return;
                m_Log.WriteString("!!ERROR unzip not started: " + process->errorString());
                DiscardProcess(m_pUnzipBackProcess, this);
                CFileMove::RemoveFolder(staging);
                emit SignalUnZipBackProcessFinished(false);
            },
            Qt::QueuedConnection);
    });

    // A backup carries no password: an encrypted archive fails instead of asking on a terminal.
    const QStringList arguments = {"-o", "-q",   "-P", "", QFileInfo(archive).absoluteFilePath(),
                                   "-d", staging};
    m_Log.WriteString("-- " + kUnzipProgram + " " + arguments.join(' '));
    process->start(kUnzipProgram, arguments, QIODevice::ReadWrite);
    return true;
}

void CDSVersion::StopZipBackProcess()
{
    // A stopped pack reports its end as failed, from the event loop; a killed unpack ends at once.
    m_StorePackThread.terminated();
    if (m_pUnzipBackProcess)
        m_pUnzipBackProcess->close();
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

void CDSVersion::unzipBackProcessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_Log.WriteString(QString::asprintf("unzipBackProcessFinished state = %d exit code = %d",
                                        static_cast<int>(exitStatus), exitCode));
    bool ok = exitStatus == QProcess::NormalExit && exitCode < kUnzipFirstErrorCode;
    if (!ok)
        m_Log.WriteString("!!ERROR unzip: " + ToolErrors(m_pUnzipBackProcess));
    DiscardProcess(m_pUnzipBackProcess, this);

    const QString staging = CFolderLayout::BackupLoadFolder();
    if (ok)
        ok = MoveLoadedStore(staging + "/" + CFolderLayout::DatasetStoreName(), m_strDatasetDir, m_Log);
    CFileMove::RemoveFolder(staging);
    if (ok)
        InitLocalVersion();
    emit SignalUnZipBackProcessFinished(ok);
}
