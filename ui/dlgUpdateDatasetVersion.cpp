#include "dlgUpdateDatasetVersion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "CDSVersion.h"
#include "CDataModel.h"
#include "CDialogRunner.h"
#include "CMessageBox.h"
#include "CProduct.h"
#include "DialogFit.h"
#include "DlgEmailAddress.h"
#include "DownloadManager.h"
#include "KvBigComboBox.h"
#include "KvCheckBox.h"
#include "KvDefaultLabel.h"
#include "KvLineCtrl.h"
#include "KvLinkLabel.h"
#include "KvMessageLabel.h"
#include "KvProductTitleLabel.h"
#include "KvPushButton.h"

namespace {
constexpr int kStateBuilt = 0;
constexpr int kStateOffered = 1;
constexpr int kStateNothingOffered = 2;
constexpr int kStateDownloading = 4;
constexpr int kStateDownloaded = 5;
constexpr int kStateDownloadFailed = 6;
constexpr int kStateInstallStarted = 7;
constexpr int kStateInstalled = 8;
constexpr int kStateInstalling = 10;
constexpr int kStateNotifySent = 14;
constexpr int kStateNotifyAnswered = 15;

constexpr int kServerItem = 0;
constexpr int kLocalItem = 1;

constexpr int kActionButtonWidth = 180;
constexpr int kListButtonWidth = 115;
constexpr int kSmallButtonWidth = 90;
constexpr int kAreaHeight = 60;

const char* const kEmailTitle = "Email address";
const char* const kNoEmailStored = "No email address stored.";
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

QString FoldText(const char* key, bool bList)
{
    // The list buttons carry three blanks after the text, the others none.
    return " " + KvAtom::translate(key) + (bList ? "   " : "");
}
} // namespace

dlgUpdateDatasetVersion::dlgUpdateDatasetVersion(QWidget* parent) : DlgBase(parent) {}

dlgUpdateDatasetVersion::~dlgUpdateDatasetVersion() = default;

void dlgUpdateDatasetVersion::Init(CDataModel* model, const QString& title)
{
    m_sizeDlg = QSize(450, 445);
    resize(m_sizeDlg);
    m_nState = kStateBuilt;
    DlgBase::Init(model, title);
    m_pDSVersion = &model->m_DSVersion;
    m_pDSVersion->ResetResult();
    if (m_pDSVersion->InitLocalVersion().isEmpty())
        m_pDSVersion->m_bLocalVersion = false;
    InitCtrls();
    InitSlots();
}

