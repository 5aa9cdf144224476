/*
 * Builds the frameless main window and passes the user's choices on to its parts. The Build
 * functions create the controls, and InitSlots connects them once all of them exist. A category
 * press or a filter choice arrives in a slot here and leaves as ChangeSelectedCategory or
 * SignalChangeDataset, which the product list receives; the properties panel hears the category
 * too. The background, header panel and separator are pictures painted at the current size, so
 * they are painted again whenever a visible window or label is resized. UpdateMinimumSize keeps
 * the window large enough for its texts.
 */
#include "ui/TrevolanMainWindow.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>

#include "core/Application.h"
#include "model/CAiracCalendar.h"
#include "model/CCycleValidity.h"
#include "platform/CWindowTranslucency.h"
#include "ui/widgets/CkvFilterCmb.h"
#include "ui/widgets/CkvHelpButton.h"
#include "ui/widgets/CkvRemoveBackupButton.h"
#include "ui/widgets/CkvResetButton.h"
#include "ui/widgets/CkvSettingsButton.h"
#include "ui/widgets/CkvUpdateButton.h"
#include "ui/widgets/KvActionLabel.h"
#include "ui/widgets/KvAppTitleLabel.h"
#include "ui/widgets/KvAppVersionLabel.h"
#include "ui/widgets/KvCatLabel.h"
#include "ui/widgets/KvCatPropsLabel.h"
#include "ui/widgets/KvProdLabel.h"
#include "ui/widgets/KvProdListLabel.h"
#include "ui/widgets/KvStyle.h"
#include "ui/widgets/MouseEvents.h"
#include "ui/widgets/SystemButton.h"

namespace {
// The filter value that showEvent sends; it is passed on as it stands, never translated.
const QString kAll = QStringLiteral("All");

// With an owner the grid becomes that widget's layout at once; without one it has no parent until
// the caller adds it to another layout. Spacing is zero, so gaps come only from margins and
// minimum sizes.
QGridLayout* makeGrid(const QMargins& margins, QWidget* owner = nullptr)
{
    auto* grid = owner ? new QGridLayout(owner) : new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(margins);
    return grid;
}

// A label that carries a layout reports only its own text or picture as its size; the layout's
// minimum is made the label's minimum so that the parent never squeezes what the label holds.
QGridLayout* makeContainerGrid(QLabel* owner, const QMargins& margins)
{
    QGridLayout* grid = makeGrid(margins, owner);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    return grid;
}

// Fills the widget's background with `color`. Palette-painted rather than by a style sheet: a style
// sheet on a container restyles every widget below it, which costs much with a thousand rows.
void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Qt paints the palette's Window colour of a child widget only when this is switched on.
    widget->setAutoFillBackground(true);
}

QLabel* makeToolSeparator(QWidget* parent)
{
    auto* separator = new QLabel("|", parent);
    // The family follows the application's font, while the size stays at 16 points whatever the
    // user's font size.
    QFont font = QApplication::font();
    font.setPointSize(16);
    separator->setFont(font);
    KvStyle::SetWindowTextColor(separator, QColor(100, 100, 100));
    return separator;
}
} // namespace

TrevolanMainWindow::TrevolanMainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
{
    // The model is initialised before any control is built, because the filter box, the tool
    // buttons, the category buttons and the product list take its address in their constructors.
    m_DataModel.Init(Application::st_strVersion);

    ApplyInitialSize();
    m_pCentralLabel = new QLabel(this);
    m_pCentralLabel->setObjectName("centralLabel");
    // Window and central label both need the attribute, or the label would still fill the corners
    // that PaintBackground leaves open. It is set before the window is first shown.
    if (CWindowTranslucency::IsAvailable()) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_pCentralLabel->setAttribute(Qt::WA_TranslucentBackground);
    }
    // The painted background follows the window's size; it never asks for a size of its own.
    m_pCentralLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The window now owns the label and with it the controls inside; the destructor takes it back
    // to delete it early.
    setCentralWidget(m_pCentralLabel);

    // The central label follows the window; what its grid needs sets the window's minimum instead.
    QGridLayout* mainGrid = makeGrid(QMargins(2, 1, 1, 1), m_pCentralLabel);
    // Of the three rows only the middle one stretches, so extra height goes to the categories and
    // products, while header and status line keep theirs.
    mainGrid->setColumnStretch(0, 1);
    mainGrid->setColumnMinimumWidth(0, 100);
    mainGrid->setRowStretch(0, 0);
    mainGrid->setRowMinimumHeight(0, 50);
    mainGrid->setRowStretch(1, 1);
    mainGrid->setRowMinimumHeight(1, 100);
    mainGrid->setRowStretch(2, 0);
    mainGrid->setRowMinimumHeight(2, 20);
    mainGrid->addLayout(BuildHeaderGrid(), 0, 0, Qt::AlignTop);
    mainGrid->addWidget(BuildMiddleLabel(), 1, 0);
    mainGrid->addLayout(BuildStatusGrid(), 2, 0, Qt::AlignBottom);

    setWindowIcon(QIcon(":/images/Trevolan.ico"));
    setWindowTitle(translate("Trevolan"));
    setUnifiedTitleAndToolBarOnMac(true);
    // Connects only after all three rows are built, since it uses controls from each of them. The
    // choice of "All" made while building therefore reaches no one.
    InitSlots();
    UpdateMinimumSize(true);
}

