/*
 * Lists and unpacks the entries of a zip archive through libzip and reports failures as a
 * CFileProblem. Open shows the whole archive, OpenEntry a single entry of it; one of them must
 * have succeeded before ExtractFile or ReadSmall is called. Those two draw the unpacked bytes from
 * a CZipEntryStream and refuse an entry that yields more than it declares. Failures go through
 * Fail or FailWrite, which record the kind in m_eFailure, fill the problem and return false for
 * the caller to pass on.
 */
#include "archive/CZipReader.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/CZipEntryStream.h"
#include "archive/CZipFileSource.h"
#include "model/CDirListing.h"

namespace {
// Large enough to keep the system calls few, small enough that many threads stay well within bounds.
const int kChunkBytes = 256 * 1024;

// The Unix file type bits of an entry's mode.
const quint32 kTypeMask = 0170000;
// The type is a value, not a set of flags: 0120000 shares a bit with 0100000, a regular file. It
// is therefore masked and compared whole.
const quint32 kTypeLink = 0120000;
const quint32 kTypeFolder = 0040000;

// Writes all of `data` to `fd`; false with errno set when the system refused.
bool WriteAll(int fd, const char* data, qint64 size)
{
    // write() may take less than it was given; the loop goes on with the rest.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

CZipReader::~CZipReader()
{
    // This frees the source as well, which closes the descriptor made by Open; one passed to
    // OpenEntry stays open.
    if (m_pZip)
        zip_discard(m_pZip);
    m_baPassword.fill('\0');
}

// QT_TRANSLATE_NOOP only marks a text for translation and returns it in English. The switch has no
// default, so a compiler can warn when a new EFailure value is left out.
const char* CZipReader::FailureText(EFailure eFailure)
{
    switch (eFailure) {
    case FailureNone:
        return "";
    case FailureMissing:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the archive cannot be opened");
    case FailureNotAnArchive:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the file is not a zip archive");
    case FailureWrongPassword:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the archive password is wrong");
    case FailureDamaged:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the archive is damaged");
    case FailureTooLarge:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the entry holds more than its declared size");
    case FailureUnsupported:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "the entry is packed in a way that cannot be read");
    case FailureWrite:
        return ""; // the system's own reason is used
    case FailureStopped:
        return QT_TRANSLATE_NOOP("TrevolanMainWindow", "stopped");
    }
    return "";
}

bool CZipReader::Open(const QString& archive, const QByteArray& password, CFileProblem* pProblem)
{
    m_strName = QFileInfo(archive).fileName();
    m_eFailure = FailureNone;
    if (!QFileInfo(archive).isFile())
        return Fail(FailureMissing, m_strName, pProblem);
    int error = 0;
    m_pZip = CZipFileSource::Open(archive, &error);
    if (!m_pZip) {
        // Separates a file that could not be read from one that was read but is no zip.
        const bool unreadable = error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT;
        return Fail(unreadable ? FailureMissing : FailureNotAnArchive, m_strName, pProblem);
    }
    m_baPassword = password;
    // With no password set, an encrypted entry fails with ZIP_ER_NOPASSWD, which ends up as
    // FailureWrongPassword.
    zip_set_default_password(m_pZip, password.isEmpty() ? nullptr : m_baPassword.constData());
    return true;
}

// Needs entry.directoryRecord filled and `fd` kept open while this reader is in use. The archive
// it opens has one entry, numbered 0, and ExtractFile and ReadSmall go by nIndex, so the entry
// given to them must carry 0 there.
bool CZipReader::OpenEntry(const QString& archiveName, int fd, quint64 nDirectoryOffset,
                           const CZipEntry& entry, const QByteArray& password, CFileProblem* pProblem)
{
    // Set first, because EntryWhere puts it in front of the entry's name.
    m_strName = archiveName;
    m_eFailure = FailureNone;
    int error = 0;
    m_pZip = CZipFileSource::OpenWithTail(
        fd, nDirectoryOffset, CZipFileSource::SingleEntryTail(entry.directoryRecord, nDirectoryOffset),
        &error);
    if (!m_pZip)
        return Fail(FailureDamaged, EntryWhere(entry), pProblem);
    m_baPassword = password;
    zip_set_default_password(m_pZip, password.isEmpty() ? nullptr : m_baPassword.constData());
    return true;
}

QVector<CZipEntry> CZipReader::Entries() const
{
    QVector<CZipEntry> entries;
    if (!m_pZip)
        return entries;
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    entries.reserve(int(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        CZipEntry entry;
        entry.nIndex = quint64(i);
        const char* raw = zip_get_name(m_pZip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        entry.rawName = raw ? QByteArray(raw) : QByteArray();
        // Read strictly, a name without the UTF-8 flag is converted from the DOS code page; it comes
        // back unchanged only when the entry says it is UTF-8 (or it is plain ASCII).
        const char* strict = zip_get_name(m_pZip, zip_uint64_t(i), ZIP_FL_ENC_STRICT);
        // Without the flag, a raw byte 0x81 comes back as the two bytes c3 bc ("ü"), so the names
        // differ and the flag stays false.
        entry.bUtf8Flag = strict && entry.rawName == QByteArray(strict);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A field libzip does not vouch for keeps its default. The entry is listed even when this
        // call fails, so that places in the list match the archive's numbers.
        if (zip_stat_index(m_pZip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) == 0) {
            if (stat.valid & ZIP_STAT_SIZE)
                entry.nSize = stat.size;
            if (stat.valid & ZIP_STAT_COMP_SIZE)
                entry.nCompressedSize = stat.comp_size;
            if (stat.valid & ZIP_STAT_MTIME)
                entry.modified = QDateTime::fromSecsSinceEpoch(qint64(stat.mtime));
            if (stat.valid & ZIP_STAT_COMP_METHOD)
                entry.nCompression = stat.comp_method;
            if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
                entry.nEncryption = stat.encryption_method;
            if (stat.valid & ZIP_STAT_CRC)
                entry.nCrc = stat.crc;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix archivers keep the mode in the upper half: 0x81a40000 >> 16 is 0x81a4, octal
        // 0100644, a regular file.
        if (zip_file_get_external_attributes(m_pZip, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.nUnixMode = attributes >> 16;
        // The trailing slash is asked first because it also marks folders in archives made
        // elsewhere, whose nUnixMode is 0.
        if (entry.rawName.endsWith('/') || (entry.nUnixMode & kTypeMask) == kTypeFolder)
            entry.eType = CZipEntry::TypeFolder;
        else if ((entry.nUnixMode & kTypeMask) == kTypeLink)
            entry.eType = CZipEntry::TypeLink;
        entries.append(entry);
    }
    return entries;
}

bool CZipReader::ExtractFile(const CZipEntry& entry, const QString& path, const std::atomic<bool>& stop,
                             const std::function<void(qint64)>& onChunk, CFileProblem* pProblem)
{
    if (stop)
        return Fail(FailureStopped, EntryWhere(entry), pProblem);
    // Opened before the target file, so that a password or packing method refused here leaves
    // nothing on disk.
    CZipEntryStream stream(m_pZip, entry, m_baPassword);
    if (!stream.Open())
        return Fail(FailureOfZipError(stream.ZipError()), EntryWhere(entry), pProblem);

    // A new file only: whatever stands at the path, a link above all, is never written through.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // From here on a failure leaves the file in place with whatever was written; nothing in this
    // method removes it.
    if (fd < 0)
        return FailWrite(errno, path, pProblem);
    QByteArray buffer(kChunkBytes, Qt::Uninitialized);
    quint64 total = 0;
    bool ok = true;
    while (ok) {
        // Asked once per chunk, so a stop takes effect after at most 256 KB more.
        if (stop) {
            ok = Fail(FailureStopped, EntryWhere(entry), pProblem);
            break;
        }
        const qint64 read = stream.Read(buffer.data(), buffer.size());
        if (read < 0) {
            ok = Fail(FailureOfZipError(stream.ZipError()), EntryWhere(entry), pProblem);
            break;
        }
        if (read == 0)
            break;
        // Checked before writing. With 300000 bytes declared and full reads, chunks of 262144 and
        // 37856 pass; a single byte more makes 300001 and ends the loop.
        if (total + quint64(read) > entry.nSize) {
            // Only what the archive declared is written; the rest is refused.
            ok = Fail(FailureTooLarge, EntryWhere(entry), pProblem);
            break;
        }
        if (!WriteAll(fd, buffer.constData(), read)) {
            ok = FailWrite(errno, path, pProblem);
            break;
        }
        total += quint64(read);
        // Gets the size of this chunk, not the running total.
        if (onChunk)
            onChunk(read);
    }
    // Too much was caught in the loop, so this finds an entry that ended early.
    if (ok && total != entry.nSize)
        ok = Fail(FailureDamaged, EntryWhere(entry), pProblem);
    // Done after the last write, which would otherwise set the time to now. The result is not
    // looked at: a file system that refuses the time does not fail the entry.
    if (ok && entry.modified.isValid()) {
        const struct timespec times[2] = {{entry.modified.toSecsSinceEpoch(), 0},
                                          {entry.modified.toSecsSinceEpoch(), 0}};
        ::futimens(fd, times);
    }
    // Some file systems report a failed write only here. close() stands first in the condition so
    // that it also runs after an earlier failure, whose report is then kept.
    if (::close(fd) != 0 && ok)
        ok = FailWrite(errno, path, pProblem);
    return ok;
}

// `errorNumber` is errno, taken by the caller right after the failed call, before another call can
// change it. The problem names the path on disk, not the entry.
bool CZipReader::FailWrite(int errorNumber, const QString& path, CFileProblem* pProblem)
{
    m_eFailure = FailureWrite;
    *pProblem = CFileProblem(CDirListing::SystemError(errorNumber), path);
    return false;
}

// For short contents held in memory. `*pData` stays empty on every failure.
bool CZipReader::ReadSmall(const CZipEntry& entry, int maxBytes, QByteArray* pData, CFileProblem* pProblem)
{
    pData->clear();
    if (entry.nSize > quint64(maxBytes))
        return Fail(FailureTooLarge, EntryWhere(entry), pProblem);
    CZipEntryStream stream(m_pZip, entry, m_baPassword);
    if (!stream.Open())
        return Fail(FailureOfZipError(stream.ZipError()), EntryWhere(entry), pProblem);
    // One byte more than allowed shows an entry that holds more than it says.
    QByteArray data(maxBytes + 1, Qt::Uninitialized);
    // With maxBytes 4096 the buffer holds 4097. An entry that declares 10 bytes but yields 12
    // gives a total of 12 and is refused below.
    qint64 total = 0;
    while (total < data.size()) {
        // May return less than asked for; only 0 means the end.
        const qint64 read = stream.Read(data.data() + total, data.size() - total);
        if (read < 0)
            return Fail(FailureOfZipError(stream.ZipError()), EntryWhere(entry), pProblem);
        if (read == 0)
            break;
        total += read;
    }
    if (quint64(total) > entry.nSize)
        return Fail(FailureTooLarge, EntryWhere(entry), pProblem);
    data.truncate(int(total));
    *pData = data;
    return true;
}

// Returns false so that a caller can fail and return in one statement.
bool CZipReader::Fail(EFailure eFailure, const QString& where, CFileProblem* pProblem)
{
    m_eFailure = eFailure;
    // One password for the whole archive: which entry found it wrong first says nothing.
    *pProblem = CFileProblem(QString::fromLatin1(FailureText(eFailure)),
                             eFailure == FailureWrongPassword ? m_strName : where);
    return false;
}

CZipReader::EFailure CZipReader::FailureOfZipError(int zipError)
{
    switch (zipError) {
    // A missing password counts as a wrong one, so the user gets one message for both.
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return FailureWrongPassword;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return FailureUnsupported;
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return FailureMissing;
    default:
        // CRC, data, inconsistent directory, short reads: the archive is not what it was made as.
        return FailureDamaged;
    }
}

// Uses the raw name because strPath is empty until the gate has passed the entry.
QString CZipReader::EntryWhere(const CZipEntry& entry) const
{
    return m_strName + ": " + CDirListing::Printable(entry.rawName);
}
