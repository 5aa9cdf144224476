/*
 * Builds the whole icon file in memory before the target is touched. Encode asks the callback for
 * one image per entry type, appends each as a tagged block with its length, and puts the file
 * header in front at the end. An empty array is its failure signal, which Write turns into an
 * error text.
 */
#include "CIcnsWriter.h"

#include <QDataStream>
#include <QSaveFile>

#include "CIcoWriter.h"

QList<QPair<QByteArray, int>> CIcnsWriter::EntryTypes()
{
    // icp4/icp5 and ic07 … ic10 are the plain sizes, ic11 … ic14 the doubled 16, 32, 128 and 256.
    return {{"icp4", 16},  {"icp5", 32},  {"ic11", 32},  {"ic12", 64},  {"ic07", 128},
            {"ic13", 256}, {"ic08", 256}, {"ic14", 512}, {"ic09", 512}, {"ic10", 1024}};
}

QByteArray CIcnsWriter::Encode(const std::function<QImage(int)>& render)
{
    QByteArray entries;
    QDataStream stream(&entries, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    const QList<QPair<QByteArray, int>> types = EntryTypes();
    for (const auto& type : types) {
        // Sides 32, 256 and 512 occur twice in the table, so the callback is asked for them twice.
        const QImage image = render(type.second);
        if (image.width() != type.second || image.height() != type.second)
            return QByteArray();
        const QByteArray png = CIcoWriter::PngBytes(image);
        if (png.isEmpty())
            return QByteArray();
        // Each entry: its type, its length with this header of 8 bytes, the PNG data.
        stream.writeRawData(type.first.constData(), 4);
        stream << quint32(8 + png.size());
        stream.writeRawData(png.constData(), png.size());
    }
    // The header comes last because it holds the total length, its own 8 bytes included.
    QByteArray file;
    QDataStream header(&file, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::BigEndian);
    header.writeRawData("icns", 4);
    header << quint32(8 + entries.size());
    return file + entries;
}

bool CIcnsWriter::Write(const QString& strPath, const std::function<QImage(int)>& render, QString* pError)
{
    const QByteArray bytes = Encode(render);
    if (bytes.isEmpty()) {
        if (pError)
            *pError = QStringLiteral("an icon image could not be drawn or encoded");
        return false;
    }
    QSaveFile file(strPath);
    // The steps stop at the first failure, and without a commit QSaveFile leaves an existing file
    // as it was.
    const bool bOk = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!bOk && pError)
        *pError = file.errorString();
    return bOk;
}
