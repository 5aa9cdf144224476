/*
 * Runs one engine operation behind a fixed sequence of screens: Init builds the content and
 * connects the engine, RunStart enters the running state, and RunReady enters the finished state.
 * State changes go through UpdateCtrls, which sets the bar and buttons and ends in UpdateText, the
 * place where the status line is written. RunProduct bypasses UpdateCtrls, so naming a product
 * touches only that line. The texts, state numbers and engine calls come from the derived dialog
 * through the constructor and three pure virtual methods. Init has to run before anything else,
 * since widgets and engine pointer are null until then.
 */
#include "ui/DlgBackupOperation.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "ui/CFoldOutSection.h"
#include "ui/CProductHeader.h"
#include "ui/DialogFit.h"
#include "ui/DialogParts.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"

DlgBackupOperation::DlgBackupOperation(QWidget* parent, const Texts& texts, QSize defaultSize,
                                       int nStretchRow, int nRunningState, int nFinishedState)
    : DlgBase(parent), m_Texts(texts), m_nStretchRow(nStretchRow), m_nRunningState(nRunningState),
      m_nFinishedState(nFinishedState)
{
    m_sizeDlg = defaultSize;
}

DlgBackupOperation::~DlgBackupOperation() = default;

void DlgBackupOperation::Init(CDataModel* model, const QString& title)
{
    resize(m_sizeDlg);
    // Calls the virtual retranslate() while this dialog's widgets are still missing; the null
    // check there ends that first pass early.
    DlgBase::Init(model, title);
    // Must be set before InitCtrls, which hands the engine's m_Log to the status rows and reads
    // its selected product.
    m_pDSVersion = &model->m_DSVersion;
    m_pDSVersion->ResetResult();
    InitCtrls();
    InitSlots();
}

void DlgBackupOperation::InitCtrls()
{
    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(0);
    content->setContentsMargins(10, 0, 6, 10);
    // The one row that takes up spare height is chosen by the derived dialog; with m_nStretchRow
    // 5, rows 0 to 4 keep their natural height.
    for (int row = 0; row <= 5; ++row)
        content->setRowStretch(row, row == m_nStretchRow ? 1 : 0);

    // Row 0: the product title or the fold-out product list, and a rule.
    BuildHeader();
    content->addLayout(m_pHeader->Layout(), 0, 0);
    // Row 2: the warning.
    content->addWidget(BuildAttentionPanel(), 2, 0);
    // Rows 3 to 5: the status line, the progress bar and the fold-out result text.
    BuildStatusRows(this, m_pContentLabel, content, m_sizeDlg.width(), &m_pDSVersion->m_Log,
                    {3, QMargins(5, 8, 0, 8), Qt::AlignLeft, 0});

    m_pActionButton = DialogParts::AddActionButton(this, m_pButtonLayout, "actionButton", Qt::AlignRight);
    // Ok shares its grid cell with the action button, so only one of them may show; UpdateCtrls
    // swaps them when the operation finishes.
    m_pOkButton->hide();
    m_pOkButton->setEnabled(false);

    // A row's button works on its product alone: no product list then.
    m_pHeader->ShowTarget(m_pDSVersion->m_pSelProduct);

    retranslate();
    m_nState = StateBuilt;
    UpdateCtrls();
}

void DlgBackupOperation::BuildHeader()
{
    m_pHeader = new CProductHeader(this, m_pContentLabel, m_sizeDlg.width());
    m_pProductTitle = m_pHeader->m_pTitle;
    m_pShowListButton = m_pHeader->m_pList->m_pShowButton;
    m_pHideListButton = m_pHeader->m_pList->m_pHideButton;
    m_pProductListLabel = m_pHeader->m_pList->m_pLabel;
    m_pProductListArea = m_pHeader->m_pList->m_pArea;
}

QLabel* DlgBackupOperation::BuildAttentionPanel()
{
    const DialogParts::AttentionPanel panel =
        DialogParts::BuildAttentionPanel(m_pContentLabel, m_sizeDlg.width() - 20);
    m_pAttentionPanel = panel.pPanel;
    m_pAttentionCaption = panel.pCaption;
    m_pAttentionText = panel.pText;
    return m_pAttentionPanel;
}

void DlgBackupOperation::InitSlots()
{
    connect(m_pDSVersion, &CDSVersion::SignalWriteResult, this, &DlgBackupOperation::WriteResultSlot);
    connect(m_pShowResultButton, &QPushButton::clicked, this, &DlgBackupOperation::ClickedShowResultSlot);
    connect(m_pHideResultButton, &QPushButton::clicked, this, &DlgBackupOperation::ClickedHideResultSlot);
    connect(m_pShowListButton, &QPushButton::clicked, this, &DlgBackupOperation::ClickedShowProductsSlot);
    connect(m_pHideListButton, &QPushButton::clicked, this, &DlgBackupOperation::ClickedHideProductsSlot);
    InitOperationSlots();
}

