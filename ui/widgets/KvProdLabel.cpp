/*
 * Shows one product as a row: a header with names, state icon, cycles and commands, and below it
 * the product's folder. The constructor builds the controls and then connects them; afterwards the
 * product's signals and the user's clicks drive the row. A folder chosen in the dialog is written
 * into the path edit, whose textChanged signal carries it to the product. m_strDisplayPath tells
 * text the row wrote itself from a folder the user chose. Commands go to the data model. Without a
 * product no controls are built.
 */
#include "ui/widgets/KvProdLabel.h"

#include <QBitmap>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QVector>

#include "core/Application.h"
#include "model/CAiracCalendar.h"
#include "model/CCycleValidity.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "ui/CFolderChooser.h"
#include "ui/widgets/KvAppPushButton.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDatasetTitleLabel.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvPathEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvStyle.h"
#include "ui/widgets/SystemButton.h"

namespace {
const Qt::Alignment kCell = Qt::AlignLeft | Qt::AlignVCenter;

// The state icons in the order of the state values 1 to 8.
const char* const kStateIcons[KvProdLabel::st_nStateIconCount] = {
    ":/images/prod_install_run.png",       ":/images/prod_reset_run.png",
    ":/images/prod_remove_backup_run.png", ":/images/prod_not_install.png",
    ":/images/prod_install_ok.png",        ":/images/prod_install_error.png",
    ":/images/prod_install_warning.png",   ":/images/prod_update.png"};

const char* const kCommands = "Commands";

// With an owner the grid becomes that widget's layout. With nullptr it has no parent yet, and the
// caller must hand it to another layout through addLayout(), which takes ownership.
QGridLayout* makeGrid(QWidget* owner, const QMargins& margins)
{
    auto* grid = owner ? new QGridLayout(owner) : new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(margins);
    return grid;
}

// Fills the widget's background with `color`. Palette-painted rather than by a style sheet: a style
// sheet on a container restyles every widget below it, which costs much with a thousand rows.
void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour unless this is switched on.
    widget->setAutoFillBackground(true);
}

// A plain label filled with one colour (the panels of the row).
QLabel* makePanel(QWidget* parent, const QColor& color)
{
    auto* panel = new QLabel(parent);
    fillBackground(panel, color);
    return panel;
}

// Sets the Text role, which line edits draw with; labels use WindowText instead. Without a colour
// group, setColor() covers the disabled state too, which matters because the path edit is
// disabled.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The colour of a validity text: amber while the data expires soon, red once it has expired, the
// row's own text colour otherwise.
QColor validityColor(CCycleValidity::EState eState, const QColor& normal)
{
    if (eState == CCycleValidity::ValidityExpiring)
        return KvProdLabel::st_colorExpiring;
    if (eState == CCycleValidity::ValidityExpired)
        return KvProdLabel::st_colorExpired;
    return normal;
}
} // namespace

const QColor KvProdLabel::st_colorExpiring(190, 110, 0);
const QColor KvProdLabel::st_colorExpired(200, 0, 0);

// The slots are connected last: the controls must exist by then, and the first filling of the path
// edit must not run PathTextChangeSlot().
KvProdLabel::KvProdLabel(QWidget* parent, CDataModel* model, CProduct* product)
    : QWidget(parent), m_pDataModel(model), m_pProduct(product)
{
    InitWidgets();
    InitSlots();
}

void KvProdLabel::InitWidgets()
{
    // The row's own colour shows as the thin dark border around the frame.
    fillBackground(this, QColor(40, 40, 50));
    setMinimumHeight(120);
    // A row without a product stays an empty dark box. Its control pointers are never set, so
    // methods that use them test m_pProduct first.
    if (!m_pProduct)
        return;

    auto* rowGrid = makeGrid(this, QMargins(2, 2, 2, 2));
    m_pFrameLabel = makePanel(this, QColor(110, 110, 117));
    rowGrid->addWidget(m_pFrameLabel, 0, 0);

    m_pRowGrid = makeGrid(m_pFrameLabel, QMargins(1, 1, 1, 1));
    m_pRowGrid->addWidget(BuildHeaderPanel(), 0, 0);
    m_pRowGrid->addWidget(BuildPathPanel(), 1, 0);

    // The edit is filled by retranslate() below, with the folder in its display form.
    m_pPathEdit->setEnabled(false);
    // The path is handed to the product before its m_strNewProductPath is read for the check and
    // the colour.
    InitProdProductPaths(m_pProduct->m_strProductPath);
    SetPathColor(CheckExistDir(m_pProduct->m_strNewProductPath));
    retranslate();
    // Until here ChangeInstallStateSlot() returns at once, so the CheckExistDir() call above only
    // tests the folder and shows no state icon.
    m_bInit = true;
}

