#pragma once

#include "ui/widgets/CkvActionBtn.h"

// The tool row's Help button: opens the help dialog.
class CkvHelpButton : public CkvActionBtn
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvHelpButton)

public:
    CkvHelpButton(QWidget* parent, CDataModel* model);

public slots:
    void clickedSlot() override;

public:
    void retranslate() override;
};
