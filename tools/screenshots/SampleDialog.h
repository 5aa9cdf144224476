#pragma once

#include "ui/DlgBase.h"

class KvCheckBox;
class KvDefaultLabel;
class KvMessageLabel;

// The dialog frame with the kind of content the program's dialogs carry: a wrapped warning text, a
// confirmation box and a status line.
class SampleDialog : public DlgBase
{
    Q_OBJECT
    Q_DISABLE_COPY(SampleDialog)

public:
    explicit SampleDialog(QWidget* parent = nullptr);

    void retranslate() override;

private:
    KvDefaultLabel* m_pWarningLabel;
    KvCheckBox* m_pAcceptBox;
    KvMessageLabel* m_pMessageLabel;
};
