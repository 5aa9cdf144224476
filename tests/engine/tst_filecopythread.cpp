/*
 * Runs FileCopyThread against small folder trees in a temporary directory and compares the
 * resulting files, flags, byte counts and log with expected values. A test lays out a target and
 * an unpacked data set, ties them together through a CProduct, calls Init and then lets the thread
 * run; Init comes before the start because it hands over the product, the source folder and the
 * backup choice. The source is consumed by an install, so sizes needed later are measured before
 * the run. Expected trees are sorted lists in which folders end in a slash, and file contents are
 * written as path=content strings.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "core/Application.h"
#include "engine/FileCopyThread.h"
#include "engine/FileResetThread.h"
#include "model/CProduct.h"
#include "tests/engine/FileWorkerFixture.h"

using namespace fixture;

namespace {
// The files a target holds before the first install: cycle 2401 revision 3.
void layOldTarget(const QString& target)
{
    // This file is where the worker learns the old cycle: the backup made from this target is
    // expected to carry the folder _V_2401_R_3.
    writeFile(target + "/cycle_info.txt", cycleFile("2401", "3"));
    writeFile(target + "/earth_nav.dat", "nav old");
    writeFile(target + "/earth_fix.dat", "fix old");
    writeFile(target + "/CIFP/KJFK.dat", "kjfk old");
    writeFile(target + "/Readme.txt", "the user's own file");
}

// An unpacked data set whose files carry `tag`.
void layDataset(const QString& src, const QString& cycle, const QString& tag)
{
    writeFile(src + "/cycle_info.txt", cycleFile(cycle, "1"));
    writeFile(src + "/earth_nav.dat", "nav " + tag.toLatin1());
    writeFile(src + "/earth_fix.dat", "fix " + tag.toLatin1());
    writeFile(src + "/CIFP/KJFK.dat", "kjfk " + tag.toLatin1());
    // EDDF.dat has no counterpart in the old target, so a first install adds it without anything
    // to back up, and only a second install can put it into a backup.
    writeFile(src + "/CIFP/EDDF.dat", "eddf " + tag.toLatin1());
}

// "relative/path=content" pairs checked against the files below `root`.
void verifyContents(const QString& root, const QStringList& expected)
{
    // A failing QCOMPARE returns from this helper only. The pairs after it are not checked, but
    // the calling test goes on with its next statement, so one run may report more than one
    // failure.
    for (const QString& pair : expected) {
        // The split is at the first equals sign, so the content may hold further ones but the path
        // may not. For "earth_nav.dat=nav B" the sign is at index 13: left(13) gives the path and
        // mid(14) gives "nav B".
        const int eq = pair.indexOf('=');
        const QString rel = pair.left(eq);
        QCOMPARE(QString::fromLatin1(readFile(root + "/" + rel)), pair.mid(eq + 1));
    }
}

QStringList relativeTo(const QString& root, const QStringList& paths)
{
    QStringList out;
    for (const QString& path : paths)
        out << QDir(root).relativeFilePath(path);
    // Sorting makes the comparison independent of the order in which the worker met the failures.
    // The order is by character code, so upper case comes first: "CIFP" stands before
    // "cycle_info.txt".
    out.sort();
    return out;
}
} // namespace

// Each _data slot supplies the rows for the test slot of the same name, which then runs once per
// row. Folder paths such as m_strSrc, m_strTarget and m_dir, as well as runWorker and
// setUpProduct, come from the base class.
class TestFileCopyThread : public WorkerTestCase
{
    Q_OBJECT

private slots:
    void init();
    void installTwice_data();
    void installTwice();
    void progressReachesQueuedReceiver();
    void missingTargetIsCreated_data();
    void missingTargetIsCreated();
    void unresolvedTargetIsLogged_data();
    void unresolvedTargetIsLogged();
    void subPathInstallsOnlyItsPart();
    void flightFactorSecondDatabase_data();
    void flightFactorSecondDatabase();
    void unknownCycleIsMarked_data();
    void unknownCycleIsMarked();
    void fileThatCannotBePlaced_data();
    void fileThatCannotBePlaced();
    void symbolicLinksAreNeitherInstalledNorFollowed_data();
    void symbolicLinksAreNeitherInstalledNorFollowed();
    void linkedSubPathIsNotFollowed();
    void stopTakesEffectBeforeNextFolder();
    void stopRightAfterStartIsKept();
    void leftoverCopiesAreRemoved();
    void movesAcrossFilesystems_data();
    void movesAcrossFilesystems();
};

void TestFileCopyThread::init()
{
    // Qt Test calls init before each test function and again before each data row, so rows can
    // reuse the same relative names. If the check fails, the test that was about to run is not
    // executed.
    QVERIFY2(makeFolders(), folderError());
}

void TestFileCopyThread::installTwice_data()
{
    QTest::addColumn<bool>("firstBackup");
    QTest::addColumn<bool>("secondBackup");
    QTest::addColumn<QStringList>("rootBackup");
    QTest::addColumn<QStringList>("cifpBackup");
    QTest::addColumn<QStringList>("backupContents");

    // The expected names follow character codes, where the underscore lies between upper and lower
    // case. That is why the version folder comes first here but last in the CIFP list below.
    const QStringList secondGenRoot{"_V_2402_R_1/", "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"};
    // Both airports are in this backup because the first install had already added EDDF.dat. A
    // backup of the original target holds KJFK.dat alone, as the "the first stays" row shows.
    const QStringList secondGenCifp{"EDDF.dat", "KJFK.dat", "_V_2402_R_1/"};
    const QStringList secondGenContents{kBackup + "/earth_nav.dat=nav A", kBackup + "/earth_fix.dat=fix A",
                                        "CIFP/" + kBackup + "/EDDF.dat=eddf A",
                                        kBackup + "/cycle_info.txt=" + QString(cycleFile("2402", "1"))};
    QTest::newRow("backup, backup: one generation, the second")
        << true << true << secondGenRoot << secondGenCifp << secondGenContents;
    // The first install leaves no backup, yet the second one still saves what it replaces, which
    // is data set A. The expectation therefore equals that of the row with two backups.
    QTest::newRow("no backup, backup")
        << false << true << secondGenRoot << secondGenCifp << secondGenContents;
    QTest::newRow("backup, no backup: the first stays")
        << true << false << QStringList{"_V_2401_R_3/", "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}
        << QStringList{"KJFK.dat", "_V_2401_R_3/"}
        << QStringList{kBackup + "/earth_nav.dat=nav old", "CIFP/" + kBackup + "/KJFK.dat=kjfk old",
                       kBackup + "/cycle_info.txt=" + QString(cycleFile("2401", "3"))};
    // Empty lists mean that neither backup folder has any entries, and there are no backup
    // contents to check.
    QTest::newRow("no backup, no backup")
        << false << false << QStringList() << QStringList() << QStringList();
}

void TestFileCopyThread::installTwice()
{
    QFETCH(bool, firstBackup);
    QFETCH(bool, secondBackup);
    QFETCH(QStringList, rootBackup);
    QFETCH(QStringList, cifpBackup);
    QFETCH(QStringList, backupContents);

    layOldTarget(m_strTarget);
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread worker; // one worker for both runs, as the engine keeps it

    layDataset(m_strSrc, "2402", "A");
    // Measured before the run, because the install empties the source and a later measurement
    // would give 0.
    quint64 expectedBytes = byteSize(m_strSrc);
    worker.Init(&product, m_strSrc, firstBackup);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());
    QCOMPARE(worker.m_nBytesWritten, expectedBytes);

    layDataset(m_strSrc, "2403", "B");
    expectedBytes = byteSize(m_strSrc);
    // Init has to reset the results of the first run: the byte count checked below must equal the
    // second data set alone, not the sum of both.
    worker.Init(&product, m_strSrc, secondBackup);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bFileWritten);
    QVERIFY(!worker.m_bFailed);
    QCOMPARE(worker.m_nBytesWritten, expectedBytes);

    verifyContents(m_strTarget, {"earth_nav.dat=nav B", "earth_fix.dat=fix B", "CIFP/KJFK.dat=kjfk B",
                                 "CIFP/EDDF.dat=eddf B", "Readme.txt=the user's own file",
                                 "cycle_info.txt=" + QString(cycleFile("2403", "1"))});
    // The root and CIFP each have a backup folder of their own, so a folder's old files are kept
    // beside it and not in one common tree.
    QCOMPARE(tree(m_strTarget + "/" + kBackup), rootBackup);
    QCOMPARE(tree(m_strTarget + "/CIFP/" + kBackup), cifpBackup);
    verifyContents(m_strTarget, backupContents);
    QCOMPARE(byteSize(m_strSrc), quint64(0)); // the unpacked files are consumed
}

void TestFileCopyThread::progressReachesQueuedReceiver()
{
    writeFile(m_strSrc + "/empty.dat", "");
    writeFile(m_strSrc + "/one.dat", "x");
    writeFile(m_strSrc + "/a/big.dat", QByteArray(70000, 'b'));
    writeFile(m_strSrc + "/a/b/mid.dat", QByteArray(1000, 'm'));
    // The sum is 0 + 1 + 70000 + 1000 = 71001 bytes, spread over three folder levels.
    const quint64 total = byteSize(m_strSrc);
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread worker;

    // The engine's way: the worker's signals are queued to an object of the GUI thread.
    QObject receiver;
    QList<quint64> totals;
    bool allOnGuiThread = true;
    QThread* guiThread = QThread::currentThread();
    // With a queued connection the lambda runs in the thread of the receiver, once that thread
    // processes events. The lists can then be changed without a lock, since this test reads them
    // on the same thread.
    connect(
        &worker, &FileCopyThread::SignalFileWritten, &receiver,
        [&](quint64 bytes) {
            totals << bytes;
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == guiThread;
        },
        Qt::QueuedConnection);
    int finished = 0;
    connect(
        &worker, &FileCopyThread::SignalFinished, &receiver, [&] { ++finished; }, Qt::QueuedConnection);

    worker.Init(&product, m_strSrc, true);
    worker.start();
    // The macro keeps processing events while it waits, which is what delivers the queued calls.
    // Both signals go to the same receiver, so the progress calls posted before the finish are
    // handled before the counter reaches 1.
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 30000);
    QVERIFY(allOnGuiThread);
    // One signal is expected per file, including the empty one. The value is a running total and
    // not the size of a single file, so the last one must be 71001.
    QCOMPARE(totals.size(), 4);
    QCOMPARE(totals.last(), total);
    // Equal neighbours are allowed because the empty file adds nothing to the total.
    for (int i = 1; i < totals.size(); ++i)
        QVERIFY(totals.at(i) >= totals.at(i - 1));
    QCOMPARE(worker.m_nBytesWritten, total);
}

void TestFileCopyThread::missingTargetIsCreated_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("with backup") << true;
    QTest::newRow("without backup") << false;
}

void TestFileCopyThread::missingTargetIsCreated()
{
    QFETCH(bool, backup);
    // Several levels of this path do not exist yet, so the worker has to create the whole chain
    // and not just the last folder.
    const QString target = m_dir->path() + "/X-Plane 11/new/deeper/Custom Data";
    layDataset(m_strSrc, "2402", "A");
    writeFile(m_strSrc + "/.hidden.dat", "hidden files are not installed");
    writeFile(m_strSrc + "/.git/config", "nor hidden folders");
    CProduct product("Kestrova 737");
    setUpProduct(product, target);
    FileCopyThread worker;
    worker.Init(&product, m_strSrc, backup);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());
    QCOMPARE(tree(target), (QStringList{"CIFP/", "CIFP/EDDF.dat", "CIFP/KJFK.dat", "cycle_info.txt",
                                        "earth_fix.dat", "earth_nav.dat"}));
    // With nothing to replace, no backup counts as made, even in the row that asks for one.
    QVERIFY(!worker.m_bBackupDone);
}

void TestFileCopyThread::unresolvedTargetIsLogged_data()
{
    QTest::addColumn<bool>("withResolved");
    QTest::addColumn<bool>("written");
    QTest::newRow("unresolved, then resolved") << true << true;
    QTest::newRow("only unresolved") << false << false;
}

void TestFileCopyThread::unresolvedTargetIsLogged()
{
    QFETCH(bool, withResolved);
    QFETCH(bool, written);
    layDataset(m_strSrc, "2402", "A");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    CInstallPath unresolved;
    // Only the install path is set and m_strRealPath is left alone, so this entry has no folder to
    // install into.
    unresolved.m_strInstallPath = "$SimPath/Missing Data";
    // Placed first, the unresolved entry shows that the worker carries on with the next path after
    // logging the error. In the other row the valid entry is taken off the end, leaving nothing to
    // install to.
    product.m_InstallPaths.prepend(unresolved);
    if (!withResolved)
        product.m_InstallPaths.removeLast();

    FileCopyThread worker;
    worker.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(worker));
    QCOMPARE(worker.m_bFileWritten, written);
    QCOMPARE(QFile::exists(m_strTarget + "/earth_nav.dat"), written);
    const QString log = logText("log_fcopy.txt");
    QVERIFY2(log.contains("  --  !!ERROR not find install_path -\r\n"), qPrintable(log));
    QVERIFY2(log.contains("  --  $SimPath/Missing Data"), qPrintable(log));
}

void TestFileCopyThread::subPathInstallsOnlyItsPart()
{
    writeFile(m_strSrc + "/navdata/a.dat", "a");
    writeFile(m_strSrc + "/navdata/sub/b.dat", "b");
    writeFile(m_strSrc + "/other/c.dat", "c");
    CProduct product("Kestrova 737");
    // The sub path selects a part of the source and is not repeated in the target:
    // navdata/sub/b.dat arrives as sub/b.dat.
    setUpProduct(product, m_strTarget, "/navdata");
    CInstallPath missingPart;
    // A part that the data set lacks is skipped without counting as a failure, and its target
    // folder is not created.
    missingPart.m_strSubPath = "/not_in_this_dataset";
    missingPart.m_strRealPath = m_dir->path() + "/second";
    product.m_InstallPaths << missingPart;

    FileCopyThread worker;
    worker.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());
    QCOMPARE(tree(m_strTarget), (QStringList{"a.dat", "sub/", "sub/b.dat"}));
    QVERIFY(!QFile::exists(m_dir->path() + "/second"));
    // Files outside the chosen part are not consumed and stay in the source.
    QCOMPARE(readFile(m_strSrc + "/other/c.dat"), QByteArray("c"));
}

void TestFileCopyThread::flightFactorSecondDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("oldNav1");
    QTest::addColumn<bool>("subFolder");
    QTest::addColumn<QString>("nav2");

    // Before each folder of the walk nav2.db becomes a copy of nav1.db as it is at that moment.
    QTest::newRow("one folder: copy of the old nav1")
        << "FlightFactor A320" << true << true << false << "nav1 old";
    // The root folder comes first: nav2 becomes "nav1 old", then the new nav1 is put in place.
    // Before the folder sub is handled the copy is made again, now from "nav1 new". The lower-case
    // name shows that case does not matter.
    QTest::newRow("a second folder: copy of the new nav1")
        << "flightfactor a320" << true << true << true << "nav1 new";
    QTest::newRow("its X-Plane 12 twin") << "FlightFactor A320 XP12" << true << true << false << "nav1 old";
    QTest::newRow("other product") << "FlightFactor A350" << true << true << true << "nav2 old";
    // The whole name has to match. A longer name with the same beginning gets no copy, and neither
    // does the A350 above.
    QTest::newRow("a name that only begins alike")
        << "FlightFactor A320 Classic" << true << true << false << "nav2 old";
    // The copy is tied to the backup choice: without a backup the name matches, but nav2.db stays
    // untouched.
    QTest::newRow("without backup") << "FLIGHTFACTOR A320" << false << true << true << "nav2 old";
    QTest::newRow("no nav1 yet: nav2 kept") << "FlightFactor A320" << true << false << false << "nav2 old";
    // Before the root folder there is no nav1.db to copy, so nav2.db is kept at first. By the time
    // sub is reached the new nav1.db is there and gets copied.
    QTest::newRow("no nav1 yet, a second folder")
        << "FlightFactor A320" << true << false << true << "nav1 new";
}

void TestFileCopyThread::flightFactorSecondDatabase()
{
    QFETCH(QString, name);
    QFETCH(bool, backup);
    QFETCH(bool, oldNav1);
    QFETCH(bool, subFolder);
    QFETCH(QString, nav2);

    if (oldNav1)
        writeFile(m_strTarget + "/nav1.db", "nav1 old");
    writeFile(m_strTarget + "/nav2.db", "nav2 old");
    writeFile(m_strSrc + "/nav1.db", "nav1 new");
    if (subFolder)
        writeFile(m_strSrc + "/sub/x.dat", "x");

    CProduct product(name);
    setUpProduct(product, m_strTarget);
    FileCopyThread worker;
    worker.Init(&product, m_strSrc, backup);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());
    QCOMPARE(QString::fromLatin1(readFile(m_strTarget + "/nav1.db")), QString("nav1 new"));
    QCOMPARE(QString::fromLatin1(readFile(m_strTarget + "/nav2.db")), nav2);
    // The aircraft's own nav2.db is kept in the backup before the copy replaces it.
    if (nav2 != "nav2 old")
        QCOMPARE(readFile(m_strTarget + "/" + kBackup + "/nav2.db"), QByteArray("nav2 old"));
    QVERIFY(!treeMentions(tree(m_strTarget), ".tvl_move_"));
}

void TestFileCopyThread::unknownCycleIsMarked_data()
{
    QTest::addColumn<bool>("replacesFile");
    QTest::newRow("a file is replaced") << true;
    QTest::newRow("nothing is replaced") << false;
}

void TestFileCopyThread::unknownCycleIsMarked()
{
    QFETCH(bool, replacesFile);
    if (replacesFile)
        writeFile(m_strTarget + "/earth_nav.dat", "nav old");
    else
        QDir().mkpath(m_strTarget);
    layDataset(m_strSrc, "2402", "A");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileCopyThread worker;
    worker.Init(&product, m_strSrc, true);
    // The cycle is worked out in Init, so the mark and the folder name can be checked before the
    // thread starts.
    QVERIFY(worker.m_bUnknownCycle);
    QCOMPARE(worker.m_strVersionDirName, QString("_V_unknown_R_"));
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());

    if (replacesFile) {
        // The target had no cycle file to save, so the worker writes one into the backup that says
        // the cycle is unknown. The new data set's own cycle file must not stand in for it.
        QCOMPARE(tree(m_strTarget + "/" + kBackup),
                 (QStringList{"_V_unknown_R_/", "cycle_info.txt", "earth_nav.dat"}));
        QCOMPARE(readFile(m_strTarget + "/" + kBackup + "/cycle_info.txt"),
                 QByteArray("AIRAC cycle    : unknown\r\nRevision       : \r\n"));
        // The product reports the backup's cycle after the run. When nothing was replaced there is
        // no backup, and the value stays empty instead of "unknown".
        QCOMPARE(product.GetBackCycleVersion(), QString("unknown"));
        QCOMPARE(product.m_strBackRevision, QString());
    } else {
        QVERIFY(!treeMentions(tree(m_strTarget), kBackup));
        QCOMPARE(product.GetBackCycleVersion(), QString());
    }
}

void TestFileCopyThread::fileThatCannotBePlaced_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("contents");

    // The new cycle file stays out when another file failed: the install must not look complete.
    QTest::newRow("a folder where a file goes, with backup")
        << "folder" << true << QStringList{"cycle_info.txt", "earth_nav.dat"}
        << QStringList{"earth_nav.dat/inner.txt=inner", "earth_fix.dat=fix new",
                       kBackup + "/earth_fix.dat=fix old", "CIFP/KJFK.dat=kjfk new",
                       "CIFP/" + kBackup + "/KJFK.dat=kjfk old"};
    QTest::newRow("a folder where a file goes, without backup")
        << "folder" << false << QStringList{"cycle_info.txt", "earth_nav.dat"}
        << QStringList{"earth_nav.dat/inner.txt=inner", "earth_fix.dat=fix new", "CIFP/KJFK.dat=kjfk new"};
    // The root files cannot be saved, so they are not replaced either and keep their old content.
    // CIFP has a backup folder of its own and is installed normally, which shows that the failure
    // stays within one folder.
    QTest::newRow("the backup folder's name taken by a file")
        << "backupfile" << true << QStringList{"cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}
        << QStringList{kBackup + "=not a folder", "earth_nav.dat=nav old",
                       "earth_fix.dat=fix old",   "cycle_info.txt=" + QString(cycleFile("2401", "3")),
                       "CIFP/KJFK.dat=kjfk new",  "CIFP/" + kBackup + "/KJFK.dat=kjfk old",
                       "CIFP/EDDF.dat=eddf new"};
    // The failure is recorded once, for the folder CIFP, and not for KJFK.dat and EDDF.dat inside
    // it.
    QTest::newRow("a file where a folder goes")
        << "cifpfile" << true << QStringList{"CIFP", "cycle_info.txt"}
        << QStringList{"CIFP=a file", "earth_nav.dat=nav new", kBackup + "/earth_nav.dat=nav old",
                       "cycle_info.txt=" + QString(cycleFile("2401", "3"))};
}

void TestFileCopyThread::fileThatCannotBePlaced()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, backup);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, contents);

    layOldTarget(m_strTarget);
    if (obstacle == "folder") {
        // The file has to go first, since a folder of the same name cannot be created while it
        // exists.
        QVERIFY(QFile::remove(m_strTarget + "/earth_nav.dat"));
        writeFile(m_strTarget + "/earth_nav.dat/inner.txt", "inner");
    } else if (obstacle == "backupfile") {
        writeFile(m_strTarget + "/" + kBackup, "not a folder");
    } else if (obstacle == "cifpfile") {
        QVERIFY(QDir(m_strTarget + "/CIFP").removeRecursively());
        writeFile(m_strTarget + "/CIFP", "a file");
    }
    layDataset(m_strSrc, "2402", "new");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileCopyThread worker;
    worker.Init(&product, m_strSrc, backup);
    QVERIFY(runWorker(worker));
    // Written and failed are separate marks and both are set here: some files were placed and
    // others were not. Succeeded must be false in such a mixed result.
    QVERIFY(worker.m_bFileWritten);
    QVERIFY(worker.m_bFailed);
    QVERIFY(!worker.Succeeded());
    QCOMPARE(relativeTo(m_strTarget, worker.m_FailedFiles), failed);
    verifyContents(m_strTarget, contents);
    if (!backup)
        QVERIFY(!treeMentions(tree(m_strTarget), kBackup));

    const QString log = logText("log_fcopy.txt");
    for (const QString& name : failed)
        QVERIFY2(log.contains("!!ERROR not installed: " + m_strTarget + "/" + name), qPrintable(log));
}

void TestFileCopyThread::symbolicLinksAreNeitherInstalledNorFollowed_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("with backup") << true;
    QTest::newRow("without backup") << false;
}

void TestFileCopyThread::symbolicLinksAreNeitherInstalledNorFollowed()
{
    QFETCH(bool, backup);
    const QString outside = m_dir->path() + "/outside";
    writeFile(outside + "/secret.txt", "secret");
    writeFile(outside + "/dir/x.txt", "x");
    writeFile(outside + "/linked/kept.txt", "kept");
    // Taken before the run, this list reveals any file added to or missing from the outside folder
    // afterwards.
    const QStringList outsideBefore = tree(outside);

    // The data set: links to a file, to a folder, to nothing; and regular files named like links
    // that the user has in the target.
    writeFile(m_strSrc + "/CIFP/KJFK.dat", "kjfk new");
    QVERIFY(QFile::link(outside + "/secret.txt", m_strSrc + "/evil.dat"));
    QVERIFY(QFile::link(outside + "/dir", m_strSrc + "/evilDir"));
    // The file planted.dat does not exist, so this link leads nowhere. Writing through it, or
    // through trap.dat in the target, would create the file outside and change the tree compared
    // below.
    QVERIFY(QFile::link(outside + "/planted.dat", m_strSrc + "/CIFP/dangling.dat"));
    writeFile(m_strSrc + "/trap.dat", "new trap");
    writeFile(m_strSrc + "/linked/a.dat", "through a link");

    // The target: a link to nowhere outside where a file goes, a link to an outside folder where a
    // folder goes.
    QDir().mkpath(m_strTarget);
    QVERIFY(QFile::link(outside + "/planted.dat", m_strTarget + "/trap.dat"));
    QVERIFY(QFile::link(outside + "/linked", m_strTarget + "/linked"));

    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread worker;
    worker.Init(&product, m_strSrc, backup);
    QVERIFY(runWorker(worker));

    QCOMPARE(tree(outside), outsideBefore);
    QCOMPARE(readFile(outside + "/secret.txt"), QByteArray("secret"));
    // QFile::exists follows a link and is false when its destination is missing, so the link
    // itself is asked for as well.
    QVERIFY(!QFileInfo(m_strTarget + "/evil.dat").isSymLink() && !QFile::exists(m_strTarget + "/evil.dat"));
    QVERIFY(!QFileInfo(m_strTarget + "/evilDir").isSymLink() && !QFile::exists(m_strTarget + "/evilDir"));
    QVERIFY(!QFileInfo(m_strTarget + "/CIFP/dangling.dat").isSymLink());
    QCOMPARE(readFile(m_strTarget + "/CIFP/KJFK.dat"), QByteArray("kjfk new"));
    QVERIFY(!QFileInfo(m_strTarget + "/trap.dat").isSymLink());
    QCOMPARE(readFile(m_strTarget + "/trap.dat"), QByteArray("new trap"));
    // With a backup, the user's link is kept there as a link, not as a copy of what it points to.
    // Without one, no such link may be found.
    QCOMPARE(QFileInfo(m_strTarget + "/" + kBackup + "/trap.dat").isSymLink(), backup);
    QVERIFY(QFileInfo(m_strTarget + "/linked").isSymLink());
    // A linked folder in the target is refused as a whole and listed as failed, while the link
    // stays. Links in the data set are only logged as warnings and do not appear in this list.
    QCOMPARE(relativeTo(m_strTarget, worker.m_FailedFiles), QStringList{"linked"});
    const QString log = logText("log_fcopy.txt");
    QVERIFY2(log.contains("!!WARNING symbolic link not installed: " + m_strSrc + "/evil.dat"),
             qPrintable(log));
}

void TestFileCopyThread::linkedSubPathIsNotFollowed()
{
    const QString outside = m_dir->path() + "/outside";
    writeFile(outside + "/secret.txt", "secret");
    QDir().mkpath(m_strSrc);
    QVERIFY(QFile::link(outside, m_strSrc + "/navdata"));
    CProduct product("Kestrova 737");
    // The trailing slash matters: on POSIX systems it makes a path resolve to the folder behind
    // the link, so the link must be recognised in this spelling too.
    setUpProduct(product, m_strTarget, "/navdata/");

    FileCopyThread worker;
    worker.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(worker));
    QVERIFY(!worker.m_bFileWritten);
    QCOMPARE(readFile(outside + "/secret.txt"), QByteArray("secret"));
    QVERIFY(!QFile::exists(m_strTarget + "/secret.txt"));
}

void TestFileCopyThread::stopTakesEffectBeforeNextFolder()
{
    const int folders = 40;
    const int filesPerFolder = 25;
    for (int f = 0; f < 5; ++f)
        writeFile(m_strSrc + QString("/root%1.dat").arg(f), "r");
    for (int d = 0; d < folders; ++d)
        for (int f = 0; f < filesPerFolder; ++f)
            writeFile(m_strSrc + QString("/d%1/f%2.dat").arg(d).arg(f), "data");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread worker;

    const QMetaObject::Connection stopper =
        connect(&worker, &FileCopyThread::SignalFileWritten, [&worker](quint64) { worker.terminated(); });
    worker.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(worker));
    // Without this the second run would be stopped at its first file too.
    disconnect(stopper);

    // The first folder was finished, no other was entered; the backup folder keeps the mark of the
    // unfinished install.
    QStringList installed;
    for (const QString& entry : tree(m_strTarget))
        if (!entry.startsWith(kBackup))
            installed << entry;
    QCOMPARE(installed, (QStringList{"root0.dat", "root1.dat", "root2.dat", "root3.dat", "root4.dat"}));
    QVERIFY(FileCopyThread::HasUnfinishedInstall(product));
    QCOMPARE(worker.m_nBytesWritten, quint64(5));
    // The root files account for the 5 bytes written, and 40 * 25 * 4 = 4000 bytes are still
    // waiting in the source.
    QCOMPARE(byteSize(m_strSrc), quint64(folders * filesPerFolder * 4));

    // The same worker runs the rest afterwards, and the install is complete.
    worker.Init(&product, m_strSrc, true);
    // Init recognises the unfinished install left in the target and also has to drop the earlier
    // stop request, or the rest would not be installed.
    QVERIFY(worker.m_bResume);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.Succeeded());
    QVERIFY(!FileCopyThread::HasUnfinishedInstall(product));
    // That is 5 root files plus 40 folders with 25 files each: 5 + 40 * 26 = 1045 entries. A
    // leftover backup folder would raise the number.
    QCOMPARE(tree(m_strTarget).size(), 5 + folders * (1 + filesPerFolder));
}

void TestFileCopyThread::stopRightAfterStartIsKept()
{
    writeFile(m_strSrc + "/root.dat", "r");
    for (int d = 0; d < 20; ++d)
        writeFile(m_strSrc + QString("/d%1/f.dat").arg(d), "data");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread worker;
    worker.Init(&product, m_strSrc, false);

    QSignalSpy spy(&worker, &FileCopyThread::SignalFinished);
    worker.start();
    // The request must survive the start of run(), so it may be cleared by Init but not by the
    // thread as it begins.
    worker.terminated(); // from the GUI thread, possibly before run() began
    // The signal may have been counted already, and wait() only notices a new one, so the count is
    // looked at first. Waiting for the thread as well makes sure nothing is still being written
    // when the tree is read.
    QVERIFY(spy.count() > 0 || spy.wait(30000));
    QVERIFY(worker.wait(30000));
    const QStringList installed = tree(m_strTarget);
    // Both outcomes are valid: the stop was seen before the root folder, or after it and before
    // the first subfolder.
    QVERIFY2(installed.isEmpty() || installed == QStringList{"root.dat"}, qPrintable(installed.join(", ")));
}

void TestFileCopyThread::leftoverCopiesAreRemoved()
{
    // What a copy between filesystems leaves when the program is killed before its rename.
    layOldTarget(m_strTarget);
    writeFile(m_strTarget + "/.tvl_move_Ab12Cd", "half a copy");
    writeFile(m_strTarget + "/CIFP/.tvl_move_XYZ123", "half a copy");
    // The two names above have six letters or digits after the prefix and this one does not. The
    // prefix alone must not be enough to delete a file.
    writeFile(m_strTarget + "/.tvl_move_notes.txt", "the user's own, not a copy of ours");
    layDataset(m_strSrc, "2402", "A");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileCopyThread installer;
    installer.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(installer));
    QVERIFY(installer.Succeeded());
    QVERIFY(!QFile::exists(m_strTarget + "/.tvl_move_Ab12Cd"));
    QVERIFY(!QFile::exists(m_strTarget + "/CIFP/.tvl_move_XYZ123"));
    QCOMPARE(readFile(m_strTarget + "/.tvl_move_notes.txt"),
             QByteArray("the user's own, not a copy of ours"));

    // One left in a backup folder (by the copy of the cycle file) never comes back with a reset.
    writeFile(m_strTarget + "/" + kBackup + "/.tvl_move_Qw34Er", "half a copy");
    FileResetThread reset;
    reset.Init(&product);
    QVERIFY(runWorker(reset));
    QVERIFY(reset.m_bSuccess);
    QVERIFY(!treeMentions(tree(m_strTarget), ".tvl_move_Qw34Er"));
    QCOMPARE(readFile(m_strTarget + "/earth_nav.dat"), QByteArray("nav old"));
}

void TestFileCopyThread::movesAcrossFilesystems_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("with backup") << true << false;
    QTest::newRow("without backup") << false << false;
    QTest::newRow("a folder in the way, with backup") << true << true;
    QTest::newRow("a folder in the way, without backup") << false << true;
}

void TestFileCopyThread::movesAcrossFilesystems()
{
    QFETCH(bool, backup);
    QFETCH(bool, folderInTheWay);
    // A rename does not work between filesystems, so a source here forces the worker to copy. The
    // folder is deleted when this object goes out of scope, also when the test is skipped or
    // fails.
    QTemporaryDir otherVolume("/dev/shm/tvl_copy_XXXXXX");
    if (!otherVolume.isValid())
        QSKIP("no second filesystem at /dev/shm");
    // A valid folder is not enough: if both paths were on one device a plain rename would do and
    // the copying would go untested.
    if (QStorageInfo(otherVolume.path()).device() == QStorageInfo(m_dir->path()).device())
        QSKIP("/dev/shm is on the same filesystem as the temporary folder");

    const QString src = otherVolume.path() + "/temp";
    layOldTarget(m_strTarget);
    if (folderInTheWay)
        writeFile(m_strTarget + "/big.dat/inner.txt", "inner");
    layDataset(src, "2402", "A");
    // The size is 3145745 bytes, 17 more than 3 MiB, so a copy made in blocks of a power of two
    // above 16 bytes ends with a partly filled block.
    const QByteArray big(3 * 1024 * 1024 + 17, 'z');
    writeFile(src + "/big.dat", big);
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileCopyThread worker;
    worker.Init(&product, src, backup);
    QVERIFY(runWorker(worker));
    QCOMPARE(worker.Succeeded(), !folderInTheWay);
    verifyContents(m_strTarget, {"earth_nav.dat=nav A", "CIFP/KJFK.dat=kjfk A"});
    if (backup)
        verifyContents(m_strTarget,
                       {kBackup + "/earth_nav.dat=nav old", "CIFP/" + kBackup + "/KJFK.dat=kjfk old"});
    if (folderInTheWay) {
        // The folder and the unpacked file stay as they were, and so does the new cycle file, held
        // back; no copy was left behind.
        QCOMPARE(relativeTo(m_strTarget, worker.m_FailedFiles), (QStringList{"big.dat", "cycle_info.txt"}));
        QCOMPARE(readFile(m_strTarget + "/big.dat/inner.txt"), QByteArray("inner"));
        QCOMPARE(readFile(src + "/big.dat"), big);
        // Exactly two files remain in the source: the big one that found a folder in its place,
        // and the cycle file held back because of it. The others were removed after being copied.
        QCOMPARE(byteSize(src), quint64(big.size() + cycleFile("2402", "1").size()));
    } else {
        QCOMPARE(readFile(m_strTarget + "/big.dat"), big);
        QCOMPARE(byteSize(src), quint64(0));
    }
    QVERIFY(!treeMentions(tree(m_strTarget), ".tvl_move_"));
}

// This main function creates a core application without a GUI, so the tests need no display but
// still have the event loop that queued signals depend on.
QTEST_GUILESS_MAIN(TestFileCopyThread)
#include "tst_filecopythread.moc"
