#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "ui/DlgBase.h"

class KvComboBox;
class KvPushButton;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class wdgBackupLocal;

// The settings dialog: the interface language (switched at once, whatever button closes the dialog),
// the automatic update searches for the program and for the data sets (stored only by Ok), a search
// of either kind started by hand, the restore of the shipped default settings (the program restarts)
// and the local backup archive page.
class DlgKVSettings : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgKVSettings)

public:
    explicit DlgKVSettings(QWidget* parent = nullptr);
    ~DlgKVSettings() override;

    // Builds the controls for `model` (its two automatic-search flags shown) and connects them.
    void Init(CDataModel* model, const QString& title);
    // Stops a running pack or unpack of the backup page.
    void CloseDlg(bool bOkClicked) override;
    // Stores the two automatic-search flags in the model.
    void ApplyOk() override;
    // Sets every text again in the current language (the frame calls it on every language change).
    void retranslate() override;

    // The language box's items for the language names `names` ("de_DE"): each item's text, its
    // language named in that language ("Deutsch (Deutschland)"), with the name, sorted by the text.
    static QList<QPair<QString, QString>> LanguageItems(const QStringList& names);

    KvComboBox* m_pLanguageCmb = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    QCheckBox* m_pProgramAutoCheck = nullptr;
    QCheckBox* m_pDatasetAutoCheck = nullptr;
    KvPushButton* m_pProgramRunButton = nullptr;
    KvPushButton* m_pDatasetRunButton = nullptr;
    KvPushButton* m_pRestoreButton = nullptr;
    QGroupBox* m_pProgramGroup = nullptr;
    QGroupBox* m_pDatasetGroup = nullptr;
    wdgBackupLocal* m_pBackupLocal = nullptr;

public slots:
    // Makes the action's language (its data) the program's language.
    void setLanguage(QAction* action) override;
    // The language box's choice: switches to the language of the item at `index`.
    void handleSelectionChanged(int index) override;
    void ClickedTrevolanRunUpdate();
    void ClickedAddOnDatasetsRunUpdate();
    // The program update check has been handled: its run button is usable again.
    void DownlodVersionTxtFinishedSlot();
    void ClickedRestoreTVLDefaultSettings();

private:
    void InitCtrls();
    void InitSlots();
    // Fills the language box with one item per language that has a catalogue.
    void InitLangCmb();
    // Copies the check boxes into the model's flags.
    void UpdateProps();
    // One update group: its check box and run button, laid out inside `group`.
    void LayoutGroup(QGroupBox* group, QCheckBox* check, KvPushButton* button);
    // Half the default width inside the frame: the share of each update group.
    int HalfWidth() const;
    // Sizes the groups and run buttons to half the width or to their texts, whichever is wider.
    void FitWidths();
};
