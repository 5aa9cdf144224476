/*
 * Deletes a folder tree depth first and stops at the first failure, telling the caller which entry
 * failed and why. RemoveRecursively refuses protected paths and settles what kind of entry the
 * path is, then RemoveEntries empties the folder and RemoveOne makes the system calls.
 */
#include "model/CSafeRemove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>

#include "model/CDirListing.h"

QString CSafeRemove::Canonical(const QString& path)
{
    const QFileInfo info(path);
    // Empty when nothing exists at the path; the absolute form then stands in, with links
    // unresolved.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool CSafeRemove::IsProtectedPath(const QString& path)
{
    if (path.trimmed().isEmpty() || QDir::isRelativePath(path))
        return true;
    const QString clean = QDir::cleanPath(path);
    const QStringList guarded{QDir::rootPath(), QDir::homePath()};
    // Ancestors count too: with the home folder at /home/user, /home is refused but
    // /home/user/Data is not.
    return IsSameOrAncestorOfAny(clean, guarded) || IsSameOrAncestorOfAny(Canonical(clean), guarded);
}

bool CSafeRemove::IsSameOrAncestorOfAny(const QString& path, const QStringList& folders)
{
    // Both sides are compared as written and with links resolved, so a link to a guarded folder
    // matches as well.
    const QString candidates[] = {QDir::cleanPath(path), Canonical(path)};
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty())
            continue;
        const QString targets[] = {QDir::cleanPath(folder), Canonical(folder)};
        for (const QString& candidate : candidates) {
            // The closing slash keeps /data/nav from matching /data/navigation; the root already
            // ends in one.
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
    QString reason, failedEntry;
    return RemoveRecursively(path, &reason, &failedEntry);
}

bool CSafeRemove::RemoveRecursively(const QString& path, QString* reason, QString* failedEntry)
{
    reason->clear();
    *failedEntry = path;
    if (IsProtectedPath(path)) {
        *reason = QT_TRANSLATE_NOOP("TrevolanMainWindow", "a protected folder is never deleted");
        return false;
    }
    const QFileInfo info(path);
    // exists() follows links, so a dangling link needs the second test to be removed rather than
    // taken as absent.
    if (!info.exists() && !info.isSymLink())
        return true;
    const QByteArray bytes = QFile::encodeName(path);
    if (info.isSymLink() || !info.isDir()) {
        // A file or a link goes by itself; like a folder removal on a file, the result is false.
        RemoveOne(bytes, false, reason, failedEntry);
        *reason = QT_TRANSLATE_NOOP("TrevolanMainWindow", "not a folder");
        *failedEntry = path;
        return false;
    }
    // rmdir takes only an empty folder, so the contents go first, and the folder stays when one of
    // them could not be deleted.
    return RemoveEntries(bytes, reason, failedEntry) && RemoveOne(bytes, true, reason, failedEntry);
}

bool CSafeRemove::RemoveEntries(const QByteArray& path, QString* reason, QString* failedEntry)
{
    QVector<CDirListing::Entry> entries;
    if (!CDirListing::List(path, &entries, reason)) {
        *failedEntry = CDirListing::Printable(path);
        return false;
    }
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        const QByteArray entryPath = path + '/' + entry.name;
        const bool folder = entry.eType == CDirListing::TypeFolder;
        if (folder && !RemoveEntries(entryPath, reason, failedEntry))
            return false;
        // Entries removed before a failure stay removed, and failedEntry keeps the path that
        // failed, because the callers pass it on unchanged.
        if (!RemoveOne(entryPath, folder, reason, failedEntry))
            return false;
    }
    return true;
}

bool CSafeRemove::RemoveOne(const QByteArray& path, bool folder, QString* reason, QString* failedEntry)
{
    // On failure errno is read at once, before another call can change it. unlink removes a link
    // itself, never its target.
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0)
        return true;
    *reason = CDirListing::SystemError(errno);
    *failedEntry = CDirListing::Printable(path);
    return false;
}
