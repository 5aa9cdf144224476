#pragma once

#include <QString>

#include "ui/DlgBackupOperation.h"

// The remove-backup dialog: deletes, for the selected products (or a row's single product), the
// backup folders that the last install left; the installed data stays. Closing it through its
// buttons stops the removal.
class DlgRemoveBackup : public DlgBackupOperation
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgRemoveBackup)

public:
    // Its states beside StateBuilt, with the numbers they have always had.
    enum ERemoveBackupState
    {
        StateRunning = 16,
        StateFinished = 17
    };
    Q_ENUM(ERemoveBackupState)

    explicit DlgRemoveBackup(QWidget* parent = nullptr);
    ~DlgRemoveBackup() override;

public slots:
    void ClickedRemoveBackupSlot();
    void RemoveBackupReadySlot();
    void RemoveBackupProductSlot(QString strName);

protected:
    void InitOperationSlots() override;
    void StartOperation() override;
    void StopOperation() override;
};
