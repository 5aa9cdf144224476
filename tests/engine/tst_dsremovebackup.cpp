/*
 * Checks the removal of the backups that an install leaves in the target folder and its
 * subfolders. Most tests let the fixture install cycle 1802 over old data, run the removal, and
 * then compare the result text, the product states and the folder tree. The installed data has to
 * stay untouched in every case. The last test starts the removal on the engine itself, because it
 * has to stop it halfway.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CProduct.h"
#include "tests/engine/DSFlowFixture.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

class TestDSRemoveBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void removeBackupThenReset_data();
    void removeBackupThenReset();
    void noBackupCycleFile();
    void changedBackupFolders_data();
    void changedBackupFolders();
    void twoProductsOfOneGroup();
    void stopWhileRemoving();
};

void TestDSRemoveBackup::initTestCase()
{
    CMessageBox::SetRecording(true);
}

// The rows come from the fixture and fill the singleProduct column, so the removal runs both for
// the whole product list and for one selected product.
void TestDSRemoveBackup::removeBackupThenReset_data()
{
    addRunModeRows();
}

void TestDSRemoveBackup::removeBackupThenReset()
{
    QFETCH(bool, singleProduct);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // Makes sure that a subfolder has a backup too; otherwise the tree comparison below would
    // prove nothing about nested folders.
    QVERIFY(QFileInfo(target + "/CIFP/" + kBackup).isDir());
    if (singleProduct)
        fx.engine().m_pSelProduct = product;

    QVERIFY(fx.runRemoveBackup());
    QCOMPARE(fx.result(), okLine("Remove backup success A"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallOk);
    // The backups are gone, the installed data is untouched.
    QCOMPARE(fixture::tree(target), QStringList({"CIFP/", "CIFP/EDDF.dat", "CIFP/KJFK.dat", "Readme.txt",
                                                 "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
    QCOMPARE(product->GetBackCycleVersion(), QString());

    // With the backups gone a reset has nothing to restore. It has to report that and leave the
    // installed 1802 files in place.
    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), errorLine("not found backup for A"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
}

void TestDSRemoveBackup::noBackupCycleFile()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // The backed up data files remain, but without this file the folder no longer counts as a
    // backup, so the removal must not touch it.
    QVERIFY(QFile::remove(target + "/" + kBackup + "/cycle_info.txt"));
    const QStringList before = fixture::tree(target);

    QVERIFY(fx.runRemoveBackup());
    // Nothing is deleted; the line comes for every member of the group.
    QCOMPARE(fx.result(), errorLine("not found backup for A") + errorLine("not found backup for B"));
    QCOMPARE(fixture::tree(target), before);
    QCOMPARE(a->m_eInstallState, ProdStateInstallError);
    QCOMPARE(b->m_eInstallState, ProdStateInstallError);
}

void TestDSRemoveBackup::changedBackupFolders_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a middle backup folder deleted") << "middle backup deleted";
    QTest::newRow("a backup folder that is a link") << "middle backup is a link";
}

// Changes the backup in CIFP, between the root and CIFP/Deep, and checks that the removal still
// reaches the folder below it.
void TestDSRemoveBackup::changedBackupFolders()
{
    QFETCH(QString, change);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installWithChangedBackups(change));
    // Taken before the removal, so that the comparison at the end shows whether anything was
    // deleted through the link.
    const QStringList outside = fixture::tree(fx.filePath("outside"));

    QVERIFY(fx.runRemoveBackup());
    // The folders below the changed one lose their backups all the same.
    QVERIFY(!QFileInfo::exists(target + "/" + kBackup));
    QVERIFY(!QFileInfo::exists(target + "/CIFP/Deep/" + kBackup));
    QCOMPARE(readFile(target + "/CIFP/Deep/x.dat"), QByteArray("x 1802"));
    // A backup folder that is already missing is no error: the product still reports success, and
    // the link checks below do not apply.
    if (change == "middle backup deleted") {
        QCOMPARE(fx.result(), okLine("Remove backup success A"));
        return;
    }
    // A link is never followed; the product's line says it failed and names the folder.
    const QString middle = target + "/CIFP/" + kBackup;
    QCOMPARE(fx.result(),
             errorLine("Remove backup failed A - a symbolic link, not followed (" + middle + ")"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    // The link itself stays as well; it is neither followed nor deleted.
    QVERIFY(QFileInfo(middle).isSymLink());
    QCOMPARE(fixture::tree(fx.filePath("outside")), outside);
}

void TestDSRemoveBackup::twoProductsOfOneGroup()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    QVERIFY(fx.installOverOldData());
    QSignalSpy names(&fx.engine(), &CDSVersion::SignalRemoveBackupProduct);

    QVERIFY(fx.runRemoveBackup());
    QCOMPARE(fx.result(), okLine("Remove backup success A") + okLine("Remove backup success B"));
    // The folders are cleaned once for the group, so the product signal comes once although two
    // result lines are written.
    QCOMPARE(names.count(), 1);
    QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(b->m_eInstallState, ProdStateInstallOk);
    QVERIFY(!QFileInfo::exists(fx.target() + "/" + kBackup));
}

// Asks for the stop as soon as the first product is announced and checks that the second one is
// never started.
void TestDSRemoveBackup::stopWhileRemoving()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    QVERIFY(fx.installOverOldData());

    CDSVersion& ds = fx.engine();
    QSignalSpy ready(&ds, &CDSVersion::SignalRemoveBackupReady);
    QSignalSpy announced(&ds, &CDSVersion::SignalChangeNewVersion);
    QSignalSpy names(&ds, &CDSVersion::SignalRemoveBackupProduct);
    // The timer of zero puts the stop off to the next turn of the event loop, so it does not run
    // inside the engine's own emit. The engine is the context of both connections, so nothing is
    // called once it is gone.
    connect(&ds, &CDSVersion::SignalRemoveBackupProduct, &ds,
            [&ds]() { QTimer::singleShot(0, &ds, [&ds]() { ds.StopRemoveBackup(); }); });
    ds.ResetResult();
    ds.RemoveBackup(&fx.products());
    // SignalRemoveBackupReady does not come after a stop, so the wait is for the announcement
    // instead.
    QTRY_VERIFY_WITH_TIMEOUT(announced.count() >= 1, 20000);
    QVERIFY(fx.workersIdle());
    flushEvents();

    // No line for the product in progress and no further product: B keeps its backup.
    QCOMPARE(fx.result(), QString());
    QCOMPARE(names.count(), 1);
    QCOMPARE(ready.count(), 0);
    // The name of the backup folder contains the data set, here XP11B, so the constant used for
    // the other tests does not fit.
    QCOMPARE(readFile(fx.target("Other Data") + "/TVL_XP11B_back/earth_fix.dat"), QByteArray("fix old"));
    // Neither product has an outcome of its own: A was interrupted and B never reached, so both
    // end in the warning state.
    QCOMPARE(a->m_eInstallState, ProdStateWarning);
    QCOMPARE(b->m_eInstallState, ProdStateWarning);
    QCOMPARE(readFile(fx.target("Custom Data") + "/earth_fix.dat"), QByteArray("fix 1802"));
}

QTEST_GUILESS_MAIN(TestDSRemoveBackup)
#include "tst_dsremovebackup.moc"
