/*
 * Draws and drives a frameless dialog window: it paints its own frame into a background label,
 * lays title, content and buttons on that label, and does the dragging, sizing and screen
 * placement itself. The buttons and Escape lead through cancelClicked or okClicked to SignalClose,
 * and from there to the virtual CloseDlg, before the window closes. Size changes follow two paths:
 * GrowToContent enlarges the dialog when it is shown or its language changes, while GrowHeight
 * serves the fold-outs. Both measure with ContentNeeds, and KeepOnScreen then corrects the
 * position. Derived dialogs fill m_pContentLabel and extend retranslate.
 */
#include "ui/DlgBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "platform/CWindowTranslucency.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "ui/widgets/KvStyle.h"
#include "ui/widgets/MouseEvents.h"
#include "ui/widgets/SystemButton.h"

namespace {
// Last y that counts as the drag area: 0 to 39 makes 40 pixels.
constexpr int kDragAreaBottom = 39;
// Width left unpainted at the right and bottom edges; the layout margins and the outline in Paint
// both use it and must agree.
constexpr int kFrameStrip = 4;
constexpr int kEdgeRowHeight = 30;
} // namespace

DlgBase::DlgBase(QWidget* parent)
    : QDialog(parent), m_pBackgroundLabel(new QLabel(this)), m_pTitleLabel(new KvProductTitleLabel(this)),
      m_pContentLabel(new QLabel(this)), m_pButtonLayout(new QGridLayout),
      m_pCancelButton(new KvPushButton(this)), m_pOkButton(new KvPushButton(this)),
      m_pCloseButton(new SystemButton(":/images/close_gr.png", ":/images/close_blue.png", this)),
      m_posDrag(0, 0), m_sizeDlg(400, 280)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    if (CWindowTranslucency::IsAvailable()) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_pBackgroundLabel->setAttribute(Qt::WA_TranslucentBackground);
    }
    m_pBackgroundLabel->setObjectName("backgroundLabel");
    m_pContentLabel->setObjectName("contentLabel");

    auto* outer = new QGridLayout(m_pBackgroundLabel);
    // The painted outline ends a few pixels before the right and bottom edges.
    outer->setContentsMargins(9, 6, 9 + kFrameStrip, kFrameStrip);
    outer->addLayout(BuildTitleRow(), 0, 0, Qt::AlignTop);
    auto* content = new QGridLayout;
    content->addWidget(m_pContentLabel, 0, 0);
    outer->addLayout(content, 1, 0);
    BuildButtonRow();
    outer->addLayout(m_pButtonLayout, 2, 0, Qt::AlignBottom);
    outer->setRowStretch(0, 0);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(2, 0);
    outer->setRowMinimumHeight(0, kEdgeRowHeight);
    outer->setRowMinimumHeight(2, kEdgeRowHeight);

    connect(m_pCancelButton, &QPushButton::clicked, this, &DlgBase::cancelClicked);
    connect(m_pOkButton, &QPushButton::clicked, this, &DlgBase::okClicked);
    connect(m_pCloseButton, &SystemButton::clicked, this, &DlgBase::CloseWindowSlot);
    // Sender and receiver are the same object, so the connection is direct: CloseDlg has finished
    // by the time the emit in cancelClicked or okClicked returns.
    connect(this, &DlgBase::SignalClose, this, &DlgBase::CloseSlot);

    // Inside the constructor this reaches only DlgBase's version; derived overrides are first
    // called from Init.
    retranslate();
    resize(m_sizeDlg);
}

DlgBase::~DlgBase() = default;

