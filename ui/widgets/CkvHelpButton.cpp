/*
 * Gives the base button its help pictures and caption; a press runs a help dialog that lives on
 * the stack of clickedSlot().
 */
#include "ui/widgets/CkvHelpButton.h"

#include "core/Application.h"
#include "ui/CDialogRunner.h"
#include "ui/DlgHelp.h"
#include "ui/widgets/KvActionLabel.h"

CkvHelpButton::CkvHelpButton(QWidget* parent, CDataModel* model) : CkvActionBtn(parent, model)
{
    Init(":/images/Help.png", ":/images/HelpMove.png", translate("Help"));
}

void CkvHelpButton::clickedSlot()
{
    DlgHelp dialog(Application::mainWnd);
    dialog.Init(m_pDataModel, "About Trevolan");
    CDialogRunner::Exec(&dialog);
}

void CkvHelpButton::retranslate()
{
    // The constructor has run Init, so the label exists.
    m_pTextLabel->setText(translate("Help"));
}
