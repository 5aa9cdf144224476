/*
 * Offers two actions on the local data set store, writing it to a backup archive and loading such
 * an archive back, and shows how each run ends. Init ties the page to the model's CDSVersion
 * engine, and until then the buttons do nothing. A click picks a file, puts the page into its busy
 * state and hands the path to the engine. The run ends in one of the two finished slots, reached
 * through the engine's signal or called directly when the engine refuses the start, and both slots
 * go through Stop, which releases the buttons.
 */
#include "ui/wdgBackupLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QStandardPaths>

#include "core/Application.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "ui/CFileChooser.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
constexpr int kButtonMinWidth = 207;
constexpr int kProgressMinHeight = 16;
// Must match how deep Application::st_strAppPath lies below the folder in which a portable copy's
// file dialogs open.
constexpr int kFolderLevelsUp = 4;
} // namespace

wdgBackupLocal::wdgBackupLocal(QWidget* parent)
    : QWidget(parent), m_pInfoLabel(new KvDefaultLabel(this)), m_pCreateButton(new KvPushButton(this)),
      m_pLoadButton(new KvPushButton(this)), m_pMessageLabel(new KvMessageLabel(this)),
      m_pProgressBar(new QProgressBar(this)), m_pGroupBox(new QGroupBox(this))
{
    m_pInfoLabel->setWordWrap(true);
    m_pCreateButton->setMinimumWidth(kButtonMinWidth);
    m_pLoadButton->setMinimumWidth(kButtonMinWidth);
    m_pCreateButton->setObjectName("createBackupButton");
    m_pLoadButton->setObjectName("loadBackupButton");
    m_pMessageLabel->setObjectName("backupMessageLabel");
    m_pMessageLabel->setWordWrap(true);

    // The bar only shows progress; it takes no input.
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
    m_pProgressBar->setMinimumHeight(kProgressMinHeight);
    m_pProgressBar->setContentsMargins(0, 0, 0, 0);
    m_pProgressBar->setStyleSheet("border: 2px solid grey; border-radius: 5px; text-align: center;");

    auto* page = new QGridLayout(this);
    page->setSpacing(0);
    page->setContentsMargins(0, 10, 0, 10);
    page->addWidget(m_pGroupBox, 0, 0);

    auto* group = new QGridLayout(m_pGroupBox);
    group->setSpacing(0);
    group->setContentsMargins(10, 10, 8, 15);
    // Even rows hold the widgets and odd rows are gaps; row 1 alone stretches, so spare height
    // goes between the info text and the buttons.
    for (int row = 0; row <= 6; ++row)
        group->setRowStretch(row, row == 1 ? 1 : 0);
    group->setRowMinimumHeight(1, 5);
    group->setRowMinimumHeight(3, 5);
    group->setRowMinimumHeight(5, 5);
    group->addWidget(m_pInfoLabel, 0, 0);
    // Both buttons share cell (2, 0) and are kept apart only by their left and right alignment.
    group->addWidget(m_pCreateButton, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    group->addWidget(m_pLoadButton, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    group->addWidget(m_pMessageLabel, 4, 0);
    group->addWidget(m_pProgressBar, 6, 0);

    connect(m_pCreateButton, &QPushButton::clicked, this, &wdgBackupLocal::ClickedCreateBackup);
    connect(m_pLoadButton, &QPushButton::clicked, this, &wdgBackupLocal::ClickedLoadBackup);
    retranslate();
}

wdgBackupLocal::~wdgBackupLocal() = default;

// Call it once per page, since a second call would connect the slots again and run them twice per
// signal. The engine is a member of the model, so the model must outlive the clicks made here.
void wdgBackupLocal::Init(CDataModel* model)
{
    m_pDataModel = model;
    m_pDSVersion = model ? &model->m_DSVersion : nullptr;
    if (!m_pDSVersion)
        return;
    m_pMessageLabel->SetLog(&m_pDSVersion->m_Log);
    connect(m_pDSVersion, &CDSVersion::SignalUnZipBackProcessFinished, this,
            &wdgBackupLocal::UnZipBackProcessFinishedSlot);
    connect(m_pDSVersion, &CDSVersion::SignalZipBackProcessFinished, this,
            &wdgBackupLocal::ZipBackProcessFinishedSlot);
}

void wdgBackupLocal::retranslate()
{
    m_pInfoLabel->setText(translate("Create backup info."));
    m_pCreateButton->setText(translate("Create backup"));
    m_pLoadButton->setText(translate("Load backup"));
    m_pGroupBox->setTitle(translate("Backup"));
    // The message is kept only as already translated text, so it is dropped rather than left in
    // the old language.
    m_pMessageLabel->clear();
}

// Works on the text of the path alone, without checking the disk: "/opt/k/bin/x/app" becomes
// "/opt/k/bin/x", "/opt/k/bin", "/opt/k" and finally "/opt". A path with fewer levels stops at the
// root "/".
QString wdgBackupLocal::GetKestrovaDir(const QString& path)
{
    QString folder = path;
    for (int i = 0; i < kFolderLevelsUp; ++i)
        folder = QFileInfo(folder).path();
    return folder;
}

QString wdgBackupLocal::ArchiveStartFolder()
{
    if (CFolderLayout::IsPortable())
        return GetKestrovaDir(Application::st_strAppPath);
    // An installed program's folders are read-only and not the user's: archives go among the documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty result means the system names no documents folder.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString wdgBackupLocal::SuggestedArchiveName(const QString& version, const QString& revision)
{
    return "Trevolan_" + CDSVersion::cutDig(version) + "_" + revision + ".zip";
}

void wdgBackupLocal::ClickedCreateBackup()
{
    if (!m_pDSVersion)
        return;
    m_pDSVersion->ResetResult();
    // Before the model's dataset check has begun the engine does not know its folders yet.
    if (m_pDSVersion->m_strDatasetDir.isEmpty())
        m_pDSVersion->InitDownloadDirectory();
    if (m_pDSVersion->InitLocalVersion().isEmpty()) {
        CMessageBox::Critical(nullptr, translate("Error"), translate("backup empty"));
        return;
    }

    // The version and revision are read only after the InitLocalVersion call above has returned
    // something.
    const QString suggested =
        SuggestedArchiveName(m_pDSVersion->m_strLocalVersion, m_pDSVersion->m_strLocalRevision);
    const QString start = QDir(ArchiveStartFolder()).filePath(suggested);
    QString archive = CFileChooser::GetSaveFileName(window(), translate("Create backup"), start);
    // Cancelling leaves the page as it was, because SetBusy has not run yet.
    if (archive.isEmpty())
        return;
    // A name without any extension becomes an archive name ending in ".zip"; the page says so up front.
    if (!QFileInfo(archive).fileName().contains('.'))
        archive += ".zip";

    SetBusy(translate("Run create backup."));
    // On false the slot is called by hand, otherwise the buttons would stay disabled; on true the
    // page stays busy until the engine's signal.
    if (!m_pDSVersion->CreateBackup(archive))
        ZipBackProcessFinishedSlot(false);
}

void wdgBackupLocal::ClickedLoadBackup()
{
    if (!m_pDSVersion)
        return;
    const QString archive =
        CFileChooser::GetOpenFileName(window(), translate("Load backup"), ArchiveStartFolder());
    if (archive.isEmpty())
        return;

    SetBusy(translate("Run load backup."));
    if (!m_pDSVersion->LoadBackup(archive))
        UnZipBackProcessFinishedSlot(false);
}

void wdgBackupLocal::ZipBackProcessFinishedSlot(bool ok)
{
    Stop(translate(ok ? "Create backup successful" : "Create backup failed"));
}

void wdgBackupLocal::UnZipBackProcessFinishedSlot(bool ok)
{
    Stop(translate(ok ? "Load backup successful" : "Load backup failed"));
}

void wdgBackupLocal::SetBusy(const QString& text)
{
    m_pMessageLabel->setText(text);
    m_pProgressBar->setValue(0);
    // A range of 0 to 0 makes QProgressBar show a moving busy indicator, as no percentage is
    // reported here.
    m_pProgressBar->setRange(0, 0);
    m_pCreateButton->setEnabled(false);
    m_pLoadButton->setEnabled(false);
}

// Undoes SetBusy: a maximum of 100 ends the busy indicator. The bar fills after a failure too, so
// only the text tells the outcome.
void wdgBackupLocal::Stop(const QString& text)
{
    m_pMessageLabel->setText(text);
    m_pProgressBar->setMaximum(100);
    m_pProgressBar->setValue(100);
    m_pCreateButton->setEnabled(true);
    m_pLoadButton->setEnabled(true);
}