QLabel* KvProdLabel::BuildHeaderPanel()
{
    // Set before anything else, because BuildCommandsGrid() and BuildSelectGrid() take
    // m_pHeaderPanel as the parent of their widgets.
    m_pHeaderPanel = makePanel(m_pFrameLabel, QColor(230, 230, 240));
    m_pHeaderPanel->setMinimumHeight(75);
    QWidget* panel = m_pHeaderPanel;

    m_pNameLabel = new KvProductTitleLabel(panel);
    m_pNameLabel->setObjectName("nameLabel");
    m_pNameLabel->setText(m_pProduct->m_strName);
    m_pCategoryLabel = new KvDefaultLabel(panel);
    m_pCategoryLabel->setObjectName("categoryLabel");
    m_pCategoryLabel->setContentsMargins(15, 0, 0, 0);
    m_pDatasetCaption = new KvDefaultLabel(panel);
    m_pDatasetCaption->setObjectName("datasetCaption");
    m_pDatasetCaption->setContentsMargins(0, 0, 13, 0);
    m_pDatasetLabel = new KvDatasetTitleLabel(panel);
    m_pDatasetLabel->setObjectName("datasetLabel");
    m_pDatasetLabel->setText("- " + m_pProduct->m_strDataset + " -");
    m_pCycleCaption = new KvDefaultLabel(panel);
    m_pCycleCaption->setObjectName("cycleCaption");
    m_pCycleCaption->setContentsMargins(0, 0, 13, 0);
    m_pCycleLabel = new KvDatasetTitleLabel(panel);
    m_pCycleLabel->setObjectName("cycleLabel");
    m_pValidityLabel = new KvDatasetTitleLabel(panel);
    m_pValidityLabel->setObjectName("validityLabel");
    m_pValidityLabel->setContentsMargins(12, 0, 0, 0);

    QGridLayout* grid = makeGrid(panel, QMargins(8, 5, 10, 1));
    m_pHeaderGrid = grid;
    grid->setColumnMinimumWidth(0, 70);
    grid->setColumnMinimumWidth(3, 95);
    // Column 2 takes the spare width, which keeps the commands and the select box at the right
    // edge.
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(0, 25);
    grid->setRowStretch(1, 1);
    // The state icons share cell (0,0); each is made when its state first shows.
    grid->addWidget(m_pNameLabel, 0, 1, kCell);
    grid->addWidget(m_pCategoryLabel, 0, 2, kCell);
    grid->addLayout(BuildCommandsGrid(), 0, 3);
    grid->addWidget(m_pDatasetCaption, 1, 0, kCell);
    grid->addWidget(m_pDatasetLabel, 1, 1, kCell);
    grid->addLayout(BuildSelectGrid(), 1, 3);
    grid->addWidget(m_pCycleCaption, 2, 0, kCell);
    // The cycle text and its validity may run under the category and the select box; they never
    // widen the name column.
    auto* cycleLine = new QHBoxLayout;
    cycleLine->setSpacing(0);
    cycleLine->addWidget(m_pCycleLabel, 0, kCell);
    cycleLine->addWidget(m_pValidityLabel, 0, kCell);
    cycleLine->addStretch(1);
    // Spans columns 1 to 3 of the third row.
    grid->addLayout(cycleLine, 2, 1, 1, 3);
    return m_pHeaderPanel;
}

