#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The free-space check made before an archive is unpacked and installed: the space the unpacked
// files need must be free on every disk they pass through (the temporary folder's and each install
// target's), so that an install that cannot fit is refused before anything moves.
class CDiskSpace
{
public:
    // Empty when every disk holding one of `folders` has `neededBytes` free; otherwise, in the user's
    // language, what the first disk that has not lacks: "needs 1.2 GB, 300 MB free on /Volumes/Sim".
    // A folder not made yet counts with the disk of its nearest existing parent; each disk counts once.
    static QString MissingSpace(qint64 neededBytes, const QStringList& folders);
    // A byte count as the line shows it: "1.2 GB", "300 MB", "512 bytes".
    static QString FormatSize(qint64 bytes);

private:
    // `folder`, or its nearest parent that exists.
    static QString ExistingFolder(const QString& folder);
};
