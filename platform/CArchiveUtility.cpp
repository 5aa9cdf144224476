/*
 * Tells where the system's archive tools lie and how to call them, with the platform chosen at
 * compile time. On macOS the Archive Utility and ditto are looked up separately, on disk at each
 * call; elsewhere the paths are empty and IsPresent() is true without a search.
 */
#include "platform/CArchiveUtility.h"

#include <QFileInfo>

namespace {
#ifdef Q_OS_MACOS
const char* const kArchiveUtilityPaths[] = {
    "/System/Library/CoreServices/Archive Utility.app/Contents/MacOS/Archive Utility",
    "/System/Library/CoreServices/Applications/Archive Utility.app/Contents/MacOS/Archive Utility",
};
const char* const kDittoPath = "/usr/bin/ditto";
#endif
} // namespace

QStringList CArchiveUtility::CandidatePaths()
{
    QStringList paths;
#ifdef Q_OS_MACOS
    for (const char* path : kArchiveUtilityPaths)
        paths << QString::fromLatin1(path);
#endif
    return paths;
}

QString CArchiveUtility::FoundPath()
{
    const QStringList candidates = CandidatePaths();
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        // A folder at this path does not count; a link to a file does, as QFileInfo follows links.
        if (info.exists() && info.isFile())
            return path;
    }
    return QString();
}

bool CArchiveUtility::IsPresent()
{
    return UnpacksInProcess() || !FoundPath().isEmpty();
}

bool CArchiveUtility::UnpacksInProcess()
{
#ifdef Q_OS_MACOS
    return false;
#else
    return true;
#endif
}

QString CArchiveUtility::MissingPath()
{
#ifdef Q_OS_MACOS
    // The message names the second candidate, so this index depends on the order of the list.
    return QString::fromLatin1(kArchiveUtilityPaths[1]);
#else
    return QString();
#endif
}

QString CArchiveUtility::UnpackProgram()
{
#ifdef Q_OS_MACOS
    return QFileInfo(kDittoPath).isExecutable() ? QString::fromLatin1(kDittoPath) : QString();
#else
    return QString();
#endif
}

QString CArchiveUtility::UnpackProgramName()
{
#ifdef Q_OS_MACOS
    return QString::fromLatin1(kDittoPath);
#else
    return QString();
#endif
}

QStringList CArchiveUtility::UnpackArguments(const QString& archive, const QString& target)
{
    // -x extracts, and -k reads the archive as a PKZip file.
    return {"-x", "-k", archive, target};
}

bool CArchiveUtility::IsUnpackError(int exitCode)
{
    return exitCode != 0;
}
