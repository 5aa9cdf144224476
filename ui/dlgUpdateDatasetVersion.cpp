/*
 * Takes the user through downloading a data set version and installing it into the chosen
 * products, while the work itself is done by the CDSVersion object inside the data model. Button
 * slots put a state in m_nState, let UpdateCtrls open or close the controls for it, and then start
 * the engine, whose signals come back to slots that move the state on. Two flags, m_bFlowRunning
 * and m_bNotifyPending, stand above the state and keep further starts closed while work is under
 * way. The status line is rebuilt by UpdateText from stored keys and states, so a language change
 * can repeat it. Init has to run before anything else is used.
 */
#include "ui/dlgUpdateDatasetVersion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include <tuple>

#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CAiracCalendar.h"
#include "model/CCycleValidity.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "net/DownloadManager.h"
#include "ui/CDialogRunner.h"
#include "ui/CFoldOutSection.h"
#include "ui/CProductHeader.h"
#include "ui/CTransferText.h"
#include "ui/DialogFit.h"
#include "ui/DialogParts.h"
#include "ui/DlgEmailAddress.h"
#include "ui/widgets/KvBigComboBox.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLineCtrl.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
// The two values are positions in the version box. InitVersionCmb must add the server's item first
// and the local one second, because VersionItemText and VersionKindChangedSlot tell the items
// apart by index alone.
constexpr int kServerItem = 0;
constexpr int kLocalItem = 1;

constexpr int kSmallButtonWidth = 90;
// The other widths follow from this one: 450 - 143 = 307 for the version box, 450 - 140 = 310 for
// the archive list and 450 - 20 = 430 for the attention panel.
constexpr int kDialogWidth = 450;
// At least this wide; wider where its texts need it.
constexpr int kVersionBoxWidth = kDialogWidth - 143;

const char* const kEmailTitle = "Email address";
// Kept as a key and translated where it is shown, so that a change of language reaches it.
const char* const kNoEmailStored = "No email address stored.";
const char* const kListRefused = "The version list of the server is not valid.";
// The bar's own text outside an archive's download.
const QString kPercentFormat = QStringLiteral("%p%");

QString FoldText(const char* key)
{
    return " " + KvAtom::translate(key);
}
} // namespace

dlgUpdateDatasetVersion::dlgUpdateDatasetVersion(QWidget* parent) : DlgBase(parent) {}

dlgUpdateDatasetVersion::~dlgUpdateDatasetVersion() = default;

// The order matters. The size comes first because the row builders take their widths from it, and
// the engine pointer must be set before InitCtrls, which reads the options from it. InitSlots
// comes last: filling the version box makes its first item current, and a connected
// VersionKindChangedSlot would answer that by setting m_bLocalVersion to false.
void dlgUpdateDatasetVersion::Init(CDataModel* model, const QString& title)
{
    m_sizeDlg = QSize(kDialogWidth, 445);
    resize(m_sizeDlg);
    m_nState = StateBuilt;
    DlgBase::Init(model, title);
    // Points at a member of the model, so the model has to outlive the dialog's use of it.
    m_pDSVersion = &model->m_DSVersion;
    m_pDSVersion->ResetResult();
    // Without a local version there is no local item to choose, so a choice left over in the
    // engine is taken back to the server's version.
    if (m_pDSVersion->InitLocalVersion().isEmpty())
        m_pDSVersion->m_bLocalVersion = false;
    InitCtrls();
    InitSlots();
}

