/*
 * Draws a selectable category button from two icons that share one grid cell and a title between
 * two painted rules. Init builds the widgets, and SetSelect then switches icon, margins and title
 * to the wanted state. The class's own repaint() fits the rules to the title, so it runs after
 * whatever can change the title's width: selection, language and showing. A mouse press goes
 * through SetSelect too, so selecting from code and by pointer take the same path.
 */
#include "ui/widgets/KvCatLabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "ui/widgets/KvCategoryTitleLabel.h"
#include "ui/widgets/KvStyle.h"

namespace {
const char* const kLineStyle = "background-color: rgb(145, 145, 150)";
const int kLineWidth = 102;
const int kLineHeight = 2;

// The margins of the button for its state: the small icon is indented so that its centre stays near
// the large icon's. Kept small: the whole column has to fit on a screen 800 pixels high.
const QMargins kSelectedMargins(0, 1, 0, 1);
// The indent of 18 plus the small icon's 40 makes 58, close to the large icon's 56, so the title
// hardly shifts when the state changes.
const QMargins kUnselectedMargins(18, 1, 0, 1);
// The title's indent from the start of the lines above and below it.
const int kTitleIndent = 10;
// The icons are drawn a little smaller than their pictures, for the same reason.
const QSize kSmallIconSize(40, 40);
const QSize kLargeIconSize(56, 56);

// A two-pixel rule `width` long: a dark top row (and left end) over a lighter one.
QPixmap paintLine(const QWidget* widget, int width)
{
    QImage image = KvStyle::CanvasImage(widget, QSize(width, kLineHeight));
    QPainter painter(&image);
    painter.setBrush(QColor(151, 151, 160));
    painter.setPen(QColor(80, 80, 90));
    // The rectangle is larger than the image, so its right and bottom edges are cut off: row 0 and
    // the left end show the pen, the rest of row 1 the brush.
    painter.drawRect(0, 0, width + 2, kLineHeight);
    // Painting has to end before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}
} // namespace

KvCatLabel::KvCatLabel(QWidget* parent, CDataModel* model) : QWidget(parent), m_pDataModel(model) {}

QLabel* KvCatLabel::MakeLineLabel()
{
    auto* line = new QLabel(this);
    line->setStyleSheet(kLineStyle);
    line->setMaximumHeight(kLineHeight);
    return line;
}

void KvCatLabel::Init(const QString& image, const QString& imageSelected, const QString& name)
{
    m_strName = name;
    m_pCategory = m_pDataModel ? m_pDataModel->GetCategoryByName(name) : nullptr;
    if (m_pCategory)
        m_strName = m_pCategory->m_strName;

    m_pSmallIcon = KvStyle::MakePictureLabel(image, this, kSmallIconSize);
    m_pSmallIcon->setObjectName("smallIcon");
    m_pSmallIcon->setMouseTracking(true);
    m_pSmallIcon->hide();
    m_pLargeIcon = KvStyle::MakePictureLabel(imageSelected, this, kLargeIconSize);
    m_pLargeIcon->setObjectName("largeIcon");
    // The button starts with the large icon visible; SetSelect(false) has to follow for one that
    // should look unselected.
    m_pLargeIcon->setMouseTracking(false);

    m_pTitle = new KvCategoryTitleLabel(this);
    m_pTitle->setObjectName("title");
    // The name itself is the translation key, so m_strName stays untranslated.
    m_pTitle->setText(translate(m_strName.toLatin1().constData()));

    m_pTopLine = MakeLineLabel();
    m_pTopLine->setObjectName("topLine");
    m_pBottomLine = MakeLineLabel();
    m_pBottomLine->setObjectName("bottomLine");

    auto* titleGrid = new QGridLayout;
    titleGrid->setSpacing(0);
    titleGrid->setContentsMargins(kTitleIndent, 0, 0, 0);
    titleGrid->addWidget(m_pTitle, 0, 0);

    // The lines start where the title's indent starts, so they run under a long title too.
    auto* inner = new QGridLayout;
    inner->setSpacing(0);
    inner->setContentsMargins(0, 2, 0, 2);
    inner->addWidget(m_pTopLine, 0, 0, Qt::AlignLeft);
    inner->addLayout(titleGrid, 1, 0, Qt::AlignLeft);
    inner->addWidget(m_pBottomLine, 2, 0, Qt::AlignLeft);
    inner->setRowStretch(1, 1);
    // The empty second column takes the spare width and keeps title and rules at the left.
    inner->setColumnStretch(1, 1);

    m_pGrid = new QGridLayout(this);
    m_pGrid->setSpacing(0);
    m_pGrid->setContentsMargins(kSelectedMargins);
    m_pGrid->addWidget(m_pSmallIcon, 0, 0, Qt::AlignCenter);
    m_pGrid->addWidget(m_pLargeIcon, 0, 0, Qt::AlignCenter);
    m_pGrid->addLayout(inner, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);

    setMouseTracking(true);
    connect(this, &KvCatLabel::clicked, this, &KvCatLabel::clickedSlot);
    repaint();
}

void KvCatLabel::SetSelect(bool bSelect)
{
    if (!m_pGrid)
        return;
    // Stored before repaint() runs, which sizes the title from this flag.
    m_bSelected = bSelect;
    m_pTopLine->hide();
    m_pBottomLine->hide();
    if (bSelect) {
        m_pSmallIcon->hide();
        m_pSmallIcon->repaint();
        repaint();
        m_pLargeIcon->show();
        m_pGrid->setContentsMargins(kSelectedMargins);
        // Selecting a button that is already selected emits again, and the slots run before the
        // two rules are shown again.
        emit clicked();
    } else {
        m_pLargeIcon->hide();
        m_pLargeIcon->repaint();
        repaint();
        m_pSmallIcon->show();
        m_pGrid->setContentsMargins(kUnselectedMargins);
    }
    m_pTopLine->show();
    m_pBottomLine->show();
}

// Hides QWidget::repaint(), so a plain repaint() in this class comes here, while the icons'
// repaint() calls are Qt's.
void KvCatLabel::repaint()
{
    if (!m_pTitle)
        return;
    m_pTitle->UpdateSelect(m_bSelected);
    // A title 120 wide gives 10 + 120 = 130; one 80 wide gives 90, so the minimum of 102 applies.
    const int width = qMax(kLineWidth, kTitleIndent + m_pTitle->sizeHint().width());
    const QPixmap line = paintLine(this, width);
    m_pTopLine->setPixmap(line);
    m_pBottomLine->setPixmap(line);
}

void KvCatLabel::clickedSlot() {}

void KvCatLabel::SetWindowsOnly(const QString& simulator)
{
    // Stored first, because retranslate() builds the tool tip from it.
    m_strWindowsOnlySimulator = simulator;
    setEnabled(false);
    retranslate();
}

void KvCatLabel::retranslate()
{
    // Done ahead of the title check, so the tool tip is set even on a button that has no title
    // yet.
    if (!m_strWindowsOnlySimulator.isEmpty())
        setToolTip(translate("%1 runs on Windows only").arg(m_strWindowsOnlySimulator));
    if (!m_pTitle)
        return;
    m_pTitle->setText(translate(m_strName.toLatin1().constData()));
    repaint();
}

void KvCatLabel::showEvent(QShowEvent* event)
{
    repaint();
    QWidget::showEvent(event);
}

void KvCatLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void KvCatLabel::mousePressEvent(QMouseEvent* event)
{
    // The mouse button is not checked, so a right press selects as well.
    SetSelect(true);
    event->accept();
}

void KvCatLabel::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    event->accept();
}
