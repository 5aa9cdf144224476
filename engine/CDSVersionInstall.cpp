// The install flow of the dataset engine: each selected product's archive is unpacked by `unzip` into
// the temporary folder, and the copy worker moves the unpacked files into the product's install
// folders, backing up what they replace.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <cerrno>

#include "core/CDeployConfig.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "engine/CDiskSpace.h"
#include "engine/CFileMove.h"
#include "model/CDirListing.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

namespace {
const QString kUnzipProgram = QStringLiteral("unzip");
// unzip's zipinfo mode, printing only the totals: the unpacked size, read before unpacking.
const QString kUnzipTotalsOption = QStringLiteral("-Zt");
// unzip exits with 1 when it only warned; 2 and above mean the archive was not (fully) unpacked.
const int kUnzipFirstErrorCode = 2;
// unzip's exit code for a disk that is (or was) full during extraction.
const int kUnzipDiskFull = 50;
// How much of unzip's error output goes into the log.
const int kUnzipErrorLogChars = 400;
// How many of the files that could not be installed are named in the engine's log.
const int kFailedFilesLogged = 20;

// Also sees the names that Qt's listings leave out.
bool IsEmptyFolder(const QString& folder)
{
    QVector<CDirListing::Entry> entries;
    QString error;
    return CDirListing::List(folder, &entries, &error) && entries.isEmpty();
}
} // namespace

bool CDSVersion::InstallProducts()
{
    InitLocalVersion();
    m_Log.WriteString("#InstallProducts");
    if (!m_pProductList)
        return false;
    m_InstallRun.Start();
    return true;
}

void CDSVersion::UnzipNextProduct()
{
    m_InstallRun.Next();
}

CProductRun::Policy CDSVersion::InstallRunPolicy()
{
    CProductRun::Policy policy;
    policy.eRunState = ProdStateInstallRun;
    policy.check = [](CProduct* product, bool bListMode) {
        if (!bListMode)
            return true;
        product->SetInstallState(product->m_bUpdate ? ProdStateInstallRun : ProdStateNotInstalled);
        return product->m_bUpdate;
    };
    policy.announce = [this](CProduct* product) { emit SignalUnzippProduct(product->m_strName); };
    policy.begin = [this](CProduct* product, bool) {
        m_Log.WriteString("#Product-Update <" + product->m_strName + ">");
        QString error;
        if (UnzippDataset(product, error))
            return true; // the unzip process's end continues the flow
        FailInstall(product, QString());
        return false;
    };
    policy.ready = [this] { emit SignalInstallReady(); };
    return policy;
}

bool CDSVersion::UnzippDataset(CProduct* product, QString& error)
{
    m_Log.WriteString("---UnzippDataset");
    CreateTempInstallDirectory();
    if (!QDir(m_strTempDir).exists()) {
        error = "!! Error: directory " + m_strTempDir + " not exist!";
        m_Log.WriteString(error);
        return false;
    }
    // Left-overs of another data set would be installed with this one.
    if (!IsEmptyFolder(m_strTempDir)) {
        error = "!! Error: directory " + m_strTempDir + " could not be emptied!";
        m_Log.WriteString(error);
        return false;
    }

    const QString archive = m_strDatasetDir + "/" + product->m_strDataset + ".zip";
    if (!QFile::exists(archive)) {
        error = "!! Error: file " + archive + " not exist!";
        m_Log.WriteString(error);
        WriteResult(translate("File") + " " + translate("not found") + " " + product->m_strDataset + ".zip",
                    true);
        return false;
    }
    return StartUnzip(archive, m_strTempDir, false);
}

void CDSVersion::CreateTempInstallDirectory()
{
    m_strTempDir.clear();
    const QString downloads = CFolderLayout::DownloadFolder();
    if (!QDir(downloads).exists())
        QDir().mkdir(downloads);
    m_strTempDir = CFolderLayout::TempFolder();
    if (!removeDir(m_strTempDir))
        m_Log.WriteString("!!WARNING temporary folder not deleted completely: " + m_strTempDir);
    QDir().mkdir(m_strTempDir);
}

