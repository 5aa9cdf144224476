#pragma once

// Archives for the tests of everything that unpacks: one written byte by byte, so that its entry
// names and sizes can be anything a hostile archive may hold, and one written by libzip from a
// folder, plain or encrypted.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zipfixture {

// One entry of a hand-written archive, stored without compression.
struct RawEntry
{
    QByteArray name;
    QByteArray data;
    // General purpose bit 11: the name is UTF-8.
    bool bUtf8Flag = false;
    // The Unix mode; 0 gives a regular file (or a folder for a name ending in "/").
    quint32 nUnixMode = 0;
    // The unpacked size the directory declares; -1 declares the true size.
    qint64 nDeclaredSize = -1;
};

// A link entry: its data is the target text.
RawEntry LinkEntry(const QByteArray& name, const QByteArray& target);

// Writes `entries` as a zip archive to `path`; false when the file cannot be written.
bool WriteRawZip(const QString& path, const QVector<RawEntry>& entries);

// Packs every file below `folder` (names relative to it) into a new archive `path` with libzip,
// encrypted with `password` by `encryptionMethod` (a ZIP_EM_* value; 0 for none).
bool WriteLibzipArchive(const QString& path, const QString& folder, const QByteArray& password = QByteArray(),
                        quint16 encryptionMethod = 0);

} // namespace zipfixture
