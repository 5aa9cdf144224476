#pragma once

#include "ui/widgets/CkvActionBtn.h"

// The tool row's Settings button: opens the settings dialog.
class CkvSettingsButton : public CkvActionBtn
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvSettingsButton)

public:
    CkvSettingsButton(QWidget* parent, CDataModel* model);

public slots:
    void clickedSlot() override;

public:
    void retranslate() override;
};
