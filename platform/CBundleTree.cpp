/*
 * Checks that the symbolic links of an unpacked bundle stay below its root, and turns Unix modes
 * into Qt permissions. CheckLinks walks the tree, reads each link's text with LinkTarget, tests it
 * with IsLinkInside and then tests where the link really ends on disk. Both tests rest on
 * IsInside, a plain comparison of path text. The walk stops at the first link that fails.
 */
#include "platform/CBundleTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

bool CBundleTree::IsInside(const QString& root, const QString& path)
{
    const QString cleanRoot = QDir::cleanPath(root);
    // The added slash keeps out a sibling with the same beginning: /a/App2 is not inside /a/App.
    // Only root is cleaned here, so path must arrive without ".." parts.
    return path == cleanRoot || path.startsWith(cleanRoot + "/");
}

bool CBundleTree::IsLinkInside(const QString& root, const QString& linkPath, const QString& target)
{
    if (target.isEmpty() || QDir::isAbsolutePath(target))
        return false;
    // For the link /a/App/x/link, the target ../y becomes /a/App/y and passes, while ../../y
    // becomes /a/y and is refused.
    const QString resolved = QDir::cleanPath(QFileInfo(linkPath).path() + "/" + target);
    return IsInside(root, resolved);
}

bool CBundleTree::CheckLinks(const QString& root, QString* pProblem)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty()) {
        *pProblem = "no folder " + root;
        return false;
    }
    // Two forms of the root are needed: the walk yields paths under this one, while resolved
    // targets have links in the parent folders replaced too and so compare with canonicalRoot.
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    // The System filter lists links whose target does not exist, which would otherwise go
    // unchecked.
    QDirIterator entries(cleanRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!entries.fileInfo().isSymLink())
            continue;
        const QString target = LinkTarget(path);
        if (!IsLinkInside(cleanRoot, path, target)) {
            *pProblem = path + " -> " + target + " points outside " + cleanRoot;
            return false;
        }
        // Read on disk, a link on the way may lead elsewhere than the text says.
        const QString resolved = entries.fileInfo().canonicalFilePath();
        if (resolved.isEmpty()) {
            *pProblem = path + " -> " + target + " points to nothing";
            return false;
        }
        if (!IsInside(canonicalRoot, resolved)) {
            *pProblem = path + " -> " + target + " leads outside " + cleanRoot + " to " + resolved;
            return false;
        }
    }
    return true;
}

QString CBundleTree::LinkTarget(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    QByteArray buffer(4096, '\0');
    const ssize_t length = ::readlink(name.constData(), buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a length that fills the buffer counts as
    // unreadable; IsLinkInside refuses the empty text.
    if (length < 0 || length >= buffer.size())
        return QString();
    return QFile::decodeName(buffer.left(int(length)));
#else
    return QFileInfo(path).symLinkTarget();
#endif
}

QFileDevice::Permissions CBundleTree::PermissionsFromMode(quint32 mode)
{
    // Owner bits count for both of Qt's owner flags (ReadOwner and ReadUser …), as on Unix they are one.
    static const struct
    {
        quint32 bit;
        QFileDevice::Permissions permissions;
    } kBits[] = {
        {0400, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {0100, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup},
        {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},
        {0002, QFileDevice::WriteOther},
        {0001, QFileDevice::ExeOther},
    };
    QFileDevice::Permissions permissions;
    for (const auto& bit : kBits) {
        // A mode of 0100755 gives the owner all three rights, group and others read and execute;
        // the file type bits match no entry.
        if (mode & bit.bit)
            permissions |= bit.permissions;
    }
    return permissions;
}
