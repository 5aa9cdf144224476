#pragma once

#include <QString>

// The file moves of the install, reset and remove-backup workers. A move is a rename where source
// and target share a filesystem, and a checked copy into a temporary file beside the target, a
// rename and a removal of the source where they do not. No operation follows a symbolic link at
// the target: a link there is replaced or refused as the entry it is, never written through.
class CFileMove
{
public:
    // What is at a path, seen without following a link.
    enum EEntry
    {
        EntryMissing,
        EntryRealDir,
        EntryOther
    };
    // One look at `path` (lstat): nothing, a real folder, or anything else (a file, a link, ...).
    static EEntry Probe(const QString& path);

    // True when anything (also a link pointing nowhere) is at `path`.
    static bool Exists(const QString& path);
    // True when `path` is a folder and not a symbolic link.
    static bool IsRealDir(const QString& path);

    // Moves the file or link at `source` to `target`. With `replace` a file or link at the target is
    // replaced in one step (it stays as it was when the move fails); without it anything at the target
    // refuses the move. A folder at the target is never replaced. On failure the source is unchanged,
    // `error` says why and the result is false. A move that worked but could not remove the source
    // of a copy returns true with a note in `error`.
    static bool MoveFile(const QString& source, const QString& target, bool replace, QString* error);
    // The move of the install's per-file path, for a caller that has already looked at the target
    // (or need not): the file or link at `source` goes to `target` in one rename, which replaces a
    // file or link there and refuses a folder ("a folder of that name is in the way"). No look of
    // its own before the rename; across filesystems it copies as MoveFile does. Failure and the
    // note in `error` as for MoveFile.
    static bool PlaceFile(const QString& source, const QString& target, QString* error);

    // Replaces (or creates) `target` with a copy of the file `source`; the old target stays in place
    // until the copy is complete. False with `error` set on failure.
    static bool CopyReplace(const QString& source, const QString& target, QString* error);

    // Deletes a folder with everything in it through the program's guarded delete; a link is
    // removed itself, never what it points to. A regular file at `path` is left alone and gives
    // false: a folder delete never takes a file. Nothing at `path`: true.
    static bool RemoveFolder(const QString& path);
    // The same; on failure `reason` says why and `failedEntry` names the entry that stayed.
    static bool RemoveFolder(const QString& path, QString* reason, QString* failedEntry);

    // Creates the folder `path` with its missing parents. False, with the system's reason in
    // `error`, when it cannot be made (or something other than a folder is in the way).
    static bool MakeFolder(const QString& path, QString* error);

    // A copy between filesystems is written to a temporary file beside its target, named with this
    // prefix, and renamed into place when complete. One left by a program that was killed meanwhile
    // is an incomplete copy that nothing refers to.
    static const QString st_strTemporaryPrefix;
    // Deletes the temporaries that an interrupted copy left directly in `folder`; returns how many.
    static int RemoveLeftoverTemporaries(const QString& folder);

private:
    static bool RenameEntry(const QString& source, const QString& target, int* errorNumber);
    static QString RenameError(int errorNumber);
    static bool MoveAcrossFilesystems(const QString& source, const QString& target, bool replace,
                                      QString* error);
    static bool CopyToTemporary(const QString& source, const QString& targetFolder, QString* temporary,
                                QString* error);
};
