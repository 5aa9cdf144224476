/*
 * Finds the central directory of a zip file and cuts it into one raw record per entry, without
 * libzip. Read works from the end of the file: the end record gives the count, size and offset, or
 * leads to the zip64 record that does, and the directory is then loaded in one piece for Split.
 * After false, m_Records may hold part of the records, so the result must be checked first.
 */
#include "archive/CZipDirectory.h"

#include <QFile>

namespace {
const quint32 kEndSignature = 0x06054b50;
const quint32 kZip64LocatorSignature = 0x07064b50;
const quint32 kZip64EndSignature = 0x06064b50;
const quint32 kRecordSignature = 0x02014b50;
const int kEndBytes = 22;
const int kZip64LocatorBytes = 20;
const int kZip64EndBytes = 56;
const int kRecordBytes = 46;
const int kMaxCommentBytes = 0xffff;
// A directory larger than this is read by libzip alone.
const quint64 kMaxDirectoryBytes = 256u * 1024 * 1024;

// Little-endian, so it starts at the last byte: 50 4b 05 06 gives 0x06054b50. The caller keeps at
// + size within `bytes`.
quint64 Get(const QByteArray& bytes, int at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

bool ReadAt(QFile& file, quint64 offset, qint64 size, QByteArray* pBytes)
{
    if (!file.seek(qint64(offset)))
        return false;
    *pBytes = file.read(size);
    return pBytes->size() == size;
}
} // namespace

bool CZipDirectory::Read(const QString& archive)
{
    m_Records.clear();
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndBytes)
        return false;
    const quint64 fileSize = quint64(file.size());
    const qint64 tailSize = qMin<qint64>(file.size(), kEndBytes + kMaxCommentBytes);
    QByteArray tail;
    if (!ReadAt(file, fileSize - quint64(tailSize), tailSize, &tail))
        return false;
    // The end record, whose comment reaches exactly to the end of the file.
    int end = -1;
    // Going backwards, the match nearest the end of the file wins; without an archive comment the
    // first position tried already fits.
    for (int at = tail.size() - kEndBytes; at >= 0; --at) {
        if (Get(tail, at, 4) == kEndSignature && at + kEndBytes + int(Get(tail, at + 20, 2)) == tail.size()) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return false;
    quint64 entries = Get(tail, end + 10, 2);
    quint64 size = Get(tail, end + 12, 4);
    quint64 offset = Get(tail, end + 16, 4);
    // One field with all bits set is enough to take all three values from the zip64 record.
    if (entries == 0xffff || size == 0xffffffffu || offset == 0xffffffffu) {
        const int locator = end - kZip64LocatorBytes;
        if (locator < 0 || Get(tail, locator, 4) != kZip64LocatorSignature)
            return false;
        QByteArray zip64;
        if (!ReadAt(file, Get(tail, locator + 8, 8), kZip64EndBytes, &zip64) ||
            Get(zip64, 0, 4) != kZip64EndSignature)
            return false;
        entries = Get(zip64, 32, 8);
        size = Get(zip64, 40, 8);
        offset = Get(zip64, 48, 8);
    }
    QByteArray directory;
    if (size > kMaxDirectoryBytes || offset + size > fileSize ||
        !ReadAt(file, offset, qint64(size), &directory))
        return false;
    m_nOffset = offset;
    return Split(directory, entries);
}

// A record is 46 bytes plus name, extra field and comment: 12, 24 and 0 bytes give 82. Both the
// count and the last byte must agree, so a directory with anything after its records is refused.
bool CZipDirectory::Split(const QByteArray& directory, quint64 nEntries)
{
    int at = 0;
    while (at + kRecordBytes <= directory.size() && Get(directory, at, 4) == kRecordSignature) {
        const int length = kRecordBytes + int(Get(directory, at + 28, 2) + Get(directory, at + 30, 2) +
                                              Get(directory, at + 32, 2));
        if (at + length > directory.size())
            return false;
        m_Records.append(directory.mid(at, length));
        at += length;
    }
    return quint64(m_Records.size()) == nEntries && at == directory.size();
}
