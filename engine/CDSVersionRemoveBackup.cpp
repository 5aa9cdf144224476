// The remove-backup flow of the dataset engine, the twin of the reset flow: the remove-backup worker
// deletes, product after product, the backup folders that the install left; the installed data
// does not change.
#include "engine/CDSVersion.h"

#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

void CDSVersion::RemoveBackup(CProductList* productList)
{
    m_Log.WriteString("--RemoveBackup Datasets");
    m_pProductList = productList;
    m_nRemoveBackupIndex = -1;
    if (!productList)
        return;
    if (!m_pSelProduct)
        PrepareBackupRun(ProdStateRemoveBackupRun);
    RemoveBackupNextProduct();
}

void CDSVersion::RemoveBackupNextProduct()
{
    for (;;) {
        ++m_nRemoveBackupIndex;
        if (!m_pProductList)
            return;
        if (m_nRemoveBackupIndex >= m_pProductList->GetSize()) {
            emit SignalRemoveBackupReady();
            return;
        }
        if (m_pSelProduct) {
            RemoveBackupSelProduct();
            return;
        }
        CProduct* product = m_pProductList->GetByIndex(m_nRemoveBackupIndex);
        if (!product || product->m_bResetOrUpdate)
            continue;
        const bool work = CheckBackupWork(product, true);
        emit SignalRemoveBackupProduct(product->m_strName);
        if (!work)
            continue;
        m_Log.WriteString("#Product-Remove-Backup <" + product->m_strName + ">");
        // A worker that reported its end may still be leaving run(); start() would then do nothing.
        m_FileRemoveBackupThread.wait();
        m_FileRemoveBackupThread.Init(product);
        m_FileRemoveBackupThread.start(QThread::InheritPriority);
        return; // the worker's end continues the flow
    }
}

void CDSVersion::RemoveBackupSelProduct()
{
    CProduct* product = m_pSelProduct;
    m_nRemoveBackupIndex = m_pProductList->GetSize();
    SetGroupState(product, ProdStateRemoveBackupRun);
    emit SignalRemoveBackupProduct(product->m_strName);
    if (!CheckBackupWork(product, false)) {
        RemoveBackupNextProduct();
        return;
    }
    m_Log.WriteString("#Product-RemoveBackup <" + product->m_strName + ">");
    // A worker that reported its end may still be leaving run(); start() would then do nothing.
    m_FileRemoveBackupThread.wait();
    m_FileRemoveBackupThread.Init(product);
    m_FileRemoveBackupThread.start(QThread::InheritPriority);
}

void CDSVersion::FileRemoveBackupThreadFinishedSlot()
{
    if (m_FileRemoveBackupThread.m_bTerminated) {
        // Stopped: no line for the product in progress and no further product.
        m_Log.WriteString("FileRemoveBackupThreadFinishedSlot (stopped)");
        SetFinishedStateProducts();
        return;
    }

    CProduct* product = m_pSelProduct;
    if (!product && m_pProductList)
        product = m_pProductList->GetByIndex(m_nRemoveBackupIndex);
    if (product) {
        if (!m_FileRemoveBackupThread.m_bSuccess) {
            product->SetInstallState(ProdStateInstallError);
            WriteResult(WithDetail(translate("Remove backup failed") + " " + product->m_strName,
                                   CFileProblem::Summary(m_FileRemoveBackupThread.m_Problems)),
                        true);
        } else {
            product->SetInstallState(ProdStateInstallOk);
            if (CInstallGroup* group = product->m_pInstallGroup)
                group->SetResetOrUpdateTrue(product);
            const QStringList names = GroupMemberNames(product);
            for (const QString& name : names)
                WriteResult(translate("Remove backup success") + " " + name, false);
        }
    }
    m_Log.WriteString("FileRemoveBackupThreadFinishedSlot");
    RemoveBackupNextProduct();
}

void CDSVersion::StopRemoveBackup()
{
    m_FileRemoveBackupThread.terminated();
    if (m_pProductList)
        m_nRemoveBackupIndex = m_pProductList->GetSize();
    SetFinishedStateProducts();
}