// Runs from DlgBase::Init, at the end of InitCtrls and on each language change. The texts are set
// before the two fitting calls, which have to measure the new wording.
void DlgBackupOperation::retranslate()
{
    DlgBase::retranslate();
    if (!m_pMessageLabel)
        return;
    m_pActionButton->setText(translate(m_Texts.actionKey) + m_Texts.actionSuffix);
    m_pAttentionCaption->setText(translate("Attention:"));
    m_pAttentionText->setText(translate(m_Texts.attentionKey));
    m_pResult->SetButtonTexts(" " + translate("Result"), " " + translate("Result"));
    m_pHeader->retranslate();
    DialogFit::KeepMinimumWidth(m_pActionButton, DialogParts::kActionButtonWidth);
    DialogFit::FitPanelToContent(m_pAttentionPanel, QSize(m_sizeDlg.width() - 20, 80));
    UpdateText();
}

// The running state is applied before the engine starts because UpdateCtrls clears the product
// name: a name reported during StartOperation would otherwise be wiped at once.
void DlgBackupOperation::RunStart()
{
    m_pDSVersion->ResetResult();
    m_nState = m_nRunningState;
    UpdateCtrls();
    StartOperation();
}

// The name stays on the status line until the next product replaces it or UpdateCtrls clears it on
// a state change.
void DlgBackupOperation::RunProduct(const QString& strName)
{
    m_strItemName = strName;
    m_bItemText = true;
    UpdateText();
}

void DlgBackupOperation::RunReady()
{
    m_nState = m_nFinishedState;
    UpdateCtrls();
}

void DlgBackupOperation::WriteResultSlot(QString strResult)
{
    m_pResult->SetText(strResult);
}

// Ok, Cancel, Escape and the close button all arrive here through SignalClose, so StopOperation is
// also called after a finished run and must tolerate that. Without Init there is no engine to
// stop.
void DlgBackupOperation::CloseDlg(bool bOkClicked)
{
    Q_UNUSED(bOkClicked)
    if (m_pDSVersion)
        StopOperation();
}

void DlgBackupOperation::SetState(int nState)
{
    m_nState = nState;
    UpdateCtrls();
}

// Handles only the running and finished states; another value, such as StateBuilt, leaves bar and
// buttons as they were and just refreshes the text. Going back from a finished state therefore
// does not bring the action button back.
void DlgBackupOperation::UpdateCtrls()
{
    // A leftover product name takes precedence in UpdateText and would hide the finished text with
    // its error count.
    m_bItemText = false;
    m_strItemName.clear();
    if (m_nState == m_nRunningState) {
        DialogParts::ShowBusy(m_pProgressBar);
        m_pActionButton->setEnabled(false);
    } else if (m_nState == m_nFinishedState) {
        m_pActionButton->hide();
        DialogParts::ShowDone(m_pProgressBar);
        m_pOkButton->show();
        m_pOkButton->setEnabled(true);
        m_pCancelButton->setEnabled(false);
    }
    UpdateText();
}

// Picks the text by precedence: product name, then running text, then finished text; in the built
// state the line is empty. bError starts false on each call, so an error look from an earlier text
// does not stick. With m_nResultErrors at 3, the finished text is followed by the suffix for 3
// errors.
void DlgBackupOperation::UpdateText()
{
    if (!m_pMessageLabel || !m_pDSVersion)
        return;
    QString text;
    bool bError = false;
    if (m_bItemText) {
        text = translate(m_Texts.actionKey) + " " + m_strItemName;
    } else if (m_nState == m_nRunningState) {
        text = translate(m_Texts.runningKey);
    } else if (m_nState == m_nFinishedState) {
        text = translate(m_Texts.finishedKey) +
               DialogParts::ErrorCountSuffix(m_pDSVersion->m_nResultErrors, &bError);
    }
    m_pMessageLabel->SetError(bError);
    m_pMessageLabel->setText(text);
}

void DlgBackupOperation::ClickedShowResultSlot()
{
    m_pResult->FoldOut();
}

void DlgBackupOperation::ClickedHideResultSlot()
{
    m_pResult->FoldIn();
}

void DlgBackupOperation::ClickedShowProductsSlot()
{
    m_pHeader->FoldOutList(m_pDataModel->m_ProductList);
}

void DlgBackupOperation::ClickedHideProductsSlot()
{
    m_pHeader->FoldInList();
}
