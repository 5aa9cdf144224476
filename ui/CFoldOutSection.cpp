#include "ui/CFoldOutSection.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>

#include "ui/DialogFit.h"
#include "ui/DlgBase.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
// The area shows up to this many lines at once; a longer text scrolls.
constexpr int kMostLinesShown = 8;
// Never lower than this, even where the screen leaves less room: the text scrolls then.
constexpr int kLeastAreaHeight = 40;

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
    // Keeps the text off the area's border, descenders at the bottom included.
    label->setContentsMargins(5, 3, 5, 3);
    return label;
}

QScrollArea* MakeArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFixedHeight(kLeastAreaHeight);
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
    m_pArea->installEventFilter(this);
}

bool CFoldOutSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pArea && event->type() == QEvent::Resize && !m_pArea->isHidden() &&
        m_pArea->width() != m_nFittedWidth)
        FitArea();
    return QObject::eventFilter(watched, event);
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
    if (m_pArea->isVisible())
        FitArea();
    m_pLabel->repaint();
}

int CFoldOutSection::WantedAreaHeight() const
{
    const int frame = 2 * m_pArea->frameWidth();
    const int lineHeight = m_pLabel->fontMetrics().lineSpacing();
    const QMargins margins = m_pLabel->contentsMargins();
    const int most = kMostLinesShown * lineHeight + margins.top() + margins.bottom() + frame;
    // The width the text wraps at once the area is laid out: the viewport, short of a scroll bar.
    const int width = qMax(m_pArea->viewport()->width(), m_pArea->width() - frame);
    const int needed = m_pLabel->heightForWidth(width) + frame;
    return qBound(kLeastAreaHeight, needed, most);
}

void CFoldOutSection::FitArea()
{
    m_nFittedWidth = m_pArea->width();
    const int height = qMax(kLeastAreaHeight,
                            qMin(WantedAreaHeight(), m_pArea->height() + m_pDialog->SpareScreenHeight()));
    if (height == m_pArea->height())
        return;
    const int change = height - m_pArea->height();
    m_pArea->setFixedHeight(height);
    m_pDialog->GrowHeight(change);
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
        // As high as the text needs, as far as the screen leaves room; a longer text scrolls.
        const int height = qMax(kLeastAreaHeight, qMin(WantedAreaHeight(), m_pDialog->SpareScreenHeight()));
        m_pArea->setFixedHeight(height);
        m_pArea->show();
        m_pDialog->GrowForFoldOut(height);
    } else {
        m_pArea->hide();
        m_pDialog->ShrinkForFoldIn(m_pArea->height());
    }
}
