// The local backup archive of the dataset engine: the store folder "TrevolanCycle" is packed by `zip`
// into an archive the user keeps, and such an archive is unpacked by `unzip` back into the store.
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
const QString kZipProgram = QStringLiteral("zip");
const QString kUnzipProgram = QStringLiteral("unzip");
const char* const kArchiveProperty = "trevolanArchive";
// unzip exits with 1 when it only warned; 2 and above mean the archive was not (fully) unpacked.
const int kUnzipFirstErrorCode = 2;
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
    // Closing kills a running tool; its end arrives at once and reports the operation as failed.
    if (m_pZipBackProcess)
        m_pZipBackProcess->close();
    if (m_pUnzipBackProcess)
        m_pUnzipBackProcess->close();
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
