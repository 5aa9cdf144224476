// The install flow of the dataset engine: each selected product's archive is unpacked inside the
// program (CUnpackThread, its names checked by CArchiveGate first) into the temporary folder, and
// the copy worker moves the unpacked files into the product's install folders, backing up what they
// replace. The archive password never leaves the program.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QFile>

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
            return true; // the unpack's end continues the flow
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

    const QString password = CDeployConfig::DatasetArchivePassword();
    if (password.isEmpty())
        m_Log.WriteString("!!WARNING no archive password is configured");
    // The free space is checked on the temporary folder's disk and every target's, before anything
    // is unpacked or moved.
    CUnpackThread::Options options;
    options.eLinks = CArchiveGate::RefuseLinks;
    options.spaceFolders = InstallFolders(product);
    // A run that reported its end may still be leaving run(); start() would then do nothing.
    m_UnpackThread.wait();
    m_UnpackThread.Init(archive, targetDir, password.toUtf8(), options);
    m_bUnpacking = true;
    m_UnpackThread.start(QThread::InheritPriority);
    return true;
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

void CDSVersion::UnpackFinishedSlot(int nRun)
{
    // A stopped or discarded unpack has been handled already; so has the end of an earlier run.
    if (!m_bUnpacking || nRun != m_UnpackThread.Run())
        return;
    m_bUnpacking = false;
    m_nBytesToWrite = -1;
    CProduct* product = m_InstallRun.Current();
    if (!product) {
        removeDir(m_strTempDir);
        return;
    }
    const CUnpackThread& unpack = m_UnpackThread;
    if (unpack.m_eOutcome != CUnpackThread::OutcomeDone) {
        // Nothing of a failed unpacking is moved in; the next product is tried.
        FailInstall(product,
                    "!!Error UPDATE-RESULT == UNPACK FAILED " + product->m_strName + ": " +
                        unpack.m_Problem.m_strReason + " (" + unpack.m_Problem.m_strPath + ")",
                    UnpackFailureDetail(unpack));
        removeDir(m_strTempDir);
        UnzipNextProduct();
        return;
    }
    m_Log.WriteString(QString::asprintf("# unpacked %d files, %lld bytes, %d threads", unpack.m_nFiles,
                                        static_cast<long long>(unpack.m_nBytes), unpack.m_nThreads));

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
    // What the unpacking wrote is what the copy moves: no walk of the folder is needed.
    m_nBytesToWrite = m_UnpackThread.m_nBytes;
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
    if (m_bUnpacking) {
        // Ends within one chunk; its folder goes once nothing writes into it any more.
        m_bUnpacking = false;
        m_UnpackThread.Stop();
        m_UnpackThread.wait();
        if (CProduct* product = m_InstallRun.Current())
            FailInstall(product,
                        "!!Error UPDATE-RESULT == UNPACK FAILED " + product->m_strName + " (stopped)");
        removeDir(m_strTempDir);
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
    // The folder of a running unpack goes when that unpack has ended.
    if (m_bUnpacking)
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

void CDSVersion::DiscardUnpack()
{
    m_bUnpacking = false;
    m_UnpackThread.Stop();
    m_UnpackThread.wait();
}

QString CDSVersion::UnpackFailureDetail(const CUnpackThread& unpack)
{
    return unpack.m_Problem.Describe();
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
