#include <QDir>
#include <QFile>
#include <QtTest>

#include "Application.h"
#include "CProduct.h"
#include "FileCopyThread.h"
#include "FileRemoveBackupThread.h"
#include "FileWorkerFixture.h"

using namespace fixture;

namespace {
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
    void folderWithoutBackupEndsTheWalk();
    void linksAreNotFollowed();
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
    QVERIFY(before.contains("CIFP/" + kBackup + "/KJFK.dat"));

    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bSuccess);
    QCOMPARE(tree(m_strTarget), withoutBackups(before));
    QCOMPARE(readFile(m_strTarget + "/earth_nav.dat"), QByteArray("nav new"));
    QCOMPARE(readFile(m_strTarget + "/TVL_Other_back/keep.dat"), QByteArray("another data set's backup"));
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

void TestFileRemoveBackupThread::folderWithoutBackupEndsTheWalk()
{
    writeFile(m_strTarget + "/CIFP/KJFK.dat", "kjfk new");
    writeFile(m_strTarget + "/CIFP/" + kBackup + "/KJFK.dat", "kjfk old");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bSuccess);
    QCOMPARE(readFile(m_strTarget + "/CIFP/" + kBackup + "/KJFK.dat"), QByteArray("kjfk old"));
}

void TestFileRemoveBackupThread::linksAreNotFollowed()
{
    const QString outside = m_dir->path() + "/outside";
    writeFile(outside + "/backup/earth_nav.dat", "outside");
    writeFile(outside + "/folder/" + kBackup + "/x.dat", "outside backup");
    const QStringList outsideBefore = tree(outside);
    writeFile(m_strTarget + "/CIFP/" + kBackup + "/KJFK.dat", "kjfk old");
    QDir().mkpath(m_strTarget + "/" + kBackup); // a real top backup folder, so the walk goes on
    QDir().mkpath(m_strTarget + "/Nav");
    QVERIFY(QFile::link(outside + "/backup", m_strTarget + "/Nav/" + kBackup));
    QVERIFY(QFile::link(outside + "/folder", m_strTarget + "/linked"));
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);

    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QVERIFY(worker.m_bSuccess);
    QCOMPARE(tree(outside), outsideBefore);
    QVERIFY(!QFile::exists(m_strTarget + "/CIFP/" + kBackup));
    QVERIFY(QFileInfo(m_strTarget + "/linked").isSymLink());
    QVERIFY(QFileInfo(m_strTarget + "/Nav/" + kBackup).isSymLink());
}

QTEST_GUILESS_MAIN(TestFileRemoveBackupThread)
#include "tst_fileremovebackupthread.moc"
