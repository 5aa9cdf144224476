#include "CSafeRemove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CSafeRemove::Canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool CSafeRemove::IsProtectedPath(const QString& path)
{
    if (path.trimmed().isEmpty() || QDir::isRelativePath(path))
        return true;
    const QString clean = QDir::cleanPath(path);
    const QStringList guarded{QDir::rootPath(), QDir::homePath()};
    return IsSameOrAncestorOfAny(clean, guarded) || IsSameOrAncestorOfAny(Canonical(clean), guarded);
}

bool CSafeRemove::IsSameOrAncestorOfAny(const QString& path, const QStringList& folders)
{
    const QString candidates[] = {QDir::cleanPath(path), Canonical(path)};
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty())
            continue;
        const QString targets[] = {QDir::cleanPath(folder), Canonical(folder)};
        for (const QString& candidate : candidates) {
            const QString prefix = candidate.endsWith('/') ? candidate : candidate + '/';
            for (const QString& target : targets) {
                if (target == candidate || target.startsWith(prefix))
                    return true;
            }
        }
    }
    return false;
}

bool CSafeRemove::RemoveRecursively(const QString& path)
{
    if (IsProtectedPath(path))
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir()) {
        // A file or a link goes by itself; like a folder removal on a file, the result is false.
        QFile::remove(path);
        return false;
    }
    if (!RemoveEntries(path))
        return false;
    if (QFile::exists(path))
        QFile::remove(path);
    return QDir().rmdir(path);
}

bool CSafeRemove::RemoveEntries(const QString& path)
{
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::NoDotAndDotDot | QDir::System | QDir::Hidden | QDir::AllDirs | QDir::Files, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        const bool removed = (entry.isDir() && !entry.isSymLink())
                                 ? (RemoveEntries(entryPath) && QDir().rmdir(entryPath))
                                 : QFile::remove(entryPath);
        if (!removed)
            return false;
    }
    return true;
}
