#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Writes macOS icon files (.icns) whose entries are PNG images: one entry for each type the system reads
// from 16 to 1024 pixels, the doubled ("@2x") types included.
class CIcnsWriter
{
public:
    // The entry types and the side in pixels of each, in the order they are written.
    static QList<QPair<QByteArray, int>> EntryTypes();

    // The icon file with one entry per type, each image drawn by `render` at the type's side. Empty
    // when an image does not come out square at that side or cannot be encoded.
    static QByteArray Encode(const std::function<QImage(int)>& render);

    // Encodes and writes the file to strPath in one step; on failure false, with *pError when given.
    static bool Write(const QString& strPath, const std::function<QImage(int)>& render, QString* pError);
};
