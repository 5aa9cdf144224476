/*
 * Recognises an X-Plane folder by comparing the upper-cased names of its direct entries with a
 * fixed set of names. HoldsXPlane builds that set for the given platform and leaves the listing to
 * HoldsEntry. InstallListFolder only joins paths and does not look whether they exist.
 */
#include "platform/CSimulatorCheck.h"

#include <QDir>
#include <QFileInfo>

const char* const CSimulatorCheck::kXPlaneBundle = "X-Plane.app";

CSimulatorCheck::EPlatform CSimulatorCheck::CurrentPlatform()
{
#if defined(Q_OS_MACOS)
    return EPlatform::MacOS;
#elif defined(Q_OS_WIN)
    return EPlatform::Windows;
#else
    return EPlatform::Linux;
#endif
}

QStringList CSimulatorCheck::XPlaneProgramFiles(EPlatform platform)
{
    switch (platform) {
    case EPlatform::Linux:
        return {"X-Plane-x86_64", "X-Plane"};
    case EPlatform::Windows:
        return {"X-Plane.exe"};
    case EPlatform::MacOS:
        break;
    }
    return {};
}

bool CSimulatorCheck::HoldsXPlane(const QString& dir, EPlatform platform)
{
    // HoldsEntry upper-cases just the names it finds on disk, so the wanted names must arrive
    // upper-cased or they would never match.
    QStringList upperFiles;
    for (const QString& file : XPlaneProgramFiles(platform))
        upperFiles << file.toUpper();
    return HoldsEntry(dir, {QString::fromLatin1(kXPlaneBundle).toUpper()}, upperFiles);
}

bool CSimulatorCheck::HoldsEntry(const QString& dir, const QStringList& upperEntries,
                                 const QStringList& upperFiles)
{
    // An empty QDir names the current folder; an empty folder setting means "not set".
    if (dir.isEmpty())
        return false;
    const QDir folder(dir);
    if (!folder.exists())
        return false;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName().toUpper();
        // On Linux a folder "x-plane" becomes "X-PLANE", which is in upperFiles, but isFile() is
        // false and the search goes on. A folder "X-Plane.app" matches through upperEntries.
        if (upperEntries.contains(name) || (upperFiles.contains(name) && entry.isFile()))
            return true;
    }
    return false;
}

QString CSimulatorCheck::InstallListFolder(EPlatform platform, const QString& home,
                                           const QString& localAppData)
{
    switch (platform) {
    case EPlatform::MacOS:
        return home + "/Library/Preferences";
    case EPlatform::Linux:
        return home + "/.x-plane";
    case EPlatform::Windows:
        break;
    }
    return localAppData;
}