TrevolanMainWindow::~TrevolanMainWindow()
{
    // Saved first, while the model still holds its products; Clear comes last.
    m_DataModel.Save();
    // The rows point at products: they go before the products do.
    delete takeCentralWidget();
    m_DataModel.Clear();
}

namespace {
// The room on the screen the window is on (the primary screen until it is shown).
QRect availableGeometry(const QWidget* window)
{
    const QScreen* screen = window->screen();
    // Without a screen the stand-by area is just large enough for the usual width of 1000 and the
    // usual minimum height of 840, so neither is cut down.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1000, 840);
}
} // namespace

// Gives the window a size before any control exists, from fixed numbers alone. With 1920 x 1040
// available, resize gives 1000 x 766 and the minimum of 930 x 840 then raises the height to 840.
// With 1366 x 728 available, the result is 1000 x 728.
void TrevolanMainWindow::ApplyInitialSize()
{
    const QRect available = availableGeometry(this);
    resize(qMin(available.width(), 1000), qMin(available.height(), 766));
    setMinimumSize(qMin(available.width(), 930), qMin(available.height(), 840));
}

// Sets the minimum size from what the layouts need now. With `bInitial` the window also gets its
// starting size; without it the window keeps its size unless it lies below the new minimum, in
// which case Qt enlarges it. It must run after texts have changed, or the old widths are measured.
void TrevolanMainWindow::UpdateMinimumSize(bool bInitial)
{
    if (!m_pCentralLabel->layout())
        return;
    // The product list asks for its widest row, whose texts may have changed.
    if (m_pProdListLabel)
        m_pProdListLabel->updateGeometry();
    // Larger fonts or longer texts (another language) may need more than the usual sizes; the window
    // then grows so that nothing is cut off, as far as the screen allows. The containers hand their
    // layouts' minimum on only once those are active: inner ones first.
    QWidget* const containers[] = {m_pTitleLabel, m_pRightHeaderLabel, m_pCatPropsLabel, m_pMiddleLabel};
    for (QWidget* container : containers) {
        if (container && container->layout())
            container->layout()->activate();
    }
    const QSize needed = m_pCentralLabel->layout()->totalMinimumSize();
    const QRect available = availableGeometry(this);
    // The larger of the usual and the needed size wins, but never more than the screen has. A need
    // of 1010 x 700 with 1920 x 1040 available gives a minimum of 1010 x 840; with only 728
    // available in height it becomes 1010 x 728.
    const QSize minimum(qMin(available.width(), qMax(930, needed.width())),
                        qMin(available.height(), qMax(840, needed.height())));
    setMinimumSize(minimum);
    if (bInitial)
        resize(qMin(available.width(), qMax(1000, needed.width())),
               qMin(available.height(), qMax(766, needed.height())));
}

// Header ----------------------------------------------------------------------------------------

QGridLayout* TrevolanMainWindow::BuildHeaderGrid()
{
    QGridLayout* grid = makeGrid(QMargins(0, 0, 0, 0));
    grid->setColumnStretch(0, 0);
    grid->setColumnMinimumWidth(0, 10);
    // The logo column keeps its width and the right part takes the rest.
    grid->setColumnStretch(1, 1);
    grid->addLayout(BuildLogoGrid(), 0, 0);
    grid->addLayout(BuildRightHeaderGrid(), 0, 1);
    return grid;
}

QGridLayout* TrevolanMainWindow::BuildLogoGrid()
{
    auto* logo = new QLabel(m_pCentralLabel);
    logo->setObjectName("logo");
    const QPixmap picture(":/images/Trevolan.png");
    logo->setPixmap(picture);
    // A picture that failed to load has the size 0 x 0, and fixing the label to that would
    // collapse it for good.
    if (!picture.isNull())
        logo->setFixedSize(picture.size());
    QGridLayout* logoInner = makeGrid(QMargins(10, 10, 0, 0));
    logoInner->addWidget(logo, 0, 0, Qt::AlignCenter);

    auto* rule = new QLabel(m_pCentralLabel);
    rule->setStyleSheet("background-color: rgb(145, 145, 150)");
    rule->setMaximumHeight(1);
    rule->setMinimumWidth(170);

    QGridLayout* grid = makeGrid(QMargins(1, 0, 0, 0));
    grid->setRowMinimumHeight(0, 32);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 0);
    grid->addLayout(logoInner, 0, 0);
    grid->addWidget(rule, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    return grid;
}

