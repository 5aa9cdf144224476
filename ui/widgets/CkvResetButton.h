#pragma once

#include "ui/widgets/CkvActionBtn.h"

// The tool row's Reset button: brings back the backed-up data of the update list.
class CkvResetButton : public CkvActionBtn
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvResetButton)

public:
    CkvResetButton(QWidget* parent, CDataModel* model);

public slots:
    void clickedSlot() override;

public:
    void retranslate() override;
};
