/*
 * Reduces the engine's signals and the user's clicks to one number, m_nState, and derives buttons,
 * bar and text from it. Init builds the controls, takes the first state from the engine's last
 * search and connects both sides. From then on a slot calls SetState, which runs UpdateCtrls and,
 * at its end, UpdateText. The usual path is download, downloaded, unpacking, unpacked, signature
 * check; a failed step leads back to the state from which the user can try again. The engine works
 * on its own and is reached here through a pointer the dialog does not own.
 */
#include "selfupdate/dlgUpdateTVLVersion.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include <tuple>

#include "core/CMessageBox.h"
#include "model/CDataModel.h"
#include "net/DownloadManager.h"
#include "selfupdate/CTVLVersion.h"
#include "ui/DialogParts.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

// The control pointers stay null until Init has run, and SetState and ChangePercentSlot use them
// unchecked, so Init must come first.
dlgUpdateTVLVersion::dlgUpdateTVLVersion(QWidget* parent) : DlgBase(parent) {}

dlgUpdateTVLVersion::~dlgUpdateTVLVersion() = default;

// The engine pointer is stored before InitCtrls and InitSlots, which both read it, and InitSlots
// comes last because it connects the buttons InitCtrls has made. A null engine is accepted: the
// dialog then says that nothing is new.
void dlgUpdateTVLVersion::Init(CDataModel* model, const QString& title, CTVLVersion* pTVLVersion)
{
    m_sizeDlg = QSize(420, 180);
    resize(m_sizeDlg);
    m_nState = StateBuilt;
    DlgBase::Init(model, title);
    m_pTVLVersion = pTVLVersion;
    InitCtrls();
    InitSlots();
}

void dlgUpdateTVLVersion::InitCtrls()
{
    auto* content = new QGridLayout(m_pContentLabel);
    content->setSpacing(0);
    content->setContentsMargins(10, 10, 10, 10);
    // The message keeps its own height in row 0; rows 1 and 2 share the spare height, and the
    // empty row 1 becomes the gap above the bar.
    content->setRowStretch(0, 0);
    content->setRowStretch(1, 1);
    content->setRowStretch(2, 1);

    m_pMessageLabel = new KvMessageLabel(m_pContentLabel);
    if (m_pTVLVersion)
        m_pMessageLabel->SetLog(&m_pTVLVersion->m_Log);
    content->addWidget(m_pMessageLabel, 0, 0, Qt::AlignCenter);

    m_pProgressBar = DialogParts::MakeProgressBar(m_pContentLabel);
    m_pProgressBar->resize(m_pContentLabel->width() - 50, 16);
    m_pProgressBar->hide();
    content->addWidget(m_pProgressBar, 2, 0);

    // Download and then "Run update now" take Ok's place beside Cancel.
    std::tie(m_pDownloadButton, m_pInstallButton) =
        DialogParts::AddDownloadAndInstallButtons(this, m_pButtonLayout);
    m_pOkButton->hide();
    m_pOkButton->setEnabled(false);
    // Labels the new buttons. m_nState is still StateBuilt, which has no text, so the message
    // stays empty until UpdateCtrls below.
    retranslate();

    // A known newer version wins over an error text: with 1402 running and 1403 on the server the
    // download is offered whatever m_strError holds. The error only decides between "nothing new"
    // and "not fetched".
    if (m_pTVLVersion && m_pTVLVersion->NewTVLVersionAvailable())
        m_nState = StateNewVersion;
    else if (!m_pTVLVersion || m_pTVLVersion->m_strError.isEmpty())
        m_nState = StateNothingNew;
    else
        m_nState = StateNotFetched;
    UpdateCtrls();
}

