#pragma once

#include <QString>
#include <QStringList>

// How an X-Plane folder is recognised on each system, and where X-Plane's installer keeps its lists
// of installs. Every rule takes the system as a parameter, so the rules of all systems can be checked
// on any one of them.
class CSimulatorCheck
{
public:
    enum class EPlatform
    {
        MacOS,
        Linux,
        Windows
    };

    // The system this program runs on.
    static EPlatform CurrentPlatform();

    // The macOS application bundle, which marks an X-Plane folder on every system.
    static const char* const kXPlaneBundle;
    // The program files that also mark an X-Plane folder on `platform`: "X-Plane-x86_64" and "X-Plane"
    // on Linux, "X-Plane.exe" on Windows, none on macOS.
    static QStringList XPlaneProgramFiles(EPlatform platform);
    // True when the folder `dir` directly holds the bundle (a file or a folder) or one of the platform's
    // program files (a file), each in any letter case. Hidden entries never count; an empty, missing or
    // unlistable folder is never an X-Plane folder.
    static bool HoldsXPlane(const QString& dir, EPlatform platform);

    // True when the folder `dir` exists and one of its entries (hidden ones excluded) is named, once
    // upper-cased, as one of `upperEntries` (files and folders) or of `upperFiles` (files only).
    static bool HoldsEntry(const QString& dir, const QStringList& upperEntries,
                           const QStringList& upperFiles = QStringList());

    // The folder in which X-Plane's installer keeps its install lists on `platform`:
    // `home`/Library/Preferences on macOS, `home`/.x-plane on Linux, `localAppData` on Windows.
    static QString InstallListFolder(EPlatform platform, const QString& home, const QString& localAppData);
};
