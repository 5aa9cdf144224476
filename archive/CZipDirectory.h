#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The central directory of a zip archive as raw records, read straight from the file, so that an
// unpack thread can show libzip one entry at a time (CZipFileSource::OpenWithTail).
class CZipDirectory
{
public:
    // Reads the directory of `archive`; false when it cannot be found or read (the caller then opens
    // the whole archive instead).
    bool Read(const QString& archive);

    // The directory records, in the order libzip numbers the entries.
    const QVector<QByteArray>& Records() const { return m_Records; }
    // Where the directory begins: every entry's data lies before it.
    quint64 Offset() const { return m_nOffset; }

private:
    bool Split(const QByteArray& directory, quint64 nEntries);

    QVector<QByteArray> m_Records;
    quint64 m_nOffset = 0;
};
