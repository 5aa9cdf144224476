#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

#include "archive/CZipEntry.h"
#include "engine/CFileProblem.h"

struct zip;

// One open zip archive, read through libzip: its entry list with raw names, and the unpacking of
// single entries into new files, streamed in chunks so that memory stays bounded whatever an entry's
// size. Traditional ZIP encryption and AES (128, 192, 256) open with the one password given. Each
// thread that unpacks uses a reader of its own: a libzip handle is not shared between threads.
class CZipReader
{
public:
    // Why an archive or an entry could not be read.
    enum EFailure
    {
        FailureNone,
        FailureMissing,       // the archive file is not there or cannot be opened
        FailureNotAnArchive,  // not a zip archive, or its directory is unreadable
        FailureWrongPassword, // encrypted, and the password does not open it
        FailureDamaged,       // a checksum or the compressed data is wrong
        FailureTooLarge,      // an entry holds more than its declared size
        FailureUnsupported,   // a compression or encryption method libzip cannot read
        FailureWrite,         // the unpacked file could not be written (the system's reason)
        FailureStopped
    };

    CZipReader() = default;
    ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // Opens `archive` read-only; `password` (may be empty) opens its encrypted entries. False, with
    // the reason in *pProblem and Failure(), when it is no readable zip archive.
    bool Open(const QString& archive, const QByteArray& password, CFileProblem* pProblem);
    // Opens the archive of `entry` alone (its directoryRecord, the directory at `nDirectoryOffset`)
    // over the open file `fd` of the archive named `archiveName`; its one entry has index 0.
    bool OpenEntry(const QString& archiveName, int fd, quint64 nDirectoryOffset, const CZipEntry& entry,
                   const QByteArray& password, CFileProblem* pProblem);
    bool IsOpen() const { return m_pZip != nullptr; }
    EFailure Failure() const { return m_eFailure; }

    // Every entry of the central directory, in archive order, its name raw.
    QVector<CZipEntry> Entries() const;

    // Writes the data of `entry` into a new file `path` (which must not exist; no link is followed).
    // Reads in chunks, checking `stop` before each; `onChunk` (may be empty) gets each chunk's size.
    // More data than declared is cut off and fails. False, with the reason in *pProblem and
    // Failure(), when anything went wrong; a file begun stays for the caller's clean-up.
    bool ExtractFile(const CZipEntry& entry, const QString& path, const std::atomic<bool>& stop,
                     const std::function<void(qint64)>& onChunk, CFileProblem* pProblem);
    // The whole data of a small entry (a link's target), at most `maxBytes`; false as above.
    bool ReadSmall(const CZipEntry& entry, int maxBytes, QByteArray* pData, CFileProblem* pProblem);

    // The reason texts of the failures, untranslated (CFileProblem translates them when shown).
    static const char* FailureText(EFailure eFailure);

private:
    // Maps a libzip error code to a failure; sets m_eFailure and *pProblem with `where`.
    bool Fail(EFailure eFailure, const QString& where, CFileProblem* pProblem);
    // The system refused to write `path`: its reason, as the system says it.
    bool FailWrite(int errorNumber, const QString& path, CFileProblem* pProblem);
    static EFailure FailureOfZipError(int zipError);
    QString EntryWhere(const CZipEntry& entry) const;

    zip* m_pZip = nullptr;
    // The password for the entries (also checked here for AES entries libzip half-checks).
    QByteArray m_baPassword;
    // The archive's file name, for the problem texts: "XP11.zip".
    QString m_strName;
    EFailure m_eFailure = FailureNone;
};
