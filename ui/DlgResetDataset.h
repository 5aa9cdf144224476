#pragma once

#include <QString>

#include "ui/DlgBackupOperation.h"

// The reset dialog: brings back, for the selected products (or a row's single product), the
// navigation data that the last install with backup replaced. States: 0 built, 12 running,
// 13 finished. Closing it through its buttons stops the reset.
class DlgResetDataset : public DlgBackupOperation
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgResetDataset)

public:
    static constexpr int st_nStateRunning = 12;
    static constexpr int st_nStateFinished = 13;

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
