#pragma once

#include "ui/widgets/CkvActionBtn.h"

// The tool row's RemoveBackup button: removes the backups of the update list.
class CkvRemoveBackupButton : public CkvActionBtn
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvRemoveBackupButton)

public:
    CkvRemoveBackupButton(QWidget* parent, CDataModel* model);

public slots:
    void clickedSlot() override;

public:
    void retranslate() override;
};
