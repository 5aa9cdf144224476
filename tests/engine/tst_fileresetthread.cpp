/*
 * Checks that the reset worker moves backed-up files to their old places and removes the backup
 * folders it has emptied. Most of the work is in the preparation: old files are laid, a real
 * install replaces them and makes the backup, and only then does the reset run. The tests then
 * compare file contents, the remaining tree, the product's cycle and the reported failures. A file
 * that cannot go back must keep its backup without holding up the others.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/Application.h"
#include "engine/CFileMove.h"
#include "engine/FileCopyThread.h"
#include "engine/FileResetThread.h"
#include "model/CProduct.h"
#include "tests/engine/FileWorkerFixture.h"

using namespace fixture;

class TestFileResetThread : public WorkerTestCase
{
    Q_OBJECT

private slots:
    void init();
    void resetBringsFilesBack_data();
    void resetBringsFilesBack();
    void fileThatCannotMoveBackKeepsItsBackup();
    void resultFollowsTheTargets_data();
    void resultFollowsTheTargets();
    void walkReachesEveryBackup_data();
    void walkReachesEveryBackup();

private:
    // Installs a data set of cycle 2402 with backup into m_strTarget.
    void installWithBackup(CProduct& product);
};

void TestFileResetThread::init()
{
    QVERIFY2(makeFolders(), folderError());
}

// The caller must have laid the old files and set up the product first, because only files already
// in the target can be backed up. Neither caller lays an old CIFP/EDDF.dat, so that file is purely
// new. The checks at the end make sure that a later reset has a complete backup to work on.
void TestFileResetThread::installWithBackup(CProduct& product)
{
    writeFile(m_strSrc + "/cycle_info.txt", cycleFile("2402", "1"));
    writeFile(m_strSrc + "/earth_nav.dat", "nav new");
    writeFile(m_strSrc + "/earth_fix.dat", "fix new");
    writeFile(m_strSrc + "/CIFP/KJFK.dat", "kjfk new");
    writeFile(m_strSrc + "/CIFP/EDDF.dat", "eddf new");
    FileCopyThread installer;
    installer.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(installer));
    QVERIFY(installer.Succeeded());
    QVERIFY(installer.m_bBackupDone);
}

// In the second row the target has no cycle file before the install. After the reset the product
// must then report an unknown cycle, not the 2402 that the install brought.
void TestFileResetThread::resetBringsFilesBack_data()
{
    QTest::addColumn<bool>("knownCycle");
    QTest::addColumn<QString>("cycleAfterReset");
    QTest::newRow("installed cycle known") << true << "2401";
    QTest::newRow("no cycle file before the install") << false << "unknown";
}

void TestFileResetThread::resetBringsFilesBack()
{
    QFETCH(bool, knownCycle);
    QFETCH(QString, cycleAfterReset);
    // Has to be in place before the install, which would otherwise find no 2401 to keep.
    if (knownCycle)
        writeFile(m_strTarget + "/cycle_info.txt", cycleFile("2401", "3"));
    writeFile(m_strTarget + "/earth_nav.dat", "nav old");
    writeFile(m_strTarget + "/earth_fix.dat", "fix old");
    writeFile(m_strTarget + "/CIFP/KJFK.dat", "kjfk old");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    installWithBackup(product);

    FileResetThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bSuccess);
    QCOMPARE(readFile(m_strTarget + "/earth_nav.dat"), QByteArray("nav old"));
    QCOMPARE(readFile(m_strTarget + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(m_strTarget + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    QCOMPARE(readFile(m_strTarget + "/CIFP/EDDF.dat"), QByteArray("eddf new")); // added, not replaced
    // Covers the backup folders at the top and in CIFP alike, as the listing holds paths from all
    // levels.
    QVERIFY(!treeMentions(tree(m_strTarget), kBackup));
    QCOMPARE(product.GetCycleVersion(), cycleAfterReset);
}

// One of the files in the top folder is blocked, the rest are free. The reset must report failure,
// yet still bring back all it can and leave the blocked file's only old copy in the backup folder.
void TestFileResetThread::fileThatCannotMoveBackKeepsItsBackup()
{
    writeFile(m_strTarget + "/cycle_info.txt", cycleFile("2401", "3"));
    writeFile(m_strTarget + "/earth_nav.dat", "nav old");
    writeFile(m_strTarget + "/earth_fix.dat", "fix old");
    writeFile(m_strTarget + "/CIFP/KJFK.dat", "kjfk old");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    installWithBackup(product);
    // After the install something made a folder where the backed-up file must return.
    QVERIFY(QFile::remove(m_strTarget + "/earth_nav.dat"));
    // The folder in the way holds a file, so clearing it to make room would lose data; the check
    // on inner.txt below would notice.
    writeFile(m_strTarget + "/earth_nav.dat/inner.txt", "inner");

    FileResetThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(!worker.m_bSuccess);
    // Exactly one entry, the full path of the place that is blocked, not the path of the backup
    // copy.
    QCOMPARE(worker.m_FailedFiles, QStringList{m_strTarget + "/earth_nav.dat"});
    QCOMPARE(readFile(m_strTarget + "/" + kBackup + "/earth_nav.dat"), QByteArray("nav old"));
    // The files that went back have left the folder. What remains is the blocked file and the
    // marker folder, whose name carries the cycle 2401 and revision 3 written into the old cycle
    // file above.
    QCOMPARE(tree(m_strTarget + "/" + kBackup), (QStringList{"_V_2401_R_3/", "earth_nav.dat"}));
    QCOMPARE(readFile(m_strTarget + "/earth_nav.dat/inner.txt"), QByteArray("inner"));
    QCOMPARE(readFile(m_strTarget + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(m_strTarget + "/cycle_info.txt"), cycleFile("2401", "3"));
    QCOMPARE(readFile(m_strTarget + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    // Everything in CIFP could go back, so its backup folder goes even though the one above it has
    // to stay.
    QVERIFY(!QFile::exists(m_strTarget + "/CIFP/" + kBackup));
    const QString log = logText("log_freset.txt");
    QVERIFY2(log.contains("!!ERROR backup folder kept: " + m_strTarget + "/" + kBackup), qPrintable(log));
}

void TestFileResetThread::resultFollowsTheTargets_data()
{
    addTargetOutcomeRows();
}

// The helper takes the worker as a template argument, so reset and removal run on the same rows
// and differ here only in the expected content and the log file's name.
void TestFileResetThread::resultFollowsTheTargets()
{
    QFETCH(QString, targets);
    QFETCH(bool, success);
    // The backed-up file is back in every resolved target.
    verifyTargetOutcome<FileResetThread>(targets, success, m_dir->path(), "old", "log_freset.txt");
}

void TestFileResetThread::walkReachesEveryBackup_data()
{
    // A name that is not valid UTF-8 cannot go back; its backup folder is kept and named.
    addBackupWalkRows(false);
}

void TestFileResetThread::walkReachesEveryBackup()
{
    QFETCH(QString, layout);
    QFETCH(bool, success);
    const QString outside = m_dir->path() + "/outside";
    const QString problem = layBackupWalkCase(layout, m_strTarget, outside);
    // Listed after the case is laid and before the worker runs, so that a difference can only come
    // from the run.
    const QStringList outsideBefore = tree(outside);
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileResetThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QCOMPARE(worker.m_bSuccess, success);
    // Every backup below is reached, whatever lies above it; a link is never followed.
    QCOMPARE(readFile(m_strTarget + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    // Only this layout is known to have x.dat, so its content cannot be compared in the other
    // rows.
    if (layout == "two levels below") {
        QCOMPARE(readFile(m_strTarget + "/A/B/x.dat"), QByteArray("x old"));
        QVERIFY(!QFileInfo::exists(m_strTarget + "/A/B/" + kBackup));
    }
    QCOMPARE(tree(outside), outsideBefore);
    // What the run could not handle is named.
    QCOMPARE(worker.m_Problems.isEmpty(), problem.isEmpty());
    // Rows without a problem have no first entry to read; for the others, the comparison above has
    // ensured that there is one.
    if (!problem.isEmpty())
        QCOMPARE(worker.m_Problems.first().Describe(), problem);
    // The link stays and its content is not used: the top folder's file keeps the installed text,
    // while the backup in CIFP was still brought back.
    if (layout == "backup is a link") {
        QVERIFY(QFileInfo(m_strTarget + "/" + kBackup).isSymLink());
        QCOMPARE(readFile(m_strTarget + "/earth_nav.dat"), QByteArray("nav new"));
    }
    // rawNames() gives the bytes that are not valid UTF-8 as escapes, so the kept name can be
    // compared exactly. The list has a single entry, so whatever else was in this backup folder
    // has left it.
    if (layout == "name not valid UTF-8")
        QCOMPARE(rawNames(m_strTarget + "/CIFP/" + kBackup), QStringList{"bad\\xFF\\xFE.dat"});
    else
        QVERIFY(!CFileMove::Exists(m_strTarget + "/CIFP/" + kBackup));
}

QTEST_GUILESS_MAIN(TestFileResetThread)
#include "tst_fileresetthread.moc"
