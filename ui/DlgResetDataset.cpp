/*
 * Connects the common backup dialog to the engine's reset. A click goes to the base's RunStart,
 * and the engine's signals for a product and for the end go to RunProduct and RunReady. The base
 * reaches the engine through the overridden StartOperation and StopOperation.
 */
#include "ui/DlgResetDataset.h"

#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
const DlgBackupOperation::Texts kTexts = {"Reset Navdata-Files.", "Reset", QString(), "Run reset.",
                                          "Reset ready."};
} // namespace

DlgResetDataset::DlgResetDataset(QWidget* parent)
    : DlgBackupOperation(parent, kTexts, QSize(420, 340), 5, StateRunning, StateFinished)
{
}

DlgResetDataset::~DlgResetDataset() = default;

// Needs the action button and the engine object to exist already.
void DlgResetDataset::InitOperationSlots()
{
    connect(m_pActionButton, &QPushButton::clicked, this, &DlgResetDataset::ClickedResetSlot);
    connect(m_pDSVersion, &CDSVersion::SignalResetProduct, this, &DlgResetDataset::ResetProductSlot);
    connect(m_pDSVersion, &CDSVersion::SignalResetReady, this, &DlgResetDataset::ResetReadySlot);
}

void DlgResetDataset::ClickedResetSlot()
{
    RunStart();
}

void DlgResetDataset::ResetReadySlot()
{
    RunReady();
}

void DlgResetDataset::ResetProductSlot(QString strName)
{
    RunProduct(strName);
}

void DlgResetDataset::StartOperation()
{
    // The engine gets the address of the model's own list, not a copy made here.
    m_pDSVersion->Reset(&m_pDataModel->m_ProductList);
}

void DlgResetDataset::StopOperation()
{
    m_pDSVersion->StopReset();
}
