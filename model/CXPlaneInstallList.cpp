/*
 * Locates the install list of one X-Plane version, reads it and turns its text into clean folder
 * paths. The home folder leads to the list folder, then to the file, whose bytes go to the parser;
 * a missing folder or unreadable file ends as an empty list.
 */
#include "model/CXPlaneInstallList.h"

#include <QDir>
#include <QFile>

#include "platform/CSimulatorCheck.h"

const char* const CXPlaneInstallList::kHomeVariable = "TREVOLAN_XPLANE_HOME";

QString CXPlaneInstallList::FileName(int nVersion)
{
    return QStringLiteral("x-plane_install_%1.txt").arg(nVersion);
}

QString CXPlaneInstallList::ListFolder()
{
    const QString otherHome = qEnvironmentVariable(kHomeVariable);
    // An unset and an empty variable count the same: the user's own home is used.
    const QString home = otherHome.isEmpty() ? QDir::homePath() : otherHome;
    // Below another home, Windows' local application data lies where it lies below a user's home.
    const QString localAppData = otherHome.isEmpty()
                                     ? QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"))
                                     : otherHome + "/AppData/Local";
    return CSimulatorCheck::InstallListFolder(CSimulatorCheck::CurrentPlatform(), home, localAppData);
}

QString CXPlaneInstallList::ListPath(int nVersion)
{
    const QString folder = ListFolder();
    // An empty folder stays empty; joined, it would name a file in the filesystem root.
    return folder.isEmpty() ? QString() : folder + "/" + FileName(nVersion);
}

QStringList CXPlaneInstallList::ParseFolders(const QByteArray& content)
{
    QString text = QString::fromUtf8(content);
    // trimmed() does not remove a byte order mark, which would stay in the first folder's path.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList folders;
    const QStringList lines = text.split('\n');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(trimmed));
        // Compared after cleaning, so "/X-Plane 12/" and "/X-Plane 12" give one entry, at the
        // first one's place.
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList CXPlaneInstallList::ReadFolders(int nVersion)
{
    const QString path = ListPath(nVersion);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A list names a handful of folders; more than this is not an installer's list.
    const qint64 nMaxBytes = 1 << 20;
    return ParseFolders(file.read(nMaxBytes));
}
