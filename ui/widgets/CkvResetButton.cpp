/*
 * Gives the base button its pictures and caption; a press asks the data model to run the reset.
 */
#include "ui/widgets/CkvResetButton.h"

#include "model/CDataModel.h"
#include "ui/widgets/KvActionLabel.h"

CkvResetButton::CkvResetButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Reset.png", ":/images/ResetMove.png", translate("Reset"));
}

void CkvResetButton::clickedSlot()
{
    // A button built without a model ignores the press.
    if (m_pDataModel)
        m_pDataModel->CallResetDataSetDlg();
}

void CkvResetButton::retranslate()
{
    m_pTextLabel->setText(translate("Reset"));
}
