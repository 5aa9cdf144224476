#include "ui/DlgKVSettings.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLocale>

#include <algorithm>

#include "core/Application.h"
#include "model/CDataModel.h"
#include "ui/wdgBackupLocal.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvComboBox.h"
#include "ui/widgets/KvPushButton.h"

namespace {
constexpr int kDialogWidth = 500;
constexpr int kExtraHeight = 180;
constexpr int kGroupMinHeight = 110;
constexpr int kLanguageBoxMinWidth = 200;
// Room beside a run button's text, so it does not touch the button's edges.
constexpr int kButtonTextRoom = 16;

// A language's own name for itself without a regional variant ("English", not "American English"):
// the world-wide form of the language where Qt has one, with a capital first letter.
QString NativeLanguageName(const QLocale& locale)
{
    const QLocale world(locale.language(), QLocale::World);
    QString name = (world.language() == locale.language() ? world : locale).nativeLanguageName();
    if (!name.isEmpty())
        name.replace(0, 1, locale.toUpper(name.left(1)));
    return name;
}

// "Deutsch (Deutschland)", "English (United States)": each language named in its own language, so
// that a user finds theirs whatever language is shown.
QString LanguageItemText(const QString& name)
{
    const QLocale locale(name);
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    const QString territory = locale.nativeTerritoryName();
#else
    const QString territory = locale.nativeCountryName();
#endif
    return NativeLanguageName(locale) + " (" + territory + ")";
}
} // namespace

DlgKVSettings::DlgKVSettings(QWidget* parent) : DlgBase(parent) {}

DlgKVSettings::~DlgKVSettings() = default;

void DlgKVSettings::Init(CDataModel* model, const QString& title)
{
    DlgBase::Init(model, title);
    InitCtrls();
    InitSlots();
}