// Returns the icon label for `index`, making it on first use. The index is not checked here: it
// must lie between 0 and st_nStateIconCount - 1, as ChangeInstallStateSlot() ensures. A new label
// comes back hidden, and the caller shows it.
QLabel* KvProdLabel::StateIcon(int index)
{
    if (m_pStateIcons[index])
        return m_pStateIcons[index];
    // Decoded and masked once for all rows.
    struct Picture
    {
        QPixmap pixmap;
        QRegion mask;
    };
    // Filled on the first call and shared by all rows after that, in the order of kStateIcons, so
    // that `index` fits both.
    static const QVector<Picture> pictures = [] {
        QVector<Picture> loaded;
        for (const char* resource : kStateIcons) {
            Picture picture{QPixmap(resource), QRegion()};
            // A picture that failed to load or has no alpha channel keeps an empty region, and its
            // label then gets no mask.
            if (!picture.pixmap.isNull() && picture.pixmap.hasAlphaChannel())
                picture.mask = QRegion(picture.pixmap.mask());
            loaded << picture;
        }
        return loaded;
    }();

    auto* label = new QLabel(m_pHeaderPanel);
    // Object names count from 1 like the state values: index 0 becomes "stateIcon1".
    label->setObjectName(QStringLiteral("stateIcon%1").arg(index + 1));
    const Picture& picture = pictures.at(index);
    label->setPixmap(picture.pixmap);
    // The label gets exactly the picture's size, so that the mask, given in picture coordinates,
    // lies over the right pixels.
    if (!picture.pixmap.isNull())
        label->setFixedSize(picture.pixmap.size());
    if (!picture.mask.isEmpty())
        label->setMask(picture.mask);
    // An explicit hide keeps the layout from showing the new child by itself when the row is
    // already visible.
    label->hide();
    m_pHeaderGrid->addWidget(label, 0, 0, kCell);
    m_pStateIcons[index] = label;
    return label;
}

// Builds the command buttons in a panel that starts hidden, and two toggles that share one cell.
// Just one toggle is visible at a time, at first the one that opens the panel.
QGridLayout* KvProdLabel::BuildCommandsGrid()
{
    QWidget* panel = m_pHeaderPanel;
    m_pCommandsPanel = new QLabel(panel);
    m_pCommandsPanel->setObjectName("commandsPanel");
    m_pCommandsPanel->setMinimumSize(108, 30);
    BuildCommandButtons();
    m_pCommandsPanel->hide();

    // Read once for all rows.
    static const QIcon showIcon(":/images/links.png");
    static const QIcon hideIcon(":/images/rechts.png");
    auto makeToggle = [panel](const QIcon& icon, const char* name) {
        auto* button = new KvAppPushButton(panel);
        button->setObjectName(name);
        button->setIcon(icon);
        button->setLayoutDirection(Qt::LeftToRight);
        button->setMinimumWidth(90);
        return button;
    };
    m_pShowCommandsButton = makeToggle(showIcon, "showCommandsButton");
    m_pHideCommandsButton = makeToggle(hideIcon, "hideCommandsButton");
    m_pHideCommandsButton->hide();

    QGridLayout* grid = makeGrid(nullptr, QMargins(0, 0, 0, 0));
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 90);
    grid->setRowMinimumHeight(0, 32);
    grid->addWidget(m_pCommandsPanel, 0, 0, kCell);
    grid->addWidget(m_pShowCommandsButton, 0, 2, Qt::AlignCenter);
    grid->addWidget(m_pHideCommandsButton, 0, 2, Qt::AlignCenter);
    return grid;
}

QGridLayout* KvProdLabel::BuildSelectGrid()
{
    m_pSelectBox = new KvCheckBox(m_pHeaderPanel);
    m_pSelectBox->setObjectName("selectBox");
    m_pSelectBox->setChecked(m_pProduct->m_bUpdate);
    QGridLayout* grid = makeGrid(nullptr, QMargins(0, 0, 0, 0));
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 90);
    grid->addWidget(m_pSelectBox, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    return grid;
}

