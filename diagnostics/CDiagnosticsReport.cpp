/*
 * Collects facts about the program, its model, the local store, the disks and the logs as lines of
 * one list, which Text() joins into a single string. Text() calls the Add methods in the order
 * their sections appear, and each appends to that shared list. The sections that need the model
 * return early when it is null, so the others still come out. Masking and redaction run once, on
 * the joined text, so a new section is covered as long as its lines go through the same list.
 * Building a report also refreshes the engine's record of the local version, because AddStore
 * rereads it from disk.
 */
#include "diagnostics/CDiagnosticsReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>
#include <QUrl>

#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "core/CFolderLayout.h"
#include "core/CMyLog.h"
#include "core/CProgramInfo.h"
#include "core/CSecretMask.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "model/CProductFacts.h"
#include "model/CSimulatorDiscovery.h"
#include "model/CXPlaneInstallList.h"

namespace {
const QString kIndent = QStringLiteral("  ");

// The leading line break, added to the one from the join in Text(), leaves an empty line above
// each section.
QString Heading(const QString& title)
{
    return "\n== " + title + " ==";
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Tells whether a value is filled in without putting the value itself into the report.
QString SetOrNot(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("not set") : QStringLiteral("set");
}

QString OrNone(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// The nearest folder of `path` that exists, so that a target not made yet still names its disk.
QString ExistingAncestor(const QString& path)
{
    QFileInfo info(path);
    // Climbs one parent at a time: for "/a/b/c" with only "/a" present it tries "/a/b", then stops
    // at "/a". The last two conditions end the loop at a root that does not exist, such as a drive
    // that is not mounted, whose parent is itself.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}
} // namespace

// The pointer is kept without taking ownership, so the model has to outlive the report.
CDiagnosticsReport::CDiagnosticsReport(CDataModel* model) : m_pModel(model) {}

QString CDiagnosticsReport::SizeText(qint64 nBytes)
{
    // The index starts at -1 because the first division already leads to KB: 1536 is divided once,
    // giving 1.5 and unit 0, "1.5 KB". The limit of 3 keeps the index inside the table, so sizes
    // beyond 1024 TB stay in TB with a larger number.
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (nBytes < 1024)
        return QString::number(nBytes) + " bytes";
    double value = double(nBytes);
    int unit = -1;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 1) + " " + units[unit];
}

QString CDiagnosticsReport::SuggestedFileName()
{
    // The ISO form of the date sorts by day and holds neither slashes nor colons. Two reports
    // offered on the same day get the same name.
    return "trevolan-diagnostics-" + QDate::currentDate().toString(Qt::ISODate) + ".txt";
}

QString CDiagnosticsReport::Text() const
{
    QStringList lines{"Trevolan diagnostics report, " +
                      QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss") + " (local time)"};
    AddProgram(lines);
    AddCategories(lines);
    AddProducts(lines);
    AddStore(lines);
    AddFreeSpace(lines);
    AddLogs(lines);

    // The lines are joined first so that the replacements below also reach the log entries and the
    // paths, not just the settings.
    QString text = lines.join('\n');
    // The check for an empty address is needed: QString::replace with an empty search text would
    // insert the mask between all characters of the report.
    if (m_pModel && !m_pModel->m_strEmail.isEmpty()) {
        // Also as a request carries it, where no "@" shows it as an address.
        const QString& address = m_pModel->m_strEmail;
        const QString masked = CSecretMask::MaskEmail(address);
        text.replace(address, masked);
        // In percent-encoded form "@" is "%40", so the plain replacement above does not find the
        // address in a logged request.
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(address)), masked);
    }
    // MaskEmailsIn deals with addresses other than the configured one; Redact then works on its
    // result with the list of deployed secrets.
    return CSecretMask::Redact(CSecretMask::MaskEmailsIn(text), CSecretMask::DeploySecrets());
}

void CDiagnosticsReport::AddProgram(QStringList& lines) const
{
    lines << Heading("Program");
    lines << "Version: " + CProgramInfo::ProgramVersion() + " (built as " + CProgramInfo::BuildVersion() +
                 ")";
    lines << "Qt: " + CProgramInfo::QtVersion();
    lines << "Operating system: " + CProgramInfo::OperatingSystem();
    lines << "Program folder: " + Application::st_strAppPath;
    lines << "Data folder: " + CFolderLayout::DataFolder() +
                 (CFolderLayout::IsPortable() ? " (portable)" : " (installed)");
    lines << "Language: " + Application::GetLanguage();
    lines << "Data server: " + OrNone(CDeployConfig::DataServerBaseUrl());
    lines << "Program download server: " + OrNone(CDeployConfig::UpdateServerBaseUrl());
    // These three go through SetOrNot, so the support sees whether a value was deployed but not
    // what it is.
    lines << "Server credential: " + SetOrNot(CDeployConfig::ServerCredentials()) +
                 ", archive password: " + SetOrNot(CDeployConfig::DatasetArchivePassword()) +
                 ", notification token: " + SetOrNot(CDeployConfig::NotifyRequestToken());
    // What follows is read from the model; everything above comes from static sources and is
    // reported without one.
    if (!m_pModel)
        return;
    const CDSVersion& engine = m_pModel->m_DSVersion;
    lines << "Settings: DSAutoUpdate=" + Flag(m_pModel->m_bDSAutoUpdate) +
                 " TrevolanAutoUpdate=" + Flag(m_pModel->m_bTrevolanAutoUpdate) +
                 " NavDataOverwriteAccept=" + Flag(engine.m_bOverwriteAccept) +
                 " EmailNotification=" + Flag(engine.m_bEmailNotification) +
                 " LocalVersion=" + Flag(engine.m_bLocalVersion) +
                 " CreateBackupFiles=" + Flag(engine.m_bCreateBackupFiles);
    lines << "E-mail address: " + (m_pModel->m_strEmail.isEmpty()
                                       ? QStringLiteral("(none)")
                                       : CSecretMask::MaskEmail(m_pModel->m_strEmail));
}

void CDiagnosticsReport::AddCategories(QStringList& lines) const
{
    if (!m_pModel)
        return;
    lines << Heading("Categories");
    for (int i = 0; i < m_pModel->GetCategoryListSize(); ++i) {
        const CCategory* category = m_pModel->GetCategoryByIndex(i);
        // An empty path is sorted out first, so CheckPath() is asked only about a category that
        // has a folder, and "no folder" stays distinct from "not valid".
        const QString validity = category->m_strPath.isEmpty() ? QStringLiteral("no folder")
                                 : category->CheckPath()       ? QStringLiteral("valid")
                                                               : QStringLiteral("not valid");
        lines << kIndent + category->m_strName + ": " + OrNone(category->m_strPath) + " (" + validity + ")";
        AddListedInstalls(lines, *category);
    }
}

void CDiagnosticsReport::AddListedInstalls(QStringList& lines, const CCategory& category) const
{
    // A version of 0 marks a category that is not X-Plane's; it gets no line at all, whereas an
    // X-Plane category with nothing listed gets "(none)".
    const int nVersion = CCategory::XPlaneVersion(category.m_strName);
    if (nVersion == 0)
        return;
    QStringList listed;
    for (const QString& folder : CXPlaneInstallList::ReadFolders(nVersion))
        listed << folder +
                      (CSimulatorDiscovery::HoldsSimulatorOf(category, folder) ? " (valid)" : " (not valid)");
    lines << kIndent + kIndent + "listed by X-Plane's installer in " +
                 QDir::toNativeSeparators(CXPlaneInstallList::ListPath(nVersion)) + ": " +
                 (listed.isEmpty() ? QStringLiteral("(none)") : listed.join(", "));
}

void CDiagnosticsReport::AddProducts(QStringList& lines) const
{
    if (!m_pModel)
        return;
    lines << Heading("Products");
    for (int i = 0; i < m_pModel->GetProductListSize(); ++i) {
        // The facts are read afresh for each product, and the lines below use that one snapshot.
        const CProductFacts facts = CProductFacts::Read(*m_pModel->GetProductByIndex(i));
        lines << kIndent + facts.m_strName + (facts.m_bTicked ? " [ticked]" : "");
        lines << kIndent + kIndent + "category: " + facts.m_strCategory +
                     ", data set: " + facts.m_strDataset +
                     ", state: " + CProductFacts::StateWord(facts.m_eState);
        lines << kIndent + kIndent + "product folder: " + OrNone(facts.m_strProductFolder);
        // Gives one line per install folder: three targets make three lines, and a target without
        // a folder shows as "(none)".
        for (const QString& folder : facts.m_InstallFolders)
            lines << kIndent + kIndent + "install folder: " + OrNone(folder);
        lines << kIndent + kIndent + "cycle info folder: " + OrNone(facts.m_strCycleInfoFolder);
        lines << kIndent + kIndent +
                     "installed: " + OrNone(CProductFacts::CycleText(facts.m_strCycle, facts.m_strRevision)) +
                     ", backup: " +
                     OrNone(CProductFacts::CycleText(facts.m_strBackCycle, facts.m_strBackRevision));
    }
}

void CDiagnosticsReport::AddStore(QStringList& lines) const
{
    if (!m_pModel)
        return;
    // A non-const reference, although the method is const, because InitLocalVersion() writes to
    // the engine.
    CDSVersion& engine = m_pModel->m_DSVersion;
    lines << Heading("Local data set store");
    lines << "Folder: " + OrNone(engine.m_strDatasetDir);
    // Has to run before m_strLocalRevision is read below, as it loads both from the version file
    // in the store. When the file cannot be read the version is empty, and the revision is then
    // not printed.
    const QString version = engine.InitLocalVersion();
    lines << "Version: " + (version.isEmpty() ? QStringLiteral("(none)")
                                              : version + " R. " + engine.m_strLocalRevision);
    // An empty new version means that no version has been taken over from a server list yet, so
    // there is no revision worth showing either.
    lines << "Last offered by the server: " +
                 (engine.m_strNewVersion.isEmpty()
                      ? QStringLiteral("(not asked)")
                      : engine.m_strNewVersion + " R. " + engine.m_strNewRevision);
    // The list holds bare file names, so the store folder is put in front again to get the size.
    // An archive that vanishes in between shows as "0 bytes", since QFileInfo gives 0 for a
    // missing file.
    const QStringList archives = engine.GetLocalDatasetList();
    for (const QString& archive : archives)
        lines << kIndent + archive + ": " +
                     SizeText(QFileInfo(engine.m_strDatasetDir + "/" + archive).size());
}

QStringList CDiagnosticsReport::TargetFolders() const
{
    QStringList folders{Application::st_strAppPath, CFolderLayout::DataFolder()};
    if (!m_pModel)
        return folders;
    for (int i = 0; i < m_pModel->GetProductListSize(); ++i) {
        const CProduct* product = m_pModel->GetProductByIndex(i);
        for (const CInstallPath& target : product->m_InstallPaths) {
            // A target that was not resolved has no path and so no disk to look up.
            if (!target.m_strRealPath.isEmpty())
                folders << target.m_strRealPath;
        }
    }
    // Products may share an install folder; the first occurrence is kept, so the order stays and
    // each folder is named once.
    folders.removeDuplicates();
    return folders;
}

void CDiagnosticsReport::AddFreeSpace(QStringList& lines) const
{
    lines << Heading("Free space");
    // One line per disk, naming the folders on it.
    QMap<QString, QStringList> foldersByDisk;
    // Filled with the same keys as foldersByDisk. Being a QMap, it also makes the disks come out
    // sorted by root path.
    QMap<QString, QStorageInfo> disks;
    for (const QString& folder : TargetFolders()) {
        // QStorageInfo is not valid for a path that does not exist, hence the climb to an existing
        // folder. The list below still names the folder as configured.
        const QStorageInfo disk(ExistingAncestor(folder));
        // Folders whose disk cannot be determined are gathered under one shared key and reported
        // as "not known".
        const QString root = disk.isValid() ? disk.rootPath() : QStringLiteral("(unknown disk)");
        foldersByDisk[root] << folder;
        // A second folder on the same disk replaces the entry with an equal one: two folders on
        // one disk give one size line and two folder lines.
        disks.insert(root, disk);
    }
    for (auto disk = disks.cbegin(); disk != disks.cend(); ++disk) {
        const QStorageInfo& info = disk.value();
        // bytesAvailable() is the space the current user may fill, which can be less than what is
        // free on the disk.
        lines << kIndent + disk.key() + ": " +
                     (info.isValid()
                          ? SizeText(info.bytesAvailable()) + " free of " + SizeText(info.bytesTotal())
                          : QStringLiteral("not known"));
        for (const QString& folder : foldersByDisk.value(disk.key()))
            lines << kIndent + kIndent + folder;
    }
}

void CDiagnosticsReport::AddLogs(QStringList& lines) const
{
    const QDir logs(CMyLog::LogFolder());
    // The empty name stands for the log folder itself, so the logs of this start come before those
    // of the previous one.
    for (const QString& folder : {QString(), CFolderLayout::PreviousLogFolderName()}) {
        const QDir dir(folder.isEmpty() ? logs.path() : logs.filePath(folder));
        // A folder that does not exist yields an empty list, so a first start without previous
        // logs simply adds no section.
        const QStringList files = dir.entryList({"*.txt"}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QString name = folder.isEmpty() ? file : folder + "/" + file;
            lines << Heading(CFolderLayout::LogFolderName() + "/" + name + " (last " +
                             QString::number(st_nLogEntries) + " entries)");
            lines << CMyLog::LastEntries(dir.filePath(file), st_nLogEntries);
        }
    }
}
