#include "DlgBackupOperation.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "CDSVersion.h"
#include "CDataModel.h"
#include "CProduct.h"
#include "DialogFit.h"
#include "KvDefaultLabel.h"
#include "KvLineCtrl.h"
#include "KvMessageLabel.h"
#include "KvProductTitleLabel.h"
#include "KvPushButton.h"

namespace {
constexpr int kActionButtonWidth = 180;
constexpr int kListButtonWidth = 115;
constexpr int kSmallButtonWidth = 90;
constexpr int kAreaHeight = 60;
const char* const kProgressStyle = "border: 2px solid grey;"
                                   "border-radius: 5px;"
                                   "text-align: center;";

QScrollArea* MakeArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFixedHeight(kAreaHeight);
    area->hide();
    return area;
}

KvPushButton* MakeFoldButton(const char* icon, const char* name, int minimumWidth, QWidget* parent)
{
    auto* button = new KvPushButton(QIcon(icon), QString(), parent);
    button->setObjectName(name);
    button->setLayoutDirection(Qt::RightToLeft);
    button->setMinimumWidth(minimumWidth);
    return button;
}
} // namespace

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
    DlgBase::Init(model, title);
    m_pDSVersion = &model->m_DSVersion;
    m_pDSVersion->ResetResult();
    InitCtrls();
    InitSlots();
}

