#pragma once

#include <QByteArray>

#include <memory>

#include "archive/CZipEntry.h"

struct zip;
struct zip_file;

// The unpacked data of one entry, read in pieces. Mostly libzip's own reading; but an AES entry of
// the second WinZip version (AE-2, as 7-Zip writes them) carries no checksum, and libzip 1.7
// refuses such an entry of 20 bytes and more by that missing checksum. A compressed one is
// therefore read decrypted but still compressed (its authentication code checked by libzip) and
// inflated here; for a stored one, libzip's checksum complaint at the end is replaced by a check of
// the entry's authentication code here.
class CZipEntryStream
{
public:
    // `password` opens the entry when it is encrypted.
    CZipEntryStream(zip* pZip, const CZipEntry& entry, const QByteArray& password);
    ~CZipEntryStream();
    CZipEntryStream(const CZipEntryStream&) = delete;
    CZipEntryStream& operator=(const CZipEntryStream&) = delete;

    // Opens the entry; false with ZipError() set (a wrong password among others).
    bool Open();
    // Up to `size` bytes into `data`; 0 at the end, -1 on an error (ZipError()).
    qint64 Read(char* data, qint64 size);
    // The libzip error code (ZIP_ER_*) of the last failure.
    int ZipError() const { return m_nZipError; }

private:
    qint64 ReadInflated(char* data, qint64 size);
    // The WinZip authentication code of the entry's encrypted data matches the password's key.
    bool AuthenticationCodeMatches() const;

    struct Inflater;
    zip* m_pZip;
    const CZipEntry& m_Entry;
    const QByteArray& m_baPassword;
    // A stored AE-2 entry: libzip's checksum complaint is checked here.
    bool m_bCheckCodeHere = false;
    quint64 m_nDelivered = 0;
    zip_file* m_pFile = nullptr;
    std::unique_ptr<Inflater> m_pInflater;
    int m_nZipError = 0;
};
