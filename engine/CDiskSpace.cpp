/*
 * Tells whether the disks behind some folders have enough room. MissingSpace takes each folder to
 * its nearest existing parent, asks that disk for its free bytes and returns at the first
 * shortage, worded with FormatSize. A folder for which no valid disk is found is passed over.
 */
#include "engine/CDiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>

#include "core/KvAtom.h"

QString CDiskSpace::MissingSpace(qint64 neededBytes, const QStringList& folders)
{
    QSet<QByteArray> seenDisks;
    for (const QString& folder : folders) {
        const QString existing = ExistingFolder(folder);
        const QStorageInfo disk(existing);
        if (existing.isEmpty() || !disk.isValid() ||
            seenDisks.contains(disk.device() + disk.rootPath().toUtf8()))
            continue;
        seenDisks.insert(disk.device() + disk.rootPath().toUtf8());
        const qint64 available = disk.bytesAvailable();
        if (available >= neededBytes)
            continue;
        // The three-argument arg() fills all places in one pass, so a percent sign in the folder's
        // name is not taken for a place mark.
        return KvAtom::translate("needs %1, %2 free on %3")
            .arg(FormatSize(neededBytes), FormatSize(qMax<qint64>(available, 0)), folder);
    }
    return QString();
}

QString CDiskSpace::FormatSize(qint64 bytes)
{
    // Powers of 1024 with the names everyone reads; one decimal below a hundred units.
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return QString::number(bytes) + " bytes";
    // 314572800 bytes become 307200 KB, then 300 MB, where the loop stops: "300 MB". 1536 bytes
    // give "1.5 KB".
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', value < 100 ? 1 : 0) + " " + units[unit];
}

QString CDiskSpace::ExistingFolder(const QString& folder)
{
    // cleanPath drops a trailing slash, with which absolutePath() would return the folder itself
    // instead of its parent.
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        // The root is its own parent; without this check the loop would not end there.
        if (parent == path)
            return QString();
        path = parent;
    }
    return path;
}
