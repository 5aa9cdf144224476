#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// Opens an archive file for libzip through a source of our own, which reads with pread() and
// answers libzip's questions about the file from what was learnt at the start.
//
// It can also show libzip an archive of a single entry: the file up to its central directory, then
// that entry's directory record and an end record naming only it. libzip converts the time of
// every entry of a directory it opens with mktime(), which asks the system about the time zone each
// time under one lock for the whole process; opened whole by every unpack thread, an archive of
// 20,000 entries costs a tenth of a second per thread, one thread after the other.
class CZipFileSource
{
public:
    // The archive at `path` opened read-only; null with `*pZipError` (a ZIP_ER_* code) otherwise.
    static zip* Open(const QString& path, int* pZipError);
    // The archive of one entry: the first `nPrefixBytes` of the open file `fd` (kept open by the
    // caller), followed by `tail` (SingleEntryTail). Null with `*pZipError` otherwise.
    static zip* OpenWithTail(int fd, quint64 nPrefixBytes, const QByteArray& tail, int* pZipError);
    // The directory of one entry placed at `nPrefixBytes`: its `record` and the end records.
    static QByteArray SingleEntryTail(const QByteArray& record, quint64 nPrefixBytes);
};
