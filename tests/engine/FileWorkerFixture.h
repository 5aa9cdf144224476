#pragma once

// Small helpers shared by the file worker tests: laying files, reading trees, running a worker.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include "core/Application.h"
#include "model/CDirListing.h"
#include "model/CInstallPath.h"
#include "model/CProduct.h"

namespace fixture {

// The backup folder of data set "XP11".
inline const QString kBackup = QStringLiteral("TVL_XP11_back");

// Writes `content` to `path`, creating the missing folders first.
inline bool writeFile(const QString& path, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Writes `content` to the file at the raw path `path` (its folder exists), whatever bytes it holds.
inline bool writeRawFile(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

// A name that is not valid UTF-8: Qt's own listings leave it out.
inline const QByteArray kNotUtf8Name = QByteArray("bad\xff\xfe.dat");

// The names in `folder` as the system lists them (not valid UTF-8 shown as "\xNN"), sorted.
inline QStringList rawNames(const QString& folder)
{
    QVector<CDirListing::Entry> entries;
    QString error;
    QStringList names;
    if (CDirListing::List(folder, &entries, &error))
        for (const CDirListing::Entry& entry : qAsConst(entries))
            names << CDirListing::Printable(entry.name);
    names.sort();
    return names;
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

// True when any of `entries` contains `part`.
inline bool treeMentions(const QStringList& entries, const QString& part)
{
    for (const QString& entry : entries)
        if (entry.contains(part))
            return true;
    return false;
}

// The text of the log file `fileName` in the program's log folder.
inline QString logText(const QString& fileName)
{
    return QString::fromLatin1(readFile(Application::st_strAppPath + "/log/" + fileName));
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

// The rows of a test of a worker's result over several install targets: "targets" spells them in
// order (R resolved, U unresolved), "success" is the result expected, decided by the last target.
inline void addTargetOutcomeRows()
{
    QTest::addColumn<QString>("targets");
    QTest::addColumn<bool>("success");
    QTest::newRow("all resolved") << "RR" << true;
    QTest::newRow("the last unresolved") << "RU" << false;
    QTest::newRow("the first unresolved") << "UR" << true;
    QTest::newRow("no targets") << "" << true;
}

// Gives `product` (data set "XP11") the install targets `targets` spells (as addTargetOutcomeRows),
// each resolved one a folder T<i> below `root` holding a.dat "new" and a backup a.dat "old".
inline void addTargetsWithBackup(CProduct& product, const QString& targets, const QString& root)
{
    product.m_strDataset = "XP11";
    for (int i = 0; i < targets.size(); ++i) {
        CInstallPath path;
        path.m_strInstallPath = QString("$SimPath/T%1").arg(i);
        if (targets.at(i) == 'R') {
            path.m_strRealPath = root + QString("/T%1").arg(i);
            writeFile(path.m_strRealPath + "/" + kBackup + "/a.dat", "old");
            writeFile(path.m_strRealPath + "/a.dat", "new");
        }
        product.m_InstallPaths << path;
    }
}

// Runs `Worker` (reset or backup removal) over a product with the install targets `targets` spells
// (as addTargetOutcomeRows, laid below `root`) and checks its result against `success`, that every
// resolved target then holds only a.dat with `content`, and that an unresolved one is in the log
// file `logFile`.
template <typename Worker>
void verifyTargetOutcome(const QString& targets, bool success, const QString& root, const QByteArray& content,
                         const QString& logFile)
{
    CProduct product("Kestrova 737");
    addTargetsWithBackup(product, targets, root);
    Worker worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QCOMPARE(worker.m_bSuccess, success);
    for (const CInstallPath& path : qAsConst(product.m_InstallPaths))
        if (!path.m_strRealPath.isEmpty()) {
            QCOMPARE(tree(path.m_strRealPath), QStringList{"a.dat"});
            QCOMPARE(readFile(path.m_strRealPath + "/a.dat"), content);
        }
    if (targets.contains('U')) {
        const QString log = logText(logFile);
        QVERIFY2(log.contains("!!ERROR not find install_path -$SimPath/T"), qPrintable(log));
    }
}

// Lays one case of the walk over the backup folders below `target` (a folder `outside` beside it
// holds what links point at) and returns the problem the run must name ("" when there is none):
//  "below a folder without": CIFP/KJFK.dat "new" with CIFP/<backup>/KJFK.dat "old", none in target;
//  "two levels below": also A/B/x.dat "new" with A/B/<backup>/x.dat "old", none in A;
//  "backup is a link": <backup> links to outside/backup (earth_nav.dat "from outside");
//  "linked folder": linked links to outside/folder, which holds <backup>/x.dat;
//  "backup is a file": a file named like the backup folder;
//  "name not valid UTF-8": CIFP/<backup> also holds a file named kNotUtf8Name.
// Every case but the first also lays the first.
inline QString layBackupWalkCase(const QString& layout, const QString& target, const QString& outside)
{
    writeFile(target + "/CIFP/KJFK.dat", "kjfk new");
    writeFile(target + "/CIFP/" + kBackup + "/KJFK.dat", "kjfk old");
    writeFile(outside + "/backup/earth_nav.dat", "from outside");
    writeFile(outside + "/folder/" + kBackup + "/x.dat", "outside backup");
    if (layout == "two levels below") {
        writeFile(target + "/A/B/x.dat", "x new");
        writeFile(target + "/A/B/" + kBackup + "/x.dat", "x old");
    } else if (layout == "backup is a link") {
        writeFile(target + "/earth_nav.dat", "nav new");
        QFile::link(outside + "/backup", target + "/" + kBackup);
        return "a symbolic link, not followed (" + target + "/" + kBackup + ")";
    } else if (layout == "linked folder") {
        QFile::link(outside + "/folder", target + "/linked");
    } else if (layout == "backup is a file") {
        writeFile(target + "/" + kBackup, "not a backup");
        return "not a folder (" + target + "/" + kBackup + ")";
    } else if (layout == "name not valid UTF-8") {
        writeRawFile(QFile::encodeName(target + "/CIFP/" + kBackup + "/") + kNotUtf8Name, "raw");
        return "the name is not valid UTF-8 (" + target + "/CIFP/" + kBackup + "/bad\\xFF\\xFE.dat)";
    }
    return QString();
}

// The rows of the walk test: the layout (as layBackupWalkCase) and whether the run succeeds.
inline void addBackupWalkRows(bool notUtf8Succeeds)
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("success");
    QTest::newRow("below a folder without a backup") << "below a folder without" << true;
    QTest::newRow("two levels below a folder without") << "two levels below" << true;
    QTest::newRow("a linked folder is not entered") << "linked folder" << true;
    QTest::newRow("the backup folder is a link") << "backup is a link" << false;
    QTest::newRow("a file named like the backup folder") << "backup is a file" << false;
    QTest::newRow("a name that is not valid UTF-8") << "name not valid UTF-8" << notUtf8Succeeds;
}

// The base of a worker test: before every test function init() calls makeFolders(), which gives
// it a fresh temporary folder holding the program folder (Application::st_strAppPath), the
// unpacked data set's folder m_strSrc (not made) and an install target m_strTarget (not made).
class WorkerTestCase : public QObject
{
protected:
    // False when the temporary folder cannot be made (folderError() says why).
    bool makeFolders()
    {
        m_dir.reset(new QTemporaryDir);
        if (!m_dir->isValid())
            return false;
        Application::st_strAppPath = m_dir->path() + "/app";
        m_strSrc = m_dir->path() + "/downloads/temp";
        m_strTarget = m_dir->path() + "/X-Plane 11/Custom Data";
        return QDir().mkpath(Application::st_strAppPath);
    }
    QByteArray folderError() const { return m_dir->errorString().toLocal8Bit(); }

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_strSrc;
    QString m_strTarget;
};

} // namespace fixture
