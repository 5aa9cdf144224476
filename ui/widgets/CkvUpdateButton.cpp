/*
 * Gives the base button its pictures and caption; a press starts the update in the data model.
 */
#include "ui/widgets/CkvUpdateButton.h"

#include "model/CDataModel.h"
#include "ui/widgets/KvActionLabel.h"

CkvUpdateButton::CkvUpdateButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Update.png", ":/images/UpdateMove.png", translate("Update"));
}

void CkvUpdateButton::clickedSlot()
{
    // With a null model the press has no effect.
    if (m_pDataModel)
        m_pDataModel->RunUpdateAddOnDatasets(nullptr);
}

void CkvUpdateButton::retranslate()
{
    m_pTextLabel->setText(translate("Update"));
}
