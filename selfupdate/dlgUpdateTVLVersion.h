#pragma once

#include <QString>

#include "ui/DlgBase.h"

class CDataModel;
class CTVLVersion;
class KvMessageLabel;
class KvPushButton;
class QProgressBar;

// The small dialog through which the user downloads and installs a new program version: one line of
// state text, a progress bar and one action button, Download first, then "Run update now". When the
// unpacked program bundle is there, it hands over to the updater without a further click, once the
// bundles' code signatures are checked. Closing it through its buttons stops a running download,
// unpacking or signature check.
class dlgUpdateTVLVersion : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(dlgUpdateTVLVersion)

public:
    // The dialog's states (m_nState), with the numbers they have always had.
    enum ETVLUpdateState
    {
        StateBuilt = 0, // until InitCtrls has chosen the first state
        StateNewVersion = 1,
        StateNothingNew = 2,
        StateNotFetched = 3, // the version file was not fetched
        StateDownloading = 4,
        StateDownloaded = 5,
        StateDownloadFailed = 6,
        StateUnpacking = 7,
        StateUnpacked = 8,
        StateCheckingSignature = 9, // the bundles' code signatures are being checked
    };
    Q_ENUM(ETVLUpdateState)

    explicit dlgUpdateTVLVersion(QWidget* parent = nullptr);
    ~dlgUpdateTVLVersion() override;

    // Builds the dialog for the program update engine `pTVLVersion` (the model's) and chooses the
    // first state from what the engine's last search found. `model` may be null.
    void Init(CDataModel* model, const QString& title, CTVLVersion* pTVLVersion);
    // Stops a running download and unpacking.
    void CloseDlg(bool bOkClicked) override;
    // Sets the texts again in the current language.
    void retranslate() override;
    // Enters state `nState` and applies it to the controls (the slots do this; the screenshot tool
    // uses it to show a state on its own).
    void SetState(int nState);

    CTVLVersion* m_pTVLVersion = nullptr;
    // One of ETVLUpdateState.
    int m_nState = StateBuilt;
    KvMessageLabel* m_pMessageLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    KvPushButton* m_pDownloadButton = nullptr;
    KvPushButton* m_pInstallButton = nullptr;

signals:
    // The new program bundle is unpacked: the engine hands over to the updater.
    void SignalStartInstallFile();

public slots:
    void ClickedDownloadSlot();
    void ClickedInstallSlot();
    void NewVersionDownloadedSlot();
    void NewVersionStartedSlot();
    void DownloadErrorSlot();
    void ChangePercentSlot(int percent);
    void UnzipNewVersionFinishedSlot();
    void SignatureCheckStartedSlot();
    // The hand-over has ended; when it did not happen, the dialog shows the unpacked state again.
    void HandOverFinishedSlot(bool bHandedOver);
    void CloseApplicationSlot();

private:
    void InitCtrls();
    void InitSlots();
    // Applies m_nState to the controls, then shows its text.
    void UpdateCtrls();
    // Shows the text of m_nState.
    void UpdateText();
    void RunTrevolanInstall();
    void ShowMissingFile(const QString& path);
};
