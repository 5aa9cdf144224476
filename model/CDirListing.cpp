/*
 * Lists folders and examines paths through opendir, readdir and lstat, keeping names as raw bytes
 * and adding their text form alongside. List takes an entry's type from the listing itself and
 * asks lstat only when the filesystem leaves it open; Stat shares the same mode mapping. Printable
 * walks arbitrary bytes one UTF-8 sequence at a time, so one bad byte does not spoil the rest of
 * the path.
 */
#include "model/CDirListing.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
CDirListing::EType typeOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return CDirListing::TypeFolder;
    if (S_ISREG(mode))
        return CDirListing::TypeFile;
    if (S_ISLNK(mode))
        return CDirListing::TypeLink;
    return CDirListing::TypeOther;
}

CDirListing::EType typeOfEntry(const QByteArray& folder, const struct dirent* entry)
{
    switch (entry->d_type) {
    case DT_DIR:
        return CDirListing::TypeFolder;
    case DT_REG:
        return CDirListing::TypeFile;
    case DT_LNK:
        return CDirListing::TypeLink;
    case DT_UNKNOWN:
        break;
    default:
        return CDirListing::TypeOther;
    }
    // Some filesystems do not tell the type in the listing.
    struct stat info;
    const QByteArray path = folder + '/' + entry->d_name;
    // Like DT_LNK above, lstat describes a link and not its target. An entry that vanished after
    // it was listed fails here and counts as TypeOther.
    if (::lstat(path.constData(), &info) != 0)
        return CDirListing::TypeOther;
    return typeOfMode(info.st_mode);
}

// The length of the valid UTF-8 sequence at `at`, or 0 when none begins there.
int utf8SequenceLength(const QByteArray& bytes, int at)
{
    const uchar lead = uchar(bytes.at(at));
    int length = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and F5 and above would exceed U+10FFFF, so none
    // of them is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((uchar(bytes.at(at + i)) & 0xC0) != 0x80)
            return 0;
    }
    // The round trip rejects what the bit patterns let through, such as the overlong E0 80 80 or
    // the surrogate ED A0 80: they decode to replacement characters, which encode to other bytes.
    return QString::fromUtf8(bytes.mid(at, length)).toUtf8() == bytes.mid(at, length) ? length : 0;
}
} // namespace

bool CDirListing::List(const QByteArray& folder, QVector<Entry>* entries, QString* error)
{
    entries->clear();
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        *error = SystemError(errno);
        return false;
    }
    int readError = 0;
    for (;;) {
        // readdir tells its own failure only through errno; what runs between the calls may set it.
        errno = 0;
        const struct dirent* raw = ::readdir(dir);
        if (!raw) {
            // Saved before closedir, which may change errno itself. Zero here means the normal end
            // of the listing.
            readError = errno;
            break;
        }
        if (std::strcmp(raw->d_name, ".") == 0 || std::strcmp(raw->d_name, "..") == 0)
            continue;
        Entry entry;
        entry.name = QByteArray(raw->d_name);
        entry.eType = typeOfEntry(folder, raw);
        entry.strName = QFile::decodeName(entry.name);
        entry.bDecodable = QFile::encodeName(entry.strName) == entry.name;
        entries->append(entry);
    }
    ::closedir(dir);
    // The entries read before the failure remain in the list, so only the return value tells a
    // complete listing from a partial one.
    if (readError != 0) {
        *error = SystemError(readError);
        return false;
    }
    return true;
}

bool CDirListing::List(const QString& folder, QVector<Entry>* entries, QString* error)
{
    return List(QFile::encodeName(folder), entries, error);
}

bool CDirListing::Stat(const QByteArray& path, EType* type)
{
    struct stat info;
    // Any lstat failure gives false, a path that may not be searched as well as a missing one, and
    // leaves *type untouched.
    if (::lstat(path.constData(), &info) != 0)
        return false;
    *type = typeOfMode(info.st_mode);
    return true;
}

bool CDirListing::IsDecodable(const QByteArray& name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString CDirListing::Printable(const QByteArray& path)
{
    QString text;
    for (int at = 0; at < path.size();) {
        const int length = utf8SequenceLength(path, at);
        if (length == 0) {
            // The bytes 41 FF 42 come out as "A\xFFB". The cast to uchar keeps FF at 255 where
            // char is signed.
            text += "\\x" + QString::number(uint(uchar(path.at(at))), 16).toUpper().rightJustified(2, '0');
            ++at;
        } else {
            text += QString::fromUtf8(path.mid(at, length));
            at += length;
        }
    }
    return text;
}

QString CDirListing::SystemError(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}
