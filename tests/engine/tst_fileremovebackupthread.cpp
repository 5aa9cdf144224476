/*
 * Checks that the backup removal worker deletes a product's backup folders and leaves the
 * installed files and other data alone. A real install with backup, or a layout laid by the shared
 * fixture, prepares the target; the worker then runs to its end, and the tree, file contents,
 * product fields and reported problems are compared with what is expected. The rows and layouts
 * come from the same fixture helpers as in the reset tests.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/Application.h"
#include "engine/CFileMove.h"
#include "engine/FileCopyThread.h"
#include "engine/FileRemoveBackupThread.h"
#include "model/CProduct.h"
#include "tests/engine/FileWorkerFixture.h"

using namespace fixture;

namespace {
// Matches the name anywhere in the path, so a backup folder and the files below it drop out
// together, while CIFP/KJFK.dat stays. The order is kept, because the result is compared with a
// second listing entry by entry.
QStringList withoutBackups(const QStringList& entries)
{
    QStringList out;
    for (const QString& entry : entries)
        if (!entry.contains(kBackup))
            out << entry;
    return out;
}
} // namespace

class TestFileRemoveBackupThread : public WorkerTestCase
{
    Q_OBJECT

private slots:
    void init();
    void deletesOnlyTheBackupFolders();
    void resultFollowsTheTargets_data();
    void resultFollowsTheTargets();
    void walkReachesEveryBackup_data();
    void walkReachesEveryBackup();
};

void TestFileRemoveBackupThread::init()
{
    QVERIFY2(makeFolders(), folderError());
}

void TestFileRemoveBackupThread::deletesOnlyTheBackupFolders()
{
    writeFile(m_strTarget + "/cycle_info.txt", cycleFile("2401", "3"));
    writeFile(m_strTarget + "/earth_nav.dat", "nav old");
    writeFile(m_strTarget + "/CIFP/KJFK.dat", "kjfk old");
    // Belongs to another data set: the worker must tell this folder from its own backup folders.
    writeFile(m_strTarget + "/TVL_Other_back/keep.dat", "another data set's backup");
    writeFile(m_strSrc + "/cycle_info.txt", cycleFile("2402", "1"));
    writeFile(m_strSrc + "/earth_nav.dat", "nav new");
    writeFile(m_strSrc + "/CIFP/KJFK.dat", "kjfk new");
    writeFile(m_strSrc + "/CIFP/deeper/EDDF.dat", "eddf new");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread installer;
    installer.Init(&product, m_strSrc, true);
    QVERIFY(runWorker(installer));
    QCOMPARE(product.GetBackCycleVersion(), QString("2401"));
    const QStringList before = tree(m_strTarget);
    // Without a backup in the snapshot, the comparison after the removal would pass with nothing
    // to delete.
    QVERIFY(before.contains("CIFP/" + kBackup + "/KJFK.dat"));

    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bSuccess);
    QCOMPARE(tree(m_strTarget), withoutBackups(before));
    QCOMPARE(readFile(m_strTarget + "/earth_nav.dat"), QByteArray("nav new"));
    QCOMPARE(readFile(m_strTarget + "/TVL_Other_back/keep.dat"), QByteArray("another data set's backup"));
    // 2401 was on offer before the run; with the folders gone, the product must name neither a
    // cycle nor a revision to go back to.
    QCOMPARE(product.GetBackCycleVersion(), QString());
    QCOMPARE(product.m_strBackRevision, QString());
}

void TestFileRemoveBackupThread::resultFollowsTheTargets_data()
{
    addTargetOutcomeRows();
}

void TestFileRemoveBackupThread::resultFollowsTheTargets()
{
    QFETCH(QString, targets);
    QFETCH(bool, success);
    // The backup goes from every resolved target, the installed file stays.
    verifyTargetOutcome<FileRemoveBackupThread>(targets, success, m_dir->path(), "new",
                                                "log_fremovebackup.txt");
}

void TestFileRemoveBackupThread::walkReachesEveryBackup_data()
{
    // A backup folder goes whatever bytes the names inside it hold.
    addBackupWalkRows(true);
}

void TestFileRemoveBackupThread::walkReachesEveryBackup()
{
    QFETCH(QString, layout);
    QFETCH(bool, success);
    const QString outside = m_dir->path() + "/outside";
    const QString problem = layBackupWalkCase(layout, m_strTarget, outside);
    // Listed after the case is laid, since laying it may put files into this folder; an earlier
    // listing could differ without the worker having touched anything.
    const QStringList outsideBefore = tree(outside);
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    // A finished run and a successful one are separate results: rows that expect failure still
    // need runWorker() to return true.
    QCOMPARE(worker.m_bSuccess, success);
    // Every backup below is reached, whatever lies above it; a link is never followed.
    QVERIFY(!CFileMove::Exists(m_strTarget + "/CIFP/" + kBackup));
    QVERIFY(!CFileMove::Exists(m_strTarget + "/A/B/" + kBackup));
    QCOMPARE(readFile(m_strTarget + "/CIFP/KJFK.dat"), QByteArray("kjfk new"));
    QCOMPARE(tree(outside), outsideBefore);
    // What the run could not handle is named.
    if (layout == "name not valid UTF-8")
        QVERIFY(worker.m_Problems.isEmpty());
    else
        QCOMPARE(worker.m_Problems.isEmpty(), problem.isEmpty());
    // first() needs a list that is not empty; for a row with a problem text, the comparison above
    // has ensured that.
    if (!success)
        QCOMPARE(worker.m_Problems.first().Describe(), problem);
    // isSymLink() looks at the link itself, so this shows that the link is still there and no
    // folder has taken its place.
    if (layout == "backup is a link")
        QVERIFY(QFileInfo(m_strTarget + "/" + kBackup).isSymLink());
    if (layout == "linked folder")
        QVERIFY(QFileInfo(m_strTarget + "/linked").isSymLink());
}

QTEST_GUILESS_MAIN(TestFileRemoveBackupThread)
#include "tst_fileremovebackupthread.moc"