bool CDSVersion::StartUnzip(const QString& archive, const QString& targetDir, bool flag)
{
    Q_UNUSED(flag)
    CProduct* product = m_InstallRun.Current();
    if (!product) {
        m_Log.WriteString(QString::asprintf("!!ERROR Zum Index %d gibt es kein Objekt!!", m_nInstallIndex));
        return false;
    }
    if (!product->InitNewInstallPaths(false)) {
        product->SetInstallState(ProdStateInstallError);
        WriteResult(translate("Path") + " " + translate("not found") + " " + product->m_strName, true);
        return false;
    }
    if (!QFile::exists(archive)) {
        CMessageBox::Critical(nullptr, "Error", "Missing file " + archive);
        return false;
    }

    // First the unpacked size, so that an install that cannot fit is refused before anything is
    // unpacked or moved.
    StartUnzipProcess({kUnzipTotalsOption, archive}, true,
                      [this, archive, targetDir](int exitCode, QProcess::ExitStatus exitStatus) {
                          UnpackAfterSpaceCheck(archive, targetDir, exitCode, exitStatus);
                      });
    return true;
}

void CDSVersion::StartUnzipProcess(const QStringList& arguments, bool readOutput,
                                   const std::function<void(int, QProcess::ExitStatus)>& onFinished)
{
    DiscardUnzipProcess();
    QProcess* process = new QProcess(this);
    m_pUnzipProcess = process;
    // It never waits for an answer on its input; the file list of the unpacking is not needed.
    if (!readOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, onFinished](int exitCode, QProcess::ExitStatus exitStatus) {
                if (process == m_pUnzipProcess)
                    onFinished(exitCode, exitStatus);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError processError) {
        // A process that never started reports no end; its failure is handled from the event loop,
        // also when start() itself reported it.
        if (processError == QProcess::FailedToStart)
            QMetaObject::invokeMethod(
                this, [this, process]() { UnzipFailedToStart(process); }, Qt::QueuedConnection);
    });
    // An argument list: no character of a path can change what is run.
    process->start(kUnzipProgram, arguments, QIODevice::ReadWrite);
}

void CDSVersion::UnpackAfterSpaceCheck(const QString& archive, const QString& targetDir, int exitCode,
                                       QProcess::ExitStatus exitStatus)
{
    CProduct* product = m_InstallRun.Current();
    if (!product)
        return;
    const bool read = exitStatus == QProcess::NormalExit && exitCode < kUnzipFirstErrorCode;
    const qint64 needed =
        read ? CDiskSpace::UnpackedSizeFromTotals(m_pUnzipProcess->readAllStandardOutput()) : -1;
    if (needed < 0) {
        // The unpacking itself then reports what is wrong with the archive.
        m_Log.WriteString("!!WARNING the unpacked size of " + archive +
                          " is unknown, free space not checked");
    } else {
        const QString missing = CDiskSpace::MissingSpace(needed, InstallFolders(product));
        if (!missing.isEmpty()) {
            DiscardUnzipProcess();
            FailInstall(product,
                        "!!Error UPDATE-RESULT == NOT ENOUGH SPACE " + product->m_strName + ": " + missing,
                        missing);
            removeDir(m_strTempDir);
            UnzipNextProduct();
            return;
        }
    }

    const QString password = CDeployConfig::DatasetArchivePassword();
    if (password.isEmpty())
        m_Log.WriteString("!!WARNING no archive password is configured");
    // The password is never logged.
    StartUnzipProcess({"-o", "-P", password, archive, "-d", targetDir}, false,
                      [this](int exitCode, QProcess::ExitStatus exitStatus) {
                          unzipProdRrocessFinishedSlot(exitCode, exitStatus);
                      });
}

QStringList CDSVersion::InstallFolders(const CProduct* product) const
{
    QStringList folders{m_strTempDir};
    for (const CInstallPath& target : product->m_InstallPaths) {
        if (!target.m_strRealPath.isEmpty())
            folders << target.m_strRealPath;
    }
    return folders;
}

