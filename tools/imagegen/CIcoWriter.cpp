/*
 * Packs PNG images into an icon file: a header, a directory with one record per image, then the
 * PNG data in the same order. All images are encoded first, since the directory needs their byte
 * sizes and offsets. One unsuitable image makes the whole result empty, and Write then reports an
 * error without opening the target.
 */
#include "CIcoWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QSaveFile>

QByteArray CIcoWriter::PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

QByteArray CIcoWriter::Encode(const QList<QImage>& images)
{
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        // The directory stores a side in one byte, where 0 stands for 256, so nothing larger can
        // be described.
        if (image.isNull() || image.width() != image.height() || image.width() > 256)
            return QByteArray();
        entries << PngBytes(image);
        if (entries.last().isEmpty())
            return QByteArray();
    }

    QByteArray file;
    QDataStream stream(&file, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // ICONDIR: reserved, type 1 (icon), entry count.
    stream << quint16(0) << quint16(1) << quint16(entries.size());
    // Offsets count from the start of the file. Four images put the first at 6 + 64 = 70, and if
    // that one takes 500 bytes the second starts at 570.
    quint32 nOffset = 6 + 16 * quint32(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // ICONDIRENTRY: a width or height of 256 is written as 0.
        const quint8 nSide = quint8(images.at(i).width() == 256 ? 0 : images.at(i).width());
        stream << nSide << nSide << quint8(0) << quint8(0);
        // One colour plane, 32 bits per pixel, then the length and position of the PNG data.
        stream << quint16(1) << quint16(32) << quint32(entries.at(i).size()) << nOffset;
        nOffset += quint32(entries.at(i).size());
    }
    for (const QByteArray& entry : entries)
        stream.writeRawData(entry.constData(), entry.size());
    return file;
}

bool CIcoWriter::Write(const QString& strPath, const QList<QImage>& images, QString* pError)
{
    const QByteArray bytes = Encode(images);
    if (bytes.isEmpty()) {
        if (pError)
            *pError = QStringLiteral("icon images must be square and at most 256 pixels wide");
        return false;
    }
    QSaveFile file(strPath);
    const bool bOk = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!bOk && pError)
        *pError = file.errorString();
    return bOk;
}
