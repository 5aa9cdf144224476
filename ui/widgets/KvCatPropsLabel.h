#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

#include "core/KvAtom.h"

class CCategory;
class CDataModel;
class KvAppPushButton;
class KvComboBox;
class KvElidedLabel;
class KvPathEdit;
class QGridLayout;

// The panel under the product list: the name of the current category and, for a simulator category,
// its folder (dark green when the simulator is found there, red otherwise) with a Change button.
// Choosing a new folder stores it in the category and emits UpdatePath(), so every product row
// resolves its folders again.
//
// For an X-Plane category the panel also offers what X-Plane's installer lists: a drop-down of the
// installs beside Change when there are several, and, when the folder set no longer holds the
// simulator, a notice naming the listed install with a button to use it. The folder changes only when
// the user chooses. "Find simulators" fills every X-Plane category that has no folder yet.
class KvCatPropsLabel : public QLabel, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(KvCatPropsLabel)

public:
    // Shows `category` (may be null) once Init has built the controls.
    KvCatPropsLabel(QWidget* parent, CCategory* category);

    // Builds the controls and shows the current category.
    void Init();
    // Makes `category` (may be null) the one shown; without a category the name is empty and the path
    // row stays as it was.
    void UpdateCategory(CCategory* category);
    // False for "All" and "Selected", which have no folder of their own; true for every other category.
    bool CheckStdCategory() const;
    // Colours the folder by CCategory::CheckPath (false without a category) and returns that result.
    bool CheckCategoryDir();

    CCategory* GetCategory() const { return m_pCategory; }
    // The model whose categories "Find simulators" fills; without one the button does nothing.
    void SetDataModel(CDataModel* model) { m_pDataModel = model; }

signals:
    // A new category folder was chosen through the Change button.
    void UpdatePath();
    // The panel's minimum height changed (the notice of a listed install came or went).
    void SignalHeightChanged();

public slots:
    void ChangeSelectedCategorySlot(CCategory* category);
    void ClickedChangeButtonSlot();
    void PathTextChangeSlot(QString text);
    // Fills the X-Plane categories without a folder from the installer's lists and tells what it found.
    void ClickedFindSimulatorsSlot();
    // Makes the install named in the notice the category's folder.
    void ClickedUseInstallSlot();
    // Makes the install chosen in the drop-down the category's folder.
    void ChosenInstallSlot(int index);

public:
    // Sets every text again in the current language (only once the controls exist).
    virtual void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void InitCtrls();
    QGridLayout* BuildTitleGrid();
    QGridLayout* BuildBodyGrid();
    void BuildInstallCtrls();
    // Stores `folder` as the category's folder, as the Change button does, and announces it.
    void UseFolder(const QString& folder);
    // Shows the installs the installer lists for the current category: the drop-down and the notice.
    void UpdateInstallOffers();
    // The drop-down of `installs` (shown when there are several), with the folder in use chosen.
    void FillInstallsCmb(const QStringList& installs);
    // The notice in the current language; empty without an offer.
    void SetNoticeText();

    CCategory* m_pCategory;
    bool m_bInit = false;
    QLabel* m_pTitleBar = nullptr;
    QLabel* m_pBottomRule = nullptr;
    QGridLayout* m_pMainGrid = nullptr;
    QLabel* m_pNameCaption = nullptr;
    QLabel* m_pNameValue = nullptr;
    QLabel* m_pPathCaption = nullptr;
    KvPathEdit* m_pPathEdit = nullptr;
    KvAppPushButton* m_pChangeButton = nullptr;
    QString m_strName;
    CDataModel* m_pDataModel = nullptr;
    KvAppPushButton* m_pFindButton = nullptr;
    KvComboBox* m_pInstallsCmb = nullptr;
    KvElidedLabel* m_pOfferNotice = nullptr;
    KvAppPushButton* m_pUseButton = nullptr;
    // The install the notice names; empty while there is no notice.
    QString m_strOfferedInstall;
};
