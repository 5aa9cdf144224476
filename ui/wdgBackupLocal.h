#pragma once

#include <QString>
#include <QWidget>

#include "core/KvAtom.h"

class CDSVersion;
class CDataModel;
class KvDefaultLabel;
class KvMessageLabel;
class KvPushButton;
class QGroupBox;
class QProgressBar;

// The settings dialog's page for the local backup archive: "Create backup" packs the local data set
// store into a zip archive the user chooses, "Load backup" unpacks such an archive back into the
// store. One operation runs at a time; while it runs both buttons are disabled and the bar is busy.
class wdgBackupLocal : public QWidget, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(wdgBackupLocal)

public:
    // Builds the controls; the page does nothing until Init gives it the model.
    explicit wdgBackupLocal(QWidget* parent = nullptr);
    ~wdgBackupLocal() override;

    // Keeps the model and its dataset engine and listens to the engine's two finished signals.
    void Init(CDataModel* model);
    // Sets the texts again in the current language and empties the status line.
    void retranslate();

    // The folder four levels above `path`.
    static QString GetKestrovaDir(const QString& path);
    // Where both file dialogs start: four levels above a portable program folder; for an installed
    // program the user's documents folder (the home folder when there is none).
    static QString ArchiveStartFolder();
    // The archive name offered for the store of `version` and `revision`:
    // "Trevolan_" + the version's digits + "_" + revision + ".zip".
    static QString SuggestedArchiveName(const QString& version, const QString& revision);

    // Ends an operation: shows `text`, fills the bar and enables both buttons.
    void Stop(const QString& text);

    CDataModel* m_pDataModel = nullptr;
    CDSVersion* m_pDSVersion = nullptr;
    KvDefaultLabel* m_pInfoLabel;
    KvPushButton* m_pCreateButton;
    KvPushButton* m_pLoadButton;
    KvMessageLabel* m_pMessageLabel;
    QProgressBar* m_pProgressBar;
    QGroupBox* m_pGroupBox;

public slots:
    void ClickedCreateBackup();
    void ClickedLoadBackup();
    void ZipBackProcessFinishedSlot(bool ok);
    void UnZipBackProcessFinishedSlot(bool ok);

private:
    // Shows `text` with a busy bar and disables both buttons.
    void SetBusy(const QString& text);
};