void dlgUpdateDatasetVersion::InitCtrls()
{
    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(0);
    content->setContentsMargins(10, 0, 6, 10);
    for (int row = 0; row <= 5; ++row)
        content->setRowStretch(row, 0);
    // Rows 0 to 5 keep their natural height; additional height goes to row 6, where the status
    // rows begin.
    content->setRowStretch(6, 1);

    // Row 0: the product title or the fold-out product list, and a rule.
    BuildHeader();
    content->addLayout(m_pHeader->Layout(), 0, 0);
    // Rows 1 and 2: the offered versions, and the fold-out list of the store's archives.
    content->addLayout(BuildVersionRow(), 1, 0, Qt::AlignHCenter);
    // Needs BuildVersionRow to have run, since the fold-out area placed here is created there
    // together with its buttons.
    content->addLayout(BuildDetailsRow(), 2, 0, Qt::AlignHCenter);
    // Row 3: the overwrite warning and its acknowledgement, in line with the rows above and below.
    content->addWidget(BuildAttentionPanel(), 3, 0);
    // Row 4: a rule across the whole width, however wide the dialog grows.
    content->addWidget(new KvLineCtrl(m_pContentLabel), 4, 0);
    // Row 5: the e-mail notification with its address, and the backup option.
    content->addLayout(BuildOptionsRow(), 5, 0);
    // Rows 6 to 8: the status line, the progress bar and the fold-out result log.
    BuildStatusRows(this, m_pContentLabel, content, m_sizeDlg.width(), &m_pDSVersion->m_Log,
                    {6, QMargins(5, 10, 5, 0), Qt::Alignment(), 5});
    BuildActionButtons();

    // A row's update button works on its product alone: no product list then.
    m_pHeader->ShowTarget(m_pDSVersion->m_pSelProduct);
    // Must come before InitVersionCmb, which stores the two actions in the items and then checks
    // one of them.
    InitVersionActions();

    // The texts are set while the version box is still empty; InitVersionCmb then writes its items
    // itself. UpdateCtrls ends the sequence because it needs the state chosen just before it.
    retranslate();
    UpdateEmailAddress();
    m_nState = m_pDSVersion->NewDSVersionAvailable() ? StateOffered : StateNothingOffered;
    InitVersionCmb();
    UpdateCtrls();
}

// The members set here are shortcuts to widgets of the header's own parts; InitSlots connects the
// list buttons through them.
void dlgUpdateDatasetVersion::BuildHeader()
{
    m_pHeader = new CProductHeader(this, m_pContentLabel, m_sizeDlg.width());
    m_pProductTitle = m_pHeader->m_pTitle;
    m_pShowListButton = m_pHeader->m_pList->m_pShowButton;
    m_pHideListButton = m_pHeader->m_pList->m_pHideButton;
    m_pProductListLabel = m_pHeader->m_pList->m_pLabel;
    m_pProductListArea = m_pHeader->m_pList->m_pArea;
}

