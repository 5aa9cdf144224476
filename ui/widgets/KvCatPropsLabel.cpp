/*
 * Shows one category's name and folder, colours the folder by whether it passes the category's
 * check, and offers other installs for it. UpdateCategory is the centre: it stores the category,
 * fills the path row and has UpdateInstallOffers rebuild the drop-down and the notice. The Change
 * button, the notice's button and the drop-down all end in UseFolder, which writes the folder
 * straight into the category and emits UpdatePath. The search button lets the model fill the
 * folders and then refreshes the panel. Init must run before the controls are used; m_bInit guards
 * the methods that can be called earlier.
 */
#include "ui/widgets/KvCatPropsLabel.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>

#include <algorithm>

#include "core/CMessageBox.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CSimulatorDiscovery.h"
#include "model/CXPlaneInstallList.h"
#include "ui/CFolderChooser.h"
#include "ui/widgets/KvAppPushButton.h"
#include "ui/widgets/KvComboBox.h"
#include "ui/widgets/KvElidedLabel.h"
#include "ui/widgets/KvPathEdit.h"
#include "ui/widgets/KvStyle.h"

namespace {
// Wide enough that the title bar and its rules always span the panel.
const int kRuleWidth = 3000;
// The panel's height without the notice row.
const int kMinimumHeight = 110;
// The space between the path row and the notice row.
const int kNoticeGap = 6;

void setTextColor(QWidget* widget, const QColor& color)
{
    // Works on a copy of the widget's palette, so its other colours stay; Text is the role a line
    // edit draws its text with.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// "X-Plane 12 found at /Applications/X-Plane 12".
QString foundText(const QString& category, const QString& folder)
{
    // Both values go into a single arg() call, so a "%2" inside the first could not be taken for a
    // placeholder.
    return KvAtom::translate("%1 found at %2")
        .arg(KvAtom::translate(category.toLatin1().constData()), QDir::toNativeSeparators(folder));
}
// An install in the drop-down: its folder's name ("X-Plane 12 Beta"), or the whole folder where another
// install has a folder of the same name; the whole folder is always in the item's tool tip.
QString installLabel(const QString& install, const QStringList& installs)
{
    const QString name = QFileInfo(install).fileName();
    const auto sameName = [&name](const QString& other) { return QFileInfo(other).fileName() == name; };
    // The install is itself in the list, so a count of 1 means its name is unique. With
    // "/a/X-Plane 12" and "/b/X-Plane 12" the count is 2 and both show the whole folder. A path
    // that ends in a slash has no file name and is shown whole too.
    if (name.isEmpty() || std::count_if(installs.begin(), installs.end(), sameName) > 1)
        return QDir::toNativeSeparators(install);
    return name;
}
} // namespace

KvCatPropsLabel::KvCatPropsLabel(QWidget* parent, CCategory* category) : QLabel(parent), m_pCategory(category)
{
    // Before Init this just records the category and its name, since no controls exist yet.
    UpdateCategory(category);
}

void KvCatPropsLabel::Init()
{
    InitCtrls();
    connect(m_pChangeButton, &QPushButton::clicked, this, &KvCatPropsLabel::ClickedChangeButtonSlot);
    connect(m_pPathEdit, &QLineEdit::textChanged, this, &KvCatPropsLabel::PathTextChangeSlot);
    connect(m_pFindButton, &QPushButton::clicked, this, &KvCatPropsLabel::ClickedFindSimulatorsSlot);
    connect(m_pUseButton, &QPushButton::clicked, this, &KvCatPropsLabel::ClickedUseInstallSlot);
    // activated is emitted for a choice by the user and not for changes made in code, so refilling
    // the drop-down never stores a folder.
    connect(m_pInstallsCmb, QOverload<int>::of(&QComboBox::activated), this,
            &KvCatPropsLabel::ChosenInstallSlot);
    // Set before the two calls below, which would otherwise return without filling the controls.
    m_bInit = true;
    UpdateCategory(m_pCategory);
    retranslate();
}

void KvCatPropsLabel::InitCtrls()
{
    setStyleSheet("background-color: rgb(240, 240, 250)");
    setMinimumHeight(kMinimumHeight);

    m_pMainGrid = new QGridLayout(this);
    m_pMainGrid->setSpacing(0);
    m_pMainGrid->setContentsMargins(0, 0, 0, 0);
    m_pMainGrid->setRowStretch(1, 1);
    m_pMainGrid->addLayout(BuildTitleGrid(), 0, 0);
    m_pMainGrid->addLayout(BuildBodyGrid(), 1, 0);
}

QGridLayout* KvCatPropsLabel::BuildTitleGrid()
{
    auto* topRule = new QLabel(this);
    topRule->setStyleSheet("background-color: rgb(28, 28, 34)");
    topRule->setFixedHeight(1);

    m_pTitleBar = new QLabel(this);
    m_pTitleBar->setObjectName("titleBar");
    m_pTitleBar->setContentsMargins(15, 5, 8, 5);
    m_pTitleBar->setStyleSheet("background-color: rgb(195, 195, 205)");

    m_pBottomRule = new QLabel(this);
    m_pBottomRule->setStyleSheet("background-color: rgb(128, 128, 134)");
    m_pBottomRule->setFixedHeight(1);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<QLabel*> parts = {topRule, m_pTitleBar, m_pBottomRule};
    for (int row = 0; row < parts.size(); ++row) {
        parts[row]->setMinimumWidth(kRuleWidth);
        grid->addWidget(parts[row], row, 0, Qt::AlignLeft);
    }
    return grid;
}

QGridLayout* KvCatPropsLabel::BuildBodyGrid()
{
    m_pNameCaption = new QLabel(this);
    m_pNameCaption->setContentsMargins(5, 10, 10, 0);
    m_pNameValue = new QLabel(this);
    m_pNameValue->setObjectName("nameValue");
    m_pNameValue->setContentsMargins(10, 10, 10, 0);
    m_pPathCaption = new QLabel(this);
    m_pPathCaption->setObjectName("pathCaption");
    m_pPathCaption->setContentsMargins(5, 10, 10, 10);
    m_pPathEdit = new KvPathEdit(this);
    m_pPathEdit->setObjectName("pathEdit");
    // Disabled, so the folder cannot be typed; its text is set from code.
    m_pPathEdit->setEnabled(false);
    m_pPathEdit->setContentsMargins(10, 0, 20, 0);
    m_pChangeButton = new KvAppPushButton(this);
    m_pChangeButton->setObjectName("changeButton");
    m_pChangeButton->setContentsMargins(10, 10, 10, 10);
    // Has to come before the grid, which places the controls made there.
    BuildInstallCtrls();

    // Columns: caption, value, the drop-down of installs, the buttons.
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(10, 0, 15, 10);
    grid->setColumnMinimumWidth(0, 40);
    grid->setColumnMinimumWidth(1, 80);
    grid->setColumnMinimumWidth(3, 60);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->addWidget(m_pNameCaption, 0, 0);
    grid->addWidget(m_pNameValue, 0, 1);
    grid->addWidget(m_pFindButton, 0, 3);
    grid->addWidget(m_pPathCaption, 1, 0);
    grid->addWidget(m_pPathEdit, 1, 1);
    grid->addWidget(m_pInstallsCmb, 1, 2);
    grid->addWidget(m_pChangeButton, 1, 3);
    // Spans the value and drop-down columns, leaving the last one for the button that accepts the
    // offer.
    grid->addWidget(m_pOfferNotice, 2, 1, 1, 2);
    grid->addWidget(m_pUseButton, 2, 3);
    return grid;
}

void KvCatPropsLabel::BuildInstallCtrls()
{
    m_pFindButton = new KvAppPushButton(this);
    m_pFindButton->setObjectName("findSimulatorsButton");
    m_pInstallsCmb = new KvComboBox(this);
    m_pInstallsCmb->setObjectName("installsCmb");
    m_pInstallsCmb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // An item can be a whole folder, so the width that follows the contents needs a limit.
    m_pInstallsCmb->setMaximumWidth(320);
    m_pInstallsCmb->hide();
    m_pOfferNotice = new KvElidedLabel(this);
    m_pOfferNotice->setObjectName("offerNotice");
    m_pOfferNotice->setContentsMargins(10, 0, 10, 0);
    KvStyle::SetWindowTextColor(m_pOfferNotice, QColor(150, 70, 0));
    // A long folder never widens the window: it is shortened in the middle, the whole text is in the
    // tool tip.
    m_pOfferNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pOfferNotice->hide();
    m_pUseButton = new KvAppPushButton(this);
    m_pUseButton->setObjectName("useInstallButton");
    m_pUseButton->hide();
}

void KvCatPropsLabel::UpdateCategory(CCategory* category)
{
    m_strName.clear();
    // Must be set before the path edit gets its new text: textChanged runs PathTextChangeSlot,
    // which writes into m_pCategory, and a stale pointer would put the new folder into the
    // previous category.
    m_pCategory = category;
    if (!category) {
        // Nothing of another category's installs stays on offer.
        if (m_bInit)
            UpdateInstallOffers();
        return;
    }
    m_strName = category->m_strName;
    if (!m_bInit)
        return;
    // "All" and "Selected" have no folder of their own, so their path row is hidden.
    const bool hasFolder = CheckStdCategory();
    m_pPathCaption->setVisible(hasFolder);
    m_pPathEdit->setVisible(hasFolder);
    m_pChangeButton->setVisible(hasFolder);
    // Setting the same text emits no change, so the colour is refreshed here as well.
    m_pPathEdit->setText(category->m_strPath);
    CheckCategoryDir();
    UpdateInstallOffers();
}

void KvCatPropsLabel::UpdateInstallOffers()
{
    // A category without a folder gets an empty list, which also hides the drop-down.
    const QStringList installs =
        m_pCategory && CheckStdCategory() ? CSimulatorDiscovery::ValidInstalls(*m_pCategory) : QStringList();
    m_strOfferedInstall =
        m_pCategory ? CSimulatorDiscovery::OfferedInstall(*m_pCategory, installs) : QString();
    FillInstallsCmb(installs);

    const bool bOffer = !m_strOfferedInstall.isEmpty();
    SetNoticeText();
    m_pOfferNotice->setVisible(bOffer);
    m_pUseButton->setVisible(bOffer);
    // The notice adds a row: the panel grows by it rather than squeezing the rows above.
    const int nHeight = kMinimumHeight + (bOffer ? m_pUseButton->height() + kNoticeGap : 0);
    // With an offer the height is 110 + 20 + 6 = 136, without one 110. The signal is sent only
    // when the value differs, so going from one category with an offer to another with an offer
    // sends none.
    if (nHeight != minimumHeight()) {
        setMinimumHeight(nHeight);
        emit SignalHeightChanged();
    }
}

void KvCatPropsLabel::FillInstallsCmb(const QStringList& installs)
{
    m_pInstallsCmb->clear();
    // A single install leaves nothing to choose, so the drop-down needs at least two.
    m_pInstallsCmb->setVisible(installs.size() >= 2);
    if (installs.size() < 2)
        return;
    // The drop-down always shows the folder in use, also one the lists do not name.
    const QString current = m_pCategory->m_strPath;
    QStringList items = installs;
    const bool bListed = std::any_of(installs.begin(), installs.end(), [&current](const QString& install) {
        return CSimulatorDiscovery::SameFolder(install, current);
    });
    // With installs A and B listed and C in use, the items become C, A, B and C is made current
    // below.
    if (!current.isEmpty() && !bListed)
        items.prepend(current);
    for (const QString& item : items) {
        // The label is compared with all items, the prepended folder included. The full folder
        // goes along as item data, because the label may be just its last part.
        m_pInstallsCmb->addItem(installLabel(item, items), item);
        m_pInstallsCmb->setItemData(m_pInstallsCmb->count() - 1, QDir::toNativeSeparators(item),
                                    Qt::ToolTipRole);
        if (CSimulatorDiscovery::SameFolder(item, current))
            m_pInstallsCmb->setCurrentIndex(m_pInstallsCmb->count() - 1);
    }
}

void KvCatPropsLabel::SetNoticeText()
{
    // Runs for a new offer and for a new language, as the sentence contains translated parts;
    // without an offer it clears both text and tool tip.
    const QString text =
        m_strOfferedInstall.isEmpty() ? QString() : foundText(m_strName, m_strOfferedInstall);
    m_pOfferNotice->setText(text);
    m_pOfferNotice->setToolTip(text);
}

bool KvCatPropsLabel::CheckStdCategory() const
{
    // Compares untranslated names. An empty name passes as well, so callers that may have no
    // category test the pointer too.
    return m_strName != "All" && m_strName != "Selected";
}

bool KvCatPropsLabel::CheckCategoryDir()
{
    // No category counts as a failed check and gives red text.
    const bool ok = m_pCategory && m_pCategory->CheckPath();
    if (m_pPathEdit)
        setTextColor(m_pPathEdit, ok ? QColor(0, 100, 0) : QColor(255, 0, 0));
    return ok;
}

void KvCatPropsLabel::ChangeSelectedCategorySlot(CCategory* category)
{
    UpdateCategory(category);
    // UpdateCategory does not touch the name label; this fills it from the new m_strName.
    retranslate();
}

void KvCatPropsLabel::ClickedChangeButtonSlot()
{
    if (!m_pCategory)
        return;
    const QString start = m_pCategory->m_strPath.isEmpty() ? QStringLiteral("/home") : m_pCategory->m_strPath;
    const QString folder = CFolderChooser::GetExistingDirectory(this, translate("Open Directory"), start);
    // An empty result leaves the category's folder as it is.
    if (folder.isEmpty())
        return;
    UseFolder(folder);
}

void KvCatPropsLabel::UseFolder(const QString& folder)
{
    m_pPathEdit->setText(folder);
    // The same folder chosen again changes no text; it is stored and checked all the same.
    PathTextChangeSlot(folder);
    // Sent after the folder is stored, so listeners find the new path in the category.
    emit UpdatePath();
    // ClickedUseInstallSlot passes m_strOfferedInstall itself by reference and this call
    // overwrites it, so `folder` must not be read afterwards.
    UpdateInstallOffers();
}

void KvCatPropsLabel::ClickedUseInstallSlot()
{
    if (m_pCategory && !m_strOfferedInstall.isEmpty())
        UseFolder(m_strOfferedInstall);
}

void KvCatPropsLabel::ChosenInstallSlot(int index)
{
    const QString folder = m_pInstallsCmb->itemData(index).toString();
    // Picking the folder already in use does nothing here, whereas the Change button stores and
    // announces it again.
    if (m_pCategory && !folder.isEmpty() && !CSimulatorDiscovery::SameFolder(folder, m_pCategory->m_strPath))
        UseFolder(folder);
}

void KvCatPropsLabel::ClickedFindSimulatorsSlot()
{
    if (!m_pDataModel)
        return;
    const QList<CCategory*> filled = m_pDataModel->FindSimulators();
    // The category on show may be among those just filled, so its path, colour and offers are
    // refreshed before listeners are told.
    UpdateCategory(m_pCategory);
    if (!filled.isEmpty())
        emit UpdatePath();
    QStringList lines;
    for (const CCategory* category : filled)
        lines << foundText(category->m_strName, category->m_strPath);
    // Nothing filled gives one line naming the folder that was searched; otherwise there is one
    // line for each filled category.
    if (lines.isEmpty())
        lines << translate("No new X-Plane install found in %1.")
                     .arg(QDir::toNativeSeparators(CXPlaneInstallList::ListFolder()));
    CMessageBox::Information(this, translate("Find simulators"), lines.join("\n"));
}

void KvCatPropsLabel::PathTextChangeSlot(QString text)
{
    if (!m_pCategory)
        return;
    // Runs for each change of the edit's text, which keeps the category's folder equal to what is
    // shown.
    m_pCategory->m_strPath = text;
    CheckCategoryDir();
}

void KvCatPropsLabel::retranslate()
{
    if (!m_bInit)
        return;
    m_pTitleBar->setText(translate("Category-Properties"));
    m_pNameValue->setText(translate(m_strName.toLatin1().constData()));
    m_pNameCaption->setText(translate("Name:"));
    m_pPathCaption->setText(translate("Path:"));
    m_pChangeButton->setText(translate("Change"));
    m_pFindButton->setText(translate("Find simulators"));
    m_pUseButton->setText(translate("Use this folder"));
    m_pInstallsCmb->setToolTip(translate("Installs listed by X-Plane's installer"));
    // The notice is put together from translated pieces, so it is rebuilt for the same offer.
    SetNoticeText();
}

void KvCatPropsLabel::changeEvent(QEvent* event)
{
    // A language change that arrives before Init is harmless, since retranslate() returns early;
    // Init sets the texts itself.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}
