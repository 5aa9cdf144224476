#include "CkvSettingsButton.h"

#include "KvActionLabel.h"

CkvSettingsButton::CkvSettingsButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Settings.png", ":/images/SettingsMove.png", translate("Settings"));
}

void CkvSettingsButton::clickedSlot()
{
    // The settings dialog is opened here once it is part of the program.
}

void CkvSettingsButton::retranslate()
{
    m_pTextLabel->setText(translate("Settings"));
}
