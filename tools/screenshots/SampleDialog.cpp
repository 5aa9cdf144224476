/*
 * Fills the dialog frame's content area with three stacked widgets and sets their texts in one
 * place, so the constructor and a later language change use the same code.
 */
#include "SampleDialog.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"

SampleDialog::SampleDialog(QWidget* parent)
    : DlgBase(parent), m_pWarningLabel(new KvDefaultLabel(this)), m_pAcceptBox(new KvCheckBox(this)),
      m_pMessageLabel(new KvMessageLabel(this))
{
    auto* grid = new QGridLayout(m_pContentLabel);
    grid->setContentsMargins(10, 10, 10, 0);
    m_pWarningLabel->setWordWrap(true);
    grid->addWidget(m_pWarningLabel, 0, 0);
    grid->addWidget(m_pAcceptBox, 1, 0);
    grid->addWidget(m_pMessageLabel, 2, 0);
    // Row 3 holds no widget; it takes the spare height and keeps the three above at the top.
    grid->setRowStretch(3, 1);
    retranslate();
}

void SampleDialog::retranslate()
{
    DlgBase::retranslate();
    m_pWarningLabel->setText(translate("Overwritten Navdata-Files."));
    m_pAcceptBox->setText(translate("OverwriteAccept"));
    m_pMessageLabel->setText(translate("Run download."));
}
