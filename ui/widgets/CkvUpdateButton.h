#pragma once

#include "ui/widgets/CkvActionBtn.h"

// The tool row's Update button: checks for and installs new data sets for the whole update list.
class CkvUpdateButton : public CkvActionBtn
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvUpdateButton)

public:
    CkvUpdateButton(QWidget* parent, CDataModel* model);

public slots:
    void clickedSlot() override;

public:
    void retranslate() override;
};
