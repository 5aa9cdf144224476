/*
 * Lays out the title and the fold-out list in one grid and switches between them. ShowTarget
 * decides which of the two the user sees; FoldOutList fills the list's label before unfolding it,
 * and FoldInList empties it again. The list buttons have no text until retranslate has run.
 */
#include "ui/CProductHeader.h"

#include <QGridLayout>
#include <QScrollArea>

#include "core/KvAtom.h"
#include "model/CAiracCalendar.h"
#include "model/CCycleValidity.h"
#include "model/CProduct.h"
#include "model/CProductList.h"
#include "ui/CFoldOutSection.h"
#include "ui/DlgBase.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLineCtrl.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
constexpr int kListButtonWidth = 115;

QString ListButtonText(const char* key)
{
    // The list buttons carry three blanks after the text.
    return " " + KvAtom::translate(key) + "   ";
}
} // namespace

// The layout is initialised last because BuildLayout places the title and the list, which must
// exist by then; the members' declaration order guarantees this.
CProductHeader::CProductHeader(DlgBase* dialog, QWidget* parent, int nWidth)
    : QObject(dialog), m_pTitle(new KvProductTitleLabel(parent)),
      m_pList(new CFoldOutSection(dialog, parent, "List", kListButtonWidth)),
      m_pLayout(BuildLayout(parent, nWidth))
{
}

QGridLayout* CProductHeader::BuildLayout(QWidget* parent, int nWidth)
{
    auto* header = new QGridLayout;
    header->setSpacing(0);
    header->setContentsMargins(0, 0, 4, 5);
    // Rows 1 and 3 stay empty and serve as gaps of 8 and 4 pixels around the list area in row 2.
    header->setRowMinimumHeight(1, 8);
    header->setRowMinimumHeight(3, 4);
    auto* titleGrid = new QGridLayout;
    titleGrid->setSpacing(0);
    titleGrid->setColumnMinimumWidth(0, 105);
    titleGrid->addWidget(m_pTitle, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    // The buttons share cell 0, 1 with the title, which works because ShowTarget shows either the
    // title or the show button.
    m_pList->AddButtons(titleGrid, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    header->addLayout(titleGrid, 0, 0);
    m_pList->m_pArea->setMinimumWidth(nWidth - 140);
    header->addWidget(m_pList->m_pArea, 2, 0, Qt::AlignRight | Qt::AlignTop);
    // The rule runs across the whole width, however wide the dialog grows.
    header->addWidget(new KvLineCtrl(parent), 4, 0);
    return header;
}

void CProductHeader::ShowTarget(const CProduct* single)
{
    m_pTitle->setVisible(single != nullptr);
    m_pList->m_pShowButton->setVisible(single == nullptr);
    if (single)
        m_pTitle->setText(single->m_strName);
}

void CProductHeader::FoldOutList(const CProductList& products, bool bMarkExpired)
{
    QString text;
    for (int i = 0; i < products.GetSize(); ++i) {
        CProduct* product = products.GetByIndex(i);
        if (product && product->m_bUpdate)
            text += "  " + product->m_strName + (bMarkExpired ? ExpiredMark(*product) : QString()) + "\r\n";
    }
    // The text has to be in the label before the fold: the section measures the label to choose
    // the area's height.
    m_pList->m_pLabel->setText(text);
    m_pList->FoldOut();
}

QString CProductHeader::ExpiredMark(CProduct& product)
{
    // The validity is worked out from today's date on every call, so a list folded out again later
    // can mark more products.
    const CCycleValidity validity = CCycleValidity::Of(product.GetCycleVersion(), CAiracCalendar::Today());
    if (validity.m_eState != CCycleValidity::ValidityExpired)
        return QString();
    return "  (" + KvAtom::translate("expired") + ")";
}

void CProductHeader::FoldInList()
{
    // Clearing first does not disturb the fold, since the area keeps its fixed height and that
    // height is what the dialog gives back.
    m_pList->m_pLabel->clear();
    m_pList->FoldIn();
}

void CProductHeader::retranslate()
{
    m_pList->SetButtonTexts(ListButtonText("Show Product-Select-List"),
                            ListButtonText("Hide Product-Select-List"));
}
