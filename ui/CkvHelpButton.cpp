/*
 * Runs the help dialog above the main window on a click. The dialog can live on the stack because
 * it is needed only until Exec returns.
 */
#include "CkvHelpButton.h"

#include "Application.h"
#include "CDialogRunner.h"
#include "DlgHelp.h"
#include "KvActionLabel.h"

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
    m_pTextLabel->setText(translate("Help"));
}
