/*
 * Writes zip archives to disk in two unrelated ways. One assembles the bytes itself: it walks the
 * entries once, filling one buffer with local headers and data and another with the matching
 * directory records, then appends an end record and writes the three in that order. Names, modes
 * and declared sizes go in unchecked, so an archive can contradict its own contents. The other
 * walks a folder and leaves the format and the optional encryption to libzip, which reads the
 * files and writes the archive in zip_close.
 */
#include "tests/support/ZipFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

namespace zipfixture {
namespace {
const quint32 kRegularFile = 0100644;
const quint32 kFolder = 0040755;
const quint32 kLink = 0120777;

// Works bit by bit without a table: 0u - (crc & 1u) is all ones when the lowest bit is set and
// zero otherwise, so the polynomial is applied without a branch. Empty data gives 0.
quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are little-endian, so the low byte goes first: Put32 of 0x04034b50 writes 50 4b 03
// 04.
void Put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void Put32(QByteArray& out, quint32 value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}
} // namespace

RawEntry LinkEntry(const QByteArray& name, const QByteArray& target)
{
    RawEntry entry;
    entry.name = name;
    entry.data = target;
    entry.nUnixMode = kLink;
    return entry;
}

bool WriteRawZip(const QString& path, const QVector<RawEntry>& entries)
{
    QByteArray body;
    QByteArray directory;
    for (const RawEntry& entry : entries) {
        const quint32 crc = Crc32(entry.data);
        const quint32 size = quint32(entry.data.size());
        const quint32 declared = entry.nDeclaredSize < 0 ? size : quint32(entry.nDeclaredSize);
        const quint32 flags = entry.bUtf8Flag ? 0x0800 : 0;
        const quint32 mode =
            entry.nUnixMode != 0 ? entry.nUnixMode : (entry.name.endsWith('/') ? kFolder : kRegularFile);
        // Taken before the header is appended, because the directory record must point at the
        // header's first byte.
        const quint32 offset = quint32(body.size());

        Put32(body, 0x04034b50);
        Put16(body, 10); // version needed
        Put16(body, flags);
        Put16(body, 0);    // stored
        Put16(body, 0);    // time
        Put16(body, 0x21); // date: 1980-01-01
        Put32(body, crc);
        // Stays the true size even when another is declared, so a reader still finds the next
        // header.
        Put32(body, size);     // compressed
        Put32(body, declared); // uncompressed
        Put16(body, quint32(entry.name.size()));
        Put16(body, 0);
        body += entry.name;
        body += entry.data;

        Put32(directory, 0x02014b50);
        Put16(directory, 0x0300 | 20); // made on Unix
        Put16(directory, 10);
        Put16(directory, flags);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0x21);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, declared);
        Put16(directory, quint32(entry.name.size()));
        Put16(directory, 0); // extra
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        // Readers take the Unix mode from the upper 16 bits because the record above names Unix as
        // its maker.
        Put32(directory, mode << 16);
        Put32(directory, offset);
        directory += entry.name;
    }
    QByteArray end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, quint32(entries.size()));
    Put16(end, quint32(entries.size()));
    Put32(end, quint32(directory.size()));
    Put32(end, quint32(body.size()));
    Put16(end, 0);

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body + directory + end) >= 0 &&
           file.flush();
}

bool WriteLibzipArchive(const QString& path, const QString& folder, const QByteArray& password,
                        quint16 encryptionMethod)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const QDir root(folder);
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    bool ok = true;
    while (ok && files.hasNext()) {
        const QString file = files.next();
        const QByteArray name = root.relativeFilePath(file).toUtf8();
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : zip_int64_t(-1);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it still
            // belongs to the caller.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        if (encryptionMethod != 0)
            ok = zip_file_set_encryption(archive, zip_uint64_t(index), encryptionMethod,
                                         password.constData()) == 0;
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

} // namespace zipfixture
