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
// unpacked program bundle is there, it hands over to the updater without a further click.
//
// States: 1 newer version available, 2 nothing newer, 3 version file not fetched, 4 downloading,
// 5 downloaded, 6 download failed, 7 unpacking, 8 unpacked. Closing it through its buttons stops a
// running download or unpacking.
class dlgUpdateTVLVersion : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(dlgUpdateTVLVersion)

public:
    explicit dlgUpdateTVLVersion(QWidget* parent = nullptr);
    ~dlgUpdateTVLVersion() override;

    // Builds the dialog for the program update engine `pTVLVersion` (the model's) and chooses the
    // first state from what the engine's last search found. `model` may be null.
    void Init(CDataModel* model, const QString& title, CTVLVersion* pTVLVersion);
    // Stops a running download and unpacking.
    void CloseDlg(bool bOkClicked) override;
    // Sets the texts again in the current language.
    void retranslate() override;

    CTVLVersion* m_pTVLVersion = nullptr;
    int m_nState = 0;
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
    void CloseApplicationSlot();

private:
    void InitCtrls();
    void InitSlots();
    // Applies m_nState to the controls, then shows its text.
    void UpdateCtrls();
    // Shows the text of m_nState.
    void UpdateText();
    void RunTrevolanInstall();
    void SetState(int nState);
    void ShowMissingFile(const QString& path);
};
