#pragma once

// Small helpers shared by the file worker tests: laying files, reading trees, running a worker.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include "CInstallPath.h"
#include "CProduct.h"

namespace fixture {

// Writes `content` to `path`, creating the missing folders first.
inline bool writeFile(const QString& path, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The content of `path`, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A cycle file as vendors write it.
inline QByteArray cycleFile(const QString& cycle, const QString& revision)
{
    return ("AIRAC cycle    : " + cycle + "\r\nRevision       : " + revision + "\r\n").toLatin1();
}

// Every entry below `root` as a sorted relative path, folders ending in "/", links ending in "@";
// links are not followed.
inline QStringList tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            rel += "@";
        else if (info.isDir())
            rel += "/";
        entries << rel;
    }
    entries.sort();
    return entries;
}

// The sum of the sizes of the regular, non-hidden files below `root`.
inline quint64 byteSize(const QString& root)
{
    quint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += quint64(it.fileInfo().size());
    }
    return total;
}

// A product of data set "XP11" whose one install target is `target` (already resolved) and whose
// cycle info folder is the same folder.
inline void setUpProduct(CProduct& product, const QString& target, const QString& subPath = QString())
{
    product.m_strDataset = "XP11";
    product.m_strCycleInfoPath = target;
    CInstallPath path;
    path.m_strInstallPath = "$SimPath/Custom Data";
    path.m_strSubPath = subPath;
    path.m_strRealPath = target;
    product.m_InstallPaths = {path};
}

// Starts `worker` and waits (bounded) for its SignalFinished; true when it came and the thread ended.
template <typename Worker> bool runWorker(Worker& worker, int timeoutMs = 60000)
{
    QSignalSpy spy(&worker, &Worker::SignalFinished);
    worker.start();
    const bool finished = spy.count() > 0 || spy.wait(timeoutMs);
    return finished && worker.wait(timeoutMs) && spy.count() == 1;
}

} // namespace fixture
