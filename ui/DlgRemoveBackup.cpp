/*
 * Connects the common backup dialog to the engine's removal of backups. A click goes to the base's
 * RunStart, and the engine's signals for a product and for the end go to RunProduct and RunReady.
 * The base reaches the engine through the overridden StartOperation and StopOperation.
 */
#include "ui/DlgRemoveBackup.h"

#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
const DlgBackupOperation::Texts kTexts = {"RemoveBackup Navdata-Files.", "RemoveBackup", QStringLiteral("  "),
                                          "Run RemoveBackup.", "RemoveBackup ready."};
} // namespace

DlgRemoveBackup::DlgRemoveBackup(QWidget* parent)
    : DlgBackupOperation(parent, kTexts, QSize(420, 275), 4, StateRunning, StateFinished)
{
}

DlgRemoveBackup::~DlgRemoveBackup() = default;

// Needs the action button and the engine object to exist, as both are connected here.
void DlgRemoveBackup::InitOperationSlots()
{
    connect(m_pActionButton, &QPushButton::clicked, this, &DlgRemoveBackup::ClickedRemoveBackupSlot);
    connect(m_pDSVersion, &CDSVersion::SignalRemoveBackupProduct, this,
            &DlgRemoveBackup::RemoveBackupProductSlot);
    connect(m_pDSVersion, &CDSVersion::SignalRemoveBackupReady, this,
            &DlgRemoveBackup::RemoveBackupReadySlot);
}

void DlgRemoveBackup::ClickedRemoveBackupSlot()
{
    RunStart();
}

void DlgRemoveBackup::RemoveBackupReadySlot()
{
    RunReady();
}

void DlgRemoveBackup::RemoveBackupProductSlot(QString strName)
{
    RunProduct(strName);
}

void DlgRemoveBackup::StartOperation()
{
    // The engine gets the address of the model's own list, so the list must stay in place.
    m_pDSVersion->RemoveBackup(&m_pDataModel->m_ProductList);
}

void DlgRemoveBackup::StopOperation()
{
    m_pDSVersion->StopRemoveBackup();
}
