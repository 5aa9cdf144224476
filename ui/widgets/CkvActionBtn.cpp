/*
 * Stacks two pictures in one grid cell above a caption and keeps one of them visible, so hovering
 * swaps the image in place. Init builds the child widgets and must run once before the button is
 * used. A press emits clicked(), which Init connects to the virtual clickedSlot(), so a subclass
 * overrides that slot rather than the mouse handlers.
 */
#include "ui/widgets/CkvActionBtn.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "ui/widgets/KvActionLabel.h"
#include "ui/widgets/KvStyle.h"

namespace {
const Qt::Alignment kCellAlignment = Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter;
} // namespace

CkvActionBtn::CkvActionBtn(QWidget* parent, CDataModel* model) : QWidget(parent), m_pDataModel(model) {}

void CkvActionBtn::Init(const QString& image, const QString& imageMove, const QString& text)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_pIconLabel = KvStyle::MakePictureLabel(image, this);
    m_pIconLabel->setObjectName("iconLabel");
    // The picture covers part of the button and needs tracking of its own; otherwise moves over it
    // would arrive only while a mouse button is held.
    m_pIconLabel->setMouseTracking(true);
    m_pIconMoveLabel = KvStyle::MakePictureLabel(imageMove, this);
    m_pIconMoveLabel->setObjectName("iconMoveLabel");
    m_pIconMoveLabel->setMouseTracking(false);
    m_pIconMoveLabel->hide();

    m_pTextLabel = new KvActionLabel(this);
    m_pTextLabel->setObjectName("textLabel");
    m_pTextLabel->setText(text);
    m_pTextLabel->setContentsMargins(2, 0, 2, 0);

    grid->addWidget(m_pIconLabel, 0, 0, kCellAlignment);
    grid->addWidget(m_pIconMoveLabel, 0, 0, kCellAlignment);
    grid->addWidget(m_pTextLabel, 1, 0, kCellAlignment);

    setMouseTracking(true);
    // The slot is virtual, so this connection made in the base runs the subclass's override.
    connect(this, &CkvActionBtn::clicked, this, &CkvActionBtn::clickedSlot);
}

void CkvActionBtn::clickedSlot() {}

void CkvActionBtn::retranslate() {}

void CkvActionBtn::ShowHover(bool bHover)
{
    // Before Init there are no pictures to swap.
    if (!m_pIconLabel)
        return;
    m_pIconMoveLabel->setVisible(bHover);
    m_pIconLabel->setVisible(!bHover);
}

void CkvActionBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CkvActionBtn::mouseMoveEvent(QMouseEvent* event)
{
    ShowHover(true);
    setCursor(Qt::PointingHandCursor);
    event->accept();
}

void CkvActionBtn::leaveEvent(QEvent* event)
{
    ShowHover(false);
    event->accept();
}

void CkvActionBtn::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
    // The button may have been pressed while a modal dialog ran; it shows its rest state until the
    // pointer moves again.
    ShowHover(false);
}
