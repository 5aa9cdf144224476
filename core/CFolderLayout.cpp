#include "core/CFolderLayout.h"

#include "core/Application.h"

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
} // namespace

QString CFolderLayout::ProgramFolder()
{
    return Application::st_strAppPath;
}

QString CFolderLayout::DataFolder()
{
    return ProgramFolder();
}

QString CFolderLayout::BinFile(const QString& fileName)
{
    return ProgramFolder() + "/" + kBinFolder + "/" + fileName;
}

QString CFolderLayout::SettingsFile(const QString& fileName)
{
    return DataFolder() + "/" + kBinFolder + "/" + fileName;
}

QString CFolderLayout::DokFile(const QString& fileName)
{
    return ProgramFolder() + "/" + kDokFolder + "/" + fileName;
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
