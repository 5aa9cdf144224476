#include "platform/CArchiveUtility.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {
#ifdef Q_OS_MACOS
const char* const kArchiveUtilityPaths[] = {
    "/System/Library/CoreServices/Archive Utility.app/Contents/MacOS/Archive Utility",
    "/System/Library/CoreServices/Applications/Archive Utility.app/Contents/MacOS/Archive Utility",
};
#endif
const char* const kUnzipName = "unzip";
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
