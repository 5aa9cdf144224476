// The local backup archive of the dataset engine: the store folder "TrevolanCycle" is packed by `zip`
// into an archive the user keeps, and such an archive is unpacked inside the program back into the
// store.
//
// Loading unpacks into a fresh staging folder first, through the same gate as an install (links are
// not made); only the regular files and folders found there under "TrevolanCycle" are moved into the
// store, so a stray entry in an archive never makes the program write anywhere else.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "core/CFolderLayout.h"
#include "engine/CFileMove.h"

namespace {
const QString kZipProgram = QStringLiteral("zip");
const char* const kArchiveProperty = "trevolanArchive";
// How much of a tool's error output goes into the log.
const int kToolErrorLogChars = 400;

// The file `zip` writes for `archive`: like zip itself, a name without any "." gets ".zip" appended.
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
    const QString target = ZipArchivePath(archive);
    // zip adds to an archive that is already there; the chosen file is replaced instead.
    if (CFileMove::Exists(target) && !QFile::remove(target)) {
        m_Log.WriteString("!!ERROR CreateBackup: cannot replace " + target);
        return false;
    }
    return StartZipBackup(target);
}

bool CDSVersion::StartZipBackup(const QString& archive)
{
    DiscardProcess(m_pZipBackProcess, this);
    if (m_strDownloadDir.isEmpty())
        InitDownloadDirectory();

    QProcess* process = NewToolProcess(this);
    m_pZipBackProcess = process;
    process->setProperty(kArchiveProperty, archive);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process](int exitCode, QProcess::ExitStatus exitStatus) {
                if (process == m_pZipBackProcess)
                    zipBackProcessFinishedSlot(exitCode, exitStatus);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // A tool that never started reports no end; the failure is announced from the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, process]() {
                if (process != m_pZipBackProcess)
                    return;
                m_Log.WriteString("!!ERROR zip not started: " + process->errorString());
                DiscardProcess(m_pZipBackProcess, this);
                emit SignalZipBackProcessFinished(false);
            },
            Qt::QueuedConnection);
    });

    // The store is packed relative to the download folder, so every entry begins with "TrevolanCycle/".
    // Links in the store are packed as links, never followed out of it.
    const QStringList arguments = {"-r", "-y", "-q", archive, CFolderLayout::DatasetStoreName()};
    process->setWorkingDirectory(m_strDownloadDir);
    m_Log.WriteString("-- " + kZipProgram + " " + arguments.join(' ') + " (in " + m_strDownloadDir + ")");
    process->start(kZipProgram, arguments, QIODevice::ReadWrite);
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
    // Closing kills a running tool; its end arrives at once and reports the operation as failed.
    if (m_pZipBackProcess)
        m_pZipBackProcess->close();
    // A stopped unpack ends within one chunk and reports the load as failed.
    if (m_bLoadingBackup)
        m_BackupUnpackThread.Stop();
}

void CDSVersion::zipBackProcessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_Log.WriteString(QString::asprintf("zipBackProcessFinished state = %d", static_cast<int>(exitStatus)));
    const QString archive =
        m_pZipBackProcess ? m_pZipBackProcess->property(kArchiveProperty).toString() : QString();
    bool ok = exitStatus == QProcess::NormalExit && exitCode == 0;
    if (!ok)
        m_Log.WriteString("!!ERROR zip exit code " + QString::number(exitCode) + ": " +
                          ToolErrors(m_pZipBackProcess));
    if (ok && !archive.isEmpty() && !QFileInfo(archive).isFile()) {
        m_Log.WriteString("!!ERROR zip wrote no archive " + archive);
        ok = false;
    }
    DiscardProcess(m_pZipBackProcess, this);
    emit SignalZipBackProcessFinished(ok);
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
