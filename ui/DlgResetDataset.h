#pragma once

#include <QString>

#include "ui/DlgBackupOperation.h"

// The reset dialog: brings back, for the selected products (or a row's single product), the
// navigation data that the last install with backup replaced. Closing it through its buttons stops
// the reset.
class DlgResetDataset : public DlgBackupOperation
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgResetDataset)

public:
    // Its states beside StateBuilt, with the numbers they have always had.
    enum EResetState
    {
        StateRunning = 12,
        StateFinished = 13
    };
    Q_ENUM(EResetState)

    explicit DlgResetDataset(QWidget* parent = nullptr);
    ~DlgResetDataset() override;

public slots:
    void ClickedResetSlot();
    void ResetReadySlot();
    void ResetProductSlot(QString strName);

protected:
    void InitOperationSlots() override;
    void StartOperation() override;
    void StopOperation() override;
};