// Must run once per dialog, since a second call would connect everything twice and run each slot
// twice per signal. Qt drops the connections when either end is destroyed, so the engine can
// outlive the dialog.
void dlgUpdateTVLVersion::InitSlots()
{
    connect(m_pDownloadButton, &QPushButton::clicked, this, &dlgUpdateTVLVersion::ClickedDownloadSlot);
    connect(m_pInstallButton, &QPushButton::clicked, this, &dlgUpdateTVLVersion::ClickedInstallSlot);
    if (m_pTVLVersion) {
        connect(m_pTVLVersion, &CTVLVersion::SignalNewTVLVersionDownloaded, this,
                &dlgUpdateTVLVersion::NewVersionDownloadedSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalNewTVLVersionStarted, this,
                &dlgUpdateTVLVersion::NewVersionStartedSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalDownloadError, this,
                &dlgUpdateTVLVersion::DownloadErrorSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalChangePercent, this,
                &dlgUpdateTVLVersion::ChangePercentSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalUnzipNewVersionFinished, this,
                &dlgUpdateTVLVersion::UnzipNewVersionFinishedSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalSignatureCheckStarted, this,
                &dlgUpdateTVLVersion::SignatureCheckStartedSlot);
        connect(m_pTVLVersion, &CTVLVersion::SignalHandOverFinished, this,
                &dlgUpdateTVLVersion::HandOverFinishedSlot);
        // The one connection that runs from the dialog to the engine: it starts the hand-over.
        connect(this, &dlgUpdateTVLVersion::SignalStartInstallFile, m_pTVLVersion,
                &CTVLVersion::StartInstallFileSlot);
    }
    if (m_pDataModel)
        connect(m_pDataModel, &CDataModel::SignalCloseApplication, this,
                &dlgUpdateTVLVersion::CloseApplicationSlot);
}

void dlgUpdateTVLVersion::retranslate()
{
    DlgBase::retranslate();
    // Before InitCtrls there are no buttons to label, and UpdateText would use a null message
    // label.
    if (!m_pDownloadButton)
        return;
    m_pDownloadButton->setText(translate("Download"));
    m_pInstallButton->setText(translate("Run update now"));
    UpdateText();
}

// Makes no check that the change is a sensible one. The number is stored first because UpdateCtrls
// and UpdateText read it from the member.
void dlgUpdateTVLVersion::SetState(int nState)
{
    m_nState = nState;
    UpdateCtrls();
}

// Each case touches only the controls that it needs to change; the rest stay as the previous state
// left them. StateUnpacked, for example, disables the install button but relies on an earlier
// state for its being visible.
void dlgUpdateTVLVersion::UpdateCtrls()
{
    m_pMessageLabel->setText(QString());
    m_pMessageLabel->SetError(false);
    switch (m_nState) {
    case StateNewVersion:
        m_pDownloadButton->show();
        m_pDownloadButton->setEnabled(true);
        break;
    case StateDownloading:
        m_pDownloadButton->setEnabled(false);
        DialogParts::ShowFromZero(m_pProgressBar);
        m_pProgressBar->show();
        break;
    case StateDownloaded:
        // Also reached from StateUnpacking when InstallTrevolan returns false, so the bar goes
        // back from busy to percent and the install button is enabled again.
        m_pProgressBar->setRange(0, 100);
        m_pDownloadButton->hide();
        m_pInstallButton->show();
        m_pInstallButton->setEnabled(true);
        break;
    case StateDownloadFailed:
        // Reached from a failed download, but also from an install click that found no archive;
        // then the download button is hidden and the install button shown, so both are switched
        // back.
        m_pProgressBar->setRange(0, 100);
        m_pDownloadButton->show();
        m_pDownloadButton->setEnabled(true);
        m_pInstallButton->hide();
        break;
    case StateUnpacking:
        DialogParts::ShowBusy(m_pProgressBar);
        m_pProgressBar->show();
        m_pInstallButton->setEnabled(false);
        break;
    case StateUnpacked:
        DialogParts::ShowDone(m_pProgressBar);
        m_pInstallButton->setEnabled(false);
        break;
    case StateCheckingSignature:
        DialogParts::ShowBusy(m_pProgressBar);
        m_pProgressBar->show();
        m_pInstallButton->setEnabled(false);
        break;
    // StateNothingNew and StateNotFetched differ in their text alone and leave the controls as
    // InitCtrls made them.
    default:
        break;
    }
    UpdateText();
}