QGridLayout* dlgUpdateDatasetVersion::BuildVersionRow()
{
    auto* versionGrid = new QGridLayout;
    versionGrid->setSpacing(0);
    versionGrid->setContentsMargins(0, 5, 4, 5);
    // Column 1 is an elastic gap of at least 15 pixels that keeps the box at the left and the
    // Details buttons at the right.
    versionGrid->setColumnMinimumWidth(1, 15);
    versionGrid->setColumnStretch(1, 1);
    m_pVersionBox = new KvBigComboBox(m_pContentLabel);
    m_pVersionBox->setObjectName("versionBox");
    m_pVersionBox->setMinimumWidth(kVersionBoxWidth);
    // Lets the box's size hint follow its longest item, since the texts differ in length by
    // language and by the validity note at their end.
    m_pVersionBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pDetails = new CFoldOutSection(this, m_pContentLabel, "Details", kSmallButtonWidth);
    m_pShowDetailsButton = m_pDetails->m_pShowButton;
    m_pHideDetailsButton = m_pDetails->m_pHideButton;
    m_pDetailsLabel = m_pDetails->m_pLabel;
    m_pDetailsArea = m_pDetails->m_pArea;
    versionGrid->addWidget(m_pVersionBox, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pDetails->AddButtons(versionGrid, 0, 2, Qt::AlignRight | Qt::AlignTop);
    return versionGrid;
}

QGridLayout* dlgUpdateDatasetVersion::BuildDetailsRow()
{
    auto* detailsGrid = new QGridLayout;
    detailsGrid->setSpacing(0);
    detailsGrid->setContentsMargins(5, 5, 6, 5);
    detailsGrid->setColumnMinimumWidth(1, 5);
    detailsGrid->setColumnStretch(0, 0);
    detailsGrid->setColumnStretch(1, 1);
    detailsGrid->setColumnStretch(2, 0);
    m_pDetailsCaption = new KvDefaultLabel(m_pContentLabel);
    m_pDetailsCaption->setWordWrap(true);
    // The caption is no part of the fold-out section, so it starts hidden and the two Details
    // slots show and hide it along with the list.
    m_pDetailsCaption->hide();
    m_pDetailsArea->setMinimumWidth(m_sizeDlg.width() - 140);
    detailsGrid->addWidget(m_pDetailsCaption, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    detailsGrid->addWidget(m_pDetailsArea, 0, 2, Qt::AlignRight | Qt::AlignTop);
    return detailsGrid;
}

QLabel* dlgUpdateDatasetVersion::BuildAttentionPanel()
{
    const DialogParts::AttentionPanel panel =
        DialogParts::BuildAttentionPanel(m_pContentLabel, m_sizeDlg.width() - 20);
    m_pAttentionPanel = panel.pPanel;
    m_pAttentionPanel->setContentsMargins(0, 0, 0, 20);
    m_pAttentionCaption = panel.pCaption;
    m_pAttentionText = panel.pText;
    m_pAcceptBox = new KvCheckBox(m_pAttentionPanel);
    m_pAcceptBox->setObjectName("acceptBox");
    m_pAcceptBox->setContentsMargins(0, 10, 0, 10);
    // The earlier answer is taken from the engine. setChecked does not emit clicked, so this does
    // not run ClickedOverwriteAcceptSlot, not even if the slot were already connected.
    m_pAcceptBox->setChecked(m_pDSVersion->m_bOverwriteAccept);
    panel.pGrid->addWidget(m_pAcceptBox, 2, 0);
    return m_pAttentionPanel;
}

QGridLayout* dlgUpdateDatasetVersion::BuildOptionsRow()
{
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
    // The left indent sets the address below the notification box it belongs to; the row spans
    // both columns so that a long address can run under the apply button.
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
    return options;
}

void dlgUpdateDatasetVersion::BuildActionButtons()
{
    // Download, Install and (at the end) Ok share the place beside Cancel.
    std::tie(m_pDownloadButton, m_pInstallButton) =
        DialogParts::AddDownloadAndInstallButtons(this, m_pButtonLayout);
    m_pOkButton->hide();
    // Being disabled is more than looks here: UpdateCtrls reads an enabled Ok button as the sign
    // that the install run is over and then closes Cancel.
    m_pOkButton->setEnabled(false);
}

// The actions act as a checkable pair, one for each source. Nothing makes them exclusive by
// itself; UpdateVersionCmb sets both from the same flag, so exactly one is checked after it.
void dlgUpdateDatasetVersion::InitVersionActions()
{
    m_pServerAction = new QAction(this);
    m_pServerAction->setCheckable(true);
    m_pServerAction->setData(QStringLiteral("Server"));
    m_pLocalAction = new QAction(this);
    m_pLocalAction->setCheckable(true);
    m_pLocalAction->setData(QStringLiteral("Local"));
}

// Runs once per dialog; a second run would connect each slot twice. The check boxes are connected
// through clicked, which reports the user's action and not a setChecked from code.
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
    // Unlike clicked, this signal also comes when code changes the index, as InitVersionCmb does.
    // QOverload picks the variant with the index, as Qt 5 has another one with the text.
    connect(m_pVersionBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &dlgUpdateDatasetVersion::VersionKindChangedSlot);

    // From here on the engine reports back. The slots for a running transfer or copy touch only
    // the bar and the status line; those that end a step also change the state or the flags.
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
    connect(engine, &CDSVersion::SignalDownloadProgress, this,
            &dlgUpdateDatasetVersion::DownloadProgressSlot);
}

void dlgUpdateDatasetVersion::retranslate()
{
    DlgBase::retranslate();
    // A call that comes before the controls are built ends here, because everything below
    // dereferences them.
    if (!m_pMessageLabel)
        return;
    m_pDetailsCaption->setText(translate("Datasets was found:"));
    m_pDownloadButton->setText(translate("Download"));
    m_pInstallButton->setText(translate("Install"));
    m_pHeader->retranslate();
    m_pDetails->SetButtonTexts(FoldText("Details"), FoldText("Details"));
    m_pBackupBox->setText(translate("create cycle backup data"));
    m_pEmailBox->setText(translate("Email notification when a new version will be available"));
    m_pApplyButton->setText(translate("apply"));
    m_pResult->SetButtonTexts(FoldText("Result"), FoldText("Result"));
    m_pAttentionCaption->setText(translate("Attention:"));
    m_pAttentionText->setText(translate("Overwritten Navdata-Files."));
    m_pAcceptBox->setText(translate("OverwriteAccept"));
    m_pChangeEmailLink->setText(translate("Change"));
    // The items are renamed in place instead of being filled anew, which keeps the current choice
    // and the action stored with each item.
    for (int i = 0; i < m_pVersionBox->count(); ++i)
        m_pVersionBox->setItemText(i, VersionItemText(i));
    DialogFit::KeepMinimumWidth(m_pVersionBox, kVersionBoxWidth);
    UpdateEmailAddress();
    UpdateText();
    // Comes after the new texts are in place, because the widths are measured from them.
    FitWidthsToTexts();
}

void dlgUpdateDatasetVersion::FitWidthsToTexts()
{
    DialogFit::KeepMinimumWidth(m_pDownloadButton, DialogParts::kActionButtonWidth);
    DialogFit::KeepMinimumWidth(m_pInstallButton, DialogParts::kActionButtonWidth);
    DialogFit::KeepMinimumWidth(m_pApplyButton, kSmallButtonWidth);
    DialogFit::FitPanelToContent(m_pAttentionPanel, QSize(m_sizeDlg.width() - 20, 80));
}

// Fills the box from the engine's present versions, so InitLocalVersion has to be called first
// when the store may have changed. Without a local version the box holds the server's item alone,
// and index 0 is chosen whatever the flag says.
void dlgUpdateDatasetVersion::InitVersionCmb()
{
    const CDSVersion* engine = m_pDSVersion;
    m_pVersionBox->clear();
    m_pVersionBox->addItem(VersionItemText(kServerItem), QVariant::fromValue(m_pServerAction));
    const bool hasLocal = !engine->m_strLocalVersion.isEmpty();
    if (hasLocal)
        m_pVersionBox->addItem(VersionItemText(kLocalItem), QVariant::fromValue(m_pLocalAction));
    m_pVersionBox->setCurrentIndex(hasLocal && m_pDSVersion->m_bLocalVersion ? kLocalItem : kServerItem);
    DialogFit::KeepMinimumWidth(m_pVersionBox, kVersionBoxWidth);
    UpdateVersionCmb();
}

// Any index other than kLocalItem gives the server's text. Both values go into a single arg call,
// so a percent sign inside the cycle could not be taken for the place of the revision.
QString dlgUpdateDatasetVersion::VersionItemText(int nItem) const
{
    const CDSVersion* engine = m_pDSVersion;
    const bool local = nItem == kLocalItem;
    const QString cycle = CDSVersion::cutDig(local ? engine->m_strLocalVersion : engine->m_strNewVersion);
    const QString& revision = local ? engine->m_strLocalRevision : engine->m_strNewRevision;
    QString text = translate(local ? "Cycle V. %1 R. %2 ( Local )" : "Cycle V. %1 R. %2 ( Kestrova-Server )")
                       .arg(cycle, revision);
    // The note on validity depends on today's date and is worked out at each call; an empty one
    // adds no comma either.
    const QString effect = CCycleValidity::Of(cycle, CAiracCalendar::Today()).EffectText();
    if (!effect.isEmpty())
        text += ", " + effect;
    return text;
}

void dlgUpdateDatasetVersion::UpdateVersionCmb()
{
    // The details list the archives of the local store, so they are offered only while the local
    // version is chosen.
    m_pShowDetailsButton->setEnabled(m_pDSVersion->m_bLocalVersion);
    m_pServerAction->setChecked(!m_pDSVersion->m_bLocalVersion);
    m_pLocalAction->setChecked(m_pDSVersion->m_bLocalVersion);
}

// Besides answering, it tells the user about an empty selection, so callers simply return on true.
// A product set through its own row counts as a selection even when no product is ticked in the
// list.
bool dlgUpdateDatasetVersion::SelectionIsEmpty()
{
    if (m_pDSVersion->m_pSelProduct || m_pDataModel->m_ProductList.GetUpdateListCount() >= 1)
        return false;
    CMessageBox::Critical(nullptr, translate("Error"),
                          translate("The Product-Select-List ist empty.") + "\n" +
                              translate("Please select products for update."));
    return true;
}

// True when every ticked product is installed in the offered cycle. With two ticked products, one
// in ProdStateInstallOk and one not, the loop ends with false at the second; with none ticked the
// result is false too, because bAnyTicked stays unset. A single product from a row is judged alone
// and the ticks are ignored.
bool dlgUpdateDatasetVersion::SelectionIsUpToDate() const
{
    // The products' states come from comparing their installed cycle with the offered one.
    if (const CProduct* product = m_pDSVersion->m_pSelProduct)
        return product->m_eInstallState == ProdStateInstallOk;
    const CProductList& products = m_pDataModel->m_ProductList;
    bool bAnyTicked = false;
    for (int i = 0; i < products.GetSize(); ++i) {
        const CProduct* product = products.GetByIndex(i);
        if (!product || !product->m_bUpdate)
            continue;
        if (product->m_eInstallState != ProdStateInstallOk)
            return false;
        bAnyTicked = true;
    }
    return bAnyTicked;
}

// Flag, state and controls are set before the engine is started, so that a report arriving during
// the call finds them ready and a second click finds the button closed.
void dlgUpdateDatasetVersion::ClickedDownloadSlot()
{
    if (SelectionIsEmpty())
        return;
    m_pDSVersion->ResetResult();
    // DownloadFailed texts name this data set; an old name would otherwise appear if the run
    // failed before its first archive was announced.
    m_strCurrentDataset.clear();
    m_bFlowRunning = true;
    m_nState = StateDownloading;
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
    // Two passes through UpdateCtrls: the first makes the bar busy, the second hides Download and
    // closes the version box. StateInstalling is the state that stays, and UnzippProductSlot tests
    // for it.
    m_nState = StateInstallStarted;
    UpdateCtrls();
    m_nState = StateInstalling;
    UpdateCtrls();
    m_pDSVersion->m_pProductList = &m_pDataModel->m_ProductList;
    m_pDSVersion->InstallProducts();
}

// Starts the display for one archive of the run. The percent format has to be restored because
// DownloadProgressSlot left the transfer text of the previous archive in the bar. UpdateText is
// called instead of UpdateCtrls, which would drop the item text set here.
void dlgUpdateDatasetVersion::DownloadDatasetSlot(QString strDataSet)
{
    m_pProgressBar->setValue(0);
    m_pProgressBar->setFormat(kPercentFormat);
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

// StateDownloadFailed is let through because one failed archive does not end the run, and the next
// one still has progress to show.
void dlgUpdateDatasetVersion::DownloadProgressSlot(qint64 bytesDone, qint64 bytesTotal, qint64 bytesPerSecond)
{
    // Only an archive of a running download; the notification's transfer has nothing to show.
    if (m_nState != StateDownloading && m_nState != StateDownloadFailed)
        return;
    m_pProgressBar->setFormat(CTransferText::Format(bytesDone, bytesTotal, bytesPerSecond));
}

// The run is not declared over here: m_bFlowRunning stays set, so the controls remain closed until
// the ready or the error signal for the whole run arrives.
void dlgUpdateDatasetVersion::DownloadErrorSlot()
{
    SetState(StateDownloadFailed);
}

// The flag goes down before UpdateCtrls, which would otherwise keep the version box and apply
// closed. The local version is read again because the download may have put a new one into the
// store, and the box needs it for its local item.
void dlgUpdateDatasetVersion::DownloadDataSetReadySlot()
{
    m_bFlowRunning = false;
    m_nState = StateDownloaded;
    m_pDSVersion->InitLocalVersion();
    InitVersionCmb();
    UpdateCtrls();
}

void dlgUpdateDatasetVersion::DownloadDataSetErrorSlot()
{
    // Every archive failed: the failure text stays, and the user may try again.
    m_bFlowRunning = false;
    // The state does not change, but this second pass is needed: with the flag down, Download can
    // open again if overwriting is accepted, and so can apply and the version box.
    if (m_nState == StateDownloadFailed)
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
    if (m_nState == StateInstalling)
        DialogParts::ShowBusy(m_pProgressBar);
}

// The count of bytes decides between two outcomes. Zero means there is nothing to copy: the status
// line says so as an error, and FileWrittenSlot ignores reports because m_nBytesToWrite is 0. Any
// other count turns the busy bar into a measured one.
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
    // The range is a fixed scale and not the byte count, since QProgressBar takes int values and
    // the counts have 64 bits.
    m_pProgressBar->setRange(0, st_nCopyScale);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(true);
}

void dlgUpdateDatasetVersion::FileWrittenSlot(quint64 bytesWritten)
{
    if (m_nBytesToWrite > 0)
        m_pProgressBar->setValue(CopyProgress(bytesWritten, m_nBytesToWrite));
}

// Maps the bytes done to 0 up to st_nCopyScale, cutting off fractions: 3 of 4 bytes give three
// quarters of the scale. A total of 0 gives 0 without dividing, and a count above the total, such
// as 5 of 4, gives the full scale.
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
    // Cleared first, because UpdateCtrls closes apply and the version box for as long as it is
    // set.
    m_bFlowRunning = false;
    SetState(StateInstalled);
}