void DlgKVSettings::InitCtrls()
{
    resize(kDialogWidth, m_sizeDlg.height() + kExtraHeight);
    const int half = HalfWidth();

    m_pLanguageCmb = new KvComboBox(this);
    m_pLanguageLabel = new QLabel(this);
    m_pProgramAutoCheck = new KvCheckBox(this);
    m_pDatasetAutoCheck = new KvCheckBox(this);
    m_pProgramRunButton = new KvPushButton(this);
    m_pDatasetRunButton = new KvPushButton(this);
    m_pRestoreButton = new KvPushButton(this);
    m_pProgramGroup = new QGroupBox(this);
    m_pDatasetGroup = new QGroupBox(this);
    m_pBackupLocal = new wdgBackupLocal(this);
    m_pBackupLocal->Init(m_pDataModel);
    m_pLanguageCmb->setObjectName("languageCmb");
    m_pProgramAutoCheck->setObjectName("programAutoCheck");
    m_pDatasetAutoCheck->setObjectName("datasetAutoCheck");
    m_pProgramRunButton->setObjectName("programRunButton");
    m_pDatasetRunButton->setObjectName("datasetRunButton");
    m_pRestoreButton->setObjectName("restoreButton");

    auto* outer = new QGridLayout(m_pContentLabel);
    outer->setSpacing(0);
    outer->setContentsMargins(8, 0, 10, 0);
    for (int row = 0; row <= 4; ++row)
        outer->setRowStretch(row, row == 4 ? 1 : 0);
    outer->setRowMinimumHeight(2, 10);

    auto* language = new QGridLayout;
    language->setSpacing(0);
    language->setContentsMargins(30, 0, 0, 5);
    language->setColumnMinimumWidth(0, 80);
    language->setColumnMinimumWidth(1, 10);
    const Qt::Alignment languageAlign = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
    language->addWidget(m_pLanguageLabel, 0, 0, languageAlign);
    m_pLanguageCmb->setMinimumWidth(kLanguageBoxMinWidth);
    language->addWidget(m_pLanguageCmb, 0, 2, languageAlign);
    outer->addLayout(language, 0, 0, Qt::AlignTop | Qt::AlignRight);

    auto* groups = new QGridLayout;
    groups->setSpacing(0);
    groups->setContentsMargins(0, 5, 0, 0);
    groups->setColumnMinimumWidth(0, half + 3);
    LayoutGroup(m_pProgramGroup, m_pProgramAutoCheck, m_pProgramRunButton);
    LayoutGroup(m_pDatasetGroup, m_pDatasetAutoCheck, m_pDatasetRunButton);
    groups->addWidget(m_pProgramGroup, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    groups->addWidget(m_pDatasetGroup, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    outer->addLayout(groups, 1, 0, Qt::AlignLeft | Qt::AlignTop);

    outer->addWidget(m_pRestoreButton, 3, 0);
    outer->addWidget(m_pBackupLocal, 4, 0);

    if (m_pDataModel) {
        m_pProgramAutoCheck->setChecked(m_pDataModel->m_bTrevolanAutoUpdate);
        m_pDatasetAutoCheck->setChecked(m_pDataModel->m_bDSAutoUpdate);
        // A program search started earlier and not yet handled keeps its button disabled.
        m_pProgramRunButton->setEnabled(!m_pDataModel->m_TVLVersion.m_DownloadManager.isBusy());
    }
    retranslate();
    InitLangCmb();
}

int DlgKVSettings::HalfWidth() const
{
    // Half of the width inside the frame's own margins, so the two groups fill it without widening it.
    const QMargins frame = m_pBackgroundLabel->layout()->contentsMargins();
    return (kDialogWidth - frame.left() - frame.right()) / 2;
}

void DlgKVSettings::LayoutGroup(QGroupBox* group, QCheckBox* check, KvPushButton* button)
{
    group->setMinimumHeight(kGroupMinHeight);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(0);
    grid->setContentsMargins(10, 15, 10, 10);
    grid->addWidget(check, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(button, 2, 0, Qt::AlignLeft | Qt::AlignTop);
}

void DlgKVSettings::FitWidths()
{
    // The groups share the width evenly, but never so narrow that a text of the current language
    // is cut off; a dialog already shown grows to its new content.
    const int half = HalfWidth();
    for (KvPushButton* button : {m_pProgramRunButton, m_pDatasetRunButton}) {
        button->setMinimumWidth(0);
        button->setMinimumWidth(qMax(half - 43, button->sizeHint().width() + kButtonTextRoom));
    }
    for (QGroupBox* group : {m_pProgramGroup, m_pDatasetGroup}) {
        group->setMinimumWidth(0);
        group->setMinimumWidth(qMax(half - 21, group->minimumSizeHint().width()));
    }
    if (!isVisible())
        return;
    // The content's new minimum reaches the frame's layout only once the content layout has run.
    QLayout* content = m_pContentLabel->layout();
    content->setSizeConstraint(QLayout::SetMinimumSize);
    content->invalidate();
    content->activate();
    QLayout* layout = m_pBackgroundLabel->layout();
    layout->invalidate();
    layout->activate();
    const QSize grown = size().expandedTo(layout->totalMinimumSize());
    if (grown != size())
        resize(grown);
}

QList<QPair<QString, QString>> DlgKVSettings::LanguageItems(const QStringList& names)
{
    // Sorted by what the box shows, so the order is the same in every run and every language.
    QList<QPair<QString, QString>> items;
    for (const QString& name : names)
        items.append({LanguageItemText(name), name});
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        const int order = QString::localeAwareCompare(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    return items;
}

void DlgKVSettings::InitLangCmb()
{
    int current = -1;
    const QList<QPair<QString, QString>> items = LanguageItems(Application::availableLanguages());
    for (const auto& item : items) {
        const QString& text = item.first;
        const QString& name = item.second;
        auto* action = new QAction(text, this);
        action->setCheckable(true);
        action->setData(name);
        m_pLanguageCmb->addItem(QIcon(), text, QVariant::fromValue(static_cast<QObject*>(action)));
        if (name == Application::GetLanguage())
            current = m_pLanguageCmb->count() - 1;
    }
    // Connected before the current item is chosen: opening the dialog in a language other than the
    // first item's sets that same language again, which changes nothing.
    connect(m_pLanguageCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DlgKVSettings::handleSelectionChanged);
    if (m_pLanguageCmb->count() > 0)
        m_pLanguageCmb->setCurrentIndex(current < 0 ? 0 : current);
}

void DlgKVSettings::InitSlots()
{
    connect(m_pProgramRunButton, &QPushButton::clicked, this, &DlgKVSettings::ClickedTrevolanRunUpdate);
    connect(m_pDatasetRunButton, &QPushButton::clicked, this, &DlgKVSettings::ClickedAddOnDatasetsRunUpdate);
    connect(m_pRestoreButton, &QPushButton::clicked, this, &DlgKVSettings::ClickedRestoreTVLDefaultSettings);
    if (m_pDataModel)
        connect(m_pDataModel, &CDataModel::SignalDownloadVersionFinished, this,
                &DlgKVSettings::DownlodVersionTxtFinishedSlot);
}

void DlgKVSettings::setLanguage(QAction* action)
{
    if (action)
        Application::setLanguage(action->data().toString());
}

void DlgKVSettings::handleSelectionChanged(int index)
{
    auto* action = qobject_cast<QAction*>(m_pLanguageCmb->itemData(index, Qt::UserRole).value<QObject*>());
    setLanguage(action);
}

void DlgKVSettings::ClickedTrevolanRunUpdate()
{
    if (!m_pDataModel)
        return;
    // Disabled first: the search may open its dialog (and return) before this line is reached again.
    m_pProgramRunButton->setEnabled(false);
    m_pDataModel->RunUpdateTrevolan();
}

void DlgKVSettings::DownlodVersionTxtFinishedSlot()
{
    m_pProgramRunButton->setEnabled(true);
}

void DlgKVSettings::ClickedAddOnDatasetsRunUpdate()
{
    if (m_pDataModel)
        m_pDataModel->RunUpdateAddOnDatasets(nullptr);
}

void DlgKVSettings::ClickedRestoreTVLDefaultSettings()
{
    if (!m_pDataModel)
        return;
    m_pRestoreButton->setEnabled(false);
    m_pDataModel->RestoreTVLDefaultSettings();
}

void DlgKVSettings::ApplyOk()
{
    UpdateProps();
}

void DlgKVSettings::UpdateProps()
{
    if (!m_pDataModel)
        return;
    m_pDataModel->m_bTrevolanAutoUpdate = m_pProgramAutoCheck->isChecked();
    m_pDataModel->m_bDSAutoUpdate = m_pDatasetAutoCheck->isChecked();
}

void DlgKVSettings::CloseDlg(bool)
{
    if (m_pDataModel)
        m_pDataModel->m_DSVersion.StopZipBackProcess();
}

void DlgKVSettings::retranslate()
{
    DlgBase::retranslate();
    if (!m_pLanguageLabel)
        return; // the frame retranslates before the controls exist
    m_pLanguageLabel->setText(translate("Language:"));
    m_pProgramAutoCheck->setText(translate("auto update"));
    m_pDatasetAutoCheck->setText(translate("auto update"));
    m_pProgramRunButton->setText(translate("run updater manually"));
    m_pDatasetRunButton->setText(translate("run updater manually"));
    m_pProgramGroup->setTitle(translate("Trevolan Update-Manager"));
    m_pDatasetGroup->setTitle(translate("AddOn-Dataset Update-Manager"));
    m_pRestoreButton->setText(translate("Restore Trevolan default settings"));
    m_pBackupLocal->retranslate();
    FitWidths();
}
