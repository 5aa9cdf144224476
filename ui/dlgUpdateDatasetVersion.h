#pragma once

#include <QString>

#include "ui/CStatusRows.h"
#include "ui/DlgBase.h"

class CDSVersion;
class CFoldOutSection;
class CProductHeader;
class KvBigComboBox;
class KvCheckBox;
class KvDefaultLabel;
class KvLinkLabel;
class KvMessageLabel;
class KvProductTitleLabel;
class KvPushButton;
class QAction;
class QGridLayout;
class QLabel;
class QProgressBar;
class QScrollArea;

// The dialog through which the user takes a new data set version: it shows the version the server
// offers (and the one in the local store), downloads that version's archives into the store and
// installs them into the selected products (or the single target product of a row's update
// button), with a status line, a progress bar and fold-out lists of the products, the store's
// archives and the result log. It also holds the overwrite acknowledgement (without it nothing is
// downloaded), the backup option and the new-version e-mail notification with its address.
//
// Its states are EDatasetUpdateState. Every close through the dialog's buttons stops the download,
// the unpacking and the copy.
class dlgUpdateDatasetVersion : public DlgBase, public CStatusRows
{
    Q_OBJECT
    Q_DISABLE_COPY(dlgUpdateDatasetVersion)

public:
    // The dialog's states (m_nState), with the numbers they have always had.
    enum EDatasetUpdateState
    {
        StateBuilt = 0,
        StateOffered = 1,        // a version is offered
        StateNothingOffered = 2, // nothing offered, or no connection
        StateDownloading = 4,
        StateDownloaded = 5,
        StateDownloadFailed = 6, // an archive failed
        StateInstallStarted = 7,
        StateInstalled = 8,
        StateInstalling = 10,
        StateNotifySent = 14,
        StateNotifyAnswered = 15,
    };
    Q_ENUM(EDatasetUpdateState)

    explicit dlgUpdateDatasetVersion(QWidget* parent = nullptr);
    ~dlgUpdateDatasetVersion() override;

    // Builds the dialog for the model's dataset engine and chooses state 1 or 2 from what the
    // engine's last search found. `model` must not be null.
    void Init(CDataModel* model, const QString& title);
    // Stops the download, the unpacking and the copy, whatever the state.
    void CloseDlg(bool bOkClicked) override;
    // Sets every text again in the current language.
    void retranslate() override;
    // Enters state `nState` and applies it to the controls (the flows' slots do this; the screenshot
    // tool uses it to show a state on its own).
    void SetState(int nState);

    // The scale of the progress bar while files are copied: the bar counts per mille of the bytes to
    // move, so that any byte count (also beyond the range of an int) shows correctly.
    static constexpr int st_nCopyScale = 1000;
    // The copy progress for `done` of `total` bytes on that scale (clamped to it; 0 for no total).
    static int CopyProgress(quint64 done, quint64 total);

