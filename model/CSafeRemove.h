#pragma once

#include <QString>
#include <QStringList>

// The one guarded recursive delete of the program. It refuses the empty path, relative paths, the
// filesystem root and the home folder (and every folder above the home folder), and never follows a
// symbolic link: a link is removed itself, never what it points to. It deletes every entry whatever
// bytes its name holds, also those that Qt's listings leave out.
class CSafeRemove
{
public:
    // True when `path` must never be deleted recursively (empty, relative, root, home or above home).
    static bool IsProtectedPath(const QString& path);
    // True when `path` is one of `folders` or lies above one of them (an ancestor), after cleaning
    // both and resolving links where they exist.
    static bool IsSameOrAncestorOfAny(const QString& path, const QStringList& folders);
    // Deletes a file or a folder with all it holds. Nothing at `path`: true. A folder: true when it is
    // gone. A file: removed, false (the folder removal fails). A protected path: false, nothing deleted.
    // Stops at the first entry that cannot be deleted and returns false.
    static bool RemoveRecursively(const QString& path);
    // The same; on failure `reason` holds the system's reason and `failedEntry` the first entry that
    // stayed (readable also when its name is not valid text).
    static bool RemoveRecursively(const QString& path, QString* reason, QString* failedEntry);

private:
    static bool RemoveEntries(const QByteArray& path, QString* reason, QString* failedEntry);
    static bool RemoveOne(const QByteArray& path, bool folder, QString* reason, QString* failedEntry);
    static QString Canonical(const QString& path);
};