void dlgUpdateDatasetVersion::InitCtrls()
{
    const int width = m_sizeDlg.width();
    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(0);
    content->setContentsMargins(10, 0, 6, 10);
    for (int row = 0; row <= 5; ++row)
        content->setRowStretch(row, 0);
    content->setRowStretch(6, 1);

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
    m_pShowListButton = new KvPushButton(QIcon(":/images/unten.png"), QString(), m_pContentLabel);
    m_pShowListButton->setObjectName("showListButton");
    m_pShowListButton->setLayoutDirection(Qt::RightToLeft);
    m_pShowListButton->setMinimumWidth(kListButtonWidth);
    m_pHideListButton = new KvPushButton(QIcon(":/images/oben.png"), QString(), m_pContentLabel);
    m_pHideListButton->setObjectName("hideListButton");
    m_pHideListButton->setLayoutDirection(Qt::RightToLeft);
    m_pHideListButton->setMinimumWidth(kListButtonWidth);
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
    auto* topRule = new KvLineCtrl(m_pContentLabel);
    topRule->setFixedWidth(width - 40);
    header->addWidget(topRule, 4, 0);
    content->addLayout(header, 0, 0, Qt::AlignHCenter);

    // Row 1: the offered versions and the store's archive list.
    auto* versionGrid = new QGridLayout;
    versionGrid->setSpacing(0);
    versionGrid->setContentsMargins(0, 5, 4, 5);
    versionGrid->setColumnMinimumWidth(1, 15);
    versionGrid->setColumnStretch(1, 1);
    m_pVersionBox = new KvBigComboBox(m_pContentLabel);
    m_pVersionBox->setObjectName("versionBox");
    m_pVersionBox->setMinimumWidth(width - 143);
    m_pShowDetailsButton = new KvPushButton(QIcon(":/images/unten.png"), QString(), m_pContentLabel);
    m_pShowDetailsButton->setObjectName("showDetailsButton");
    m_pShowDetailsButton->setLayoutDirection(Qt::RightToLeft);
    m_pShowDetailsButton->setMinimumWidth(kSmallButtonWidth);
    m_pHideDetailsButton = new KvPushButton(QIcon(":/images/oben.png"), QString(), m_pContentLabel);
    m_pHideDetailsButton->setObjectName("hideDetailsButton");
    m_pHideDetailsButton->setLayoutDirection(Qt::RightToLeft);
    m_pHideDetailsButton->setMinimumWidth(kSmallButtonWidth);
    m_pHideDetailsButton->hide();
    m_pHideDetailsButton->setEnabled(false);
    versionGrid->addWidget(m_pVersionBox, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    versionGrid->addWidget(m_pShowDetailsButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    versionGrid->addWidget(m_pHideDetailsButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    content->addLayout(versionGrid, 1, 0, Qt::AlignHCenter);

    // Row 2: the fold-out archive list.
    auto* detailsGrid = new QGridLayout;
    detailsGrid->setSpacing(0);
    detailsGrid->setContentsMargins(5, 5, 6, 5);
    detailsGrid->setColumnMinimumWidth(1, 5);
    detailsGrid->setColumnStretch(0, 0);
    detailsGrid->setColumnStretch(1, 1);
    detailsGrid->setColumnStretch(2, 0);
    m_pDetailsCaption = new KvDefaultLabel(m_pContentLabel);
    m_pDetailsCaption->setWordWrap(true);
    m_pDetailsCaption->hide();
    m_pDetailsLabel = new KvDefaultLabel;
    m_pDetailsLabel->setWordWrap(true);
    m_pDetailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDetailsArea = MakeArea(m_pDetailsLabel, m_pContentLabel);
    m_pDetailsArea->setMinimumWidth(width - 140);
    detailsGrid->addWidget(m_pDetailsCaption, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    detailsGrid->addWidget(m_pDetailsArea, 0, 2, Qt::AlignRight | Qt::AlignTop);
    content->addLayout(detailsGrid, 2, 0, Qt::AlignHCenter);

    // Row 3: the overwrite warning and its acknowledgement.
    auto* attention = new QLabel(m_pContentLabel);
    m_pAttentionPanel = attention;
    attention->setMinimumWidth(m_sizeDlg.width() - 20);
    attention->setMinimumHeight(80);
    attention->setContentsMargins(0, 0, 0, 20);
    auto* attentionGrid = new QGridLayout(attention);
    attentionGrid->setSpacing(8);
    attentionGrid->setContentsMargins(5, 0, 15, 0);
    attentionGrid->setRowStretch(1, 1);
    m_pAttentionCaption = new KvDefaultLabel(attention);
    m_pAttentionText = new KvDefaultLabel(attention);
    m_pAttentionText->setWordWrap(true);
    m_pAcceptBox = new KvCheckBox(attention);
    m_pAcceptBox->setObjectName("acceptBox");
    m_pAcceptBox->setContentsMargins(0, 10, 0, 10);
    m_pAcceptBox->setChecked(m_pDSVersion->m_bOverwriteAccept);
    attentionGrid->addWidget(m_pAttentionCaption, 0, 0);
    attentionGrid->addWidget(m_pAttentionText, 1, 0);
    attentionGrid->addWidget(m_pAcceptBox, 2, 0);
    content->addWidget(attention, 3, 0, Qt::AlignHCenter);

    // Row 4: a rule.
    auto* optionsRule = new KvLineCtrl(m_pContentLabel);
    optionsRule->setFixedWidth(width - 40);
    content->addWidget(optionsRule, 4, 0, Qt::AlignHCenter);

    // Row 5: the e-mail notification with its address, and the backup option.
    auto* options = new QGridLayout;
    options->setSpacing(0);
    options->setContentsMargins(5, 10, 5, 0);
    options->setRowMinimumHeight(1, 10);
    options->setHorizontalSpacing(8);
    m_pEmailBox = new KvCheckBox(m_pContentLabel);
    m_pEmailBox->setObjectName("emailBox");
    m_pEmailBox->setChecked(m_pDSVersion->m_bEmailNotification);
    m_pApplyButton = new KvPushButton(m_pContentLabel);
    m_pApplyButton->setObjectName("applyButton");
    m_pApplyButton->setMinimumWidth(kSmallButtonWidth);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(8);
    addressRow->setContentsMargins(24, 0, 0, 4);
    m_pEmailAddressLabel = new KvDefaultLabel(m_pContentLabel);
    m_pEmailAddressLabel->setObjectName("emailAddressLabel");
    m_pChangeEmailLink = new KvLinkLabel(m_pContentLabel, true);
    m_pChangeEmailLink->setObjectName("changeEmailLink");
    addressRow->addWidget(m_pEmailAddressLabel);
    addressRow->addWidget(m_pChangeEmailLink);
    addressRow->addStretch(1);
    m_pBackupBox = new KvCheckBox(m_pContentLabel);
    m_pBackupBox->setObjectName("backupBox");
    m_pBackupBox->setChecked(m_pDSVersion->m_bCreateBackupFiles);
    options->addWidget(m_pEmailBox, 0, 0);
    options->addWidget(m_pApplyButton, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    options->addLayout(addressRow, 1, 0, 1, 2);
    options->addWidget(m_pBackupBox, 2, 0);
    content->addLayout(options, 5, 0);

    // Row 6: the status line.
    m_pMessageLabel = new KvMessageLabel(m_pContentLabel);
    m_pMessageLabel->setObjectName("messageLabel");
    m_pMessageLabel->setContentsMargins(5, 10, 5, 0);
    m_pMessageLabel->setWordWrap(true);
    // The whole row's width, so that a long text wraps instead of being cut.
    content->addWidget(m_pMessageLabel, 6, 0, Qt::AlignVCenter);

    // Row 7: the progress bar and the result fold-out.
    auto* progressGrid = new QGridLayout;
    progressGrid->setSpacing(0);
    progressGrid->setContentsMargins(0, 5, 4, 0);
    progressGrid->setColumnStretch(0, 1);
    progressGrid->setColumnMinimumWidth(1, 15);
    progressGrid->setRowMinimumHeight(0, 20);
    m_pProgressBar = new QProgressBar(m_pContentLabel);
    m_pProgressBar->setObjectName("progressBar");
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
    m_pProgressBar->setMinimumHeight(16);
    m_pProgressBar->setMinimumWidth(width - 143);
    m_pProgressBar->setContentsMargins(0, 0, 0, 0);
    m_pProgressBar->setStyleSheet(kProgressStyle);
    m_pShowResultButton = new KvPushButton(QIcon(":/images/unten.png"), QString(), m_pContentLabel);
    m_pShowResultButton->setObjectName("showResultButton");
    m_pShowResultButton->setLayoutDirection(Qt::RightToLeft);
    m_pShowResultButton->setMinimumWidth(kSmallButtonWidth);
    m_pHideResultButton = new KvPushButton(QIcon(":/images/oben.png"), QString(), m_pContentLabel);
    m_pHideResultButton->setObjectName("hideResultButton");
    m_pHideResultButton->setLayoutDirection(Qt::RightToLeft);
    m_pHideResultButton->setMinimumWidth(kSmallButtonWidth);
    m_pHideResultButton->hide();
    m_pHideResultButton->setEnabled(false);
    progressGrid->addWidget(m_pProgressBar, 0, 0);
    progressGrid->addWidget(m_pShowResultButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    progressGrid->addWidget(m_pHideResultButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    content->addLayout(progressGrid, 7, 0);

    // Row 8: the fold-out result log.
    auto* resultGrid = new QGridLayout;
    resultGrid->setSpacing(0);
    resultGrid->setContentsMargins(5, 0, 5, 0);
    m_pResultLabel = new KvDefaultLabel;
    m_pResultLabel->setObjectName("resultLabel");
    m_pResultLabel->setWordWrap(true);
    m_pResultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pResultArea = MakeArea(m_pResultLabel, m_pContentLabel);
    resultGrid->addWidget(m_pResultArea, 0, 0);
    content->addLayout(resultGrid, 8, 0);

    // The bottom row: Download, Install and (at the end) Ok share the place beside Cancel.
    m_pDownloadButton = new KvPushButton(this);
    m_pDownloadButton->setObjectName("downloadButton");
    m_pDownloadButton->setMinimumWidth(kActionButtonWidth);
    m_pDownloadButton->setEnabled(false);
    m_pInstallButton = new KvPushButton(this);
    m_pInstallButton->setObjectName("installButton");
    m_pInstallButton->setMinimumWidth(kActionButtonWidth);
    m_pInstallButton->setEnabled(false);
    m_pInstallButton->hide();
    m_pButtonLayout->addWidget(m_pDownloadButton, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_pButtonLayout->addWidget(m_pInstallButton, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_pOkButton->hide();
    m_pOkButton->setEnabled(false);

    // A row's update button works on its product alone: no product list then.
    const CProduct* single = m_pDSVersion->m_pSelProduct;
    m_pProductTitle->setVisible(single != nullptr);
    m_pShowListButton->setVisible(single == nullptr);
    if (single)
        m_pProductTitle->setText(single->m_strName);

    m_pServerAction = new QAction(this);
    m_pServerAction->setCheckable(true);
    m_pServerAction->setData(QStringLiteral("Server"));
    m_pLocalAction = new QAction(this);
    m_pLocalAction->setCheckable(true);
    m_pLocalAction->setData(QStringLiteral("Local"));

    retranslate();
    UpdateEmailAddress();
    m_nState = m_pDSVersion->NewDSVersionAvailable() ? kStateOffered : kStateNothingOffered;
    InitVersionCmb();
    UpdateCtrls();
}

void dlgUpdateDatasetVersion::InitSlots()
{
    connect(m_pDownloadButton, &QPushButton::clicked, this, &dlgUpdateDatasetVersion::ClickedDownloadSlot);
    connect(m_pInstallButton, &QPushButton::clicked, this, &dlgUpdateDatasetVersion::ClickedInstallSlot);
    connect(m_pAcceptBox, &QCheckBox::clicked, this, &dlgUpdateDatasetVersion::ClickedOverwriteAcceptSlot);
    connect(m_pBackupBox, &QCheckBox::clicked, this, &dlgUpdateDatasetVersion::ClickedCreateBackupSlot);
    connect(m_pApplyButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedEmailNotificationSlot);
    connect(m_pChangeEmailLink, &KvLinkLabel::SignalClicked, this,
            &dlgUpdateDatasetVersion::ClickedChangeEmailSlot);
    connect(m_pShowDetailsButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedShowDetailsSlot);
    connect(m_pHideDetailsButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedHideDetailsSlot);
    connect(m_pShowResultButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedShowResultSlot);
    connect(m_pHideResultButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedHideResultSlot);
    connect(m_pShowListButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedShowProductsSlot);
    connect(m_pHideListButton, &QPushButton::clicked, this,
            &dlgUpdateDatasetVersion::ClickedHideProductsSlot);
    connect(m_pVersionBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &dlgUpdateDatasetVersion::VersionKindChangedSlot);

    CDSVersion* engine = m_pDSVersion;
    connect(engine, &CDSVersion::SignalDownloadDataSetReady, this,
            &dlgUpdateDatasetVersion::DownloadDataSetReadySlot);
    connect(engine, &CDSVersion::SignalDownloadDataSetError, this,
            &dlgUpdateDatasetVersion::DownloadDataSetErrorSlot);
    connect(engine, &CDSVersion::SignalDownloadError, this, &dlgUpdateDatasetVersion::DownloadErrorSlot);
    connect(engine, &CDSVersion::SignalChangePercent, this, &dlgUpdateDatasetVersion::ChangePercentSlot);
    connect(engine, &CDSVersion::SignalUnzippProduct, this, &dlgUpdateDatasetVersion::UnzippProductSlot);
    connect(engine, &CDSVersion::SignalInstallReady, this, &dlgUpdateDatasetVersion::InstallReadySlot);
    connect(engine, &CDSVersion::SignalDownloadDataset, this, &dlgUpdateDatasetVersion::DownloadDatasetSlot);
    connect(engine, &CDSVersion::SignalWriteResult, this, &dlgUpdateDatasetVersion::WriteResultSlot);
    connect(engine, &CDSVersion::SignalBeginCopyThead, this, &dlgUpdateDatasetVersion::BeginCopyTheadSlot);
    connect(engine, &CDSVersion::SignalFileWritten, this, &dlgUpdateDatasetVersion::FileWrittenSlot);
    connect(engine, &CDSVersion::SignalTVLNLReady, this, &dlgUpdateDatasetVersion::TVLNLReadySlot);
}

void dlgUpdateDatasetVersion::retranslate()
{
    DlgBase::retranslate();
    if (!m_pMessageLabel)
        return;
    m_pDetailsCaption->setText(translate("Datasets was found:"));
    m_pDownloadButton->setText(translate("Download"));
    m_pInstallButton->setText(translate("Install"));
    m_pShowListButton->setText(FoldText("Show Product-Select-List", true));
    m_pHideListButton->setText(FoldText("Hide Product-Select-List", true));
    m_pShowDetailsButton->setText(FoldText("Details", false));
    m_pHideDetailsButton->setText(FoldText("Details", false));
    m_pBackupBox->setText(translate("create cycle backup data"));
    m_pEmailBox->setText(translate("Email notification when a new version will be available"));
    m_pApplyButton->setText(translate("apply"));
    m_pShowResultButton->setText(FoldText("Result", false));
    m_pHideResultButton->setText(FoldText("Result", false));
    m_pAttentionCaption->setText(translate("Attention:"));
    m_pAttentionText->setText(translate("Overwritten Navdata-Files."));
    m_pAcceptBox->setText(translate("OverwriteAccept"));
    m_pChangeEmailLink->setText(translate("Change"));
    UpdateEmailAddress();
    UpdateText();
    FitWidthsToTexts();
}

void dlgUpdateDatasetVersion::FitWidthsToTexts()
{
    DialogFit::KeepMinimumWidth(m_pDownloadButton, kActionButtonWidth);
    DialogFit::KeepMinimumWidth(m_pInstallButton, kActionButtonWidth);
    DialogFit::KeepMinimumWidth(m_pShowListButton, kListButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideListButton, kListButtonWidth);
    DialogFit::KeepMinimumWidth(m_pShowDetailsButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideDetailsButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pApplyButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pShowResultButton, kSmallButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideResultButton, kSmallButtonWidth);
    DialogFit::FitPanelToContent(m_pAttentionPanel, QSize(m_sizeDlg.width() - 20, 80));
}

void dlgUpdateDatasetVersion::InitVersionCmb()
{
    const CDSVersion* engine = m_pDSVersion;
    m_pVersionBox->clear();
    m_pVersionBox->addItem("Cycle V. " + CDSVersion::cutDig(engine->m_strNewVersion) + " R. " +
                               engine->m_strNewRevision + " ( Kestrova-Server )",
                           QVariant::fromValue(m_pServerAction));
    const bool hasLocal = !engine->m_strLocalVersion.isEmpty();
    if (hasLocal)
        m_pVersionBox->addItem("Cycle V. " + CDSVersion::cutDig(engine->m_strLocalVersion) + " R. " +
                                   engine->m_strLocalRevision + " ( Local )",
                               QVariant::fromValue(m_pLocalAction));
    m_pVersionBox->setCurrentIndex(hasLocal && m_pDSVersion->m_bLocalVersion ? kLocalItem : kServerItem);
    UpdateVersionCmb();
}

void dlgUpdateDatasetVersion::UpdateVersionCmb()
{
    m_pShowDetailsButton->setEnabled(m_pDSVersion->m_bLocalVersion);
    m_pServerAction->setChecked(!m_pDSVersion->m_bLocalVersion);
    m_pLocalAction->setChecked(m_pDSVersion->m_bLocalVersion);
}

bool dlgUpdateDatasetVersion::SelectionIsEmpty()
{
    if (m_pDSVersion->m_pSelProduct || m_pDataModel->m_ProductList.GetUpdateListCount() >= 1)
        return false;
    CMessageBox::Critical(nullptr, "Error",
                          translate("The Product-Select-List ist empty.") + "\n" +
                              translate("Please select products for update."));
    return true;
}

void dlgUpdateDatasetVersion::ClickedDownloadSlot()
{
    if (SelectionIsEmpty())
        return;
    m_pDSVersion->ResetResult();
    m_strCurrentDataset.clear();
    m_bFlowRunning = true;
    m_nState = kStateDownloading;
    UpdateCtrls();
    m_pDSVersion->m_pProductList = &m_pDataModel->m_ProductList;
    m_pDSVersion->DownloadNewDSVersion();
}

void dlgUpdateDatasetVersion::ClickedInstallSlot()
{
    if (SelectionIsEmpty())
        return;
    m_pDSVersion->ResetResult();
    m_bFlowRunning = true;
    m_nState = kStateInstallStarted;
    UpdateCtrls();
    m_nState = kStateInstalling;
    UpdateCtrls();
    m_pDSVersion->m_pProductList = &m_pDataModel->m_ProductList;
    m_pDSVersion->InstallProducts();
}

void dlgUpdateDatasetVersion::DownloadDatasetSlot(QString strDataSet)
{
    m_pProgressBar->setValue(0);
    m_strCurrentDataset = strDataSet;
    m_pItemTextKey = "Download";
    m_strItemName = strDataSet;
    m_bItemTextError = false;
    UpdateText();
}

void dlgUpdateDatasetVersion::ChangePercentSlot(int percent)
{
    m_pProgressBar->setValue(percent);
}

void dlgUpdateDatasetVersion::DownloadErrorSlot()
{
    SetState(kStateDownloadFailed);
}

void dlgUpdateDatasetVersion::DownloadDataSetReadySlot()
{
    m_bFlowRunning = false;
    m_nState = kStateDownloaded;
    m_pDSVersion->InitLocalVersion();
    InitVersionCmb();
    UpdateCtrls();
}

void dlgUpdateDatasetVersion::DownloadDataSetErrorSlot()
{
    // Every archive failed: the failure text stays, and the user may try again.
    m_bFlowRunning = false;
    if (m_nState == kStateDownloadFailed)
        UpdateCtrls();
}

void dlgUpdateDatasetVersion::UnzippProductSlot(QString strName)
{
    m_pItemTextKey = "Install";
    m_strItemName = strName;
    m_bItemTextError = false;
    UpdateText();
    // Unpacking has no measure: the bar is busy until the copy reports its bytes.
    m_nBytesToWrite = 0;
    if (m_nState == kStateInstalling) {
        m_pProgressBar->setRange(0, 0);
        m_pProgressBar->setValue(0);
    }
}

void dlgUpdateDatasetVersion::BeginCopyTheadSlot(quint64 nBytesToWritten)
{
    m_nBytesToWrite = nBytesToWritten;
    if (nBytesToWritten == 0) {
        m_pItemTextKey = "not found new files";
        m_strItemName.clear();
        m_bItemTextError = true;
        UpdateText();
        return;
    }
    m_pProgressBar->setRange(0, st_nCopyScale);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(true);
}

void dlgUpdateDatasetVersion::FileWrittenSlot(quint64 bytesWritten)
{
    if (m_nBytesToWrite > 0)
        m_pProgressBar->setValue(CopyProgress(bytesWritten, m_nBytesToWrite));
}

int dlgUpdateDatasetVersion::CopyProgress(quint64 done, quint64 total)
{
    if (total == 0)
        return 0;
    if (done >= total)
        return st_nCopyScale;
    // In floating point: done * scale could pass the range of 64 bits for the largest counts.
    return int(double(done) / double(total) * st_nCopyScale);
}

void dlgUpdateDatasetVersion::InstallReadySlot()
{
    m_bFlowRunning = false;
    SetState(kStateInstalled);
}

void dlgUpdateDatasetVersion::WriteResultSlot(QString strResult)
{
    m_pResultLabel->setText(strResult);
    m_pResultLabel->repaint();
}

void dlgUpdateDatasetVersion::ClickedOverwriteAcceptSlot()
{
    m_pDSVersion->m_bOverwriteAccept = m_pAcceptBox->isChecked();
    m_pDownloadButton->setEnabled(m_pAcceptBox->isChecked() && !m_bFlowRunning && !m_bNotifyPending);
}

void dlgUpdateDatasetVersion::ClickedCreateBackupSlot()
{
    m_pDSVersion->m_bCreateBackupFiles = m_pBackupBox->isChecked();
}

void dlgUpdateDatasetVersion::ClickedEmailNotificationSlot()
{
    // No request leaves without a usable address: one is asked for first.
    if (!DlgEmailAddress::IsPlausibleAddress(m_pDataModel->m_strEmail) &&
        !AskForEmailAddress(m_pDataModel->m_strEmail))
        return;
    m_bInstallEnabledBeforeNotify = m_pInstallButton->isEnabled();
    m_bNotifyPending = true;
    m_nState = kStateNotifySent;
    UpdateCtrls();
    m_pDSVersion->ChangeEmailNotification(m_pDataModel->m_strEmail.trimmed(), m_pEmailBox->isChecked());
}

void dlgUpdateDatasetVersion::TVLNLReadySlot()
{
    m_bNotifyPending = false;
    m_nState = kStateNotifyAnswered;
    UpdateCtrls();
    m_pInstallButton->setEnabled(m_bInstallEnabledBeforeNotify && !m_bFlowRunning);
}

void dlgUpdateDatasetVersion::ClickedChangeEmailSlot()
{
    AskForEmailAddress(m_pDataModel->m_strEmail);
}

bool dlgUpdateDatasetVersion::AskForEmailAddress(const QString& current)
{
    DlgEmailAddress dialog(this);
    dialog.Init(m_pDataModel, kEmailTitle, current.trimmed());
    if (CDialogRunner::Exec(&dialog) != QDialog::Accepted || dialog.m_strAddress.isEmpty())
        return false;
    m_pDataModel->m_strEmail = dialog.m_strAddress;
    UpdateEmailAddress();
    return true;
}

void dlgUpdateDatasetVersion::UpdateEmailAddress()
{
    if (!m_pEmailAddressLabel || !m_pDataModel)
        return;
    const QString address = m_pDataModel->m_strEmail.trimmed();
    m_pEmailAddressLabel->setText(address.isEmpty() ? translate(kNoEmailStored)
                                                    : translate("Email") + ": " + address);
}

void dlgUpdateDatasetVersion::Fold(QWidget* area, bool bShow, int* pGrowth)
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

void dlgUpdateDatasetVersion::ClickedShowDetailsSlot()
{
    m_pHideDetailsButton->show();
    m_pHideDetailsButton->setEnabled(true);
    m_pShowDetailsButton->hide();
    QString text;
    const QStringList archives = m_pDSVersion->GetLocalDatasetList();
    for (const QString& name : archives)
        text += "  " + name + "\r\n";
    m_pDetailsLabel->setText(text);
    m_pDetailsCaption->show();
    Fold(m_pDetailsArea, true, &m_nDetailsGrowth);
}

void dlgUpdateDatasetVersion::ClickedHideDetailsSlot()
{
    m_pShowDetailsButton->show();
    m_pShowDetailsButton->setEnabled(true);
    m_pHideDetailsButton->hide();
    m_pDetailsLabel->clear();
    m_pDetailsCaption->hide();
    Fold(m_pDetailsArea, false, &m_nDetailsGrowth);
}

void dlgUpdateDatasetVersion::VersionKindChangedSlot(int index)
{
    if (index == kLocalItem) {
        m_pDSVersion->m_bLocalVersion = true;
    } else if (index == kServerItem) {
        if (m_pHideDetailsButton->isVisible())
            ClickedHideDetailsSlot();
        m_pDSVersion->m_bLocalVersion = false;
    }
    UpdateVersionCmb();
}

void dlgUpdateDatasetVersion::ClickedShowResultSlot()
{
    m_pHideResultButton->show();
    m_pHideResultButton->setEnabled(true);
    m_pShowResultButton->hide();
    Fold(m_pResultArea, true, &m_nResultGrowth);
}

void dlgUpdateDatasetVersion::ClickedHideResultSlot()
{
    m_pShowResultButton->show();
    m_pShowResultButton->setEnabled(true);
    m_pHideResultButton->hide();
    Fold(m_pResultArea, false, &m_nResultGrowth);
}

void dlgUpdateDatasetVersion::ClickedShowProductsSlot()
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

void dlgUpdateDatasetVersion::ClickedHideProductsSlot()
{
    m_pShowListButton->show();
    m_pShowListButton->setEnabled(true);
    m_pHideListButton->hide();
    m_pProductListLabel->clear();
    Fold(m_pProductListArea, false, &m_nListGrowth);
}

void dlgUpdateDatasetVersion::CloseDlg(bool bOkClicked)
{
    Q_UNUSED(bOkClicked)
    if (!m_pDSVersion)
        return;
    m_pDSVersion->StopDownload();
    m_pDSVersion->StopInstall();
    m_pDSVersion->StopFileCopyThred();
}

void dlgUpdateDatasetVersion::SetState(int nState)
{
    m_nState = nState;
    UpdateCtrls();
}

void dlgUpdateDatasetVersion::UpdateCtrls()
{
    m_pVersionBox->setEnabled(true);
    m_pCancelButton->setEnabled(true);
    m_pApplyButton->setEnabled(true);
    ClickedOverwriteAcceptSlot();

    switch (m_nState) {
    case kStateOffered:
        m_pDownloadButton->show();
        break;
    case kStateDownloading:
        m_pDownloadButton->setEnabled(false);
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(true);
        m_pVersionBox->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    case kStateDownloaded:
        m_pDownloadButton->hide();
        m_pInstallButton->show();
        m_pInstallButton->setEnabled(true);
        break;
    case kStateInstallStarted:
        m_pProgressBar->setValue(0);
        m_pProgressBar->setRange(0, 0);
        m_pInstallButton->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    case kStateInstalled:
        m_pInstallButton->hide();
        m_pDownloadButton->hide();
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(100);
        m_pOkButton->show();
        m_pOkButton->setEnabled(true);
        m_pCancelButton->setEnabled(false);
        break;
    case kStateInstalling:
        m_pInstallButton->setEnabled(false);
        m_pDownloadButton->hide();
        m_pDownloadButton->setEnabled(false);
        m_pVersionBox->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    case kStateNotifySent:
        m_pProgressBar->setValue(0);
        m_pProgressBar->setRange(0, 100);
        m_pApplyButton->setEnabled(false);
        m_pInstallButton->setEnabled(false);
        break;
    case kStateNotifyAnswered:
        m_pProgressBar->setValue(0);
        break;
    default:
        break;
    }

    // A run in progress, or a notification whose transfer a new request would abandon, keeps every
    // other start closed, whatever a report in between set.
    if (m_bFlowRunning || m_bNotifyPending) {
        m_pDownloadButton->setEnabled(false);
        m_pApplyButton->setEnabled(false);
    }
    if (m_bFlowRunning)
        m_pVersionBox->setEnabled(false);
    // After the install run the dialog is left through Ok.
    if (m_pOkButton->isEnabled())
        m_pCancelButton->setEnabled(false);

    if (m_nState != kStateNotifySent && m_nState != kStateNotifyAnswered) {
        m_nTextState = m_nState;
        m_bTextNetworkError = DownloadManager::stLastError != 0;
        m_pItemTextKey = nullptr;
        m_strItemName.clear();
    }
    UpdateText();
}

QString dlgUpdateDatasetVersion::ErrorSuffix(bool* pError) const
{
    const int errors = m_pDSVersion->m_nResultErrors;
    if (errors <= 0)
        return QString();
    *pError = true;
    return " " + translate("Error") + QString::asprintf(" (%d) ", errors);
}

void dlgUpdateDatasetVersion::UpdateText()
{
    if (!m_pMessageLabel || !m_pDSVersion)
        return;
    QString text;
    bool bError = false;
    if (m_pItemTextKey) {
        if (m_bItemTextError)
            text = translate("Error") + ": " + translate(m_pItemTextKey);
        else
            text = translate(m_pItemTextKey) + " " + m_strItemName;
        bError = m_bItemTextError;
    } else {
        const QString& version = m_pDSVersion->m_strNewVersion;
        const bool bNetworkError = m_bTextNetworkError;
        switch (m_nTextState) {
        case kStateOffered:
            text = version + " " + translate("ready for download.");
            break;
        case kStateNothingOffered:
            text = translate("There are no new updates available.");
            if (bNetworkError) {
                text = translate("Failed to connect to Kestrova-Server.");
                bError = true;
            }
            break;
        case kStateDownloading:
            text = translate("Run download.");
            break;
        case kStateDownloaded:
            text = translate("Update") + " " + version + " " + translate("downloaded.");
            text += ErrorSuffix(&bError);
            break;
        case kStateDownloadFailed:
            if (bNetworkError) {
                text = translate("Failed to connect to Kestrova-Server.");
                bError = true;
            } else {
                // A failure reads as one, in red, also when the server was reached.
                text = m_strCurrentDataset + " " + translate("Download failed.");
                bError = true;
            }
            break;
        case kStateInstallStarted:
            text = translate("Run install.");
            break;
        case kStateInstalled:
            text = translate("Install ready.");
            text += ErrorSuffix(&bError);
            break;
        default:
            break;
        }
    }
    m_pMessageLabel->SetError(bError);
    m_pMessageLabel->setText(text);
}
