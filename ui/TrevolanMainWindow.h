#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include "core/KvAtom.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"

class CkvFilterCmb;
class CkvHelpButton;
class CkvRemoveBackupButton;
class CkvResetButton;
class CkvSettingsButton;
class CkvUpdateButton;
class KvActionLabel;
class KvCatLabel;
class KvCatPropsLabel;
class KvProdListLabel;
class QGridLayout;
class QLabel;
class SystemButton;

// The program's only top-level window. It owns the data model and shows, on a painted frameless
// background, the header (logo, title, version, data set filter, tool buttons, window buttons), the
// category column, the product list, the category properties panel and a status line with a size
// grip. It moves when dragged by its top 110 pixels; the destructor saves the user's properties.
class TrevolanMainWindow : public QMainWindow, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(TrevolanMainWindow)

public:
    // Starts the model with the program version, then builds the whole window with "All" current.
    explicit TrevolanMainWindow(QWidget* parent = nullptr);
    // Saves the properties file, then empties the model's lists.
    ~TrevolanMainWindow() override;

    // Makes `category` current and announces it; the category buttons are left as they are.
    void SelectCategory(CCategory* category);

    // The height of the area at the top that drags the window.
    static const int st_nDragAreaHeight = 110;

    CDataModel* GetDataModel() { return &m_DataModel; }
    CCategory* GetCurrentCategory() const { return m_pCurrentCategory; }
    KvProdListLabel* GetProductList() const { return m_pProdListLabel; }
    KvCatPropsLabel* GetCategoryPanel() const { return m_pCatPropsLabel; }

signals:
    void ChangeSelectedCategory(CCategory* category);
    void SignalChangeDataset(QString strDataSet);

public slots:
    void CloseWindowSlot();
    void MiniWindowSlot();
    void MaxiWindowSlot();
    void NormWindowSlot();
    void ClickedCatXPlane10Slot();
    void ClickedCatXPlane11Slot();
    void ClickedCatXPlane12Slot();
    void ClickedCatP3DV2Slot();
    void ClickedCatP3DV3Slot();
    void ClickedCatP3DV4Slot();
    void ClickedCatFSXSlot();
    void ClickedCatFS2004Slot();
    void ClickedCatAllSlot();
    void ClickedCatUpdateListSlot();
    void ChangeDatasetFilterSlot(QString strDataSet);
    // A new day (UTC) began: the status line and every row's validity are told again.
    void DayChangedSlot();

public:
    // Sets the window's own texts again in the current language.
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyInitialSize();
    // Raises the minimum size to what the content needs (bounded by the screen); bInitial also sets the
    // size the window opens with.
    void UpdateMinimumSize(bool bInitial);
    QGridLayout* BuildHeaderGrid();
    QGridLayout* BuildLogoGrid();
    QGridLayout* BuildRightHeaderGrid();
    QGridLayout* BuildSystemButtonGrid();
    QGridLayout* BuildTitleAndFilterGrid();
    QGridLayout* BuildToolButtonGrid();
    QLabel* BuildMiddleLabel();
    QGridLayout* BuildCategoryColumn();
    QGridLayout* BuildStatusGrid();
    // Names the cycle in force and the next one in the status line; wakes up again at the next day.
    void UpdateCycleStatus();
    KvCatLabel* AddCategoryButton(QGridLayout* column, int row, const char* image, const char* name,
                                  bool bEnabled);
    void InitSlots();

    // Makes the category of `button` current, announces it and unselects every other button.
    void ChooseCategoryButton(KvCatLabel* button);

    void PaintAll();
    void PaintBackground();
    void PaintRightHeader();
    void PaintCategorySeparator();

    CDataModel m_DataModel;
    // Stands for the update list ("Selected") when the catalogue has no category of that name; it is
    // never part of the model, so it is never saved.
    CCategory m_UpdateListCategory{QStringLiteral("Selected")};
    QPoint m_posDrag;
    // True while the left button went down inside the drag area.
    bool m_bDragFromTop = false;
    QLabel* m_pCentralLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    // The cycle in force with its dates and the next cycle, beside "Ready".
    QLabel* m_pCycleStatusLabel = nullptr;
    QTimer m_DayTimer;
    QLabel* m_pRightHeaderLabel = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    KvActionLabel* m_pFilterLabel = nullptr;
    QLabel* m_pCategorySeparator = nullptr;
    QLabel* m_pMiddleLabel = nullptr;
    KvCatLabel* m_pCatXPlane10 = nullptr;
    KvCatLabel* m_pCatXPlane11 = nullptr;
    KvCatLabel* m_pCatXPlane12 = nullptr;
    KvCatLabel* m_pCatP3DV2 = nullptr;
    KvCatLabel* m_pCatP3DV3 = nullptr;
    KvCatLabel* m_pCatP3DV4 = nullptr;
    KvCatLabel* m_pCatFSX = nullptr;
    KvCatLabel* m_pCatFS2004 = nullptr;
    KvCatLabel* m_pCatAll = nullptr;
    KvCatLabel* m_pCatUpdateList = nullptr;
    KvCatPropsLabel* m_pCatPropsLabel = nullptr;
    KvProdListLabel* m_pProdListLabel = nullptr;
    CkvSettingsButton* m_pSettingsButton = nullptr;
    CkvUpdateButton* m_pUpdateButton = nullptr;
    CkvResetButton* m_pResetButton = nullptr;
    CkvHelpButton* m_pHelpButton = nullptr;
    CkvRemoveBackupButton* m_pRemoveBackupButton = nullptr;
    QRect m_rectNormal;
    CkvFilterCmb* m_pFilterCmb = nullptr;
    SystemButton* m_pCloseButton = nullptr;
    SystemButton* m_pMiniButton = nullptr;
    SystemButton* m_pMaxiButton = nullptr;
    SystemButton* m_pNormButton = nullptr;
    CCategory* m_pCurrentCategory = nullptr;
};
