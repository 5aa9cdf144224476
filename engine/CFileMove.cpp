/*
 * Moves, copies and deletes files so that a target holds either its old entry or the complete new
 * one. MoveFile and PlaceFile try a rename first and turn to MoveAcrossFilesystems when the system
 * answers EXDEV. That method and CopyReplace have CopyToTemporary build the whole copy in the
 * target's folder and then rename it over the target. Failures come back as false with a text for
 * the caller.
 */
#include "engine/CFileMove.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "model/CDirListing.h"
#include "model/CSafeRemove.h"

namespace {
const qint64 kCopyChunk = 1024 * 1024;
// Reasons a product's failure line may show (translated there).
const char* const kFolderInTheWay =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "a folder of that name is in the way");
const char* const kTargetExists = QT_TRANSLATE_NOOP("TrevolanMainWindow", "the target already exists");

QString systemError(int errorNumber)
{
    return CDirListing::SystemError(errorNumber);
}
// The random part QTemporaryFile puts in place of "XXXXXX".
const int kTemporaryRandomLength = 6;
} // namespace

const QString CFileMove::st_strTemporaryPrefix = QStringLiteral(".tvl_move_");

CFileMove::EEntry CFileMove::Probe(const QString& path)
{
    struct stat info;
    // lstat looks at a link itself, so a link to a folder is EntryOther. Any failure reads as
    // missing, also one for lack of permission.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return EntryMissing;
    return S_ISDIR(info.st_mode) ? EntryRealDir : EntryOther;
}

bool CFileMove::Exists(const QString& path)
{
    return Probe(path) != EntryMissing;
}

bool CFileMove::IsRealDir(const QString& path)
{
    return Probe(path) == EntryRealDir;
}

// Hands errno back at once, before another call can change it; `errorNumber` is untouched on
// success.
bool CFileMove::RenameEntry(const QString& source, const QString& target, int* errorNumber)
{
    // rename(2) neither follows a link at either end nor leaves a half state behind.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    *errorNumber = errno;
    return false;
}

bool CFileMove::MoveFile(const QString& source, const QString& target, bool replace, QString* error)
{
    error->clear();
    // Looked at first because rename(2) would let a source folder take the place of an empty
    // folder.
    const EEntry atTarget = Probe(target);
    if (atTarget == EntryRealDir) {
        *error = kFolderInTheWay;
        return false;
    }
    // A rename replaces a file without asking, so the refusal has to come before it.
    if (!replace && atTarget != EntryMissing) {
        *error = kTargetExists;
        return false;
    }
    int errorNumber = 0;
    if (RenameEntry(source, target, &errorNumber))
        return true;
    // EXDEV is the one failure that a copy gets round; the others are reported as they are.
    if (errorNumber != EXDEV) {
        *error = RenameError(errorNumber);
        return false;
    }
    return MoveAcrossFilesystems(source, target, replace, error);
}

bool CFileMove::PlaceFile(const QString& source, const QString& target, QString* error)
{
    error->clear();
    int errorNumber = 0;
    if (RenameEntry(source, target, &errorNumber))
        return true;
    if (errorNumber != EXDEV) {
        *error = RenameError(errorNumber);
        return false;
    }
    // A copy would be made in vain with a folder in the way.
    if (IsRealDir(target)) {
        *error = kFolderInTheWay;
        return false;
    }
    return MoveAcrossFilesystems(source, target, true, error);
}

// Gives PlaceFile, which renames without looking first, the same text for a folder in the way that
// MoveFile gets from its probe.
QString CFileMove::RenameError(int errorNumber)
{
    // A file renamed onto a folder: EISDIR; EEXIST and ENOTEMPTY where the source is a folder too.
    if (errorNumber == EISDIR || errorNumber == EEXIST || errorNumber == ENOTEMPTY)
        return kFolderInTheWay;
    return systemError(errorNumber);
}

// Links are refused here because isFile() follows them: a link to a regular file would pass, and
// the content would arrive in place of the link.
bool CFileMove::MoveAcrossFilesystems(const QString& source, const QString& target, bool replace,
                                      QString* error)
{
    // Copy beside the target, put the copy in place in one step, then drop the source.
    if (QFileInfo(source).isSymLink() || !QFileInfo(source).isFile()) {
        *error = "only regular files are copied between filesystems";
        return false;
    }
    QString temporary;
    if (!CopyToTemporary(source, QFileInfo(target).absolutePath(), &temporary, error))
        return false;
    // Looks again, since something may have appeared at the target while the copy was being made.
    if (!replace && Exists(target)) {
        // CopyToTemporary has switched automatic removal off, so each failure from here on must
        // delete the copy itself.
        QFile::remove(temporary);
        *error = kTargetExists;
        return false;
    }
    int errorNumber = 0;
    if (!RenameEntry(temporary, target, &errorNumber)) {
        QFile::remove(temporary);
        *error = RenameError(errorNumber);
        return false;
    }
    // The target is complete by now, so a source that cannot be removed gives a note and not a
    // failure; the file then exists at both places.
    QFile sourceFile(source);
    if (!sourceFile.remove())
        *error = "moved, but the source could not be removed: " + sourceFile.errorString();
    return true;
}

