#include "ui/widgets/KvProdListLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "ui/widgets/KvProdLabel.h"

namespace {
const QString kAll = QStringLiteral("All");
const QString kSelected = QStringLiteral("Selected");

bool categoryMatches(const CProduct& product, const QString& filter)
{
    if (filter == kAll)
        return true;
    if (filter == kSelected)
        return product.m_bUpdate;
    return product.m_strCategory == filter;
}

// Fills the widget's background with `color`. Palette-painted rather than by a style sheet: a style
// sheet on a container restyles every widget below it, which costs much with a thousand rows.
void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool datasetMatches(const CProduct& product, const QString& filter)
{
    return filter == kAll || filter == product.m_strDataset;
}
} // namespace

KvProdListLabel::KvProdListLabel(QWidget* parent, CDataModel* model) : QLabel(parent), m_pDataModel(model)
{
    Init();
    m_strCategoryFilter = kAll;
    m_strDatasetFilter = kAll;
    UpdateMainWnd();
}

void KvProdListLabel::Init()
{
    fillBackground(this, QColor(195, 195, 205));

    // The content goes into the scroll area before the rows are made, so that no row is moved to
    // another parent (and restyled) afterwards.
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName("scrollArea");
    m_pScrollArea->setWidgetResizable(true);
    m_pContentLabel = new QLabel;
    m_pContentLabel->setObjectName("contentLabel");
    fillBackground(m_pContentLabel, QColor(240, 240, 250));
    m_pScrollArea->setWidget(m_pContentLabel);
    m_pScrollArea->viewport()->installEventFilter(this);

    m_pRowsGrid = new QGridLayout(m_pContentLabel);
    m_pRowsGrid->setSpacing(0);
    m_pRowsGrid->setContentsMargins(0, 0, 0, 0);
    m_pRowsGrid->setColumnStretch(0, 1);

    const int count = m_pDataModel ? m_pDataModel->GetProductListSize() : 0;
    for (int i = 0; i < count; ++i) {
        CProduct* product = m_pDataModel->GetProductByIndex(i);
        if (!product || product->m_strName.isEmpty())
            continue;
        auto* row = new KvProdLabel(m_pContentLabel, m_pDataModel, product);
        m_pRowsGrid->addWidget(row, i, 0, Qt::AlignLeft | Qt::AlignTop);
        m_pRowsGrid->setRowStretch(i, 0);
        // A new row is visible (not hidden) already and shows with the list; an explicit show here
        // would lay every row out at a size it never keeps.
        m_Rows.append(row);
        // Every new widget posts a polish request, and Qt scans the whole queue of posted events for
        // each layout request the rows post: with a thousand rows that scan dominates the start. The
        // polish requests are dropped here; a widget is polished anyway before it shows or measures.
        if (m_Rows.size() % 16 == 0)
            QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    }
    // Takes the height the rows leave, so that they stay at the top.
    m_pRowsGrid->addWidget(new QWidget(m_pContentLabel), count + 1, 0);
    m_pRowsGrid->setRowStretch(count + 1, 1);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_pScrollArea, 0, 0);
}

void KvProdListLabel::ChangeCategorySlot(CCategory* category)
{
    m_strCategoryFilter = category ? category->m_strName : QString();
    UpdateVisibleCtrls();
}

void KvProdListLabel::ChangeDatasetFilterSlot(QString strDataSet)
{
    m_strDatasetFilter = strDataSet;
    UpdateVisibleCtrls();
}

void KvProdListLabel::UpdatePathSlot()
{
    for (KvProdLabel* row : qAsConst(m_Rows))
        row->UpdatePath();
}

void KvProdListLabel::UpdateVisibleCtrls()
{
    for (KvProdLabel* row : qAsConst(m_Rows)) {
        const CProduct* product = row->GetProduct();
        if (!product)
            continue;
        const bool shown =
            categoryMatches(*product, m_strCategoryFilter) && datasetMatches(*product, m_strDatasetFilter);
        if (shown != row->IsRowVisible())
            row->setVisible(shown);
    }
    UpdateMainWnd();
}

void KvProdListLabel::UpdateMainWnd()
{
    int height = 0;
    for (const KvProdLabel* row : qAsConst(m_Rows)) {
        if (row->IsRowVisible())
            height += qMax(row->height(), row->minimumHeight());
    }
    // The list's own geometry belongs to the window's layout; only the content is sized here.
    m_pContentLabel->setMinimumHeight(qMax(height, 1));
    m_pContentLabel->update();
}

void KvProdListLabel::UpdateProdSizes()
{
    // The viewport's width, not the content's: rows wider than the visible area would otherwise keep
    // the content from ever narrowing again.
    const int width = m_pScrollArea->viewport()->width();
    for (KvProdLabel* row : qAsConst(m_Rows)) {
        // The minimum width makes the rows' layout give each row that width.
        if (row->GetRowWidth() != width)
            row->SetRowWidth(width);
    }
}

QSize KvProdListLabel::minimumSizeHint() const
{
    int needed = 0;
    for (const KvProdLabel* row : qAsConst(m_Rows))
        needed = qMax(needed, row->GetNeededWidth());
    const int chrome =
        2 * m_pScrollArea->frameWidth() + m_pScrollArea->verticalScrollBar()->sizeHint().width();
    return QSize(needed > 0 ? needed + chrome : 0, 0).expandedTo(QLabel::minimumSizeHint());
}

void KvProdListLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateProdSizes();
}

bool KvProdListLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport also changes width when the vertical scroll bar comes or goes.
    if (watched == m_pScrollArea->viewport() && event->type() == QEvent::Resize)
        UpdateProdSizes();
    return QLabel::eventFilter(watched, event);
}