QGridLayout* TrevolanMainWindow::BuildRightHeaderGrid()
{
    // Created before the two grids below, whose builders use it as the parent of their controls.
    m_pRightHeaderLabel = new QLabel(m_pCentralLabel);
    m_pRightHeaderLabel->setObjectName("rightHeaderLabel");
    // The label carries a picture painted at its own size. Were that picture counted as a size
    // wish, the panel could grow with the window but not shrink again; with Ignored only the
    // minimum set by the inner grid holds.
    m_pRightHeaderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QGridLayout* panelGrid = makeContainerGrid(m_pRightHeaderLabel, QMargins(0, 0, 0, 0));
    panelGrid->setColumnStretch(0, 1);
    panelGrid->setColumnStretch(1, 0);
    panelGrid->addLayout(BuildTitleAndFilterGrid(), 0, 0);
    panelGrid->addLayout(BuildToolButtonGrid(), 0, 1);

    QGridLayout* grid = makeGrid(QMargins(0, 0, 0, 0));
    grid->setColumnStretch(0, 0);
    grid->setRowMinimumHeight(0, 10);
    grid->setRowMinimumHeight(1, 100);
    // The panel's row takes the extra height; the system buttons above it keep theirs.
    grid->setRowStretch(1, 1);
    grid->addLayout(BuildSystemButtonGrid(), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_pRightHeaderLabel, 1, 0);
    return grid;
}

QGridLayout* TrevolanMainWindow::BuildSystemButtonGrid()
{
    m_pMiniButton = new SystemButton(":/images/mini_gr.png", ":/images/mini_blue.png", m_pCentralLabel);
    m_pMiniButton->setObjectName("miniButton");
    m_pMaxiButton = new SystemButton(":/images/maxi_gr.png", ":/images/maxi_blue.png", m_pCentralLabel);
    m_pMaxiButton->setObjectName("maxiButton");
    m_pNormButton = new SystemButton(":/images/norm_gr.png", ":/images/norm_blue.png", m_pCentralLabel);
    m_pNormButton->setObjectName("normButton");
    m_pNormButton->hide();
    m_pCloseButton = new SystemButton(":/images/close_gr.png", ":/images/close_blue.png", m_pCentralLabel);
    m_pCloseButton->setObjectName("closeButton");

    QGridLayout* grid = makeGrid(QMargins(0, 7, 7, 4));
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 2);
    grid->setColumnMinimumWidth(2, 20);
    grid->setColumnMinimumWidth(3, 20);
    grid->addWidget(m_pMiniButton, 0, 1);
    grid->addWidget(m_pMaxiButton, 0, 2);
    // Shares the cell with the maximize button. MaxiWindowSlot and NormWindowSlot show one and
    // hide the other, so the close button never shifts.
    grid->addWidget(m_pNormButton, 0, 2);
    grid->addWidget(m_pCloseButton, 0, 3);
    return grid;
}

QGridLayout* TrevolanMainWindow::BuildTitleAndFilterGrid()
{
    QWidget* panel = m_pRightHeaderLabel;
    m_pTitleLabel = new QLabel(panel);
    m_pTitleLabel->setObjectName("titleLabel");
    auto* appTitle = new KvAppTitleLabel(m_pTitleLabel);
    appTitle->setText("T r e v o l a n");
    auto* version = new KvAppVersionLabel(m_pTitleLabel);
    version->setObjectName("versionLabel");
    version->setText("V. " + Application::st_strVersion);
    QGridLayout* titleGrid = makeContainerGrid(m_pTitleLabel, QMargins(0, 0, 0, 0));
    titleGrid->setColumnStretch(0, 0);
    titleGrid->setColumnStretch(1, 0);
    titleGrid->setColumnStretch(2, 1);
    titleGrid->addWidget(appTitle, 0, 0);
    titleGrid->addWidget(version, 0, 1);

    m_pFilterLabel = new KvActionLabel(panel);
    m_pFilterLabel->setObjectName("filterLabel");
    // Keeps a longer caption (German) off the combo box.
    m_pFilterLabel->setContentsMargins(0, 0, 8, 0);
    m_pFilterCmb = new CkvFilterCmb(panel, &m_DataModel);
    m_pFilterCmb->setObjectName("filterCmb");
    QGridLayout* filterGrid = makeGrid(QMargins(5, 10, 0, 0));
    filterGrid->setColumnStretch(0, 0);
    filterGrid->setColumnStretch(1, 0);
    filterGrid->setColumnStretch(2, 1);
    filterGrid->setColumnMinimumWidth(0, 100);
    filterGrid->setColumnMinimumWidth(1, 115);
    filterGrid->addWidget(m_pFilterLabel, 0, 0);
    filterGrid->addWidget(m_pFilterCmb, 0, 1);

    QGridLayout* grid = makeGrid(QMargins(45, 0, 0, 0));
    grid->setRowMinimumHeight(0, 18);
    grid->addWidget(m_pTitleLabel, 0, 0);
    grid->addLayout(filterGrid, 1, 0);
    // Gives the new filter caption its text. The status line is not built yet at this point, so
    // retranslate and UpdateCycleStatus have to cope with its labels being null.
    retranslate();
    return grid;
}