// The source stays. A link at `source` is read through, so the target becomes a regular file with
// the content the link leads to.
bool CFileMove::CopyReplace(const QString& source, const QString& target, QString* error)
{
    error->clear();
    if (IsRealDir(target)) {
        *error = kFolderInTheWay;
        return false;
    }
    QString temporary;
    if (!CopyToTemporary(source, QFileInfo(target).absolutePath(), &temporary, error))
        return false;
    int errorNumber = 0;
    if (!RenameEntry(temporary, target, &errorNumber)) {
        QFile::remove(temporary);
        *error = RenameError(errorNumber);
        return false;
    }
    return true;
}

bool CFileMove::CopyToTemporary(const QString& source, const QString& targetFolder, QString* temporary,
                                QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = "cannot read: " + in.errorString();
        return false;
    }
    // The temporary file is created new (never through an existing entry) in the target's folder.
    QTemporaryFile out(targetFolder + "/" + st_strTemporaryPrefix + QString(kTemporaryRandomLength, 'X'));
    if (!out.open()) {
        *error = out.errorString();
        return false;
    }
    QByteArray chunk;
    qint64 copied = 0;
    // A file of 2.5 MiB comes as chunks of 1, 1 and 0.5 MiB. An empty chunk means the end or a
    // read error, which are told apart after the loop.
    while (!(chunk = in.read(kCopyChunk)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            return false;
        }
        copied += chunk.size();
    }
    // The size comparison catches a source that grew or shrank during the copy; flush() brings out
    // write errors still held back by buffering, such as a full disk.
    if (in.error() != QFileDevice::NoError || copied != in.size() || !out.flush()) {
        *error = in.error() != QFileDevice::NoError ? "cannot read: " + in.errorString() : out.errorString();
        return false;
    }
    // QTemporaryFile creates its file for the owner alone, so the source's permissions have to be
    // set explicitly.
    out.setPermissions(in.permissions());
    // Set after the last write, which would otherwise renew the modification time.
    out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    // From here the caller owns the file. On every earlier return the destructor of `out` deletes
    // it.
    out.setAutoRemove(false);
    *temporary = out.fileName();
    out.close();
    return true;
}

bool CFileMove::RemoveFolder(const QString& path)
{
    QString reason, failedEntry;
    return RemoveFolder(path, &reason, &failedEntry);
}

bool CFileMove::RemoveFolder(const QString& path, QString* reason, QString* failedEntry)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a file is let through here and left to CSafeRemove.
    if (info.isFile() && !info.isSymLink()) {
        *reason = "not a folder";
        *failedEntry = path;
        return false;
    }
    return CSafeRemove::RemoveRecursively(path, reason, failedEntry);
}

// Works from the top down by recursion: for /a/b/c with only /a present, it reaches /a, then makes
// /a/b and then /a/b/c. A link to a folder counts as a folder.
bool CFileMove::MakeFolder(const QString& path, QString* error)
{
    error->clear();
    if (IsRealDir(path) || QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !MakeFolder(parent, error))
        return false;
    // The second look accepts a folder that another process made in the meantime, for which mkdir
    // fails with EEXIST.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || QFileInfo(path).isDir())
        return true;
    *error = systemError(errno);
    return false;
}

// Must not run while a copy into `folder` is under way, as the copy's temporary file has a
// matching name. A folder that cannot be listed gives 0.
int CFileMove::RemoveLeftoverTemporaries(const QString& folder)
{
    QVector<CDirListing::Entry> entries;
    QString error;
    if (!CDirListing::List(folder, &entries, &error))
        return 0;
    int removed = 0;
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        // The prefix has 10 characters, so a match has exactly 16: ".tvl_move_aB3xYz" goes,
        // ".tvl_move_notes.txt" stays. The removal comes last in the condition, so a file that
        // could not be deleted is not counted.
        if (entry.eType == CDirListing::TypeFile && entry.bDecodable &&
            entry.strName.size() == st_strTemporaryPrefix.size() + kTemporaryRandomLength &&
            entry.strName.startsWith(st_strTemporaryPrefix) && QFile::remove(folder + "/" + entry.strName))
            ++removed;
    }
    return removed;
}
