#pragma once

#include <QString>

#include "ui/CStatusRows.h"
#include "ui/DlgBase.h"

class CDSVersion;
class CFoldOutSection;
class CProductHeader;
class KvDefaultLabel;
class KvMessageLabel;
class KvProductTitleLabel;
class KvPushButton;
class QGridLayout;
class QLabel;
class QProgressBar;
class QScrollArea;

// The common body of the reset and the remove-backup dialogs: a warning, one action button that
// starts the dataset engine's operation over the selected products (or the single target product of
// a row's button), a status line naming the product being worked on, a busy bar and fold-outs for
// the product list and the result text. The finished text carries the engine's error count in red.
// Derived dialogs supply the texts, the state numbers and the engine's operation.
class DlgBackupOperation : public DlgBase, public CStatusRows
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgBackupOperation)

public:
    // The state both dialogs start in; each has its own running and finished states.
    enum EBackupOperationState
    {
        StateBuilt = 0
    };
    Q_ENUM(EBackupOperationState)

    // What the two dialogs differ in.
    struct Texts
    {
        const char* attentionKey; // the warning
        const char* actionKey;    // the action button and the per-product text
        QString actionSuffix;     // after the action button's text
        const char* runningKey;   // while the operation runs
        const char* finishedKey;  // when it has finished
    };

    ~DlgBackupOperation() override;

    // Builds the dialog for the model's dataset engine (state 0); `model` must not be null.
    void Init(CDataModel* model, const QString& title);
    // Stops the engine's operation, whether it is finished or not.
    void CloseDlg(bool bOkClicked) override;
    void retranslate() override;
    // Enters state `nState` and applies it to the controls (the flows do this; the screenshot tool
    // uses it to show a state on its own).
    void SetState(int nState);

    CDSVersion* m_pDSVersion = nullptr;
    // StateBuilt at start, then the derived dialog's StateRunning and StateFinished.
    int m_nState = StateBuilt;
    KvPushButton* m_pActionButton = nullptr;
    KvDefaultLabel* m_pAttentionCaption = nullptr;
    KvDefaultLabel* m_pAttentionText = nullptr;
    // The widgets of the product header.
    KvProductTitleLabel* m_pProductTitle = nullptr;
    KvPushButton* m_pShowListButton = nullptr;
    KvPushButton* m_pHideListButton = nullptr;
    KvDefaultLabel* m_pProductListLabel = nullptr;
    QScrollArea* m_pProductListArea = nullptr;

public slots:
    void ClickedShowResultSlot();
    void ClickedHideResultSlot();
    void WriteResultSlot(QString strResult);
    void ClickedShowProductsSlot();
    void ClickedHideProductsSlot();

protected:
    DlgBackupOperation(QWidget* parent, const Texts& texts, QSize defaultSize, int nStretchRow,
                       int nRunningState, int nFinishedState);

    // Connects the action button and the engine's own signals of the operation; called after the
    // common connections.
    virtual void InitOperationSlots() = 0;
    // Starts the engine's operation over the model's product list.
    virtual void StartOperation() = 0;
    // Asks the engine to stop the operation.
    virtual void StopOperation() = 0;

    // The action button was pressed: clears the result, enters the running state and starts.
    void RunStart();
    // The engine names the product it works on.
    void RunProduct(const QString& strName);
    // The engine has finished.
    void RunReady();

private:
    void InitCtrls();
    // The parts of the content grid, built in this order (the order of the keyboard focus).
    void BuildHeader();
    QLabel* BuildAttentionPanel();
    void InitSlots();
    // Applies m_nState to the controls, then shows its text.
    void UpdateCtrls();
    void UpdateText();

    CProductHeader* m_pHeader = nullptr;
    QLabel* m_pAttentionPanel = nullptr;
    const Texts m_Texts;
    const int m_nStretchRow;
    const int m_nRunningState;
    const int m_nFinishedState;
    // The product named by the engine while the operation runs (replaces the running text).
    QString m_strItemName;
    bool m_bItemText = false;
};