QGridLayout* TrevolanMainWindow::BuildToolButtonGrid()
{
    QWidget* panel = m_pRightHeaderLabel;
    m_pUpdateButton = new CkvUpdateButton(panel, &m_DataModel);
    m_pUpdateButton->setObjectName("updateButton");
    m_pResetButton = new CkvResetButton(panel, &m_DataModel);
    m_pResetButton->setObjectName("resetButton");
    m_pRemoveBackupButton = new CkvRemoveBackupButton(panel, &m_DataModel);
    m_pRemoveBackupButton->setObjectName("removeBackupButton");
    m_pSettingsButton = new CkvSettingsButton(panel, &m_DataModel);
    m_pSettingsButton->setObjectName("settingsButton");
    m_pHelpButton = new CkvHelpButton(panel, &m_DataModel);
    m_pHelpButton->setObjectName("helpButton");

    QGridLayout* grid = makeGrid(QMargins(0, 0, 20, 0));
    const QList<QWidget*> buttons = {m_pUpdateButton, m_pResetButton, m_pRemoveBackupButton,
                                     m_pSettingsButton, m_pHelpButton};
    for (int i = 0; i < buttons.size(); ++i) {
        // Buttons stand in the even columns and separators in the odd ones between them: five
        // buttons use columns 0, 2, 4, 6 and 8, and separators 1, 3, 5 and 7. The last button gets
        // none.
        const int column = 2 * i;
        grid->setColumnMinimumWidth(column, column == 0 ? 73 : 70);
        grid->addWidget(buttons[i], 0, column, Qt::AlignHCenter | Qt::AlignBottom);
        if (i + 1 < buttons.size())
            grid->addWidget(makeToolSeparator(panel), 0, column + 1, Qt::AlignCenter);
    }
    return grid;
}

// Middle: categories, products, properties -------------------------------------------------------

QLabel* TrevolanMainWindow::BuildMiddleLabel()
{
    auto* middle = new QLabel(m_pCentralLabel);
    m_pMiddleLabel = middle;
    middle->setObjectName("middleLabel");
    fillBackground(middle, QColor(0x7D, 0x7D, 0x7D));

    QGridLayout* upper = makeGrid(QMargins(14, 12, 0, 0));
    upper->setColumnStretch(0, 0);
    upper->setColumnStretch(1, 1);
    upper->addLayout(BuildCategoryColumn(), 0, 0, Qt::AlignLeft | Qt::AlignTop);

    m_pProdListLabel = new KvProdListLabel(middle, &m_DataModel);
    m_pProdListLabel->setObjectName("productList");
    QGridLayout* products = makeGrid(QMargins(0, 0, 13, 15));
    products->addWidget(m_pProdListLabel, 0, 0);
    upper->addLayout(products, 0, 1);

    // Created with the category current once the column is built ("All").
    m_pCatPropsLabel = new KvCatPropsLabel(middle, m_pCurrentCategory);
    m_pCatPropsLabel->setObjectName("categoryPanel");
    m_pCatPropsLabel->SetDataModel(&m_DataModel);
    m_pCatPropsLabel->Init();
    QGridLayout* propsGrid = makeGrid(QMargins(0, 0, 0, 0));
    propsGrid->addWidget(m_pCatPropsLabel, 0, 0);
    QGridLayout* lower = makeGrid(QMargins(0, 0, 0, 0));
    lower->addLayout(propsGrid, 0, 0);

    QGridLayout* grid = makeContainerGrid(middle, QMargins(0, 0, 0, 0));
    // The upper part with categories and products takes the extra height; the properties panel
    // below gets only what it needs.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 0);
    grid->addLayout(upper, 0, 0);
    grid->addLayout(lower, 1, 0);
    return middle;
}