QLabel* KvProdLabel::BuildPathPanel()
{
    m_pPathPanel = makePanel(m_pFrameLabel, QColor(235, 235, 245));
    m_pPathPanel->setMinimumHeight(40);
    m_pPathCaption = new KvDefaultLabel(m_pPathPanel);
    m_pPathCaption->setObjectName("pathCaption");
    m_pPathEdit = new KvPathEdit(m_pPathPanel);
    KvDefaultEdit::ApplyLook(m_pPathEdit);
    m_pPathEdit->setObjectName("pathEdit");
    m_pPathEdit->setContentsMargins(6, 0, 0, 0);
    m_pChangeButton = new KvAppPushButton(m_pPathPanel);
    m_pChangeButton->setObjectName("changeButton");

    QGridLayout* grid = makeGrid(m_pPathPanel, QMargins(9, 0, 10, 0));
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_pPathCaption, 0, 0, kCell);
    grid->addWidget(m_pPathEdit, 0, 1, Qt::AlignVCenter);
    grid->addWidget(m_pChangeButton, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    return m_pPathPanel;
}

// Connects the controls and the product to the row. It must run once only, since a second run
// would double every connection.
void KvProdLabel::InitSlots()
{
    if (!m_pProduct)
        return;
    connect(m_pChangeButton, &QPushButton::clicked, this, &KvProdLabel::ClickedChangeButtonSlot);
    connect(m_pPathEdit, &QLineEdit::textChanged, this, &KvProdLabel::PathTextChangeSlot);
    // clicked() comes from the user only, not from setChecked(). ProductSetUpdateSlot() can
    // therefore set the box without calling back into SetUpdate().
    connect(m_pSelectBox, &QCheckBox::clicked, this, &KvProdLabel::ClickedCbUpdateSlot);
    connect(m_pProduct, &CProduct::SignalChangeInstallState, this, &KvProdLabel::ChangeInstallStateSlot);
    connect(m_pProduct, &CProduct::SignalUpdateChange, this, &KvProdLabel::ProductSetUpdateSlot);
    connect(m_pShowCommandsButton, &QPushButton::clicked, this, &KvProdLabel::ClickedShowCommandsButtonSlot);
    connect(m_pHideCommandsButton, &QPushButton::clicked, this, &KvProdLabel::ClickedHideCommandsButtonSlot);
}

// show() and hide() end up here as well. The flag keeps what was asked of this row, whereas
// isVisible() is also false while a parent is hidden.
void KvProdLabel::setVisible(bool visible)
{
    m_bVisible = visible;
    QWidget::setVisible(visible);
}

void KvProdLabel::SetRowWidth(int width)
{
    m_nRowWidth = width;
    setMinimumWidth(width);
}

void KvProdLabel::resizeEvent(QResizeEvent* event)
{
    // Puts the width from SetRowWidth() back as the minimum on every resize, so that another
    // minimum set in between does not last.
    setMinimumWidth(m_nRowWidth);
    QWidget::resizeEvent(event);
}

// Cycles and state ---------------------------------------------------------------------------------

void KvProdLabel::UpdateVersionLabel()
{
    // Writes both cycles into one line, for example "- installed ( V. 2401 R. 1 ), backup ( not
    // found ) -". An empty cycle leaves "not found" standing.
    if (!m_pProduct || !m_pCycleLabel)
        return;
    QString installed = translate("not found");
    const QString cycle = m_pProduct->GetCycleVersion();
    if (!cycle.isEmpty())
        installed = "V. " + cycle + " R. " + m_pProduct->m_strRevision;

    QString backup = translate("not found");
    // The cycle info folder was just resolved for the installed cycle; the backup lies beside it.
    const QString backCycle = m_pProduct->ReadBackCycleInfoVersion();
    if (!backCycle.isEmpty()) {
        // "unknown" is a marker word and is translated; a real cycle is shown as it is.
        const QString shown = backCycle == QLatin1String("unknown") ? translate("unknown") : backCycle;
        backup = "V. " + shown + " R. " + m_pProduct->m_strBackRevision;
    }
    m_pCycleLabel->setText("- " + translate("installed") + " ( " + installed + " ), " + translate("backup") +
                           " ( " + backup + " ) -");
    ShowValidity(cycle);
}