// Also called alone by retranslate, so it must not touch buttons or bar. StateBuilt and
// StateUnpacked have no case and show an empty line. The network error is read anew on each call,
// not kept with the state.
void dlgUpdateTVLVersion::UpdateText()
{
    const QString version = m_pTVLVersion ? m_pTVLVersion->m_strNewVersion : QString();
    const bool bNetworkError = DownloadManager::stLastError != 0;
    QString text;
    bool bError = false;
    switch (m_nState) {
    case StateNewVersion:
        text = translate("Version") + " " + version + " " + translate("ready for download.");
        break;
    case StateNothingNew:
        text = translate("There are no new updates available.");
        break;
    case StateNotFetched:
        text = DialogParts::ConnectionFailureOr(QString(), bNetworkError, &bError);
        break;
    case StateDownloading:
        text = translate("Run download.");
        break;
    case StateDownloaded:
        text = translate("Version") + " " + version + " " + translate("downloaded.");
        break;
    case StateDownloadFailed:
        text = DialogParts::ConnectionFailureOr(translate("Download failed."), bNetworkError, &bError);
        break;
    case StateUnpacking:
        text = translate("Run unzip.");
        break;
    case StateCheckingSignature:
        text = translate("Checking the signature…");
        break;
    default:
        break;
    }
    m_pMessageLabel->SetError(bError);
    m_pMessageLabel->setText(text);
}

void dlgUpdateTVLVersion::ClickedDownloadSlot()
{
    // The state comes before the call: if the engine reported an error from within it, setting
    // StateDownloading afterwards would cover that error.
    SetState(StateDownloading);
    if (m_pTVLVersion)
        m_pTVLVersion->DownloadNewTVLVersion();
}

void dlgUpdateTVLVersion::NewVersionDownloadedSlot()
{
    SetState(StateDownloaded);
}

void dlgUpdateTVLVersion::NewVersionStartedSlot() {}

void dlgUpdateTVLVersion::DownloadErrorSlot()
{
    SetState(StateDownloadFailed);
}

void dlgUpdateTVLVersion::ChangePercentSlot(int percent)
{
    m_pProgressBar->setValue(percent);
}

void dlgUpdateTVLVersion::ClickedInstallSlot()
{
    // Set first, because RunTrevolanInstall may replace it with the state for a failed start.
    SetState(StateUnpacking);
    RunTrevolanInstall();
}

// Leaves StateUnpacking in place when the engine has started; UnzipNewVersionFinishedSlot then
// takes over.
void dlgUpdateTVLVersion::RunTrevolanInstall()
{
    if (!m_pTVLVersion)
        return;
    const QString zip = m_pTVLVersion->GetNewTVLVersionZipFilePath();
    if (!QFileInfo(zip).isFile()) {
        ShowMissingFile(zip);
        // Without the archive only a new download helps.
        SetState(StateDownloadFailed);
        return;
    }
    // The engine has shown what keeps it from unpacking; the archive is still there to try again.
    if (!m_pTVLVersion->InstallTrevolan())
        SetState(StateDownloaded);
}

// The signal tells that unpacking has ended, not that it succeeded, so the presence of the bundle
// folder decides. The state is set before the emit because the engine's slot can run within it and
// move the dialog on to StateCheckingSignature.
void dlgUpdateTVLVersion::UnzipNewVersionFinishedSlot()
{
    SetState(StateUnpacked);
    const QString bundle = m_pTVLVersion->GetNewTVLVersionInstFilePath();
    if (QFileInfo(bundle).isDir())
        emit SignalStartInstallFile();
    else if (!m_pTVLVersion->m_bUnpackRefused) // the engine has said why already
        ShowMissingFile(bundle);
}

void dlgUpdateTVLVersion::SignatureCheckStartedSlot()
{
    SetState(StateCheckingSignature);
}

void dlgUpdateTVLVersion::HandOverFinishedSlot(bool bHandedOver)
{
    // Refused or not opened (the box has said why): the unpacked state again, nothing more to do.
    if (!bHandedOver)
        SetState(StateUnpacked);
}

void dlgUpdateTVLVersion::ShowMissingFile(const QString& path)
{
    CMessageBox::Critical(nullptr, translate("Error"), translate("Installation-File not found.") + path);
}

// Does the same for either button and in every state. A stopped unpacking or check reports no end,
// so no slot here waits for one.
void dlgUpdateTVLVersion::CloseDlg(bool bOkClicked)
{
    Q_UNUSED(bOkClicked)
    if (!m_pTVLVersion)
        return;
    m_pTVLVersion->StopDownload();
    m_pTVLVersion->StopInstall();
}

void dlgUpdateTVLVersion::CloseApplicationSlot()
{
    close();
}
