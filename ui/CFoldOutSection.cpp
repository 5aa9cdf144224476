#include "ui/CFoldOutSection.h"

#include <QGridLayout>
#include <QScrollArea>

#include "ui/DialogFit.h"
#include "ui/DlgBase.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
constexpr int kAreaHeight = 60;

KvPushButton* MakeFoldButton(const char* icon, const QString& name, int minimumWidth, QWidget* parent)
{
    auto* button = new KvPushButton(QIcon(icon), QString(), parent);
    button->setObjectName(name);
    button->setLayoutDirection(Qt::RightToLeft);
    button->setMinimumWidth(minimumWidth);
    return button;
}

KvDefaultLabel* MakeAreaLabel()
{
    auto* label = new KvDefaultLabel;
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QScrollArea* MakeArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFixedHeight(kAreaHeight);
    area->hide();
    return area;
}
} // namespace

CFoldOutSection::CFoldOutSection(DlgBase* dialog, QWidget* parent, const QString& strName, int nButtonWidth)
    : QObject(dialog),
      m_pShowButton(MakeFoldButton(":/images/unten.png", "show" + strName + "Button", nButtonWidth, parent)),
      m_pHideButton(MakeFoldButton(":/images/oben.png", "hide" + strName + "Button", nButtonWidth, parent)),
      m_pLabel(MakeAreaLabel()), m_pArea(MakeArea(m_pLabel, parent)), m_pDialog(dialog),
      m_nButtonWidth(nButtonWidth)
{
    m_pHideButton->hide();
    m_pHideButton->setEnabled(false);
}

void CFoldOutSection::AddButtons(QGridLayout* grid, int nRow, int nColumn, Qt::Alignment alignment)
{
    grid->addWidget(m_pShowButton, nRow, nColumn, alignment);
    grid->addWidget(m_pHideButton, nRow, nColumn, alignment);
}

void CFoldOutSection::SetButtonTexts(const QString& strShow, const QString& strHide)
{
    m_pShowButton->setText(strShow);
    m_pHideButton->setText(strHide);
    DialogFit::KeepMinimumWidth(m_pShowButton, m_nButtonWidth);
    DialogFit::KeepMinimumWidth(m_pHideButton, m_nButtonWidth);
}

void CFoldOutSection::SetText(const QString& strText)
{
    m_pLabel->setText(strText);
    m_pLabel->repaint();
}

void CFoldOutSection::FoldOut()
{
    m_pHideButton->show();
    m_pHideButton->setEnabled(true);
    m_pShowButton->hide();
    Fold(true);
}

void CFoldOutSection::FoldIn()
{
    m_pShowButton->show();
    m_pShowButton->setEnabled(true);
    m_pHideButton->hide();
    Fold(false);
}

void CFoldOutSection::Fold(bool bOut)
{
    // The area counts as hidden while the dialog itself is hidden.
    if (bOut == m_pArea->isVisible())
        return;
    if (bOut) {
        m_pArea->show();
        m_nGrowth = m_pArea->height();
        m_pDialog->GrowHeight(m_nGrowth);
    } else {
        m_pArea->hide();
        m_pDialog->GrowHeight(-m_nGrowth);
        m_nGrowth = 0;
    }
}
