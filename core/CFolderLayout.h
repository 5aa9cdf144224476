#pragma once

#include <QString>

// Where the program keeps its files, spelled in this one place. What ships with the program hangs off
// the program folder (bin/ with the catalogue, the deployment values and the help texts; dok/); what
// the program writes hangs off the data folder (the properties file in bin/, log/, downloads/ and the
// lock). In this portable layout the data folder is the program folder: DataFolder() is the one
// place that moves everything writable elsewhere. Paths are absolute (as st_strAppPath is), without a
// trailing "/"; nothing here creates a folder.
class CFolderLayout
{
public:
    // The folder of the executable (Application::st_strAppPath).
    static QString ProgramFolder();
    // The root of everything the program writes.
    static QString DataFolder();

    // bin/<fileName> beside the executable: the catalogue, bin/deploy.ini, bin/help.ini.
    static QString BinFile(const QString& fileName);
    // bin/<fileName> of the data folder: the user's properties file and its dated copies.
    static QString SettingsFile(const QString& fileName);
    // dok/<fileName>: the manual and the licence texts.
    static QString DokFile(const QString& fileName);

    // log/: one log per component, started afresh at every start.
    static QString LogFolder();
    static QString LogFolderName();
    // log/previous/: the logs of the start before.
    static QString PreviousLogFolder();
    static QString PreviousLogFolderName();

    // downloads/: the server's version list as last fetched and a downloaded program update.
    static QString DownloadFolder();
    // downloads/TrevolanCycle/: the local data set store. Its name is also the one top folder of a
    // local backup archive.
    static QString DatasetStoreFolder();
    static QString DatasetStoreName();
    // downloads/staging/: the archives of a download run on their way into the store.
    static QString StagingFolder();
    // downloads/temp/: one unpacked archive while it is installed.
    static QString TempFolder();
    // downloads/update/: an unpacked program update.
    static QString ProgramUpdateFolder();
    // downloads/backup_load/: a local backup archive while it is unpacked.
    static QString BackupLoadFolder();

    // The name of the lock file a Trevolan holds in the folder it works on ("trevolan.lock").
    static QString LockFileName();

    // In a product's folders: the file that names the installed cycle ("cycle_info.txt"), and the
    // backup folder the install makes beside the files it replaces, "TVL_" + data set + "_back".
    static QString CycleInfoFileName();
    static QString BackupFolderName(const QString& dataset);
};
