#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Writes Windows icon files whose entries are PNG images (the form icon readers accept since Vista).
class CIcoWriter
{
public:
    // The icon file holding one PNG entry per image, in the order given. Images must be square and at
    // most 256 pixels wide; returns an empty array otherwise.
    static QByteArray Encode(const QList<QImage>& images);

    // Encodes the images and writes them to strPath in one step; on failure returns false and sets
    // *pError when it is given.
    static bool Write(const QString& strPath, const QList<QImage>& images, QString* pError);

    // The image as PNG bytes, in 32-bit ARGB; empty when it cannot be encoded.
    static QByteArray PngBytes(const QImage& image);
};