// Creates one category button and puts it into `row`. `image` is the common start of two picture
// names: "FSX" leads to ":/images/FSX32.png" and ":/images/FSX48.png", so both files must be in
// the resources. `name` is handed to the button's Init and also ends its object name, as in
// "category FSX".
KvCatLabel* TrevolanMainWindow::AddCategoryButton(QGridLayout* column, int row, const char* image,
                                                  const char* name, bool bEnabled)
{
    auto* button = new KvCatLabel(m_pCentralLabel, &m_DataModel);
    button->setObjectName(QStringLiteral("category ") + name);
    const QString base = QStringLiteral(":/images/") + image;
    button->Init(base + "32.png", base + "48.png", name);
    button->setEnabled(bEnabled);
    column->addWidget(button, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return button;
}

// Fills rows 0 and 1 with "All" and "Selected", row 2 with the separator, rows 3 to 10 with the
// simulators and row 11 with an empty label. On return "All" is chosen and m_pCurrentCategory is
// set, which BuildMiddleLabel needs for the properties panel.
QGridLayout* TrevolanMainWindow::BuildCategoryColumn()
{
    QGridLayout* column = makeGrid(QMargins(0, 0, 20, 0));
    column->setColumnMinimumWidth(0, 120);
    // Only the empty row below the last button stretches: a tall window keeps the buttons together.
    for (int row = 0; row <= 10; ++row)
        column->setRowStretch(row, 0);
    column->setRowStretch(11, 1);

    m_pCatAll = AddCategoryButton(column, 0, "All", "All", true);
    m_pCatUpdateList = AddCategoryButton(column, 1, "UpdateList", "Selected", true);
    // If Init left the button without a category, it gets the window's own one, so that a press on
    // "Selected" does not announce a null category.
    if (!m_pCatUpdateList->GetCategory())
        m_pCatUpdateList->SetCategory(&m_UpdateListCategory);

    m_pCategorySeparator = new QLabel(m_pCentralLabel);
    m_pCategorySeparator->setObjectName("categorySeparator");
    m_pCategorySeparator->setStyleSheet("background-color: rgb(165, 165, 170)");
    m_pCategorySeparator->setMaximumHeight(2);
    m_pCategorySeparator->setMinimumWidth(143);
    // The width must not follow the picture painted on the label, or the last painted width would
    // keep the column from shrinking. The minimum of 143 still holds.
    m_pCategorySeparator->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QGridLayout* separatorGrid = makeGrid(QMargins(25, 5, 0, 5));
    separatorGrid->addWidget(m_pCategorySeparator, 0, 0);
    column->addLayout(separatorGrid, 2, 0);

    // The X-Plane versions newest first, as the catalogue lists them.
    m_pCatXPlane12 = AddCategoryButton(column, 3, "XPlane12", "X-Plane 12", true);
    m_pCatXPlane11 = AddCategoryButton(column, 4, "XPlane11", "X-Plane 11", true);
    m_pCatXPlane10 = AddCategoryButton(column, 5, "XPlane10", "X-Plane 10", true);
    m_pCatFSX = AddCategoryButton(column, 6, "FSX", "FSX", false);
    m_pCatFS2004 = AddCategoryButton(column, 7, "FS2004", "FS2004", false);
    m_pCatP3DV2 = AddCategoryButton(column, 8, "P3D2", "Prepar3D v2", false);
    m_pCatP3DV3 = AddCategoryButton(column, 9, "P3D3", "Prepar3D v3", false);
    m_pCatP3DV4 = AddCategoryButton(column, 10, "P3D4", "Prepar3D v4", false);
    m_pCatFSX->SetWindowsOnly("FSX");
    m_pCatFS2004->SetWindowsOnly("FS2004");
    // The three versions share one name here, unlike the two buttons above.
    for (KvCatLabel* prepar3d : {m_pCatP3DV2, m_pCatP3DV3, m_pCatP3DV4})
        prepar3d->SetWindowsOnly("Prepar3D");
    column->addWidget(new QLabel(m_pCentralLabel), 11, 0);

    // "All" starts in the selected look (large icon and title), as after a press on it; nothing is
    // connected yet, so this announces nothing.
    m_pCatAll->SetSelect(true);
    ClickedCatAllSlot();
    return column;
}

// Status line -------------------------------------------------------------------------------------

QGridLayout* TrevolanMainWindow::BuildStatusGrid()
{
    m_pStatusLabel = new QLabel(translate("Ready"), m_pCentralLabel);
    m_pStatusLabel->setObjectName("statusLabel");
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setItalic(true);
    m_pStatusLabel->setFont(font);
    KvStyle::SetWindowTextColor(m_pStatusLabel, QColor(254, 254, 254));
    m_pCycleStatusLabel = new QLabel(m_pCentralLabel);
    m_pCycleStatusLabel->setObjectName("cycleStatusLabel");
    m_pCycleStatusLabel->setFont(font);
    m_pCycleStatusLabel->setContentsMargins(24, 0, 0, 0);
    KvStyle::SetWindowTextColor(m_pCycleStatusLabel, QColor(254, 254, 254));
    // It fires once per start, because the time to the next midnight is worked out anew by each
    // UpdateCycleStatus.
    m_DayTimer.setSingleShot(true);
    UpdateCycleStatus();
    auto* statusLine = new QHBoxLayout;
    statusLine->setSpacing(0);
    statusLine->addWidget(m_pStatusLabel);
    statusLine->addWidget(m_pCycleStatusLabel);
    statusLine->addStretch(1);

    // A frameless window has no border to pull at, so the grip offers the resizing.
    auto* grip = new QSizeGrip(m_pCentralLabel);
    grip->setCursor(Qt::SizeFDiagCursor);

    QGridLayout* grid = makeGrid(QMargins(7, 7, 7, 7));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    grid->setColumnMinimumWidth(1, 20);
    grid->setRowMinimumHeight(0, 20);
    grid->addLayout(statusLine, 0, 0);
    grid->addWidget(grip, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    return grid;
}

// Shows the text for today's cycle and sets the timer for the next change of day. Starting a
// running timer restarts it, so repeated calls, as from retranslate, leave just one timeout
// pending.
void TrevolanMainWindow::UpdateCycleStatus()
{
    // Null while the header is built, when retranslate already calls this.
    if (!m_pCycleStatusLabel)
        return;
    m_pCycleStatusLabel->setText(CCycleValidity::InForceText(CAiracCalendar::Today()));
    // A few seconds into the next UTC day, so that the clock has surely passed midnight.
    const int msPerDay = 24 * 3600 * 1000;
    const int msIntoDay = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    // At 23:00 UTC this is 86400000 - 82800000 + 5000 = 3605000 ms, one hour and five seconds.
    m_DayTimer.start(msPerDay - msIntoDay + 5000);
}

// Runs shortly after midnight UTC. The first call also starts the timer for the day after, so
// without it the chain of daily updates would end; the rows then renew their version labels for
// the new date.
void TrevolanMainWindow::DayChangedSlot()
{
    UpdateCycleStatus();
    for (KvProdLabel* row : m_pProdListLabel->GetRows())
        row->UpdateVersionLabel();
}

// Connections ---------------------------------------------------------------------------------------

void TrevolanMainWindow::InitSlots()
{
    connect(m_pCloseButton, &SystemButton::clicked, this, &TrevolanMainWindow::CloseWindowSlot);
    connect(m_pMiniButton, &SystemButton::clicked, this, &TrevolanMainWindow::MiniWindowSlot);
    connect(m_pMaxiButton, &SystemButton::clicked, this, &TrevolanMainWindow::MaxiWindowSlot);
    connect(m_pNormButton, &SystemButton::clicked, this, &TrevolanMainWindow::NormWindowSlot);

    connect(m_pCatXPlane12, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatXPlane12Slot);
    connect(m_pCatXPlane10, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatXPlane10Slot);
    connect(m_pCatXPlane11, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatXPlane11Slot);
    connect(m_pCatP3DV2, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatP3DV2Slot);
    connect(m_pCatP3DV3, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatP3DV3Slot);
    connect(m_pCatP3DV4, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatP3DV4Slot);
    connect(m_pCatFSX, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatFSXSlot);
    connect(m_pCatFS2004, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatFS2004Slot);
    connect(m_pCatAll, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatAllSlot);
    connect(m_pCatUpdateList, &KvCatLabel::clicked, this, &TrevolanMainWindow::ClickedCatUpdateListSlot);

    // Slots run in the order of their connection, so the product list takes a new category before
    // the properties panel does.
    connect(this, &TrevolanMainWindow::ChangeSelectedCategory, m_pProdListLabel,
            &KvProdListLabel::ChangeCategorySlot);
    connect(this, &TrevolanMainWindow::ChangeSelectedCategory, m_pCatPropsLabel,
            &KvCatPropsLabel::ChangeSelectedCategorySlot);
    connect(m_pCatPropsLabel, &KvCatPropsLabel::UpdatePath, m_pProdListLabel,
            &KvProdListLabel::UpdatePathSlot);
    // The panel's notice row needs room that the category column leaves nowhere else.
    connect(m_pCatPropsLabel, &KvCatPropsLabel::SignalHeightChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { UpdateMinimumSize(false); }); });
    // The filter box reports to the window and not straight to the list, because
    // ChangeDatasetFilterSlot has to compare the old filter and settle the layouts afterwards.
    connect(m_pFilterCmb, &CkvFilterCmb::ChangeDataset, this, &TrevolanMainWindow::ChangeDatasetFilterSlot);
    connect(this, &TrevolanMainWindow::SignalChangeDataset, m_pProdListLabel,
            &KvProdListLabel::ChangeDatasetFilterSlot);
    // A close asked for by the model takes the same way as the close button.
    connect(&m_DataModel, &CDataModel::SignalCloseApplication, this, &TrevolanMainWindow::CloseWindowSlot);
    connect(&m_DayTimer, &QTimer::timeout, this, &TrevolanMainWindow::DayChangedSlot);

    // The layout may resize these two labels without a resize of the window, so their own resize
    // events are watched to repaint their pictures.
    m_pRightHeaderLabel->installEventFilter(this);
    m_pCategorySeparator->installEventFilter(this);
}

