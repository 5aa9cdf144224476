#pragma once

#include <QString>

#include "ui/DlgBase.h"

class KvDefaultLabel;
class KvLinkLabel;
class KvMessageLabel;
class KvPushButton;
class QScrollArea;

// The help dialog ("About Trevolan"): the program version, a notice line, the vendor's web site and
// support forum, the manual (opened with the system's default application) and two fold-out sections,
// the end-user licence in the current language (English when there is none in it) and the list of
// components the program includes. Each fold-out makes the dialog taller by its own height.
//
// The notice line, the two addresses with their link texts and the component notices are read from
// the [Help] group of bin/help.ini; a key may have a variant for one language ("Notice_de").
//
// For the support, "Copy diagnostics" puts the diagnostics report on the clipboard and "Save…" writes
// it to a file the user chooses; a line under the warning tells how that went.
class DlgHelp : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgHelp)

public:
    explicit DlgHelp(QWidget* parent = nullptr);
    ~DlgHelp() override;

    // Sizes the dialog (600 x 450), builds the controls and connects them. The licence text is read here.
    void Init(CDataModel* model, const QString& title);
    // Nothing runs in this dialog that would need stopping.
    void CloseDlg(bool bOkClicked) override;
    // Sets the texts again in the current language.
    void retranslate() override;

    // The licence text of dok/ in the current language, else the English one; when neither exists a
    // message box names the English file and the result is empty.
    QString GetLicenseText();
    // The configuration text `key` of the [Help] group of bin/help.ini, in the current language's
    // variant ("key_de") when there is one; empty when neither is there.
    static QString HelpConfigText(const QString& key);
    // dok/<fileName> in the program folder, separators normalised.
    static QString DokFilePath(const QString& fileName);
    // The manual to open: the one in the language shown where it exists, else the English one.
    static QString ManualPath();

    KvDefaultLabel* m_pVersionLabel = nullptr;
    KvDefaultLabel* m_pNoticeLabel = nullptr;
    KvLinkLabel* m_pHomepageLink = nullptr;
    KvPushButton* m_pShowLicenseButton = nullptr;
    KvPushButton* m_pHideLicenseButton = nullptr;
    QScrollArea* m_pLicenseArea = nullptr;
    KvDefaultLabel* m_pLicenseLabel = nullptr;
    KvDefaultLabel* m_pManualLabel = nullptr;
    KvLinkLabel* m_pManualLink = nullptr;
    KvDefaultLabel* m_pForumLabel = nullptr;
    KvLinkLabel* m_pForumLink = nullptr;
    KvPushButton* m_pShowComponentsButton = nullptr;
    KvPushButton* m_pHideComponentsButton = nullptr;
    QScrollArea* m_pComponentsArea = nullptr;
    KvDefaultLabel* m_pComponentsLabel = nullptr;
    KvDefaultLabel* m_pWarningLabel = nullptr;
    KvPushButton* m_pCopyDiagnosticsButton = nullptr;
    KvPushButton* m_pSaveDiagnosticsButton = nullptr;
    KvMessageLabel* m_pDiagnosticsLabel = nullptr;

public slots:
    void ClickedShowSpanSlot();
    void ClickedHideSpanSlot();
    void ClickedShowLicenseSlot();
    void ClickedHideLicenseSlot();
    void ClickedManualLinkSlot();
    // Puts the diagnostics report on the clipboard.
    void ClickedCopyDiagnosticsSlot();
    // Asks for a file and writes the diagnostics report into it.
    void ClickedSaveDiagnosticsSlot();

private:
    void InitCtrls();
    void InitSlots();
    // A fold button with the arrow on the right and its text on the left.
    KvPushButton* NewFoldButton(const QString& icon);
    // A hidden scroll area of fixed `height` holding a word-wrapping `label`.
    QScrollArea* NewFoldArea(KvDefaultLabel* label, int height);
    // Opens or closes one fold-out; the dialog grows or shrinks by the area's height.
    // Opens or closes a fold-out. An opened area takes `nHeight`, or what the screen leaves below the
    // dialog (its text scrolls then); the dialog grows by that much and moves up if it must.
    void Fold(KvPushButton* show, KvPushButton* hide, QScrollArea* area, bool open, int nHeight);
    // The component list's height: all of its text, at least the usual height.
    int ComponentsAreaHeight() const;
    // Where the content no longer fits the screen, the licence (long, it scrolls anyway) gives up
    // room first.
    void ShrinkLicenseToScreen();
    // Gives the open component list the height its text needs in the language now shown.
    void RefitComponentsArea();

    // The texts that depend on the language: links, component list and the fold buttons.
    void SetConfigTexts();
    // The box that names a missing file of dok/.
    static void ShowMissingFile(const QString& path);
    // The two diagnostics buttons, left in the bottom row.
    void BuildDiagnosticsButtons();
    // The outcome of a diagnostics button under the warning.
    void ShowDiagnosticsOutcome(const QString& text, bool bError);
};