void DlgBackupOperation::InitCtrls()
{
    const int width = m_sizeDlg.width();
    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(0);
    content->setContentsMargins(10, 0, 6, 10);
    for (int row = 0; row <= 5; ++row)
        content->setRowStretch(row, row == m_nStretchRow ? 1 : 0);

    // Row 0: the product title or the fold-out product list, and a rule.
    auto* header = new QGridLayout;
    header->setSpacing(0);
    header->setContentsMargins(0, 0, 4, 5);
    header->setRowMinimumHeight(1, 8);
    header->setRowMinimumHeight(3, 4);
    auto* titleGrid = new QGridLayout;
    titleGrid->setSpacing(0);
    titleGrid->setColumnMinimumWidth(0, 105);
    m_pProductTitle = new KvProductTitleLabel(m_pContentLabel);
    m_pShowListButton =
        MakeFoldButton(":/images/unten.png", "showListButton", kListButtonWidth, m_pContentLabel);
    m_pHideListButton =
        MakeFoldButton(":/images/oben.png", "hideListButton", kListButtonWidth, m_pContentLabel);
    m_pHideListButton->hide();
    titleGrid->addWidget(m_pProductTitle, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    titleGrid->addWidget(m_pShowListButton, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    titleGrid->addWidget(m_pHideListButton, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    header->addLayout(titleGrid, 0, 0);
    m_pProductListLabel = new KvDefaultLabel;
    m_pProductListLabel->setWordWrap(true);
    m_pProductListLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pProductListArea = MakeArea(m_pProductListLabel, m_pContentLabel);
    m_pProductListArea->setMinimumWidth(width - 140);
    header->addWidget(m_pProductListArea, 2, 0, Qt::AlignRight | Qt::AlignTop);
    auto* rule = new KvLineCtrl(m_pContentLabel);
    rule->setFixedWidth(width - 40);
    header->addWidget(rule, 4, 0);
    content->addLayout(header, 0, 0, Qt::AlignHCenter);

    // Row 2: the warning.
    auto* attention = new QLabel(m_pContentLabel);
    m_pAttentionPanel = attention;
    attention->setMinimumWidth(m_sizeDlg.width() - 20);
    attention->setMinimumHeight(80);
    auto* attentionGrid = new QGridLayout(attention);
    attentionGrid->setSpacing(8);
    attentionGrid->setContentsMargins(5, 0, 15, 0);
    attentionGrid->setRowStretch(1, 1);
    m_pAttentionCaption = new KvDefaultLabel(attention);
    m_pAttentionText = new KvDefaultLabel(attention);
    m_pAttentionText->setWordWrap(true);
    attentionGrid->addWidget(m_pAttentionCaption, 0, 0);
    attentionGrid->addWidget(m_pAttentionText, 1, 0);
    content->addWidget(attention, 2, 0, Qt::AlignHCenter);

    // Row 3: the status line.
    m_pMessageLabel = new KvMessageLabel(m_pContentLabel);
    m_pMessageLabel->setObjectName("messageLabel");
    m_pMessageLabel->setContentsMargins(5, 8, 0, 8);
    m_pMessageLabel->setWordWrap(true);
    // The whole row's width, so that a long text wraps instead of being cut.
    content->addWidget(m_pMessageLabel, 3, 0, Qt::AlignVCenter);

    // Row 4: the progress bar and the result fold-out.
    auto* progressGrid = new QGridLayout;
    progressGrid->setSpacing(0);
    progressGrid->setContentsMargins(0, 0, 4, 0);
    progressGrid->setColumnStretch(0, 1);
    progressGrid->setColumnMinimumWidth(1, 15);
    progressGrid->setRowMinimumHeight(0, 20);
    m_pProgressBar = new QProgressBar(m_pContentLabel);
    m_pProgressBar->setObjectName("progressBar");
    m_pProgressBar->setEnabled(false);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setMinimumHeight(16);
    m_pProgressBar->setMinimumWidth(width - 143);
    m_pProgressBar->setContentsMargins(0, 0, 0, 0);
    m_pProgressBar->setStyleSheet(kProgressStyle);
    m_pShowResultButton =
        MakeFoldButton(":/images/unten.png", "showResultButton", kSmallButtonWidth, m_pContentLabel);
    m_pHideResultButton =
        MakeFoldButton(":/images/oben.png", "hideResultButton", kSmallButtonWidth, m_pContentLabel);
    m_pHideResultButton->hide();
    m_pHideResultButton->setEnabled(false);
    progressGrid->addWidget(m_pProgressBar, 0, 0, Qt::AlignLeft);
    progressGrid->addWidget(m_pShowResultButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    progressGrid->addWidget(m_pHideResultButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    content->addLayout(progressGrid, 4, 0);

    // Row 5: the fold-out result text.
    auto* resultGrid = new QGridLayout;
    resultGrid->setSpacing(0);
    resultGrid->setContentsMargins(5, 0, 5, 0);
    m_pResultLabel = new KvDefaultLabel;
    m_pResultLabel->setObjectName("resultLabel");
    m_pResultLabel->setWordWrap(true);
    m_pResultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pResultArea = MakeArea(m_pResultLabel, m_pContentLabel);
    resultGrid->addWidget(m_pResultArea, 0, 0);
    content->addLayout(resultGrid, 5, 0);

    m_pActionButton = new KvPushButton(this);
    m_pActionButton->setObjectName("actionButton");
    m_pActionButton->setMinimumWidth(kActionButtonWidth);
    m_pButtonLayout->addWidget(m_pActionButton, 0, 1, Qt::AlignRight);
    m_pOkButton->hide();
    m_pOkButton->setEnabled(false);

    // A row's button works on its product alone: no product list then.
    const CProduct* single = m_pDSVersion->m_pSelProduct;
    m_pProductTitle->setVisible(single != nullptr);
    m_pShowListButton->setVisible(single == nullptr);
    if (single)
        m_pProductTitle->setText(single->m_strName);

    retranslate();
    m_nState = 0;
    UpdateCtrls();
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

void DlgBackupOperation::retranslate()
{
    DlgBase::retranslate();
    if (!m_pMessageLabel)
        return;
    m_pActionButton->setText(translate(m_Texts.actionKey) + m_Texts.actionSuffix);
    m_pAttentionCaption->setText(translate("Attention:"));
    m_pAttentionText->setText(translate(m_Texts.attentionKey));
    m_pShowResultButton->setText(" " + translate("Result"));
    m_pHideResultButton->setText(" " + translate("Result"));
    m_pShowListButton->setText(" " + translate("Show Product-Select-List") + "   ");
    m_pHideListButton->setText(" " + translate("Hide Product-Select-List") + "   ");
    DialogFit::KeepMinimumWidth(m_pActionButton, kActionButtonWidth);
    DialogFit::KeepMinimumWidth(m_pShowResultButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideResultButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pShowListButton, kListButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideListButton, kListButtonWidth);
    DialogFit::FitPanelToContent(m_pAttentionPanel, QSize(m_sizeDlg.width() - 20, 80));
    UpdateText();
}

void DlgBackupOperation::RunStart()
{
    m_pDSVersion->ResetResult();
    m_nState = m_nRunningState;
    UpdateCtrls();
    StartOperation();
}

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
    m_pResultLabel->setText(strResult);
    m_pResultLabel->repaint();
}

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

void DlgBackupOperation::UpdateCtrls()
{
    m_bItemText = false;
    m_strItemName.clear();
    if (m_nState == m_nRunningState) {
        m_pProgressBar->setValue(0);
        m_pProgressBar->setRange(0, 0);
        m_pActionButton->setEnabled(false);
    } else if (m_nState == m_nFinishedState) {
        m_pActionButton->hide();
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(100);
        m_pOkButton->show();
        m_pOkButton->setEnabled(true);
        m_pCancelButton->setEnabled(false);
    }
    UpdateText();
}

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
        text = translate(m_Texts.finishedKey);
        const int errors = m_pDSVersion->m_nResultErrors;
        if (errors > 0) {
            text += " " + translate("Error") + QString::asprintf(" (%d) ", errors);
            bError = true;
        }
    }
    m_pMessageLabel->SetError(bError);
    m_pMessageLabel->setText(text);
}

void DlgBackupOperation::Fold(QWidget* area, bool bShow, int* pGrowth)
{
    if (bShow == area->isVisible())
        return;
    if (bShow) {
        area->show();
        *pGrowth = area->height();
        m_sizeDlg = QSize(width(), height() + *pGrowth);
    } else {
        area->hide();
        m_sizeDlg = QSize(width(), height() - *pGrowth);
        *pGrowth = 0;
    }
    resize(m_sizeDlg);
}

void DlgBackupOperation::ClickedShowResultSlot()
{
    m_pHideResultButton->show();
    m_pHideResultButton->setEnabled(true);
    m_pShowResultButton->hide();
    Fold(m_pResultArea, true, &m_nResultGrowth);
}

void DlgBackupOperation::ClickedHideResultSlot()
{
    m_pShowResultButton->show();
    m_pShowResultButton->setEnabled(true);
    m_pHideResultButton->hide();
    Fold(m_pResultArea, false, &m_nResultGrowth);
}

void DlgBackupOperation::ClickedShowProductsSlot()
{
    m_pHideListButton->show();
    m_pHideListButton->setEnabled(true);
    m_pShowListButton->hide();
    QString text;
    const CProductList& products = m_pDataModel->m_ProductList;
    for (int i = 0; i < products.GetSize(); ++i) {
        const CProduct* product = products.GetByIndex(i);
        if (product && product->m_bUpdate)
            text += "  " + product->m_strName + "\r\n";
    }
    m_pProductListLabel->setText(text);
    Fold(m_pProductListArea, true, &m_nListGrowth);
}

void DlgBackupOperation::ClickedHideProductsSlot()
{
    m_pShowListButton->show();
    m_pShowListButton->setEnabled(true);
    m_pHideListButton->hide();
    m_pProductListLabel->clear();
    Fold(m_pProductListArea, false, &m_nListGrowth);
}