void KvProdLabel::ShowValidity(const QString& cycle)
{
    // The row is told its cycle many times; texts, dates and colour are made again only when the
    // cycle, the day or the language changed.
    const QDate today = CAiracCalendar::Today();
    // The separators keep the key from ever being empty, so the first call always fills the label
    // while m_strValidityShown is still empty.
    const QString key = cycle + '|' + today.toString(Qt::ISODate) + '|' + Application::GetLanguage();
    if (key != m_strValidityShown) {
        m_strValidityShown = key;
        const CCycleValidity validity = CCycleValidity::Of(cycle, today);
        m_pValidityLabel->setText(validity.Text());
        // The normal colour is read from the cycle label, because the validity label may still be
        // amber or red from the cycle shown before.
        KvStyle::SetWindowTextColor(
            m_pValidityLabel,
            validityColor(validity.m_eState, m_pCycleLabel->palette().color(QPalette::WindowText)));
        m_pValidityLabel->setToolTip(validity.ToolTip());
        m_pCycleLabel->setToolTip(validity.ToolTip());
    }
    // Measured even when the key is unchanged: a new revision or backup cycle alters the cycle
    // line without altering the key.
    MeasureNeededWidth();
}

// Adds up the width at which the cycle line fits uncut. With captions 60 wide and a cycle line of
// 400, that is 6 for the borders, 18 for the header margins, 70 for the caption column and 400, so
// 494. The borders and the 70 repeat numbers from InitWidgets() and BuildHeaderPanel() and must
// change together with them.
void KvProdLabel::MeasureNeededWidth()
{
    // The frame's borders, the header's margins, the caption column and the cycle line.
    const QMargins margins = m_pHeaderGrid->contentsMargins();
    const int captions = qMax(m_pDatasetCaption->sizeHint().width(), m_pCycleCaption->sizeHint().width());
    const int cycleLine = m_pCycleLabel->sizeHint().width() + m_pValidityLabel->sizeHint().width();
    m_nNeededWidth = 2 + 2 + 1 + 1 + margins.left() + margins.right() + qMax(70, captions) + cycleLine;
}

// Shows the icon of `state` and refreshes the cycle line. State 1 is index 0; a state outside 1 to
// st_nStateIconCount hides every icon and shows none.
void KvProdLabel::ChangeInstallStateSlot(ETVLProductInstallState state)
{
    if (!m_bInit)
        return;
    const int index = static_cast<int>(state) - 1;
    for (int i = 0; i < st_nStateIconCount; ++i) {
        // Icons not made yet are skipped here, so hiding never creates one.
        if (i != index && m_pStateIcons[i])
            m_pStateIcons[i]->hide();
    }
    if (index >= 0 && index < st_nStateIconCount)
        StateIcon(index)->show();
    UpdateVersionLabel();
}

// Paths ------------------------------------------------------------------------------------------

void KvProdLabel::InitProdProductPaths(const QString& path)
{
    if (m_pProduct)
        m_pProduct->InitNewProdPath(path);
}

// Besides testing the folder, this shows the product's present state and cycles again through
// ChangeInstallStateSlot().
bool KvProdLabel::CheckExistDir(const QString& path)
{
    if (!m_pProduct)
        return false;
    // QDir takes an empty path for the current directory, which exists, so an empty path has to be
    // ruled out first.
    const bool exists = !path.isEmpty() && QDir(path).exists();
    ChangeInstallStateSlot(m_pProduct->m_eInstallState);
    return exists;
}

void KvProdLabel::SetPathColor(bool bExists)
{
    if (m_pPathEdit)
        setTextColor(m_pPathEdit, bExists ? QColor(0, 100, 0) : QColor(255, 0, 0));
}

