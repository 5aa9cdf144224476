/*
 * Gives libzip a read-only source over a file descriptor, optionally followed by a block of memory
 * that looks to it like the end of the file. Open and OpenWithTail fill a FileContext and pass it
 * to OpenContext; from then on libzip drives the reading through FileCallback. The context belongs
 * to the source and goes with ZIP_SOURCE_FREE, or in OpenContext when no source could be made.
 * SingleEntryTail builds the memory block, which must be made for the same prefix length that
 * OpenWithTail gets.
 */
#include "archive/CZipFileSource.h"

#include <QFile>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Positions below nPrefix are read from `fd`, those from nPrefix up to nSize from `tail`. The
// position is kept here and pread() leaves the descriptor's own alone, so several contexts can
// share one descriptor.
struct FileContext
{
    int fd = -1;
    // Stays false for OpenWithTail, whose caller must keep the descriptor open as long as the
    // archive is in use.
    bool bOwnsFd = false;
    // The bytes of the file shown, then the tail after them.
    zip_uint64_t nPrefix = 0;
    QByteArray tail;
    zip_uint64_t nSize = 0;
    time_t mtime = 0;
    zip_uint64_t nPosition = 0;
    zip_error_t error;
};

// A read may cross from the file into the tail: with a prefix of 1000, a tail of 68 and the
// position at 990, a request for 100 takes 10 bytes from the file, then 68 from the tail, and
// returns 78. The next call returns 0, the end.
zip_int64_t Read(FileContext* context, char* data, zip_uint64_t length)
{
    zip_uint64_t done = 0;
    while (done < length && context->nPosition < context->nSize) {
        const zip_uint64_t position = context->nPosition;
        if (position < context->nPrefix) {
            const size_t wanted = size_t(qMin(length - done, context->nPrefix - position));
            const ssize_t read = ::pread(context->fd, data + done, wanted, off_t(position));
            // Nothing was read, so the same position is tried again.
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0) {
                zip_error_set(&context->error, ZIP_ER_READ, errno);
                return -1;
            }
            if (read == 0)
                break; // the file is shorter than it was
            done += zip_uint64_t(read);
            context->nPosition += zip_uint64_t(read);
        } else {
            const zip_uint64_t offset = position - context->nPrefix;
            const size_t wanted = size_t(qMin(length - done, zip_uint64_t(context->tail.size()) - offset));
            memcpy(data + done, context->tail.constData() + offset, wanted);
            done += wanted;
            context->nPosition += wanted;
        }
    }
    return zip_int64_t(done);
}

// A command that fails returns -1 and leaves the reason in context->error, which libzip then
// fetches with ZIP_SOURCE_ERROR.
zip_int64_t FileCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* context = static_cast<FileContext*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        context->nPosition = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return Read(context, static_cast<char*>(data), length);
    // The descriptor stays open, since libzip may open the source again; it is closed only when
    // the source is freed.
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = context->nSize;
        stat->mtime = context->mtime;
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&context->error, data, length);
    case ZIP_SOURCE_FREE:
        if (context->bOwnsFd)
            ::close(context->fd);
        zip_error_fini(&context->error);
        delete context;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Works out the target from the start, the current position or the end, and refuses one
        // outside 0 to nSize.
        const zip_int64_t position =
            zip_source_seek_compute_offset(context->nPosition, context->nSize, data, length, &context->error);
        if (position < 0)
            return -1;
        context->nPosition = zip_uint64_t(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(context->nPosition);
    case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the list. No writing command is in it, which makes the source read-only.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&context->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Opens an archive over `context` (taken over, also when it fails).
zip* OpenContext(FileContext* context, int* pZipError)
{
    // Must come before the source is created, because libzip already calls FileCallback while
    // creating it.
    zip_error_init(&context->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(FileCallback, context, &error);
    if (!source) {
        // No source exists yet that could free the context, so it is taken apart by hand.
        if (context->bOwnsFd)
            ::close(context->fd);
        zip_error_fini(&context->error);
        delete context;
        *pZipError = zip_error_code_zip(&error);
        zip_error_fini(&error);
        return nullptr;
    }
    // The archive takes over the source only on success.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source); // frees the context too
        *pZipError = zip_error_code_zip(&error);
    }
    zip_error_fini(&error);
    return archive;
}

// Little-endian, the lowest byte first: 0x06054b50 in 4 bytes becomes 50 4b 05 06.
void Put(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}
} // namespace

zip* CZipFileSource::Open(const QString& path, int* pZipError)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // A folder can be opened read-only too, so the type is checked, on the descriptor rather than
    // the path.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        *pZipError = ZIP_ER_OPEN;
        return nullptr;
    }
    auto* context = new FileContext;
    context->fd = fd;
    context->bOwnsFd = true;
    context->nPrefix = zip_uint64_t(info.st_size);
    context->nSize = context->nPrefix;
    context->mtime = info.st_mtime;
    return OpenContext(context, pZipError);
}

zip* CZipFileSource::OpenWithTail(int fd, quint64 nPrefixBytes, const QByteArray& tail, int* pZipError)
{
    auto* context = new FileContext;
    context->fd = fd;
    context->nPrefix = nPrefixBytes;
    context->tail = tail;
    context->nSize = nPrefixBytes + zip_uint64_t(tail.size());
    return OpenContext(context, pZipError);
}

// For a 60-byte record the tail is 60 + 22 = 82 bytes, or 60 + 56 + 20 + 22 = 158 with the zip64
// records.
QByteArray CZipFileSource::SingleEntryTail(const QByteArray& record, quint64 nPrefixBytes)
{
    const quint64 kMax32 = 0xffffffffu;
    QByteArray tail = record;
    // 0xffffffff itself already means "see the zip64 record", so it cannot serve as a real offset.
    const bool zip64 = nPrefixBytes >= kMax32;
    if (zip64) {
        const quint64 zip64End = nPrefixBytes + quint64(record.size());
        Put(tail, 0x06064b50, 4);
        Put(tail, 44, 8); // the size of the rest of this record
        Put(tail, 45, 2);
        Put(tail, 45, 2);
        Put(tail, 0, 4);
        Put(tail, 0, 4);
        Put(tail, 1, 8);
        Put(tail, 1, 8);
        Put(tail, quint64(record.size()), 8);
        Put(tail, nPrefixBytes, 8);
        // The locator stands directly before the end record and tells where the zip64 record
        // begins.
        Put(tail, 0x07064b50, 4);
        Put(tail, 0, 4);
        Put(tail, zip64End, 8);
        Put(tail, 1, 4);
    }
    Put(tail, 0x06054b50, 4);
    Put(tail, 0, 2);
    Put(tail, 0, 2);
    Put(tail, 1, 2);
    Put(tail, 1, 2);
    Put(tail, quint64(record.size()), 4);
    Put(tail, zip64 ? kMax32 : nPrefixBytes, 4);
    // No archive comment, so the end record closes the file exactly.
    Put(tail, 0, 2);
    return tail;
}
