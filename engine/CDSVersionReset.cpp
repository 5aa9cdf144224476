// The reset flow of the dataset engine: the reset worker brings back, product after product, the
// files that the last install with backup replaced. The checks and group handling here are shared
// with the remove-backup flow.
#include "engine/CDSVersion.h"

#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

namespace {
// How many of the files that could not move back are named in the engine's log.
const int kFailedFilesLogged = 20;
} // namespace

void CDSVersion::Reset(CProductList* productList)
{
    m_Log.WriteString("--Reset Datasets");
    m_pProductList = productList;
    m_nResetIndex = -1;
    if (!productList)
        return;
    if (!m_pSelProduct)
        PrepareBackupRun(ProdStateResetRun);
    ResetNextProduct();
}

void CDSVersion::ResetNextProduct()
{
    for (;;) {
        ++m_nResetIndex;
        if (!m_pProductList)
            return;
        if (m_nResetIndex >= m_pProductList->GetSize()) {
            emit SignalResetReady();
            return;
        }
        if (m_pSelProduct) {
            ResetSelProduct();
            return;
        }
        CProduct* product = m_pProductList->GetByIndex(m_nResetIndex);
        if (!product || product->m_bResetOrUpdate)
            continue;
        const bool work = CheckBackupWork(product, true);
        emit SignalResetProduct(product->m_strName);
        if (!work)
            continue;
        m_Log.WriteString("#Product-Reset <" + product->m_strName + ">");
        // A worker that reported its end may still be leaving run(); start() would then do nothing.
        m_FileResetThread.wait();
        m_FileResetThread.Init(product);
        m_FileResetThread.start(QThread::InheritPriority);
        return; // the worker's end continues the flow
    }
}

void CDSVersion::ResetSelProduct()
{
    CProduct* product = m_pSelProduct;
    m_nResetIndex = m_pProductList->GetSize();
    SetGroupState(product, ProdStateResetRun);
    emit SignalResetProduct(product->m_strName);
    if (!CheckBackupWork(product, false)) {
        ResetNextProduct();
        return;
    }
    m_Log.WriteString("#Product-Reset <" + product->m_strName + ">");
    // A worker that reported its end may still be leaving run(); start() would then do nothing.
    m_FileResetThread.wait();
    m_FileResetThread.Init(product);
    m_FileResetThread.start(QThread::InheritPriority);
}

void CDSVersion::FileResetThreadFinishedSlot()
{
    if (m_FileResetThread.m_bTerminated) {
        // Stopped: no line for the product in progress and no further product; the states are
        // settled again on the files as the worker left them.
        m_Log.WriteString("FileResetThreadFinishedSlot (stopped)");
        SetFinishedStateProducts();
        return;
    }

    CProduct* product = m_pSelProduct;
    if (!product && m_pProductList)
        product = m_pProductList->GetByIndex(m_nResetIndex);
    if (product) {
        if (!m_FileResetThread.m_bSuccess) {
            const QStringList& failed = m_FileResetThread.m_FailedFiles;
            for (int i = 0; i < failed.size() && i < kFailedFilesLogged; ++i)
                m_Log.WriteString("!!ERROR not moved back (its backup is kept): " + failed.at(i));
            product->SetInstallState(ProdStateInstallError);
            WriteResult(WithDetail(translate("Reset failed") + " " + product->m_strName,
                                   CFileProblem::Summary(m_FileResetThread.m_Problems)),
                        true);
        } else {
            const QString cycle = product->GetCycleVersion();
            const QString revision = product->m_strRevision;
            product->SetInstallState(ProdStateInstallOk);
            if (CInstallGroup* group = product->m_pInstallGroup)
                group->SetResetOrUpdateTrue(product);
            const QStringList names = GroupMemberNames(product);
            for (const QString& name : names)
                WriteResult(translate("Reset success") + " " + name + " ( V. " + cycle + " R. " + revision +
                                " ) ",
                            false);
        }
    }
    m_Log.WriteString("FileResetThreadFinishedSlot");
    ResetNextProduct();
}

void CDSVersion::StopReset()
{
    m_FileResetThread.terminated();
    if (m_pProductList)
        m_nResetIndex = m_pProductList->GetSize();
    SetFinishedStateProducts();
}

// Shared with the remove-backup flow ------------------------------------------------------------

void CDSVersion::PrepareBackupRun(ETVLProductInstallState eRunState)
{
    for (int i = 0; i < m_pProductList->GetSize(); ++i) {
        CProduct* product = m_pProductList->GetByIndex(i);
        if (!product)
            continue;
        product->m_bResetOrUpdate = false;
        if (product->m_bUpdate) {
            product->m_strError.clear();
            product->SetInstallState(eRunState);
        }
    }
}

bool CDSVersion::CheckBackupWork(CProduct* product, bool bListMode)
{
    if (bListMode && !product->m_bUpdate) {
        product->SetInstallState(ProdStateNotInstalled);
        return false;
    }
    if (!product->InitNewInstallPaths(false)) {
        SetGroupState(product, ProdStateInstallError);
        WriteResult(translate("Path") + " " + translate("not found") + " " + product->m_strName, true);
        return false;
    }
    const QString backup = product->GetBackCycleVersion() + product->m_strBackRevision;
    if (backup.isEmpty()) {
        if (bListMode && product->m_pInstallGroup)
            product->m_pInstallGroup->SetResetOrUpdateTrue(product);
        SetGroupState(product, ProdStateInstallError);
        const QStringList names = GroupMemberNames(product);
        for (const QString& name : names)
            WriteResult(translate("not found") + " backup " + translate("for") + " " + name, true);
        return false;
    }
    return true;
}

void CDSVersion::SetGroupState(CProduct* product, ETVLProductInstallState eState)
{
    if (product->m_pInstallGroup)
        product->m_pInstallGroup->SetInstallState(eState);
    else
        product->SetInstallState(eState);
}

QStringList CDSVersion::GroupMemberNames(const CProduct* product)
{
    if (product->m_pInstallGroup)
        return product->m_pInstallGroup->GetProdNames();
    return {product->m_strName};
}
