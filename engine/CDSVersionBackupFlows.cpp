// The two flows over the backup folders that the install left: reset brings the replaced files back
// (FileResetThread), remove backup deletes the backup folders (FileRemoveBackupThread); the installed
// data does not change then. Both run the product skeleton with the same checks and the same group
// handling; their policies differ only in the running state, the log entries and the signals, and
// their ends only in the result lines.
#include "engine/CDSVersion.h"

#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

namespace {
// How many of the files that could not move back are named in the engine's log.
const int kFailedFilesLogged = 20;
} // namespace

// Reset -------------------------------------------------------------------------------------------

void CDSVersion::Reset(CProductList* productList)
{
    m_Log.WriteString("--Reset Datasets");
    m_pProductList = productList;
    m_ResetRun.Start();
}

void CDSVersion::ResetNextProduct()
{
    m_ResetRun.Next();
}

void CDSVersion::ResetSelProduct()
{
    m_ResetRun.RunSelected();
}

void CDSVersion::FileResetThreadFinishedSlot()
{
    const BackupRunEnd end{"FileResetThreadFinishedSlot", translate("Reset failed"),
                           translate("Reset success"), true, &m_FileResetThread.m_FailedFiles};
    FinishBackupProduct(m_ResetRun, m_FileResetThread, end);
}

void CDSVersion::StopReset()
{
    m_FileResetThread.terminated();
    m_ResetRun.StopAtEnd();
    SetFinishedStateProducts();
}

// Remove backup -----------------------------------------------------------------------------------

void CDSVersion::RemoveBackup(CProductList* productList)
{
    m_Log.WriteString("--RemoveBackup Datasets");
    m_pProductList = productList;
    m_RemoveBackupRun.Start();
}

void CDSVersion::RemoveBackupNextProduct()
{
    m_RemoveBackupRun.Next();
}

void CDSVersion::RemoveBackupSelProduct()
{
    m_RemoveBackupRun.RunSelected();
}

void CDSVersion::FileRemoveBackupThreadFinishedSlot()
{
    const BackupRunEnd end{"FileRemoveBackupThreadFinishedSlot", translate("Remove backup failed"),
                           translate("Remove backup success"), false, nullptr};
    FinishBackupProduct(m_RemoveBackupRun, m_FileRemoveBackupThread, end);
}

void CDSVersion::StopRemoveBackup()
{
    m_FileRemoveBackupThread.terminated();
    m_RemoveBackupRun.StopAtEnd();
    SetFinishedStateProducts();
}

// Shared by both ----------------------------------------------------------------------------------

CProductRun::Policy CDSVersion::BackupRunPolicy(CBackupFolderThread& worker,
                                                ETVLProductInstallState eRunState, const QString& listLog,
                                                const QString& singleLog,
                                                void (CDSVersion::*announce)(QString),
                                                void (CDSVersion::*ready)())
{
    CProductRun::Policy policy;
    policy.eRunState = eRunState;
    policy.bMarkTickedAtStart = true;
    policy.check = [this](CProduct* product, bool bListMode) { return CheckBackupWork(product, bListMode); };
    policy.announce = [this, announce](CProduct* product) { emit(this->*announce)(product->m_strName); };
    policy.begin = [this, &worker, listLog, singleLog](CProduct* product, bool bListMode) {
        m_Log.WriteString((bListMode ? listLog : singleLog) + product->m_strName + ">");
        // A worker that reported its end may still be leaving run(); start() would then do nothing.
        worker.wait();
        worker.Init(product);
        worker.start(QThread::InheritPriority);
        return true; // the worker's end continues the flow
    };
    policy.ready = [this, ready] { emit(this->*ready)(); };
    return policy;
}

bool CDSVersion::CheckBackupWork(CProduct* product, bool bListMode)
{
    if (bListMode && !product->m_bUpdate) {
        product->SetInstallState(ProdStateNotInstalled);
        return false;
    }
    if (!product->InitNewInstallPaths(false)) {
        CProductRun::SetGroupState(product, ProdStateInstallError);
        WriteResult(translate("Path") + " " + translate("not found") + " " + product->m_strName, true);
        return false;
    }
    const QString backup = product->GetBackCycleVersion() + product->m_strBackRevision;
    if (backup.isEmpty()) {
        if (bListMode && product->m_pInstallGroup)
            product->m_pInstallGroup->SetResetOrUpdateTrue(product);
        CProductRun::SetGroupState(product, ProdStateInstallError);
        const QStringList names = CProductRun::GroupMemberNames(product);
        for (const QString& name : names)
            WriteResult(translate("not found backup for %1").arg(name), true);
        return false;
    }
    return true;
}

void CDSVersion::FinishBackupProduct(CProductRun& run, CBackupFolderThread& worker, const BackupRunEnd& end)
{
    if (worker.m_bTerminated) {
        // Stopped: no line for the product in progress and no further product; the states are
        // settled again on the files as the worker left them.
        m_Log.WriteString(end.strFinishedLog + " (stopped)");
        SetFinishedStateProducts();
        return;
    }

    if (CProduct* product = run.Current()) {
        if (!worker.m_bSuccess) {
            if (end.pUnmovedFiles) {
                for (int i = 0; i < end.pUnmovedFiles->size() && i < kFailedFilesLogged; ++i)
                    m_Log.WriteString("!!ERROR not moved back (its backup is kept): " +
                                      end.pUnmovedFiles->at(i));
            }
            product->SetInstallState(ProdStateInstallError);
            WriteResult(WithDetail(end.strFailed + " " + product->m_strName,
                                   CFileProblem::Summary(worker.m_Problems)),
                        true);
        } else {
            // The cycle now installed, read before the states change (reading it sets the revision).
            QString version;
            if (end.bNameCycle) {
                const QString cycle = product->GetCycleVersion();
                version = " ( V. " + cycle + " R. " + product->m_strRevision + " ) ";
            }
            product->SetInstallState(ProdStateInstallOk);
            if (CInstallGroup* group = product->m_pInstallGroup)
                group->SetResetOrUpdateTrue(product);
            const QStringList names = CProductRun::GroupMemberNames(product);
            for (const QString& name : names)
                WriteResult(end.strSucceeded + " " + name + version, false);
        }
    }
    m_Log.WriteString(end.strFinishedLog);
    run.Next();
}