void dlgUpdateDatasetVersion::WriteResultSlot(QString strResult)
{
    m_pResult->SetText(strResult);
}

// Serves the click and also UpdateCtrls, which calls it for the starting value of the Download
// button. Acceptance alone is not enough: a tick during a run or a pending notification must not
// open Download.
void dlgUpdateDatasetVersion::ClickedOverwriteAcceptSlot()
{
    m_pDSVersion->m_bOverwriteAccept = m_pAcceptBox->isChecked();
    m_pDownloadButton->setEnabled(m_pAcceptBox->isChecked() && !m_bFlowRunning && !m_bNotifyPending);
}

void dlgUpdateDatasetVersion::ClickedCreateBackupSlot()
{
    m_pDSVersion->m_bCreateBackupFiles = m_pBackupBox->isChecked();
}

// Sends the wish to be notified, or to be no longer notified, for the stored address. A stored
// address that is not plausible leads to the address dialog, and cancelling that ends the request
// without any change of state.
void dlgUpdateDatasetVersion::ClickedEmailNotificationSlot()
{
    // No request leaves without a usable address: one is asked for first.
    if (!DlgEmailAddress::IsPlausibleAddress(m_pDataModel->m_strEmail) &&
        !AskForEmailAddress(m_pDataModel->m_strEmail))
        return;
    // Has to be read before UpdateCtrls, which disables Install for StateNotifySent. The state
    // from before is overwritten, so this is the only record of whether Install was open.
    m_bInstallEnabledBeforeNotify = m_pInstallButton->isEnabled();
    m_bNotifyPending = true;
    m_nState = StateNotifySent;
    UpdateCtrls();
    m_pDSVersion->ChangeEmailNotification(m_pDataModel->m_strEmail.trimmed(), m_pEmailBox->isChecked());
}