QGridLayout* DlgBase::BuildTitleRow()
{
    auto* title = new QGridLayout;
    title->setContentsMargins(0, 0, 0, 0);
    title->setColumnStretch(0, 0);
    title->setColumnStretch(1, 1);
    title->setColumnStretch(2, 0);

    QLabel* icon = KvStyle::MakePictureLabel(":/images/Trevolan32.png", this);
    icon->setObjectName("iconLabel");
    m_pTitleLabel->setContentsMargins(6, 0, 6, 0);
    title->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    title->addWidget(m_pTitleLabel, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    title->addWidget(m_pCloseButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    return title;
}

void DlgBase::BuildButtonRow()
{
    m_pButtonLayout->setSpacing(0);
    m_pButtonLayout->setContentsMargins(9, 0, 9, 10);
    m_pCancelButton->setObjectName("cancelButton");
    m_pOkButton->setObjectName("okButton");
    m_pButtonLayout->addWidget(m_pCancelButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pButtonLayout->addWidget(m_pOkButton, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
}

void DlgBase::Init(CDataModel* model, const QString& title)
{
    m_pDataModel = model;
    m_strTitle = title;
    // Reaches the derived override, usually before that dialog has built its widgets, so each
    // override must check for null pointers.
    retranslate();
    setFocus();
}

void DlgBase::CloseDlg(bool) {}

void DlgBase::ApplyOk() {}

// Growing is capped by the screen: at height 500 with 700 available, a delta of 300 gives 700 and
// returns 200. Shrinking is capped by the content: at 700 with 450 needed, a delta of -300 gives
// 450 and returns -250. The outer qMax and qMin keep the direction, so a request to grow never
// shrinks a dialog already taller than the screen, and a request to shrink never enlarges one.
int DlgBase::GrowHeight(int nDelta)
{
    int height = this->height() + nDelta;
    const QRect available = AvailableArea();
    if (nDelta > 0 && available.isValid())
        height = qMax(this->height(), qMin(height, available.height()));
    if (nDelta < 0)
        height = qMin(this->height(), qMax(height, ContentNeeds().height()));
    const int change = height - this->height();
    m_sizeDlg = QSize(width(), height);
    resize(m_sizeDlg);
    KeepOnScreen();
    return change;
}

int DlgBase::GrowForFoldOut(int nHeight)
{
    // Only the first open fold-out records the height; later ones would store an already enlarged
    // value.
    if (m_nOpenFoldOuts++ == 0)
        m_nFoldedInHeight = height();
    return GrowHeight(nHeight);
}

// Closing the last fold-out restores the recorded height instead of subtracting nHeight, because
// opening may have been capped. If 400 grew by only 150 for a fold-out of 200, the delta is 400 -
// 550 = -150, not -200.
void DlgBase::ShrinkForFoldIn(int nHeight)
{
    m_nOpenFoldOuts = qMax(0, m_nOpenFoldOuts - 1);
    GrowHeight(m_nOpenFoldOuts == 0 ? m_nFoldedInHeight - height() : -nHeight);
}

QRect DlgBase::AvailableArea() const
{
    const QScreen* screen = this->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Height the dialog holds beyond its content's needs counts as spare too: with 1000 available, a
// height of 600 and 450 needed, the result is 550. Without a known screen there is no limit.
int DlgBase::SpareScreenHeight()
{
    const QRect available = AvailableArea();
    if (!available.isValid())
        return QWIDGETSIZE_MAX;
    return qMax(0, available.height() - qMin(height(), ContentNeeds().height()));
}

void DlgBase::KeepOnScreen()
{
    const QRect available = AvailableArea();
    if (!available.isValid() || !isVisible())
        return;
    // Right and bottom are corrected first, left and top last. For a frame larger than the screen
    // the later moves win, so the title row with its close button stays in view.
    QRect frame = frameGeometry();
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

void DlgBase::setLanguage(QAction*) {}

void DlgBase::handleSelectionChanged(int) {}

void DlgBase::retranslate()
{
    // The title doubles as the translation key and passes through Latin-1, so it must hold no
    // characters outside that set.
    const QString title = translate(m_strTitle.toLatin1().constData());
    setWindowTitle(title);
    m_pTitleLabel->setText(title);
    m_pCancelButton->setText(translate("Cancel"));
    m_pOkButton->setText(translate("Ok"));
}

void DlgBase::cancelClicked()
{
    emit SignalClose(false);
    close();
}

// CloseDlg(true) runs before ApplyOk, so anything ApplyOk reads must survive CloseDlg. close()
// follows whatever ApplyOk decided; an override cannot keep the dialog open by returning early.
void DlgBase::okClicked()
{
    emit SignalClose(true);
    ApplyOk();
    close();
}

void DlgBase::CloseWindowSlot()
{
    cancelClicked();
}

void DlgBase::CloseSlot(bool bOkClicked)
{
    CloseDlg(bOkClicked);
}

void DlgBase::Paint()
{
    QImage image = KvStyle::CanvasImage(this, size());

    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(245, 245, 245));
    gradient.setColorAt(0.01, QColor(195, 195, 205));
    gradient.setColorAt(0.05, QColor(240, 240, 250));
    gradient.setColorAt(1.0, QColor(195, 195, 205));

    QPainter painter(&image);
    // Smooth corners; the half-pixel offset keeps the one-pixel outline sharp on the pixel grid.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(gradient);
    // Radii with Qt::RelativeSize are percentages of half the side: at 400 by 280 the rectangle is
    // 396 by 276, and 4 gives corners about 7.9 by 5.5 pixels.
    if (CWindowTranslucency::IsAvailable())
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - kFrameStrip, height() - kFrameStrip), 4, 4,
                                Qt::RelativeSize);
    else
        KvStyle::PaintOpaqueFrame(painter, size(), gradient);
    painter.end();

    m_pBackgroundLabel->setPixmap(QPixmap::fromImage(image));
    // No layout manages the background label, so it is resized by hand; this also makes the title,
    // content and button rows follow the dialog's size.
    m_pBackgroundLabel->resize(size());
}

void DlgBase::CentreOnParent()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QRect own = geometry();
    const QRect outer = parent->geometry();
    const int left = (outer.left() + outer.right()) / 2 - (own.right() - own.left()) / 2;
    const int top = (outer.top() + outer.bottom()) / 2 - (own.bottom() - own.top()) / 2;
    setGeometry(left, top, own.width(), own.height());
}

QSize DlgBase::ContentNeeds()
{
    // A label reports only its own text as its minimum; the content a derived dialog lays on it
    // counts only once its layout holds the label's minimum size.
    // Computed afresh: a fold-out shown or hidden a moment ago counts at once.
    if (QLayout* content = m_pContentLabel->layout()) {
        // The content layout is refreshed before the outer one, which reads the minimum size it
        // sets on the label.
        content->setSizeConstraint(QLayout::SetMinimumSize);
        content->invalidate();
        content->activate();
    }
    QLayout* layout = m_pBackgroundLabel->layout();
    layout->invalidate();
    layout->activate();
    QSize needed = layout->totalMinimumSize();
    // Wrapped text gets taller as it gets narrower, so the height is taken at the width the dialog
    // will really have: the larger of its current and its needed width.
    if (layout->hasHeightForWidth())
        needed.setHeight(qMax(needed.height(), layout->totalHeightForWidth(qMax(width(), needed.width()))));
    return needed;
}

void DlgBase::GrowToContent()
{
    const QSize needed = ContentNeeds();
    // Never taller or wider than the screen: what still does not fit scrolls inside its area.
    QSize grown = size().expandedTo(needed);
    // The bound is never below the current size, so this method only grows: a dialog 900 high on a
    // screen with 800 available stays at 900 even if its content needs 1000.
    const QRect available = AvailableArea();
    if (available.isValid())
        grown = grown.boundedTo(available.size().expandedTo(size()));
    if (grown != size())
        resize(grown);
}

// The size is settled first, since painting and centring depend on it. Paint is called directly
// because GrowToContent causes a resize event only when the size changes. Each show centres the
// dialog on its parent again, and KeepOnScreen comes last because it does nothing while the dialog
// is invisible.
void DlgBase::showEvent(QShowEvent* event)
{
    GrowToContent();
    Paint();
    CentreOnParent();
    QDialog::showEvent(event);
    KeepOnScreen();
}

void DlgBase::resizeEvent(QResizeEvent* event)
{
    Paint();
    QDialog::resizeEvent(event);
}

void DlgBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Other texts take more room now: the dialog grows to them once every widget has its text.
        QTimer::singleShot(0, this, [this] {
            // A hidden dialog needs nothing here: showEvent measures it when it next appears. With
            // `this` as the timer's context, the call is dropped if the dialog is destroyed first.
            if (!isVisible())
                return;
            GrowToContent();
            KeepOnScreen();
        });
    }
    QDialog::changeEvent(event);
}

void DlgBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Keeps the distance from the frame's corner to the pointer. With the frame at (300, 200)
        // and a press at (350, 210) it is (50, 10); moving the pointer to (400, 260) puts the
        // frame at (350, 250).
        m_posDrag = MouseEvents::GlobalPos(event) - frameGeometry().topLeft();
        m_bDragFromTop = qRound(MouseEvents::LocalPos(event).y()) <= kDragAreaBottom;
        event->accept();
    }
}

void DlgBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    // Only the top 40 pixels act as the title bar; a press below them never starts a drag.
    if (!m_bDragFromTop || qRound(MouseEvents::LocalPos(event).y()) > kDragAreaBottom)
        return;
    move(MouseEvents::GlobalPos(event) - m_posDrag);
}

void DlgBase::keyPressEvent(QKeyEvent* event)
{
    // Escape closes like Cancel, so CloseDlg stops whatever the dialog started.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}