// Gives the path to store for the text in the edit. The row's own display text, or a text of two
// or more characters starting with '<', yields the product's stored path; anything else counts as
// a newly chosen folder.
QString KvProdLabel::GetProdPathLangUndep() const
{
    if (!m_pProduct)
        return QString();
    const QString text = m_pPathEdit->text();
    // The edit can only be changed through the folder dialog; any text the row put there itself is
    // the display form of the stored path and must not replace it (that would freeze a resolved
    // simulator folder into the product's path).
    if (text == m_strDisplayPath || (text.length() > 1 && text.startsWith('<')))
        return m_pProduct->m_strProductPath;
    return text;
}

// Runs whenever the edit's text changes, whether through the folder dialog or through
// TranslateSimPath(). In the second case GetProdPathLangUndep() returns the stored path, so the
// product's path stays the same.
void KvProdLabel::PathTextChangeSlot(QString text)
{
    Q_UNUSED(text)
    if (!m_pProduct)
        return;
    InitProdProductPaths(GetProdPathLangUndep());
    SetPathColor(CheckExistDir(m_pProduct->m_strNewProductPath));
    m_pProduct->UpdateCheckCycleVersion();
}

// Resolves the folder again, for instance after the category's folder changed. The display text is
// renewed last, because it has to follow the newly resolved path.
void KvProdLabel::UpdatePath()
{
    if (!m_pProduct)
        return;
    InitProdProductPaths(GetProdPathLangUndep());
    SetPathColor(CheckExistDir(m_pProduct->m_strNewProductPath));
    m_pProduct->UpdateCheckCycleVersion();
    TranslateSimPath();
}

void KvProdLabel::TranslateSimPath()
{
    if (!m_pProduct)
        return;
    // m_strDisplayPath must be set before the edit: setText() runs PathTextChangeSlot() at once,
    // and that slot compares the new text with it. In the other order the display text would be
    // taken for a chosen folder.
    m_strDisplayPath = m_pProduct->TranslateNewProdPath();
    m_pPathEdit->setText(m_strDisplayPath);
    ShowPathStart();
    UpdateVersionLabel();
}

void KvProdLabel::ClickedChangeButtonSlot()
{
    if (!m_pProduct)
        return;
    // The stored path may name a placeholder ("$SimPath/..."), which no dialog can open: the resolved
    // folder is offered where there is one.
    QString start = QStringLiteral("/");
    // The start folder is the resolved one, else the stored one, else "/" when nothing is stored.
    if (!m_pProduct->m_strProductPath.isEmpty())
        start = m_pProduct->m_strNewProductPath.isEmpty() ? m_pProduct->m_strProductPath
                                                          : m_pProduct->m_strNewProductPath;
    const QString folder = CFolderChooser::GetExistingDirectory(this, translate("Open Directory"), start);
    // An empty result means that the dialog was cancelled, and the path stays as it is.
    if (folder.isEmpty())
        return;
    // Nothing is stored here directly: the text change runs PathTextChangeSlot(), which hands the
    // folder to the product. Choosing the folder already shown changes no text and so does
    // nothing.
    m_pPathEdit->setText(folder);
    ShowPathStart();
}

void KvProdLabel::ShowPathStart()
{
    // A folder that fits shows from its beginning; a longer one is shortened in the middle.
    m_pPathEdit->setCursorPosition(0);
}

// Selection and commands -----------------------------------------------------------------------------

void KvProdLabel::ClickedCbUpdateSlot()
{
    // Passes the user's click on to the product. The opposite way, from product to box, is
    // ProductSetUpdateSlot().
    if (m_pProduct)
        m_pProduct->SetUpdate(m_pSelectBox->checkState() == Qt::Checked);
}

void KvProdLabel::ProductSetUpdateSlot()
{
    if (m_pProduct)
        m_pSelectBox->setChecked(m_pProduct->m_bUpdate);
}