void dlgUpdateDatasetVersion::TVLNLReadySlot()
{
    m_bNotifyPending = false;
    m_nState = StateNotifyAnswered;
    UpdateCtrls();
    // UpdateCtrls leaves Install alone in this state, so the remembered value is put back by hand;
    // if Install was open after a download, it is open again.
    m_pInstallButton->setEnabled(m_bInstallEnabledBeforeNotify && !m_bFlowRunning);
}

void dlgUpdateDatasetVersion::ClickedChangeEmailSlot()
{
    AskForEmailAddress(m_pDataModel->m_strEmail);
}

// Returns true only when a new address was stored; the model is untouched otherwise. The callers
// pass the model's own m_strEmail by reference, so `current` changes with the assignment below and
// must not be read after it. No request is sent from here; that waits for apply.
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
    // Trimmed for display, so an address made of blanks counts as none and shows the text for a
    // missing one.
    const QString address = m_pDataModel->m_strEmail.trimmed();
    m_pEmailAddressLabel->setText(address.isEmpty() ? translate(kNoEmailStored)
                                                    : translate("Email") + ": " + address);
}

void dlgUpdateDatasetVersion::ClickedShowDetailsSlot()
{
    QString text;
    // Read at each opening, so archives added by a download since then are listed. An empty store
    // gives an empty list below the caption.
    const QStringList archives = m_pDSVersion->GetLocalDatasetList();
    for (const QString& name : archives)
        text += "  " + name + "\r\n";
    m_pDetailsLabel->setText(text);
    m_pDetailsCaption->show();
    m_pDetails->FoldOut();
}

