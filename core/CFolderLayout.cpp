#include "core/CFolderLayout.h"

#include <QDir>
#include <QFileInfo>

#include "core/Application.h"

// The shipped folder of an installed program, relative to the folder of its executable; the build
// derives it from the install layout.
#ifndef TREVOLAN_SHIPPED_FROM_PROGRAM
#if defined(Q_OS_MACOS)
#define TREVOLAN_SHIPPED_FROM_PROGRAM "../Resources"
#elif defined(Q_OS_WIN)
#define TREVOLAN_SHIPPED_FROM_PROGRAM "."
#else
#define TREVOLAN_SHIPPED_FROM_PROGRAM "../share/trevolan"
#endif
#endif

// Plain character constants: they are ready before any static initialiser of another file asks.
namespace {
constexpr char kBinFolder[] = "bin";
constexpr char kDokFolder[] = "dok";
constexpr char kLogFolder[] = "log";
constexpr char kPreviousLogFolder[] = "previous";
constexpr char kDownloadFolder[] = "downloads";
constexpr char kDatasetStore[] = "TrevolanCycle";
constexpr char kStagingFolder[] = "staging";
constexpr char kTempFolder[] = "temp";
constexpr char kProgramUpdateFolder[] = "update";
constexpr char kBackupLoadFolder[] = "backup_load";
constexpr char kLockFile[] = "trevolan.lock";
constexpr char kCycleInfoFile[] = "cycle_info.txt";
constexpr char kBackupPrefix[] = "TVL_";
constexpr char kBackupSuffix[] = "_back";
constexpr char kPortableMarker[] = "portable";
constexpr char kPropertiesFile[] = "prop_ini.xml";
constexpr char kUserDataName[] = "Trevolan";

// The program folder for which the installed layout was decided; empty while none was. A portable
// program folder that cannot be written (copied onto a read-only medium) keeps its shipped files beside
// the executable and writes into the user's data folder.
QString installedProgramFolder;
bool bInstalledWithMarker = false;

// The folder below which the system keeps per-user application data.
QString userDataBase()
{
#if defined(Q_OS_WIN)
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#elif defined(Q_OS_MACOS)
    return QDir::homePath() + "/Library/Application Support";
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as on every freedesktop system.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + "/.local/share";
#endif
}
} // namespace

void CFolderLayout::DecideLayout()
{
    const QString folder = ProgramFolder();
    const bool bMarker = QFileInfo(folder + "/" + kPortableMarker).exists();
    const bool bPortable = bMarker && QFileInfo(folder).isWritable();
    installedProgramFolder = bPortable ? QString() : folder;
    bInstalledWithMarker = !bPortable && bMarker;
}

CFolderLayout::ELayout CFolderLayout::Layout()
{
    const bool bInstalled = !installedProgramFolder.isEmpty() && installedProgramFolder == ProgramFolder();
    return bInstalled ? ELayout::Installed : ELayout::Portable;
}

bool CFolderLayout::IsPortable()
{
    return Layout() == ELayout::Portable;
}

QString CFolderLayout::PortableMarkerName()
{
    return QString::fromLatin1(kPortableMarker);
}

QString CFolderLayout::ProgramFolder()
{
    return Application::st_strAppPath;
}

QString CFolderLayout::ShippedFolder()
{
    if (IsPortable() || bInstalledWithMarker)
        return ProgramFolder();
    return QDir::cleanPath(ProgramFolder() + "/" + TREVOLAN_SHIPPED_FROM_PROGRAM);
}

QString CFolderLayout::DataFolder()
{
    return IsPortable() ? ProgramFolder() : UserDataFolder();
}

QString CFolderLayout::UserDataFolder()
{
    return QDir::cleanPath(userDataBase() + "/" + kUserDataName);
}

QString CFolderLayout::BinFile(const QString& fileName)
{
    return ShippedFolder() + "/" + kBinFolder + "/" + fileName;
}

QString CFolderLayout::SettingsFolder()
{
    return IsPortable() ? ProgramFolder() + "/" + kBinFolder : DataFolder();
}

QString CFolderLayout::SettingsFile(const QString& fileName)
{
    return SettingsFolder() + "/" + fileName;
}

QString CFolderLayout::PropertiesFileName()
{
    return QString::fromLatin1(kPropertiesFile);
}

QString CFolderLayout::ProgramFolderSettingsFile(const QString& fileName)
{
    return ProgramFolder() + "/" + kBinFolder + "/" + fileName;
}

QString CFolderLayout::DokFile(const QString& fileName)
{
    return ShippedFolder() + "/" + kDokFolder + "/" + fileName;
}

QString CFolderLayout::LogFolder()
{
    return DataFolder() + "/" + kLogFolder;
}

QString CFolderLayout::LogFolderName()
{
    return QString::fromLatin1(kLogFolder);
}

QString CFolderLayout::PreviousLogFolder()
{
    return LogFolder() + "/" + kPreviousLogFolder;
}

QString CFolderLayout::PreviousLogFolderName()
{
    return QString::fromLatin1(kPreviousLogFolder);
}

QString CFolderLayout::DownloadFolder()
{
    return DataFolder() + "/" + kDownloadFolder;
}

QString CFolderLayout::DatasetStoreFolder()
{
    return DownloadFolder() + "/" + kDatasetStore;
}

QString CFolderLayout::DatasetStoreName()
{
    return QString::fromLatin1(kDatasetStore);
}

QString CFolderLayout::StagingFolder()
{
    return DownloadFolder() + "/" + kStagingFolder;
}

QString CFolderLayout::TempFolder()
{
    return DownloadFolder() + "/" + kTempFolder;
}

QString CFolderLayout::ProgramUpdateFolder()
{
    return DownloadFolder() + "/" + kProgramUpdateFolder;
}

QString CFolderLayout::BackupLoadFolder()
{
    return DownloadFolder() + "/" + kBackupLoadFolder;
}

QString CFolderLayout::LockFileName()
{
    return QString::fromLatin1(kLockFile);
}

QString CFolderLayout::CycleInfoFileName()
{
    return QString::fromLatin1(kCycleInfoFile);
}

QString CFolderLayout::BackupFolderName(const QString& dataset)
{
    return QLatin1String(kBackupPrefix) + dataset + QLatin1String(kBackupSuffix);
}
