#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <atomic>

class QFileInfo;
struct zip;

// Writes one zip archive from what lies on disk, the way `zip -r -y` packs a folder: every entry is
// named by its path relative to a base folder, symbolic links stay links (the Unix mode S_IFLNK in
// the external attributes, the link's target as the data, never followed), Unix modes and
// modification times are kept, and names are written as UTF-8 with the UTF-8 flag. A name that cannot
// be written that way (bytes that are no UTF-8, or control characters) is refused and named.
//
// The archive is written under a temporary name beside the target and renamed onto it only once it
// is complete, so a run that fails or is stopped leaves no archive behind, and a file that was at
// the target before stays as it was; what a killed run left beside the target is removed by the next
// run for it. Files of the "zip" kind are stored as they are; everything else is deflated. One writer
// per archive, used on one thread at a time: Open, AddTree, Commit.
class CZipWriter
{
public:
    explicit CZipWriter(const QString& archive);
    // Discards an archive that was not committed.
    ~CZipWriter();
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Reserves the temporary file beside the target; false (see ErrorString) when it cannot be
    // written there.
    bool Open();
    // Adds `relativePath` below `baseFolder` (a folder with everything in it, a file or a link) under
    // the entry name `relativePath`. False when something could not be added; nothing is written
    // until Commit.
    bool AddTree(const QString& baseFolder, const QString& relativePath);
    // Writes the archive and moves it onto the target. False when writing failed or a stop was asked;
    // nothing is left behind then.
    bool Commit();
    // Drops everything added; nothing is left behind.
    void Discard();

    // A flag that, once set (from any thread), stops the writer between entries and inside large ones.
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }

    // What went wrong, naming the file or entry; empty while nothing did.
    QString ErrorString() const { return m_strError; }
    // True when the writer ended because a stop was asked.
    bool WasStopped() const { return m_bStopped; }
    // The entries added so far.
    int EntryCount() const { return m_nEntries; }
    // Why `name` (one path component, raw bytes) cannot be an entry name; empty when it can.
    static QString NameProblem(const QByteArray& name);

private:
    bool AddEntry(const QByteArray& path, const QByteArray& name);
    bool AddFolder(const QByteArray& path, const QByteArray& name, const struct stat& info);
    bool AddFile(const QByteArray& path, const QByteArray& name, const struct stat& info);
    bool AddLink(const QByteArray& path, const QByteArray& name, const struct stat& info);
    // Sets the Unix mode and time of entry `index`; false with the library's reason.
    bool SetAttributes(qint64 index, const QByteArray& name, const struct stat& info);
    bool StopAsked();
    bool Fail(const QString& error);
    bool FailWithArchiveError(const QByteArray& name);
    void RemoveTemporary();
    // Removes the temporary files an earlier, killed run for `target` left beside it.
    static void RemoveLeftovers(const QFileInfo& target);

    static int CancelCallback(struct zip* archive, void* writer);

    QString m_strArchive;
    QString m_strTemporary;
    struct zip* m_pZip = nullptr;
    const std::atomic<bool>* m_pStop = nullptr;
    QString m_strError;
    bool m_bStopped = false;
    int m_nEntries = 0;
};