void CDSVersion::unzipProdRrocessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_nBytesToWrite = -1;
    CProduct* product = m_InstallRun.Current();
    if (!product)
        return;

    QString unzipErrors;
    if (m_pUnzipProcess)
        unzipErrors = QString::fromLocal8Bit(m_pUnzipProcess->readAllStandardError())
                          .simplified()
                          .left(kUnzipErrorLogChars);
    if (exitStatus == QProcess::CrashExit || exitCode >= kUnzipFirstErrorCode) {
        // Nothing of a failed unpacking is moved in; the next product is tried.
        const QString reason = exitStatus == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                 : "exit code " + QString::number(exitCode);
        // A full disk is said as the system says it, with the folder.
        const QString detail = exitStatus == QProcess::NormalExit && exitCode == kUnzipDiskFull
                                   ? CDirListing::SystemError(ENOSPC) + " (" + m_strTempDir + ")"
                                   : QString();
        FailInstall(product,
                    "!!Error UPDATE-RESULT == UNZIP FAILED " + product->m_strName + " (" + reason + ") " +
                        unzipErrors,
                    detail);
        removeDir(m_strTempDir);
        UnzipNextProduct();
        return;
    }
    if (exitCode != 0)
        m_Log.WriteString("!!WARNING unzip warned (exit code " + QString::number(exitCode) +
                          "): " + unzipErrors);

    // An install with backup that did not finish is continued with its backup, whatever the versions
    // say: its backup holds originals that are no longer in place.
    const bool unfinished = FileCopyThread::HasUnfinishedInstall(*product);
    if (unfinished)
        m_Log.WriteString("#Product " + product->m_strName +
                          ": an unfinished install is continued with its backup");
    const bool backup = unfinished || (m_bCreateBackupFiles && IsBackupNeeded(product));
    // A worker that reported its end may still be leaving run(); start() would then do nothing.
    m_FileCopyThread.wait();
    m_FileCopyThread.Init(product, m_strTempDir, backup);
    m_nBytesToWrite = GetDirectoryByteSize(m_strTempDir);
    m_FileCopyThread.start(QThread::InheritPriority);
    emit SignalBeginCopyThead(quint64(m_nBytesToWrite));
}

void CDSVersion::FileCopyThreadFinishedSlot()
{
    CProduct* product = m_InstallRun.Current();
    const bool stopped = m_FileCopyThread.m_bTerminated;
    if (product) {
        if (stopped) {
            FailInstall(product,
                        "!!ERROR install stopped before all files were in place: " + product->m_strName);
        } else if (!m_FileCopyThread.Succeeded()) {
            const QVector<CFileProblem>& problems = m_FileCopyThread.m_Problems;
            for (int i = 0; i < problems.size() && i < kFailedFilesLogged; ++i)
                m_Log.WriteString("!!ERROR not installed: " + problems.at(i).m_strPath + " - " +
                                  problems.at(i).m_strReason);
            FailInstall(product,
                        "!!Error UPDATE-RESULT == " + QString::number(m_FileCopyThread.m_FailedFiles.size()) +
                            " file(s) not installed, files written: " +
                            (m_FileCopyThread.m_bFileWritten ? "yes" : "none") + " " + product->m_strName,
                        CFileProblem::Summary(problems));
        } else {
            FinishInstalledProduct(product);
        }
    }
    removeDir(m_strTempDir);
    m_Log.WriteString("FileCopyThreadFinishedSlot");
    // The states were settled while the worker still moved files; settle them on what is there now.
    if (stopped)
        SetFinishedStateProducts();
    UnzipNextProduct();
}

void CDSVersion::FileWrittenSlot(quint64 bytesWritten)
{
    emit SignalFileWritten(bytesWritten);
}

void CDSVersion::StopInstall()
{
    if (m_pUnzipProcess) {
        const bool running = m_pUnzipProcess->state() != QProcess::NotRunning;
        DiscardUnzipProcess();
        if (running) {
            if (CProduct* product = m_InstallRun.Current())
                FailInstall(product,
                            "!!Error UPDATE-RESULT == UNZIP FAILED " + product->m_strName + " (stopped)");
            removeDir(m_strTempDir);
        }
    }
    m_InstallRun.StopAtEnd();
    SetFinishedStateProducts();
}