// Categories ---------------------------------------------------------------------------------------

void TrevolanMainWindow::SelectCategory(CCategory* category)
{
    // Announces a category without touching the buttons' look, unlike ChooseCategoryButton.
    m_pCurrentCategory = category;
    emit ChangeSelectedCategory(category);
}

// Makes the button's category the current one, announces it and takes the selected look from the
// other buttons. The look of `button` itself is not set here, which is why BuildCategoryColumn
// calls SetSelect(true) for "All" before choosing it.
void TrevolanMainWindow::ChooseCategoryButton(KvCatLabel* button)
{
    m_pCurrentCategory = button->GetCategory();
    emit ChangeSelectedCategory(m_pCurrentCategory);
    // Each category button has to stand in this list; one left out would keep its selected look
    // after another is chosen.
    const KvCatLabel* const all[] = {m_pCatXPlane12, m_pCatXPlane10,  m_pCatXPlane11, m_pCatP3DV2,
                                     m_pCatP3DV3,    m_pCatP3DV4,     m_pCatFSX,      m_pCatFS2004,
                                     m_pCatAll,      m_pCatUpdateList};
    for (const KvCatLabel* other : all) {
        if (other && other != button)
            const_cast<KvCatLabel*>(other)->SetSelect(false);
    }
}

// Each button has a slot of its own that names it to ChooseCategoryButton. ClickedCatAllSlot is
// also called directly while the column is built, so the slots must work before InitSlots has run.
void TrevolanMainWindow::ClickedCatXPlane12Slot()
{
    ChooseCategoryButton(m_pCatXPlane12);
}
void TrevolanMainWindow::ClickedCatXPlane10Slot()
{
    ChooseCategoryButton(m_pCatXPlane10);
}
void TrevolanMainWindow::ClickedCatXPlane11Slot()
{
    ChooseCategoryButton(m_pCatXPlane11);
}
void TrevolanMainWindow::ClickedCatP3DV2Slot()
{
    ChooseCategoryButton(m_pCatP3DV2);
}
void TrevolanMainWindow::ClickedCatP3DV3Slot()
{
    ChooseCategoryButton(m_pCatP3DV3);
}
void TrevolanMainWindow::ClickedCatP3DV4Slot()
{
    ChooseCategoryButton(m_pCatP3DV4);
}
void TrevolanMainWindow::ClickedCatFSXSlot()
{
    ChooseCategoryButton(m_pCatFSX);
}
void TrevolanMainWindow::ClickedCatFS2004Slot()
{
    ChooseCategoryButton(m_pCatFS2004);
}
void TrevolanMainWindow::ClickedCatAllSlot()
{
    ChooseCategoryButton(m_pCatAll);
}
void TrevolanMainWindow::ClickedCatUpdateListSlot()
{
    ChooseCategoryButton(m_pCatUpdateList);
}

