/*
 * Shows the program's styled widgets in two panels side by side, light on the left and dark on the
 * right, each a grid of captions and widgets. The constructor builds both, and the dark panel also
 * stores the two buttons that are to appear hovered. Showing the gallery queues ShowHoverStates,
 * which sends those buttons mouse events by hand, so no real pointer is needed. The hover pictures
 * thus appear only after the event loop has run once more, and a grab has to wait for that.
 */
#include "WidgetGallery.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "core/KvAtom.h"
#include "ui/widgets/CkvFilterCmb.h"
#include "ui/widgets/CkvHelpButton.h"
#include "ui/widgets/CkvRemoveBackupButton.h"
#include "ui/widgets/CkvResetButton.h"
#include "ui/widgets/CkvSettingsButton.h"
#include "ui/widgets/CkvUpdateButton.h"
#include "ui/widgets/KvActionLabel.h"
#include "ui/widgets/KvAppPushButton.h"
#include "ui/widgets/KvAppTitleLabel.h"
#include "ui/widgets/KvAppVersionLabel.h"
#include "ui/widgets/KvBigComboBox.h"
#include "ui/widgets/KvCategoryTitleLabel.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvComboBox.h"
#include "ui/widgets/KvDatasetTitleLabel.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLineCtrl.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "ui/widgets/SystemButton.h"

namespace {
// The text is looked up once, while a panel is being built. The gallery does not set its texts
// again on a language change, so each language needs a new gallery.
QString tr_(const char* text)
{
    return KvAtom::translate(text);
}

// A row of widgets side by side, left-aligned.
QWidget* row(std::initializer_list<QWidget*> widgets)
{
    // The holder starts without a parent and gets one when AddRow puts it into a panel's grid.
    // Adding the widgets to its layout moves them from the panel they were created with to this
    // holder.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    // The stretch takes the rest of the width, so the widgets are not pulled apart. A widget
    // passed to AddRow without row(), such as the line edit, can fill the whole column instead.
    layout->addStretch(1);
    return holder;
}
} // namespace

// The panels are created without a parent and become the gallery's children through the layout.
// Equal stretch factors share the width between them. Only the dark panel needs the model, for its
// filter box and action buttons.
WidgetGallery::WidgetGallery(CDataModel* model, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildLightPanel(), 1);
    layout->addWidget(BuildDarkPanel(model), 1);
    setWindowTitle("Widget gallery");
}

void WidgetGallery::AddRow(QGridLayout* grid, const QString& caption, QWidget* widget, bool bOnDark)
{
    auto* label = new QLabel(caption);
    label->setStyleSheet(bOnDark ? "color: rgb(215, 215, 225);" : "color: rgb(120, 120, 130);");
    // An empty QGridLayout already reports one row, so the first caption lands in row 1 and row 0
    // stays empty. Each call then adds one row below the last.
    const int line = grid->rowCount();
    grid->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(widget, line, 1);
}

QWidget* WidgetGallery::BuildLightPanel()
{
    auto* panel = new QWidget;
    // A plain child widget does not paint its own background by default; without this the palette
    // colour set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 250));
    panel->setPalette(palette);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);

    auto* cancel = new KvPushButton(panel);
    cancel->setText(tr_("Cancel"));
    auto* ok = new KvPushButton(panel);
    ok->setText(tr_("Ok"));
    AddRow(grid, "KvPushButton", row({cancel, ok}));
    AddRow(grid, "KvPushButton (icon)",
           row({new KvPushButton(QIcon(":/images/update_gr.png"), tr_("Download"), panel)}));
    auto* change = new KvAppPushButton(panel);
    change->setText(tr_("Change"));
    AddRow(grid, "KvAppPushButton", row({change}));

    auto* combo = new KvComboBox(panel);
    combo->addItems({"English", "Deutsch"});
    AddRow(grid, "KvComboBox", row({combo}));
    auto* bigCombo = new KvBigComboBox(panel);
    bigCombo->addItems({"1803", "1802"});
    AddRow(grid, "KvBigComboBox", row({bigCombo}));

    auto* check = new KvCheckBox(panel);
    check->setText(tr_("OverwriteAccept"));
    check->setChecked(true);
    AddRow(grid, "KvCheckBox", check);
    auto* edit = new KvDefaultEdit(panel);
    edit->setText("/home/pilot/X-Plane 11/Custom Data");
    AddRow(grid, "KvDefaultEdit", edit);
    AddRow(grid, "KvLineCtrl", new KvLineCtrl(panel));

    auto* dataset = new KvDatasetTitleLabel(panel);
    dataset->setText(tr_("Dataset:") + " XP11_Native");
    AddRow(grid, "KvDatasetTitleLabel", dataset);
    auto* product = new KvProductTitleLabel(panel);
    product->setText(tr_("Product-Dataset Update"));
    AddRow(grid, "KvProductTitleLabel", product);
    auto* body = new KvDefaultLabel(panel);
    body->setText(tr_("Datasets was found:"));
    AddRow(grid, "KvDefaultLabel", body);
    auto* message = new KvMessageLabel(panel);
    message->setText(tr_("Run download."));
    AddRow(grid, "KvMessageLabel", message);
    auto* error = new KvMessageLabel(panel);
    error->setText(tr_("Download failed!"));
    error->SetError(true);
    AddRow(grid, "KvMessageLabel (error)", error);
    auto* link = new KvLinkLabel(panel, true);
    link->setText(tr_("Open manual"));
    AddRow(grid, "KvLinkLabel", link);
    grid->setColumnStretch(1, 1);
    // This is the row after the last one used. With 14 rows added, rowCount() is 15, so row 15
    // takes the spare height and the rows above stay together.
    grid->setRowStretch(grid->rowCount(), 1);
    return panel;
}