void CDSVersion::StopFileCopyThred()
{
    if (m_FileCopyThread.isRunning()) {
        m_FileCopyThread.terminated();
        return;
    }
    // The folder of a running unzip goes when that unzip has ended.
    if (m_pUnzipProcess && m_pUnzipProcess->state() != QProcess::NotRunning)
        return;
    removeDir(m_strTempDir);
}

void CDSVersion::SetFinishedStateProducts()
{
    if (!m_pProductList)
        return;

    if (CProduct* product = m_pSelProduct) {
        CProductRun::SetGroupState(product, product->m_eInstallState);
        if (product->m_eInstallState == ProdStateInstallOk)
            product->m_strCycle = m_strDigVersion;
        else if (product->m_eInstallState != ProdStateInstallError)
            CProductRun::SetGroupState(product, ProdStateWarning);
    } else {
        for (int i = 0; i < m_pProductList->GetSize(); ++i) {
            CProduct* product = m_pProductList->GetByIndex(i);
            if (!product)
                continue;
            if (!product->m_bUpdate)
                product->SetInstallState(ProdStateNotInstalled);
            else if (product->m_eInstallState == ProdStateInstallOk)
                product->m_strCycle = m_strDigVersion;
            else if (product->m_eInstallState != ProdStateInstallError)
                product->SetInstallState(ProdStateWarning);
        }
        for (int i = 0; i < m_pProductList->GetSize(); ++i) {
            const CProduct* product = m_pProductList->GetByIndex(i);
            if (product && !product->m_strError.isEmpty())
                m_Log.WriteString("!!!  ERROR " + product->m_strError);
        }
    }
    emit SignalChangeNewVersion(m_strDigVersion);
}

bool CDSVersion::removeDir(const QString& folder)
{
    return CFileMove::RemoveFolder(folder);
}

void CDSVersion::FailInstall(CProduct* product, const QString& logText, const QString& detail)
{
    product->SetInstallState(ProdStateInstallError);
    WriteResult(WithDetail(translate("Install failed") + " " + product->m_strName, detail), true);
    if (!logText.isEmpty())
        m_Log.WriteString(logText);
}

void CDSVersion::DiscardUnzipProcess()
{
    if (!m_pUnzipProcess)
        return;
    QProcess* process = m_pUnzipProcess;
    m_pUnzipProcess = nullptr;
    disconnect(process, nullptr, this, nullptr);
    process->close();
    process->deleteLater();
}

void CDSVersion::UnzipFailedToStart(QProcess* process)
{
    if (process != m_pUnzipProcess)
        return; // replaced or stopped meanwhile
    CProduct* product = m_InstallRun.Current();
    const QString reason = m_pUnzipProcess->errorString();
    DiscardUnzipProcess();
    removeDir(m_strTempDir);
    if (product)
        FailInstall(product,
                    "!!Error UPDATE-RESULT == UNZIP NOT STARTED " + product->m_strName + ": " + reason);
    UnzipNextProduct();
}

bool CDSVersion::IsBackupNeeded(CProduct* product)
{
    const QString newVersion = cutDig(m_strLocalVersion) + cutDig(m_strLocalRevision);
    const QString current = product->GetCycleVersion() + product->m_strRevision;
    const QString back = product->GetBackCycleVersion() + product->m_strBackRevision;
    // Data of an unknown cycle is always kept; otherwise not when it is the version being installed
    // or what the backup already holds.
    if (current.isEmpty())
        return true;
    return newVersion != current && current != back;
}

void CDSVersion::FinishInstalledProduct(CProduct* product)
{
    product->SetInstallState(ProdStateInstallOk);
    product->RemoveFileList();
    if (CInstallGroup* group = product->m_pInstallGroup)
        group->SetResetOrUpdateTrue(product);
    const QStringList names = CProductRun::GroupMemberNames(product);
    for (const QString& name : names)
        WriteResult(translate("Install success") + " " + name, false);
}