    // The data set whose archive is being downloaded (for the failure text).
    QString m_strCurrentDataset;
    CDSVersion* m_pDSVersion = nullptr;
    // One of EDatasetUpdateState.
    int m_nState = StateBuilt;
    KvDefaultLabel* m_pDetailsCaption = nullptr;
    KvPushButton* m_pDownloadButton = nullptr;
    KvPushButton* m_pInstallButton = nullptr;
    // The widgets of the product header and of the details and result fold-outs.
    KvProductTitleLabel* m_pProductTitle = nullptr;
    KvPushButton* m_pShowListButton = nullptr;
    KvPushButton* m_pHideListButton = nullptr;
    KvDefaultLabel* m_pProductListLabel = nullptr;
    QScrollArea* m_pProductListArea = nullptr;
    KvBigComboBox* m_pVersionBox = nullptr;
    KvPushButton* m_pShowDetailsButton = nullptr;
    KvPushButton* m_pHideDetailsButton = nullptr;
    KvDefaultLabel* m_pDetailsLabel = nullptr;
    KvCheckBox* m_pBackupBox = nullptr;
    KvCheckBox* m_pEmailBox = nullptr;
    KvPushButton* m_pApplyButton = nullptr;
    KvDefaultLabel* m_pAttentionCaption = nullptr;
    KvDefaultLabel* m_pAttentionText = nullptr;
    KvCheckBox* m_pAcceptBox = nullptr;
    QScrollArea* m_pDetailsArea = nullptr;
    // The stored e-mail address beside the e-mail option, and the link that changes it.
    KvDefaultLabel* m_pEmailAddressLabel = nullptr;
    KvLinkLabel* m_pChangeEmailLink = nullptr;

public slots:
    void ClickedDownloadSlot();
    void ClickedInstallSlot();
    void DownloadErrorSlot();
    void ChangePercentSlot(int percent);
    void UnzippProductSlot(QString strName);
    void InstallReadySlot();
    void DownloadDatasetSlot(QString strDataSet);
    void DownloadDataSetReadySlot();
    void ClickedOverwriteAcceptSlot();
    void ClickedEmailNotificationSlot();
    void ClickedCreateBackupSlot();
    void ClickedShowDetailsSlot();
    void ClickedHideDetailsSlot();
    void VersionKindChangedSlot(int index);
    void ClickedShowResultSlot();
    void ClickedHideResultSlot();
    void WriteResultSlot(QString strResult);
    void BeginCopyTheadSlot(quint64 nBytesToWritten);
    void FileWrittenSlot(quint64 bytesWritten);
    void ClickedShowProductsSlot();
    void ClickedHideProductsSlot();
    void TVLNLReadySlot();
    // A download run in which every archive failed has ended (state 6 stays).
    void DownloadDataSetErrorSlot();
    // Asks for a new e-mail address and stores it in the model.
    void ClickedChangeEmailSlot();
    // Shows in the bar how much of the archive has arrived, the speed and the time left.
    void DownloadProgressSlot(qint64 bytesDone, qint64 bytesTotal, qint64 bytesPerSecond);

private:
    void InitCtrls();
    // The rows of the content grid, built in this order (the order of the keyboard focus).
    void BuildHeader();
    QGridLayout* BuildVersionRow();
    QGridLayout* BuildDetailsRow();
    QLabel* BuildAttentionPanel();
    QGridLayout* BuildOptionsRow();
    void BuildActionButtons();
    void InitVersionActions();
    void InitSlots();
    // Rebuilds the version box: the server's item, and the store's when it holds a version.
    void InitVersionCmb();
    // "Cycle V. 2613 R. 1 ( Kestrova-Server ), effective 24 Dec 2026" for the server's item, the
    // same with "( Local )" for the store's.
    QString VersionItemText(int nItem) const;
    void UpdateVersionCmb();
    // Widens the buttons and the warning panel to what their texts in the current language need.
    void FitWidthsToTexts();
    // Applies m_nState to the controls, then shows its text.
    void UpdateCtrls();
    // Shows the text of the last state that sets one (or the last per-archive or per-product text).
    void UpdateText();
    // The failure text of the state shown (the server stopped answering, or could not be reached)
    // when a transfer failed, else `strText`; *pError set true for a failure.
    QString FailureOr(const QString& strText, bool* pError) const;
    // Shows the stored e-mail address beside the option.
    void UpdateEmailAddress();
    // Asks for an address (starting from `current`); true when one was given and stored.
    bool AskForEmailAddress(const QString& current);
    // Whether the model has no product selected and no single target product is set (after the
    // error box).
    bool SelectionIsEmpty();
    // True when the row's product, or every ticked product, already holds the offered cycle; false
    // when nothing is ticked.
    bool SelectionIsUpToDate() const;

    CProductHeader* m_pHeader = nullptr;
    CFoldOutSection* m_pDetails = nullptr;
    QLabel* m_pAttentionPanel = nullptr;
    // The version box's item data: checkable actions whose data is "Server" or "Local".
    QAction* m_pServerAction = nullptr;
    QAction* m_pLocalAction = nullptr;
    // A download or install run is in progress: nothing else may start.
    bool m_bFlowRunning = false;
    // The notification request is out: its transfer must not be abandoned by a download.
    bool m_bNotifyPending = false;
    // The install button's enabled state while the notification is out.
    bool m_bInstallEnabledBeforeNotify = false;
    // The state whose text the message line shows (14 and 15 keep the previous text).
    int m_nTextState = 0;
    // Whether a transfer had failed when that state was entered (the failure texts depend on it),
    // and whether it failed because the server stopped answering.
    bool m_bTextNetworkError = false;
    bool m_bTextStalled = false;
    // A per-archive or per-product text (key and name) replacing the state text until the next state.
    const char* m_pItemTextKey = nullptr;
    QString m_strItemName;
    bool m_bItemTextError = false;
    // The byte total of the product being copied (0 while nothing is copied).
    quint64 m_nBytesToWrite = 0;
};
