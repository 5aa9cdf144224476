/*
 * Hands a click on to the data model, which is asked for the reset dialog; without a model nothing
 * happens.
 */
#include "CkvResetButton.h"

#include "CDataModel.h"
#include "KvActionLabel.h"

CkvResetButton::CkvResetButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Reset.png", ":/images/ResetMove.png", translate("Reset"));
}

void CkvResetButton::clickedSlot()
{
    if (m_pDataModel)
        m_pDataModel->CallResetDataSetDlg();
}

void CkvResetButton::retranslate()
{
    m_pTextLabel->setText(translate("Reset"));
}
