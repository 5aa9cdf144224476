#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/KvAtom.h"
#include "model/ETVLProductInstallState.h"

class CDataModel;
class CProduct;
class KvAppPushButton;
class KvCheckBox;
class KvDatasetTitleLabel;
class KvPathEdit;
class KvDefaultLabel;
class KvProductTitleLabel;
class QGridLayout;
class QLabel;
class SystemButton;

// One row of the product list: the product's name, category and data set, its install state icon,
// the cycles installed and in the backup, its folder (dark green when it exists, red otherwise) with a
// Change button, the select box for the update list, and a fold-out panel with update, reset and
// remove-backup for this product alone. The row follows its product through the product's signals.
class KvProdLabel : public QWidget, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(KvProdLabel)

public:
    // Builds the row for `product`; with a null product the row is an empty dark strip and every
    // operation does nothing.
    KvProdLabel(QWidget* parent, CDataModel* model, CProduct* product);

    // The number of state icons: one per state value from ProdStateInstallRun to ProdStateUpdate.
    static const int st_nStateIconCount = 8;
    // The text colours of data that expires within days and of data that has expired.
    static const QColor st_colorExpiring;
    static const QColor st_colorExpired;

    // Records the flag (see IsRowVisible) and shows or hides the row.
    void setVisible(bool visible) override;
    // The flag of the last setVisible call; true at construction.
    bool IsRowVisible() const { return m_bVisible; }

    // Shows the installed and backup cycle read from the product's cycle info files, and whether the
    // installed data is still valid today.
    void UpdateVersionLabel();
    // Resolves the product folder again (after a category folder changed) and shows it.
    void UpdatePath();
    // CProduct::InitNewProdPath.
    void InitProdProductPaths(const QString& path);
    // True when `path` is not empty and names an existing folder; false without a product. Either
    // way the state icon is refreshed.
    bool CheckExistDir(const QString& path);
    // Dark green for an existing folder, red otherwise.
    void SetPathColor(bool bExists);
    // Shows the product folder in display form and refreshes the cycle text.
    void TranslateSimPath();
    // The path as typed, except that a display form beginning with "<" yields the stored path.
    QString GetProdPathLangUndep() const;

    // The width the row needs to show its texts uncut (the cycle line is the longest); measured
    // whenever they change.
    int GetNeededWidth() const { return m_nNeededWidth; }
    // The width given by the list; the row's minimum width.
    void SetRowWidth(int width);
    int GetRowWidth() const { return m_nRowWidth; }
    CProduct* GetProduct() const { return m_pProduct; }

public slots:
    void ClickedChangeButtonSlot();
    void ClickedCbUpdateSlot();
    void PathTextChangeSlot(QString text);
    void ChangeInstallStateSlot(ETVLProductInstallState state);
    void ProductSetUpdateSlot();
    void ClickedShowCommandsButtonSlot();
    void ClickedHideCommandsButtonSlot();
    void ClickedUpdateSlot();
    void ClickedResetSlot();
    void ClickedRemoveBackupSlot();

public:
    // Sets every text again in the current language.
    virtual void retranslate();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitWidgets();
    void InitSlots();
    QLabel* BuildHeaderPanel();
    QGridLayout* BuildCommandsGrid();
    QGridLayout* BuildSelectGrid();
    QLabel* BuildPathPanel();
    // The icon label of the state value index + 1, made on first use.
    QLabel* StateIcon(int index);
    void BuildCommandButtons();
    void SetCommandToolTips();
    void ShowValidity(const QString& cycle);
    void MeasureNeededWidth();
    void ShowPathStart();

    int m_nRowWidth = 200;
    int m_nNeededWidth = 0;
    bool m_bInit = false;
    KvProductTitleLabel* m_pNameLabel = nullptr;
    KvDefaultLabel* m_pCategoryLabel = nullptr;
    KvDatasetTitleLabel* m_pDatasetLabel = nullptr;
    KvDefaultLabel* m_pDatasetCaption = nullptr;
    // Made on first use (most rows only ever show one or two states).
    QLabel* m_pStateIcons[st_nStateIconCount] = {};
    QGridLayout* m_pHeaderGrid = nullptr;
    KvAppPushButton* m_pShowCommandsButton = nullptr;
    KvAppPushButton* m_pHideCommandsButton = nullptr;
    SystemButton* m_pUpdateCommand = nullptr;
    SystemButton* m_pResetCommand = nullptr;
    SystemButton* m_pRemoveBackupCommand = nullptr;
    QLabel* m_pCommandsPanel = nullptr;
    KvDatasetTitleLabel* m_pCycleLabel = nullptr;
    // "valid until …", "expires in N days" (amber), "expired on …" (red); empty without a known cycle.
    KvDatasetTitleLabel* m_pValidityLabel = nullptr;
    // The cycle, day and language the validity label was last made for.
    QString m_strValidityShown;
    KvCheckBox* m_pSelectBox = nullptr;
    QGridLayout* m_pRowGrid = nullptr;
    QLabel* m_pFrameLabel = nullptr;
    QLabel* m_pPathPanel = nullptr;
    QLabel* m_pHeaderPanel = nullptr;
    KvDefaultLabel* m_pCycleCaption = nullptr;
    KvDefaultLabel* m_pPathCaption = nullptr;
    KvPathEdit* m_pPathEdit = nullptr;
    KvAppPushButton* m_pChangeButton = nullptr;
    // The display form the row last put into the path edit; never stored back as a path.
    QString m_strDisplayPath;
    bool m_bVisible = true;
    CDataModel* m_pDataModel;
    CProduct* m_pProduct;
};
