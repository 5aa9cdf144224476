/*
 * Gives the base button its pictures and caption and passes a press on to the data model, which
 * does the work.
 */
#include "ui/widgets/CkvRemoveBackupButton.h"

#include "model/CDataModel.h"
#include "ui/widgets/KvActionLabel.h"

CkvRemoveBackupButton::CkvRemoveBackupButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/RemoveBackup.png", ":/images/RemoveBackupMove.png", translate("RemoveBackup"));
}

void CkvRemoveBackupButton::clickedSlot()
{
    // Without a model a press does nothing.
    if (m_pDataModel)
        m_pDataModel->CallRemoveBackupDlg();
}

void CkvRemoveBackupButton::retranslate()
{
    m_pTextLabel->setText(translate("RemoveBackup"));
}
