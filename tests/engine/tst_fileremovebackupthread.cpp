#include <QDir>
#include <QFile>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "Application.h"
#include "CProduct.h"
#include "FileCopyThread.h"
#include "FileRemoveBackupThread.h"
#include "FileWorkerFixture.h"

using namespace fixture;

namespace {
const QString kBackup = "TVL_XP11_back";

QStringList withoutBackups(const QStringList& entries)
{
    QStringList out;
    for (const QString& entry : entries)
        if (!entry.contains(kBackup))
            out << entry;
    return out;
}
} // namespace

class TestFileRemoveBackupThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deletesOnlyTheBackupFolders();
    void resultFollowsTheTargets_data();
    void resultFollowsTheTargets();
    void folderWithoutBackupEndsTheWalk();
    void linksAreNotFollowed();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_strTarget;
};

void TestFileRemoveBackupThread::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    Application::st_strAppPath = m_dir->path() + "/app";
    QDir().mkpath(Application::st_strAppPath);
    m_strTarget = m_dir->path() + "/X-Plane 11/Custom Data";
}

void TestFileRemoveBackupThread::deletesOnlyTheBackupFolders()
{
    writeFile(m_strTarget + "/cycle_info.txt", cycleFile("2401", "3"));
    writeFile(m_strTarget + "/earth_nav.dat", "nav old");
    writeFile(m_strTarget + "/CIFP/KJFK.dat", "kjfk old");
    writeFile(m_strTarget + "/TVL_Other_back/keep.dat", "another data set's backup");
    const QString src = m_dir->path() + "/downloads/temp";
    writeFile(src + "/cycle_info.txt", cycleFile("2402", "1"));
    writeFile(src + "/earth_nav.dat", "nav new");
    writeFile(src + "/CIFP/KJFK.dat", "kjfk new");
    writeFile(src + "/CIFP/deeper/EDDF.dat", "eddf new");
    CProduct product("Kestrova 737");
    setUpProduct(product, m_strTarget);
    FileCopyThread installer;
    installer.Init(&product, src, true);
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
    QTest::addColumn<QString>("targets"); // R resolved, U unresolved, in order
    QTest::addColumn<bool>("success");
    QTest::newRow("all resolved") << "RR" << true;
    QTest::newRow("the last unresolved") << "RU" << false;
    QTest::newRow("the first unresolved") << "UR" << true;
    QTest::newRow("no targets") << "" << true;
}

void TestFileRemoveBackupThread::resultFollowsTheTargets()
{
    QFETCH(QString, targets);
    QFETCH(bool, success);
    CProduct product("Kestrova 737");
    product.m_strDataset = "XP11";
    for (int i = 0; i < targets.size(); ++i) {
        CInstallPath path;
        path.m_strInstallPath = QString("$SimPath/T%1").arg(i);
        if (targets.at(i) == 'R') {
            path.m_strRealPath = m_dir->path() + QString("/T%1").arg(i);
            writeFile(path.m_strRealPath + "/" + kBackup + "/a.dat", "old");
            writeFile(path.m_strRealPath + "/a.dat", "new");
        }
        product.m_InstallPaths << path;
    }
    FileRemoveBackupThread worker;
    worker.Init(&product);
    QVERIFY(runWorker(worker));
    QCOMPARE(worker.m_bSuccess, success);
    for (const CInstallPath& path : qAsConst(product.m_InstallPaths))
        if (!path.m_strRealPath.isEmpty())
            QCOMPARE(tree(path.m_strRealPath), QStringList{"a.dat"});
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
