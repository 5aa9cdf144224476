/*
 * Drives the engine's reset from end to end: a fixture lays old data, installs cycle 1802 over it
 * and runs the reset, and the tests then compare the result text, the product states and the files
 * on disk. Products are added first, then the groups are rebuilt, then the install makes the
 * backups that a reset needs. Every test builds its own fixture, so folders and products are not
 * shared. The message box recording is set once for all tests, and the language is put back by the
 * test that changes it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/KvAtom.h"
#include "core/TrevolanResources.h"
#include "engine/CDSVersion.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "tests/engine/DSFlowFixture.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

namespace {
// The stop test lays this many subfolders so that the first product's reset still has work left
// when the stop arrives.
const int kManyFolders = 300;

// The number is padded to three digits, so 7 gives CIFP/K007 and 299 gives CIFP/K299.
QString manyFolder(int i)
{
    return QString("CIFP/K%1").arg(i, 3, 10, QChar('0'));
}
} // namespace

class TestDSReset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resetAfterInstall_data();
    void resetAfterInstall();
    void resetAfterInstallWithoutCycleFile_data();
    void resetAfterInstallWithoutCycleFile();
    void nothingToReset_data();
    void nothingToReset();
    void fileCannotMoveBack();
    void changedBackupFolders_data();
    void changedBackupFolders();
    void twoProductsOfOneGroup();
    void stopWhileResetting();
};

void TestDSReset::initTestCase()
{
    // Set before the first test and left on, since no test here switches it back.
    CMessageBox::SetRecording(true);
}

void TestDSReset::resetAfterInstall_data()
{
    // The rows have to supply a bool column named singleProduct, because the test fetches it by
    // that name.
    addRunModeRows();
}

void TestDSReset::resetAfterInstall()
{
    QFETCH(bool, singleProduct);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // Proves that the install really replaced the file. Without this, finding the old content
    // later would say nothing about the reset.
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));

    // The spy is created after the install, so it counts the signals of the reset only.
    QSignalSpy names(&fx.engine(), &CDSVersion::SignalResetProduct);
    if (singleProduct) {
        product->m_bUpdate = false; // the tick plays no part for a single product
        fx.engine().m_pSelProduct = product;
    }
    QVERIFY(fx.runReset());
    // The line names the cycle that came back, 1801, and not the 1802 that was replaced.
    QCOMPARE(fx.result(), okLine("Reset success A ( V. 1801 R. 1 ) "));
    QCOMPARE(product->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(names.count(), 1);
    // Every replaced file is back, the added ones stay, the backup folders are gone.
    QCOMPARE(fixture::tree(target), QStringList({"CIFP/", "CIFP/EDDF.dat", "CIFP/KJFK.dat", "Readme.txt",
                                                 "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    // This file came with the install and had no old copy, so it keeps its 1802 content next to
    // the restored files.
    QCOMPARE(readFile(target + "/CIFP/EDDF.dat"), QByteArray("eddf 1802"));
    QCOMPARE(readFile(target + "/cycle_info.txt"), fixture::cycleFile("1801", "1"));
}

void TestDSReset::resetAfterInstallWithoutCycleFile_data()
{
    QTest::addColumn<QByteArray>("cycleJson"); // empty: none
    QTest::addColumn<QString>("backupCycle");
    QTest::addColumn<QString>("backupRevision");
    // Without a cycle.json the backup's version reads "unknown" and its revision is empty, so the
    // success line holds two blanks in a row: "V. unknown R.  ) ".
    QTest::newRow("nothing names the cycle") << QByteArray() << "unknown"
                                             << "";
    QTest::newRow("a cycle.json names it")
        << QByteArray("{\"cycle\": \"1801\", \"revision\": \"3\"}") << "1801"
        << "3";
}

void TestDSReset::resetAfterInstallWithoutCycleFile()
{
    QFETCH(QByteArray, cycleJson);
    QFETCH(QString, backupCycle);
    QFETCH(QString, backupRevision);
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    if (!cycleJson.isEmpty())
        QVERIFY(fixture::writeFile(target + "/cycle.json", cycleJson));
    QVERIFY(fx.installOverOldData(false));
    // The backup names the replaced data's cycle in a cycle file of its own, so reset finds it.
    QCOMPARE(product->GetBackCycleVersion(), backupCycle);
    QCOMPARE(product->m_strBackRevision, backupRevision);
    // The installed cycle and the backup's cycle are held apart: the product reports 1802 here
    // while its backup still reports the row's value.
    QCOMPARE(product->GetCycleVersion(), QString("1802"));

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), okLine("Reset success A ( V. " + backupCycle + " R. " + backupRevision + " ) "));
    // That cycle file came back in place of the new one.
    QCOMPARE(product->GetCycleVersion(), backupCycle);
    QCOMPARE(product->m_strRevision, backupRevision);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    // The reset neither creates nor removes cycle.json: it exists afterwards exactly when the row
    // supplied one.
    QCOMPARE(QFileInfo::exists(target + "/cycle.json"), !cycleJson.isEmpty());
    if (!cycleJson.isEmpty())
        QCOMPARE(readFile(target + "/cycle.json"), cycleJson);
    QVERIFY(!QFileInfo::exists(target + "/" + kBackup));
}

void TestDSReset::nothingToReset_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expectedResult");
    QTest::addColumn<int>("expectedState");

    QTest::newRow("no backup cycle file, backup folders present")
        << "no backup cycle file" << errorLine("not found backup for A") << int(ProdStateInstallError);
    QTest::newRow("unresolved target")
        << "no simulator folder" << errorLine("Path not found A") << int(ProdStateInstallError);
    // An unticked product is no error: it gets no result line and ends as not installed, unlike
    // the two rows above.
    QTest::newRow("unticked product") << "unticked" << QString() << int(ProdStateNotInstalled);
}

void TestDSReset::nothingToReset()
{
    QFETCH(QString, fault);
    QFETCH(QString, expectedResult);
    QFETCH(int, expectedState);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // Recorded before the fault is applied, so a file removed by the fault is still listed here
    // and has to be added to the later listing by hand.
    const QStringList before = fixture::tree(target);

    if (fault == "no backup cycle file")
        QVERIFY(QFile::remove(target + "/" + kBackup + "/cycle_info.txt"));
    else if (fault == "no simulator folder")
        fx.category().m_strPath = fx.path() + "/gone";
    else
        product->m_bUpdate = false;
    QSignalSpy names(&fx.engine(), &CDSVersion::SignalResetProduct);

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), expectedResult);
    QCOMPARE(int(product->m_eInstallState), expectedState);
    // The signal comes once even though nothing is reset, so its count does not show that files
    // were moved.
    QCOMPARE(names.count(), 1);
    // Nothing was touched.
    QStringList after = fixture::tree(target);
    if (fault == "no backup cycle file")
        after << kBackup + "/cycle_info.txt";
    // The name added above stands at the end of the list, and the comparison depends on the order.
    after.sort();
    QCOMPARE(after, before);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
}

void TestDSReset::fileCannotMoveBack()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // The user put a folder where a backed-up file has to return.
    QVERIFY(QFile::remove(target + "/earth_nav.dat"));
    // Writing a file below earth_nav.dat makes that name a folder. The restored file had to be
    // removed first, because a file and a folder cannot share the name.
    QVERIFY(writeFile(target + "/earth_nav.dat/mine.txt", "the user's folder"));

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), errorLine("Reset failed A - a folder of that name is in the way (" + target +
                                    "/earth_nav.dat)"));
    // One file that cannot return is enough for the error state, although the other files checked
    // below are back.
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    // The file that could not move back is kept in its backup folder; the others are back.
    QCOMPARE(readFile(target + "/" + kBackup + "/earth_nav.dat"), QByteArray("nav old"));
    QCOMPARE(readFile(target + "/earth_nav.dat/mine.txt"), QByteArray("the user's folder"));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    // The backup folder in CIFP is gone because its file could return. Only the backup folder that
    // still holds something stays.
    QVERIFY(!QFileInfo::exists(target + "/CIFP/" + kBackup));
    QVERIFY(fx.logsContain("not moved back (its backup is kept): " + target + "/earth_nav.dat"));
}

void TestDSReset::changedBackupFolders_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("language");
    QTest::newRow("a middle backup folder deleted") << "middle backup deleted"
                                                    << "en_US";
    QTest::newRow("a backup folder that is a link") << "middle backup is a link"
                                                    << "en_US";
    QTest::newRow("a backup folder that is a link, in German") << "middle backup is a link"
                                                               << "de_DE";
}

void TestDSReset::changedBackupFolders()
{
    QFETCH(QString, change);
    QFETCH(QString, language);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installWithChangedBackups(change));
    // Taken before the reset, so that anything moved or deleted through the link would show as a
    // difference in the comparison at the end.
    const QStringList outside = fixture::tree(fx.filePath("outside"));
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), language);
    // A failing check returns from the function at once, so the guard is what brings English back
    // for the following tests on each way out.
    const auto english = qScopeGuard([] { Application::setLanguage("en_US"); });

    QVERIFY(fx.runReset());
    // The folders below the changed one are reset all the same.
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/CIFP/Deep/x.dat"), QByteArray("x old"));
    QVERIFY(!QFileInfo::exists(target + "/CIFP/Deep/" + kBackup));
    // With the backup deleted there is nothing to bring back for that folder, so KJFK.dat stays at
    // 1802 and the reset still counts as a success.
    if (change == "middle backup deleted") {
        QCOMPARE(fx.result(), okLine("Reset success A ( V. 1801 R. 1 ) "));
        QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk 1802"));
        return;
    }
    // A link is never followed; the product's line says it failed and names the folder.
    const QString middle = target + "/CIFP/" + kBackup;
    // The expected text goes through the same translation as the engine's, so one comparison
    // serves both languages. A missing German text would make both sides English and equal, which
    // is why the German word is checked separately below.
    QCOMPARE(fx.result(), KvAtom::translate("Error") + ": " + KvAtom::translate("Reset failed") + " A - " +
                              KvAtom::translate("a symbolic link, not followed") + " (" + middle + ")\r\n");
    if (language == "de_DE")
        QVERIFY2(fx.result().contains("nicht verfolgt"), qPrintable(fx.result()));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QVERIFY(QFileInfo(middle).isSymLink());
    QCOMPARE(fixture::tree(fx.filePath("outside")), outside);
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk 1802"));
}

void TestDSReset::twoProductsOfOneGroup()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    // The single signal expected below depends on both products sharing one group.
    QVERIFY(a->m_pInstallGroup == b->m_pInstallGroup);
    QVERIFY(fx.installOverOldData());

    QSignalSpy names(&fx.engine(), &CDSVersion::SignalResetProduct);
    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(),
             okLine("Reset success A ( V. 1801 R. 1 ) ") + okLine("Reset success B ( V. 1801 R. 1 ) "));
    // One signal although two products get a line: the shared files are reset once and both
    // members receive the outcome.
    QCOMPARE(names.count(), 1);
    QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(b->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(readFile(fx.target() + "/earth_fix.dat"), QByteArray("fix old"));

    // Without a backup now, both members get the no-backup line and neither is reset again.
    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), errorLine("not found backup for A") + errorLine("not found backup for B"));
    QCOMPARE(b->m_eInstallState, ProdStateInstallError);
}

void TestDSReset::stopWhileResetting()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no unzip");
    // The two products differ in dataset and target folder, so B has its own files to reset and is
    // still waiting when the stop arrives during A.
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    const QString target = fx.target("Custom Data");
    fx.layOldTarget(target);
    fx.layOldTarget(fx.target("Other Data"));
    const QString source = fx.layDataset("XP11", "1802");
    for (int i = 0; i < kManyFolders; ++i) {
        QVERIFY(writeFile(target + "/" + manyFolder(i) + "/proc.dat", "old"));
        // Each folder gets an old file in the target and a new one of the same name in the
        // dataset, so the install leaves one backup per folder.
        QVERIFY(writeFile(source + "/" + manyFolder(i) + "/proc.dat", "new"));
    }
    // The dataset is packed only after the extra folders were written, or the archive would lack
    // them.
    QVERIFY(fx.packDataset(source, "XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));
    QVERIFY(fx.runInstall());
    QCOMPARE(fx.engine().m_nResultErrors, 0);

    CDSVersion& ds = fx.engine();
    QSignalSpy ready(&ds, &CDSVersion::SignalResetReady);
    QSignalSpy announced(&ds, &CDSVersion::SignalChangeNewVersion);
    QSignalSpy names(&ds, &CDSVersion::SignalResetProduct);
    // The dialog closes as soon as the first product's reset has begun.
    connect(&ds, &CDSVersion::SignalResetProduct, &ds,
            [&ds]() { QTimer::singleShot(0, &ds, [&ds]() { ds.StopReset(); }); });
    // Clears the lines left by the install, since the test later expects an empty result.
    ds.ResetResult();
    ds.Reset(&fx.products());
    // A stopped reset sends no SignalResetReady, so the wait is for SignalChangeNewVersion. The
    // stop itself runs from the event loop that this wait turns, and not inside the emission of
    // SignalResetProduct.
    QTRY_VERIFY_WITH_TIMEOUT(announced.count() >= 1, 20000);
    // The worker has to be done before the disk is read, and late signals have to be delivered
    // before a count of zero means anything.
    QVERIFY(fx.workersIdle());
    flushEvents();

    // No line for the product in progress, no further product, the states settled.
    QCOMPARE(fx.result(), QString());
    QCOMPARE(names.count(), 1);
    QCOMPARE(ready.count(), 0);
    QCOMPARE(a->m_eInstallState, ProdStateWarning);
    // B ends with a warning too, although its reset never began.
    QCOMPARE(b->m_eInstallState, ProdStateWarning);
    // The other dataset has a backup folder name of its own. Finding the old file still in it
    // shows that B was not touched.
    QCOMPARE(readFile(fx.target("Other Data") + "/TVL_XP11B_back/earth_fix.dat"), QByteArray("fix old"));
    // Nothing backed up is lost: every old file is back in place or still in its backup folder.
    for (int i = 0; i < kManyFolders; ++i) {
        const QString folder = target + "/" + manyFolder(i);
        // A missing or unreadable file matches neither "new" nor "old", so it fails the test as a
        // lost file.
        const QByteArray placed = readFile(folder + "/proc.dat");
        if (placed == "new")
            QCOMPARE(readFile(folder + "/" + kBackup + "/proc.dat"), QByteArray("old"));
        else
            QCOMPARE(placed, QByteArray("old"));
    }
}

QTEST_GUILESS_MAIN(TestDSReset)
#include "tst_dsreset.moc"