QWidget* WidgetGallery::BuildDarkPanel(CDataModel* model)
{
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0x7D, 0x7D, 0x7D));
    panel->setPalette(palette);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);

    auto* title = new KvAppTitleLabel(panel);
    title->setText("T r e v o l a n");
    auto* version = new KvAppVersionLabel(panel);
    version->setText("V. 1.4.0.2");
    auto* titleRow = row({title, version});
    // row() sets a gap of 8 pixels; here the version is to follow the title directly.
    titleRow->layout()->setSpacing(0);
    AddRow(grid, "KvAppTitleLabel\nKvAppVersionLabel", titleRow, true);

    auto* category = new KvCategoryTitleLabel(panel);
    category->setText(tr_("X-Plane 11"));
    category->UpdateSelect(false);
    auto* selected = new KvCategoryTitleLabel(panel);
    selected->setText(tr_("Selected"));
    selected->UpdateSelect(true);
    AddRow(grid, "KvCategoryTitleLabel", row({category, selected}), true);

    auto* filterLabel = new KvActionLabel(panel);
    filterLabel->setText(tr_("Dataset-Filter"));
    auto* filter = new CkvFilterCmb(panel, model);
    filter->setMinimumWidth(115);
    AddRow(grid, "KvActionLabel\nCkvFilterCmb", row({filterLabel, filter}), true);

    auto* update = new CkvUpdateButton(panel, model);
    // Same class and model as its neighbour, so the two differ only by the event sent later. The
    // panel's widget tree owns it; the member is just a pointer for ShowHoverStates.
    m_pHoverAction = new CkvUpdateButton(panel, model);
    AddRow(grid, "CkvUpdateButton\n(normal, hover)", row({update, m_pHoverAction}), true);
    AddRow(grid, "CkvActionBtn",
           row({new CkvResetButton(panel, model), new CkvRemoveBackupButton(panel, model),
                new CkvSettingsButton(panel, model), new CkvHelpButton(panel, model)}),
           true);

    // The second close button in this row, kept so that it can be hovered beside a normal one.
    m_pHoverClose = new SystemButton(":/images/close_gr.png", ":/images/close_blue.png", panel);
    AddRow(grid, "SystemButton\n(close hovered)",
           row({new SystemButton(":/images/mini_gr.png", ":/images/mini_blue.png", panel),
                new SystemButton(":/images/maxi_gr.png", ":/images/maxi_blue.png", panel),
                new SystemButton(":/images/norm_gr.png", ":/images/norm_blue.png", panel),
                new SystemButton(":/images/close_gr.png", ":/images/close_blue.png", panel), m_pHoverClose}),
           true);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    return panel;
}

// Runs on every show, so the hover states are applied again after a hide. With `this` as the
// timer's context, the call is dropped if the gallery is destroyed first.
void WidgetGallery::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The buttons show their normal pictures when shown; the hover states follow once they are up.
    QTimer::singleShot(0, this, &WidgetGallery::ShowHoverStates);
}

// Both pointers are set while the constructor builds the dark panel, so they are valid before the
// first show event.
void WidgetGallery::ShowHoverStates()
{
    const QPoint inside(4, 4);
    // The two buttons are driven by different events: the action button gets a mouse move with no
    // button pressed, the title-bar button an enter event. The global position is mapped from the
    // same inner point, so both coordinates agree.
    QMouseEvent move(QEvent::MouseMove, inside, m_pHoverAction->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, which is why the events can live on the
    // stack.
    QCoreApplication::sendEvent(m_pHoverAction, &move);
    QEnterEvent enter(inside, inside, m_pHoverClose->mapToGlobal(inside));
    QCoreApplication::sendEvent(m_pHoverClose, &enter);
}
