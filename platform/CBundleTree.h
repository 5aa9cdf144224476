#pragma once

#include <QFileDevice>
#include <QString>

// The rules that keep an unpacked application bundle whole and inside itself, shared by everything that
// unpacks or moves one. A macOS bundle with frameworks holds symbolic links
// (QtCore.framework/Versions/Current -> 5, QtCore.framework/QtCore -> Versions/Current/QtCore): they are
// kept when their target is relative and stays inside the bundle, and anything else refuses the
// bundle. Files keep their permission bits, the executable bit above all.
class CBundleTree
{
public:
    // True when a link at `linkPath` (a path inside `root`) whose target text is `target` may be kept: the
    // target is relative, and read from the link's folder it stays inside `root` (root itself
    // included). Text only: it says nothing about what lies there.
    static bool IsLinkInside(const QString& root, const QString& linkPath, const QString& target);
    // Checks every link below `root`, without following any: each must pass IsLinkInside and, resolved
    // on disk through every link on its way, end at something that exists inside `root`. False, with
    // the first offending link and why in *pProblem, otherwise.
    static bool CheckLinks(const QString& root, QString* pProblem);
    // The target text of the link at `path`, as it was written; empty when `path` is no link.
    static QString LinkTarget(const QString& path);
    // The permissions a file unpacked from an archive gets from its Unix mode: read, write and execute
    // for owner, group and others; file type, set-id and sticky bits play no part.
    static QFileDevice::Permissions PermissionsFromMode(quint32 mode);

private:
    static bool IsInside(const QString& root, const QString& path);
};
