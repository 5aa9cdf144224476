#include "archive/CZipEntryStream.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>

#include <zip.h>
#include <zlib.h>

namespace {
// The compressed data read per step when inflating here.
const int kInputBytes = 64 * 1024;
// The WinZip AES layout: salt, a two-byte password check, the data, a ten-byte authentication code;
// the keys come from PBKDF2 with HMAC-SHA1 over 1000 rounds.
const int kPasswordCheckBytes = 2;
const int kAuthenticationCodeBytes = 10;
const int kKeyRounds = 1000;
// Below this size libzip itself reads an AE-2 entry without a checksum.
const quint64 kSmallAe2Bytes = 20;

bool IsAes(quint16 encryption)
{
    return encryption == ZIP_EM_AES_128 || encryption == ZIP_EM_AES_192 || encryption == ZIP_EM_AES_256;
}

// The AES key length in bytes; the salt is half of it.
int AesKeyBytes(quint16 encryption)
{
    return encryption == ZIP_EM_AES_128 ? 16 : encryption == ZIP_EM_AES_192 ? 24 : 32;
}
} // namespace

struct CZipEntryStream::Inflater
{
    z_stream stream{};
    QByteArray input = QByteArray(kInputBytes, Qt::Uninitialized);
    bool bInputEnded = false;
    bool bStreamEnded = false;
    ~Inflater() { inflateEnd(&stream); }
};

CZipEntryStream::CZipEntryStream(zip* pZip, const CZipEntry& entry, const QByteArray& password)
    : m_pZip(pZip), m_Entry(entry), m_baPassword(password)
{
}

CZipEntryStream::~CZipEntryStream()
{
    if (m_pFile)
        zip_fclose(m_pFile);
}

bool CZipEntryStream::Open()
{
    const bool ae2 = IsAes(m_Entry.nEncryption) && m_Entry.nCrc == 0;
    const bool inflateHere = ae2 && m_Entry.nCompression == ZIP_CM_DEFLATE;
    m_bCheckCodeHere = ae2 && m_Entry.nCompression == ZIP_CM_STORE && m_Entry.nSize >= kSmallAe2Bytes;
    m_pFile = zip_fopen_index(m_pZip, m_Entry.nIndex, inflateHere ? ZIP_FL_COMPRESSED : 0);
    if (!m_pFile) {
        m_nZipError = zip_error_code_zip(zip_get_error(m_pZip));
        return false;
    }
    if (inflateHere) {
        m_pInflater = std::make_unique<Inflater>();
        // Raw deflate data, without zlib's header.
        if (inflateInit2(&m_pInflater->stream, -MAX_WBITS) != Z_OK) {
            m_nZipError = ZIP_ER_MEMORY;
            return false;
        }
    }
    return true;
}

qint64 CZipEntryStream::Read(char* data, qint64 size)
{
    if (m_pInflater)
        return ReadInflated(data, size);
    const zip_int64_t read = zip_fread(m_pFile, data, zip_uint64_t(size));
    if (read >= 0) {
        m_nDelivered += quint64(read);
        return read;
    }
    m_nZipError = zip_error_code_zip(zip_file_get_error(m_pFile));
    // libzip compared the data with a checksum the entry does not have; its real check is the
    // authentication code.
    if (m_bCheckCodeHere && m_nZipError == ZIP_ER_CRC && m_nDelivered == m_Entry.nSize &&
        AuthenticationCodeMatches())
        return 0;
    return -1;
}

bool CZipEntryStream::AuthenticationCodeMatches() const
{
    zip_file_t* raw = zip_fopen_index(m_pZip, m_Entry.nIndex, ZIP_FL_ENCRYPTED);
    if (!raw)
        return false;
    const int keyBytes = AesKeyBytes(m_Entry.nEncryption);
    const int saltBytes = keyBytes / 2;
    QByteArray head(saltBytes + kPasswordCheckBytes, Qt::Uninitialized);
    bool ok = zip_fread(raw, head.data(), zip_uint64_t(head.size())) == head.size();
    QByteArray hmacKey;
    if (ok) {
        const QByteArray keys =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, m_baPassword, head.left(saltBytes),
                                               kKeyRounds, 2 * keyBytes + kPasswordCheckBytes);
        hmacKey = keys.mid(keyBytes, keyBytes);
        ok = keys.right(kPasswordCheckBytes) == head.right(kPasswordCheckBytes);
    }
    // The code covers the encrypted data, which is everything up to the last ten bytes.
    QMessageAuthenticationCode code(QCryptographicHash::Sha1, hmacKey);
    QByteArray tail;
    QByteArray buffer(kInputBytes, Qt::Uninitialized);
    quint64 total = quint64(head.size());
    while (ok) {
        const zip_int64_t read = zip_fread(raw, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) {
            // libzip compares even the encrypted bytes of a stored entry with the missing checksum;
            // what counts is that all of them were read.
            ok =
                zip_error_code_zip(zip_file_get_error(raw)) == ZIP_ER_CRC && total == m_Entry.nCompressedSize;
            break;
        }
        if (read == 0)
            break;
        total += quint64(read);
        tail += buffer.left(int(read));
        if (tail.size() > kAuthenticationCodeBytes) {
            code.addData(tail.constData(), tail.size() - kAuthenticationCodeBytes);
            tail = tail.right(kAuthenticationCodeBytes);
        }
    }
    zip_fclose(raw);
    return ok && tail.size() == kAuthenticationCodeBytes &&
           code.result().left(kAuthenticationCodeBytes) == tail;
}

qint64 CZipEntryStream::ReadInflated(char* data, qint64 size)
{
    Inflater& inflater = *m_pInflater;
    z_stream& stream = inflater.stream;
    stream.next_out = reinterpret_cast<Bytef*>(data);
    stream.avail_out = uInt(size);
    while (stream.avail_out > 0 && !inflater.bStreamEnded) {
        if (stream.avail_in == 0 && !inflater.bInputEnded) {
            const zip_int64_t read =
                zip_fread(m_pFile, inflater.input.data(), zip_uint64_t(inflater.input.size()));
            if (read < 0) {
                // Among others, an authentication code that does not match.
                m_nZipError = zip_error_code_zip(zip_file_get_error(m_pFile));
                return -1;
            }
            inflater.bInputEnded = read == 0;
            stream.next_in = reinterpret_cast<Bytef*>(inflater.input.data());
            stream.avail_in = uInt(read);
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            inflater.bStreamEnded = true;
        } else if (result != Z_OK || (inflater.bInputEnded && stream.avail_in == 0 && stream.avail_out > 0)) {
            // Broken data, or the data ended before the stream did.
            m_nZipError = ZIP_ER_COMPRESSED_DATA;
            return -1;
        }
    }
    const qint64 produced = size - qint64(stream.avail_out);
    if (produced == 0 && inflater.bStreamEnded) {
        // The authentication code is checked when libzip reaches the end of the encrypted data.
        char rest[64];
        zip_int64_t read = 0;
        while ((read = zip_fread(m_pFile, rest, sizeof rest)) > 0) {
        }
        if (read < 0) {
            m_nZipError = zip_error_code_zip(zip_file_get_error(m_pFile));
            return -1;
        }
    }
    return produced;
}