void TrevolanMainWindow::ChangeDatasetFilterSlot(QString strDataSet)
{
    // Compared before the signal goes out: the list takes over the new value during the emit, and
    // afterwards the two would look equal.
    const bool bChanged = m_pProdListLabel->GetDatasetFilter() != strDataSet;
    // Sent even when the filter is the same; only the costly resize below is left out then.
    emit SignalChangeDataset(strDataSet);
    if (!bChanged)
        return;
    // Rows shown or hidden change the list's content; a resize makes every layout settle at once.
    const int width = this->width();
    resize(width + 1, height());
    resize(width, height());
}

// Window buttons ------------------------------------------------------------------------------------

void TrevolanMainWindow::CloseWindowSlot()
{
    close();
}

void TrevolanMainWindow::MiniWindowSlot()
{
    showMinimized();
}

void TrevolanMainWindow::MaxiWindowSlot()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Kept before the geometry changes, as NormWindowSlot returns to it. The window is enlarged by
    // hand to the available area, so Qt does not regard it as maximized.
    m_rectNormal = geometry();
    setGeometry(screen->availableGeometry());
    m_pNormButton->show();
    m_pMaxiButton->hide();
}

void TrevolanMainWindow::NormWindowSlot()
{
    // Without a stored rectangle the window stays where it is, and only the two buttons change
    // places.
    if (m_rectNormal.isValid())
        setGeometry(m_rectNormal);
    m_pNormButton->hide();
    m_pMaxiButton->show();
}

// Sets the window's own texts again. It is first called in the middle of building, so each label
// is tested before use.
void TrevolanMainWindow::retranslate()
{
    if (m_pFilterLabel)
        m_pFilterLabel->setText(translate("Dataset-Filter"));
    if (m_pStatusLabel)
        m_pStatusLabel->setText(translate("Ready"));
    UpdateCycleStatus();
}

// Events -------------------------------------------------------------------------------------------

void TrevolanMainWindow::showEvent(QShowEvent* event)
{
    // resizeEvent paints nothing while the window is hidden, so the first pictures are made here.
    PaintAll();
    ChangeDatasetFilterSlot(kAll);
    m_DataModel.InitProdUpdateListForUpdateOrReset(true);
    repaint();
    event->accept();
}

void TrevolanMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Resizes during construction are skipped; showEvent paints once the final size is known.
    if (isVisible())
        PaintAll();
}

void TrevolanMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Runs once every widget has its new texts.
        QTimer::singleShot(0, this, [this] { UpdateMinimumSize(false); });
    }
    QMainWindow::changeEvent(event);
}

void TrevolanMainWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Keeps the distance from the window's corner to the cursor. A press at (300, 120) on a
        // window at (200, 100) stores (100, 20); with the cursor at (350, 150) the window then
        // moves to (250, 130).
        m_posDrag = MouseEvents::GlobalPos(event) - frameGeometry().topLeft();
        m_bDragFromTop = qRound(MouseEvents::LocalPos(event).y()) < st_nDragAreaHeight;
    }
    event->accept();
}

