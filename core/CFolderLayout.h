#pragma once

#include <QString>

// Where the program keeps its files, spelled in this one place. What ships with the program and is
// only read hangs off the shipped folder (bin/ with the catalogue, the deployment values and the help
// texts; dok/); what the program writes hangs off the data folder (the properties file, log/,
// downloads/ and the lock). Both are derived here, from the program folder and the layout:
//
// - portable: everything lies in the program folder, the properties file in its bin/. A program
//   folder that is writable and holds the marker file "portable" is used so (the build's program
//   folder and the demo), and so is every program folder set after the start, as tests set theirs.
// - installed: the shipped files lie where the installation put them, found relative to the
//   executable (Contents/Resources of the macOS bundle, <prefix>/share/trevolan on Linux; beside it in
//   a portable program folder that cannot be written), and the writable ones in the user's data folder
//   (~/Library/Application Support/Trevolan, $XDG_DATA_HOME/Trevolan, %APPDATA%\Trevolan), the
//   properties file at its top.
//
// Paths are absolute (as st_strAppPath is), without a trailing "/"; nothing here creates a folder.
class CFolderLayout
{
public:
    enum class ELayout
    {
        Portable,
        Installed
    };

    // Decides the layout for the program folder that st_strAppPath names now: portable when that folder
    // is writable and holds the marker file, installed otherwise. Called where the program starts. The
    // decision holds for that folder only: a program folder set later is portable.
    static void DecideLayout();
    // The layout in use for the current program folder.
    static ELayout Layout();
    static bool IsPortable();
    // The name of the marker file that keeps a program folder portable ("portable").
    static QString PortableMarkerName();

    // The folder of the executable (Application::st_strAppPath).
    static QString ProgramFolder();
    // The root of what ships with the program and is only read.
    static QString ShippedFolder();
    // The root of everything the program writes.
    static QString DataFolder();
    // The user's own data folder for Trevolan, whatever the layout (HOME, XDG_DATA_HOME and APPDATA
    // say where it is).
    static QString UserDataFolder();

    // bin/<fileName> of the shipped folder: the catalogue, bin/deploy.ini, bin/help.ini.
    static QString BinFile(const QString& fileName);
    // The folder of the user's properties file and its dated copies: bin/ of the program folder when
    // portable, the data folder when installed.
    static QString SettingsFolder();
    static QString SettingsFile(const QString& fileName);
    // The name of the user's properties file ("prop_ini.xml").
    static QString PropertiesFileName();
    // bin/<fileName> of the program folder, where the portable layout keeps the properties file (and
    // earlier versions kept it always).
    static QString ProgramFolderSettingsFile(const QString& fileName);
    // dok/<fileName> of the shipped folder: the manual and the licence texts.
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