void KvProdLabel::BuildCommandButtons()
{
    // Keeps a second call from adding another set of buttons and another layout to the panel.
    if (m_pUpdateCommand)
        return;
    m_pUpdateCommand = new SystemButton(":/images/update_gr.png", ":/images/update_bl.png", m_pCommandsPanel);
    m_pUpdateCommand->setObjectName("updateCommand");
    m_pResetCommand = new SystemButton(":/images/reset_gr.png", ":/images/reset_bl.png", m_pCommandsPanel);
    m_pResetCommand->setObjectName("resetCommand");
    m_pRemoveBackupCommand =
        new SystemButton(":/images/remove_backup_gr.png", ":/images/remove_backup_bl.png", m_pCommandsPanel);
    m_pRemoveBackupCommand->setObjectName("removeBackupCommand");
    QGridLayout* panelGrid = makeGrid(m_pCommandsPanel, QMargins(0, 4, 0, 0));
    panelGrid->setRowMinimumHeight(0, 30);
    panelGrid->addWidget(m_pUpdateCommand, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    panelGrid->addWidget(m_pResetCommand, 0, 2, Qt::AlignLeft | Qt::AlignTop);
    panelGrid->addWidget(m_pRemoveBackupCommand, 0, 4, Qt::AlignLeft | Qt::AlignTop);
    connect(m_pUpdateCommand, &SystemButton::clicked, this, &KvProdLabel::ClickedUpdateSlot);
    connect(m_pResetCommand, &SystemButton::clicked, this, &KvProdLabel::ClickedResetSlot);
    connect(m_pRemoveBackupCommand, &SystemButton::clicked, this, &KvProdLabel::ClickedRemoveBackupSlot);
    SetCommandToolTips();
}

void KvProdLabel::SetCommandToolTips()
{
    // Both BuildCommandButtons() and retranslate() call this; the three buttons are made together,
    // so testing the first is enough.
    if (!m_pUpdateCommand)
        return;
    m_pUpdateCommand->setToolTip(translate("Update"));
    m_pResetCommand->setToolTip(translate("Reset"));
    m_pRemoveBackupCommand->setToolTip(translate("remove backup files"));
}

void KvProdLabel::ClickedShowCommandsButtonSlot()
{
    if (!m_pProduct)
        return;
    // One toggle is hidden before the other is shown, because both lie in the same cell.
    m_pShowCommandsButton->hide();
    m_pHideCommandsButton->show();
    m_pCommandsPanel->show();
}

void KvProdLabel::ClickedHideCommandsButtonSlot()
{
    if (!m_pProduct)
        return;
    m_pHideCommandsButton->hide();
    m_pShowCommandsButton->show();
    m_pCommandsPanel->hide();
}

void KvProdLabel::ClickedUpdateSlot()
{
    // The three command slots only pass the product on; without a data model a click does nothing.
    if (m_pProduct && m_pDataModel)
        m_pDataModel->RunUpdateAddOnDatasets(m_pProduct);
}

void KvProdLabel::ClickedResetSlot()
{
    if (m_pProduct && m_pDataModel)
        m_pDataModel->RunReset(m_pProduct);
}

void KvProdLabel::ClickedRemoveBackupSlot()
{
    if (m_pProduct && m_pDataModel)
        m_pDataModel->RunRemoveBackup(m_pProduct);
}

// Texts ------------------------------------------------------------------------------------------

void KvProdLabel::retranslate()
{
    // Sets every text of the row again. InitWidgets() also uses it for the first filling, so all
    // controls must be built before it runs.
    if (!m_pProduct)
        return;
    m_pPathCaption->setText(translate("Path:"));
    m_pChangeButton->setText(translate("Change"));
    m_pSelectBox->setText(translate("select"));
    m_pDatasetCaption->setText(translate("Dataset:"));
    // Also switched, so that a row never mixes two languages.
    m_pCycleCaption->setText(translate("Cycle:"));
    // The category's name itself serves as the translation key. The temporary byte array lives
    // until the end of the statement, so the pointer stays valid during the call.
    m_pCategoryLabel->setText("(" + translate(m_pProduct->m_strCategory.toLatin1().constData()) + ")");
    SetCommandToolTips();
    m_pShowCommandsButton->setText(translate(kCommands));
    m_pHideCommandsButton->setText(translate(kCommands));
    // Renews the display path and the cycle line, whose words depend on the language; the stored
    // path is not touched.
    TranslateSimPath();
}

void KvProdLabel::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so the row follows a language
    // switch without being told separately.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
