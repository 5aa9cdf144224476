#include "CkvHelpButton.h"

#include "KvActionLabel.h"

CkvHelpButton::CkvHelpButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Help.png", ":/images/HelpMove.png", translate("Help"));
}

void CkvHelpButton::clickedSlot()
{
    // The help dialog ("About Trevolan") is opened here once it is part of the program.
}

void CkvHelpButton::retranslate()
{
    m_pTextLabel->setText(translate("Help"));
}
