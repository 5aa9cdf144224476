/*
 * Stacks the status line, the progress row and the result area in three consecutive rows of the
 * dialog's grid. The public pointers are null until BuildStatusRows has run. Those for the result
 * are shortcuts into the fold-out section, which is a child of the dialog and owns the folding
 * logic.
 */
#include "ui/CStatusRows.h"

#include <QGridLayout>
#include <QProgressBar>

#include "ui/CFoldOutSection.h"
#include "ui/DialogParts.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"

namespace {
// The width of the result fold-out's buttons.
constexpr int kResultButtonWidth = 90;
// What the progress row leaves beside the bar for those buttons and the margins.
constexpr int kBesideProgressBar = 143;
} // namespace

void CStatusRows::BuildStatusRows(DlgBase* dialog, QWidget* parent, QGridLayout* content, int nDialogWidth,
                                  CMyLog* log, const Placement& placement)
{
    m_pMessageLabel = new KvMessageLabel(parent);
    m_pMessageLabel->setObjectName("messageLabel");
    m_pMessageLabel->SetLog(log);
    m_pMessageLabel->setContentsMargins(placement.messageMargins);
    m_pMessageLabel->setWordWrap(true);
    content->addWidget(m_pMessageLabel, placement.nFirstRow, 0, Qt::AlignVCenter);

    // A dialog 600 wide gives the bar a minimum width of 600 - 143 = 457.
    m_pProgressBar = DialogParts::MakeIdleProgressBar(parent, nDialogWidth - kBesideProgressBar);
    // The section must exist before the two rows below are built, as one takes its buttons and the
    // other its area.
    m_pResult = new CFoldOutSection(dialog, parent, "Result", kResultButtonWidth);
    m_pShowResultButton = m_pResult->m_pShowButton;
    m_pHideResultButton = m_pResult->m_pHideButton;
    m_pResultLabel = m_pResult->m_pLabel;
    // The section names its buttons itself but leaves its label unnamed.
    m_pResultLabel->setObjectName("resultLabel");
    m_pResultArea = m_pResult->m_pArea;
    content->addLayout(DialogParts::BuildProgressRow(m_pProgressBar, placement.barAlignment, m_pResult,
                                                     placement.nBarTopMargin),
                       placement.nFirstRow + 1, 0);
    content->addLayout(DialogParts::BuildResultRow(m_pResult), placement.nFirstRow + 2, 0);
}