// Moves the window by hand, since it has no title bar. The test uses buttons() because a move
// event names no single button. While the cursor is below the drag area the window rests, and it
// follows again if the cursor returns with the button still held.
void TrevolanMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Only a press in the top area drags; a press on the rows below never moves the window.
    if ((event->buttons() & Qt::LeftButton) && m_bDragFromTop &&
        qRound(MouseEvents::LocalPos(event).y()) < st_nDragAreaHeight)
        move(MouseEvents::GlobalPos(event) - m_posDrag);
    event->accept();
}

// Ends the drag, so a later move cannot shift the window without a new press at the top.
void TrevolanMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragFromTop = false;
    QMainWindow::mouseReleaseEvent(event);
}

bool TrevolanMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The label already has its new size when this event arrives, so the painters can read it from
    // the label. Before the window is shown the event is passed over.
    if (event->type() == QEvent::Resize && isVisible()) {
        if (watched == m_pRightHeaderLabel)
            PaintRightHeader();
        else if (watched == m_pCategorySeparator)
            PaintCategorySeparator();
    }
    // The event is not consumed; the label still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

// Painting -------------------------------------------------------------------------------------------

void TrevolanMainWindow::PaintAll()
{
    PaintBackground();
    PaintRightHeader();
    PaintCategorySeparator();
}

void TrevolanMainWindow::PaintBackground()
{
    const QSize size = this->size();
    QImage image = KvStyle::CanvasImage(this, size);
    // The stops are shares of the height. At 840 pixels the grey band near the top peaks at y =
    // 8.4 and has faded at y = 42; the even light part reaches y = 672 and then darkens to the
    // bottom edge.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0.0, QColor(245, 245, 245));
    gradient.setColorAt(0.01, QColor(195, 195, 205));
    gradient.setColorAt(0.05, QColor(240, 240, 250));
    gradient.setColorAt(0.5, QColor(240, 240, 250));
    gradient.setColorAt(0.8, QColor(240, 240, 250));
    gradient.setColorAt(1.0, QColor(51, 51, 60));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(gradient);
    // Rounded corners need a window that can be seen through there; otherwise an opaque frame is
    // painted. With RelativeSize the radius 2 means 2 percent of half the side: a rectangle 998
    // wide gets corners about 10 pixels wide.
    if (CWindowTranslucency::IsAvailable())
        painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 2, size.height() - 2), 2, 2, Qt::RelativeSize);
    else
        KvStyle::PaintOpaqueFrame(painter, size, gradient);
    painter.setPen(QColor(155, 175, 195));
    // Six fine lines across the header, at y = 45, 55, 65, 75, 85 and 95.
    for (int y = 45; y <= 95; y += 10)
        painter.drawLine(2, y, size.width() - 2, y);
    painter.end();

    m_pCentralLabel->setPixmap(QPixmap::fromImage(image));
    // The label takes the picture's size at once instead of waiting for the window's layout.
    m_pCentralLabel->resize(size);
}

void TrevolanMainWindow::PaintRightHeader()
{
    const QSize size = m_pRightHeaderLabel->size();
    const int w = size.width();
    const int h = size.height();
    QImage image = KvStyle::CanvasImage(this, size);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0.0, QColor(125, 125, 125));
    gradient.setColorAt(0.3, QColor(228, 228, 242));
    gradient.setColorAt(0.6, QColor(125, 125, 125));
    gradient.setColorAt(1.0, QColor(125, 125, 125));

    // The left edge is an S-curve from the bottom-left corner up to x = 60 at the top.
    QPainterPath path;
    path.moveTo(0, h);
    // The two control points pull the curve right at the bottom and left at the top. For h = 100
    // its middle lies at (30, 50).
    path.cubicTo(60, h, 0, h - 100, 60, 0);
    // The path runs one pixel past the right and bottom edges, so the outline on the right falls
    // outside the picture. It stays open: the filling closes it, but no line is drawn along the
    // bottom.
    path.lineTo(w + 1, 0);
    path.lineTo(w + 1, h + 1);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(140, 140, 150));
    painter.setBrush(gradient);
    painter.drawPath(path);
    painter.end();
    m_pRightHeaderLabel->setPixmap(QPixmap::fromImage(image));
}

void TrevolanMainWindow::PaintCategorySeparator()
{
    const QSize size = m_pCategorySeparator->size();
    QImage image = KvStyle::CanvasImage(this, size);
    QPainter painter(&image);
    painter.setBrush(QColor(151, 151, 160));
    painter.setPen(QColor(80, 80, 90));
    // One pixel wider on each side, so the left and right outlines fall outside the picture. The
    // bottom outline lies at y = height, also outside: at a height of 2 there remain a dark row
    // and a lighter one below it.
    painter.drawRect(-1, 0, size.width() + 2, size.height());
    painter.end();
    m_pCategorySeparator->setPixmap(QPixmap::fromImage(image));
}