void dlgUpdateDatasetVersion::ClickedHideDetailsSlot()
{
    m_pDetailsLabel->clear();
    m_pDetailsCaption->hide();
    m_pDetails->FoldIn();
}

// An index of -1, sent when the box is cleared, matches neither branch and leaves the choice as it
// is.
void dlgUpdateDatasetVersion::VersionKindChangedSlot(int index)
{
    if (index == kLocalItem) {
        m_pDSVersion->m_bLocalVersion = true;
    } else if (index == kServerItem) {
        // The visible hide button is the sign that the list is open. It has to be closed now, as
        // the local archives do not belong to the server's version and UpdateVersionCmb disables
        // the button that opens them.
        if (m_pHideDetailsButton->isVisible())
            ClickedHideDetailsSlot();
        m_pDSVersion->m_bLocalVersion = false;
    }
    UpdateVersionCmb();
}

void dlgUpdateDatasetVersion::ClickedShowResultSlot()
{
    m_pResult->FoldOut();
}

void dlgUpdateDatasetVersion::ClickedHideResultSlot()
{
    m_pResult->FoldIn();
}

void dlgUpdateDatasetVersion::ClickedShowProductsSlot()
{
    // Before flying online on old data: the list says which products' data has expired.
    m_pHeader->FoldOutList(m_pDataModel->m_ProductList, true);
}

