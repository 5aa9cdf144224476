/*
 * Gives the base button its settings pictures and caption; a press runs a settings dialog on the
 * stack, with the button's model handed over before it is shown.
 */
#include "ui/widgets/CkvSettingsButton.h"

#include "core/Application.h"
#include "ui/CDialogRunner.h"
#include "ui/DlgKVSettings.h"
#include "ui/widgets/KvActionLabel.h"

CkvSettingsButton::CkvSettingsButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Settings.png", ":/images/SettingsMove.png", translate("Settings"));
}

void CkvSettingsButton::clickedSlot()
{
    DlgKVSettings dialog(Application::mainWnd);
    dialog.Init(m_pDataModel, "Settings");
    CDialogRunner::Exec(&dialog);
}

void CkvSettingsButton::retranslate()
{
    m_pTextLabel->setText(translate("Settings"));
}
