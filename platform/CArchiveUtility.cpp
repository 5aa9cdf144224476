#include "platform/CArchiveUtility.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {
#ifdef Q_OS_MACOS
const char* const kArchiveUtilityPaths[] = {
    "/System/Library/CoreServices/Archive Utility.app/Contents/MacOS/Archive Utility",
    "/System/Library/CoreServices/Applications/Archive Utility.app/Contents/MacOS/Archive Utility",
};
const char* const kDittoPath = "/usr/bin/ditto";
#endif
const char* const kUnzipName = "unzip";
// unzip's exit codes from 2 on are errors (1 only warns, for instance of a skipped "../").
constexpr int kFirstUnzipErrorCode = 2;
} // namespace

QStringList CArchiveUtility::CandidatePaths()
{
    QStringList paths;
#ifdef Q_OS_MACOS
    for (const char* path : kArchiveUtilityPaths)
        paths << QString::fromLatin1(path);
#else
    const QString unzip = UnzipPath();
    if (!unzip.isEmpty())
        paths << unzip;
#endif
    return paths;
}

QString CArchiveUtility::FoundPath()
{
    const QStringList candidates = CandidatePaths();
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile())
            return path;
    }
    return QString();
}

bool CArchiveUtility::IsPresent()
{
    return !FoundPath().isEmpty();
}

QString CArchiveUtility::MissingPath()
{
#ifdef Q_OS_MACOS
    return QString::fromLatin1(kArchiveUtilityPaths[1]);
#else
    return QString::fromLatin1(kUnzipName);
#endif
}

QString CArchiveUtility::UnzipPath()
{
    return QStandardPaths::findExecutable(kUnzipName);
}

QString CArchiveUtility::UnpackProgram()
{
#ifdef Q_OS_MACOS
    return QFileInfo(kDittoPath).isExecutable() ? QString::fromLatin1(kDittoPath) : QString();
#else
    return UnzipPath();
#endif
}

QString CArchiveUtility::UnpackProgramName()
{
#ifdef Q_OS_MACOS
    return QString::fromLatin1(kDittoPath);
#else
    return QString::fromLatin1(kUnzipName);
#endif
}

QStringList CArchiveUtility::UnpackArguments(const QString& archive, const QString& target)
{
#ifdef Q_OS_MACOS
    return {"-x", "-k", archive, target};
#else
    return {"-q", "-o", archive, "-d", target};
#endif
}

bool CArchiveUtility::IsUnpackError(int exitCode)
{
#ifdef Q_OS_MACOS
    return exitCode != 0;
#else
    return exitCode >= kFirstUnzipErrorCode;
#endif
}