void dlgUpdateDatasetVersion::ClickedHideProductsSlot()
{
    m_pHeader->FoldInList();
}

// Ok and Cancel are treated alike: download, install and file copy are each told to stop. The
// check for null covers a dialog closed before Init gave it an engine.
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

// Works in layers, and later ones win: first the common controls are opened, then the state closes
// or shows its own, and last the flags close what must not be started. Visibility is not reset at
// the start, so a button hidden for one state stays hidden until another state shows it.
void dlgUpdateDatasetVersion::UpdateCtrls()
{
    m_pProgressBar->setFormat(kPercentFormat);
    m_pVersionBox->setEnabled(true);
    m_pCancelButton->setEnabled(true);
    m_pApplyButton->setEnabled(true);
    ClickedOverwriteAcceptSlot();

    switch (m_nState) {
    case StateOffered:
        m_pDownloadButton->show();
        break;
    case StateDownloading:
        m_pDownloadButton->setEnabled(false);
        DialogParts::ShowFromZero(m_pProgressBar);
        m_pProgressBar->setEnabled(true);
        m_pVersionBox->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    // Install takes the place of Download, which is hidden first so that the two do not stand side
    // by side.
    case StateDownloaded:
        m_pDownloadButton->hide();
        m_pInstallButton->show();
        m_pInstallButton->setEnabled(true);
        break;
    case StateInstallStarted:
        DialogParts::ShowBusy(m_pProgressBar);
        m_pInstallButton->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    case StateInstalled:
        m_pInstallButton->hide();
        m_pDownloadButton->hide();
        DialogParts::ShowDone(m_pProgressBar);
        m_pOkButton->show();
        // Enabling Ok also acts as a latch: from now on each later pass, for instance after a
        // notification, closes Cancel again although it is opened at the top.
        m_pOkButton->setEnabled(true);
        m_pCancelButton->setEnabled(false);
        break;
    case StateInstalling:
        m_pInstallButton->setEnabled(false);
        m_pDownloadButton->hide();
        m_pDownloadButton->setEnabled(false);
        m_pVersionBox->setEnabled(false);
        m_pApplyButton->setEnabled(false);
        break;
    case StateNotifySent:
        DialogParts::ShowFromZero(m_pProgressBar);
        m_pApplyButton->setEnabled(false);
        m_pInstallButton->setEnabled(false);
        break;
    case StateNotifyAnswered:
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

    // The notification states leave the status line alone. If apply is pressed in StateOffered,
    // m_nTextState stays StateOffered and the line goes on saying that the version is ready for
    // download.
    if (m_nState != StateNotifySent && m_nState != StateNotifyAnswered) {
        m_nTextState = m_nState;
        // The outcome is copied because stLastError is static and may belong to another transfer
        // by the time a language change builds the text again.
        m_bTextNetworkError = DownloadManager::stLastError != 0;
        m_bTextStalled = DownloadManager::stLastError == QNetworkReply::TimeoutError;
        // An item text hides the state's text in UpdateText, so it has to go when a new state is
        // to be told. Slots that set one therefore call UpdateText directly.
        m_pItemTextKey = nullptr;
        m_strItemName.clear();
    }
    UpdateText();
}

// A timeout is tested first because it sets both flags, being a nonzero error as well; the general
// connection text would otherwise hide the more exact one. `pError` is written without a check and
// must not be null.
QString dlgUpdateDatasetVersion::FailureOr(const QString& strText, bool* pError) const
{
    if (!m_bTextStalled)
        return DialogParts::ConnectionFailureOr(strText, m_bTextNetworkError, pError);
    *pError = true;
    return DownloadManager::StalledText();
}

// Builds the line from stored values only, so it can be called at any time without changing the
// state. An item text has priority over the text of the state.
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
        switch (m_nTextState) {
        case StateOffered:
            // A version on offer is no reason to download when the selected products already have
            // it, so the offer is worded by the state of the selection.
            text = SelectionIsUpToDate() ? translate("The selected products are up to date.")
                                         : version + " " + translate("ready for download.");
            break;
        case StateNothingOffered:
            text = FailureOr(translate("There are no new updates available."), &bError);
            // Takes priority over a connection failure and over the text for no updates, since a
            // refused list says nothing about whether there is a newer version.
            if (m_pDSVersion->m_bVersionListRefused) {
                text = translate(kListRefused);
                bError = true;
            }
            break;
        case StateDownloading:
            text = translate("Run download.");
            break;
        case StateDownloaded:
            text = translate("Update") + " " + version + " " + translate("downloaded.");
            // A run can end with some archives failed; the suffix adds their count and may turn
            // the line into an error through bError.
            text += DialogParts::ErrorCountSuffix(m_pDSVersion->m_nResultErrors, &bError);
            break;
        case StateDownloadFailed:
            text = FailureOr(m_strCurrentDataset + " " + translate("Download failed."), &bError);
            // A failure reads as one, in red, also when the server was reached.
            bError = true;
            break;
        case StateInstallStarted:
            text = translate("Run install.");
            break;
        case StateInstalled:
            text = translate("Install ready.");
            text += DialogParts::ErrorCountSuffix(m_pDSVersion->m_nResultErrors, &bError);
            break;
        default:
            break;
        }
    }
    m_pMessageLabel->SetError(bError);
    m_pMessageLabel->setText(text);
}
