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
#include "tests/support/EventSupport.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

namespace {
const int kManyFolders = 300;

QString manyFolder(int i)
{
    return QString("CIFP/K%1").arg(i, 3, 10, QChar('0'));
}

// The two flows over the backup folders the install left. Reset brings the old files back; remove
// backup deletes the backups and leaves the installed files as they are.
enum class Flow
{
    Reset,
    RemoveBackup
};
} // namespace

Q_DECLARE_METATYPE(Flow)

namespace {

QString flowName(Flow flow)
{
    return flow == Flow::Reset ? QStringLiteral("reset") : QStringLiteral("remove backup");
}

bool runFlow(DSFlowFixture& fx, Flow flow)
{
    return flow == Flow::Reset ? fx.runReset() : fx.runRemoveBackup();
}

void stopFlow(CDSVersion& ds, Flow flow)
{
    if (flow == Flow::Reset)
        ds.StopReset();
    else
        ds.StopRemoveBackup();
}

// The engine's per-product signal of the flow.
auto productSignal(Flow flow)
{
    return flow == Flow::Reset ? &CDSVersion::SignalResetProduct : &CDSVersion::SignalRemoveBackupProduct;
}

// The success line for `name`; a reset names the cycle it brought back.
QString successLine(Flow flow, const QString& name, const QString& cycle = "1801",
                    const QString& revision = "1")
{
    if (flow == Flow::Reset)
        return okLine("Reset success " + name + " ( V. " + cycle + " R. " + revision + " ) ");
    return okLine("Remove backup success " + name);
}

// The failure text of the flow, in the current language.
QString failedText(Flow flow)
{
    return KvAtom::translate(flow == Flow::Reset ? "Reset failed" : "Remove backup failed");
}

// What a file holds after the flow: the old text after a reset, the installed one otherwise.
QByteArray afterFlow(Flow flow, const char* old, const char* installed)
{
    return flow == Flow::Reset ? QByteArray(old) : QByteArray(installed);
}

// One row per flow for each of `names` (a row's name is the flow's, then the case's).
template <typename AddRow> void addFlowRows(const QStringList& names, AddRow addRow)
{
    for (Flow flow : {Flow::Reset, Flow::RemoveBackup}) {
        for (const QString& name : names)
            addRow(flow, qPrintable(flowName(flow) + ", " + name));
    }
}

// The column "flow" with one row per flow for the case `name`.
void addFlowColumn(const QString& name)
{
    QTest::addColumn<Flow>("flow");
    addFlowRows({name}, [](Flow flow, const char* row) { QTest::newRow(row) << flow; });
}
} // namespace

// Reset and remove backup on products installed by the real engine, side by side: the same
// selection, checks, group handling and stop, with each flow's own signals, lines and file work.
class TestDSBackupFlows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void afterInstall_data();
    void afterInstall();
    void resetAfterInstallWithoutCycleFile_data();
    void resetAfterInstallWithoutCycleFile();
    void nothingToDo_data();
    void nothingToDo();
    void noBackupCycleFileInGroup_data();
    void noBackupCycleFileInGroup();
    void fileCannotMoveBack();
    void changedBackupFolders_data();
    void changedBackupFolders();
    void twoProductsOfOneGroup_data();
    void twoProductsOfOneGroup();
    void stopWhileRunning_data();
    void stopWhileRunning();
};

void TestDSBackupFlows::initTestCase()
{
    CMessageBox::SetRecording(true);
}

void TestDSBackupFlows::afterInstall_data()
{
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<bool>("singleProduct");
    addFlowRows({"update list", "single product from its row"}, [](Flow flow, const char* row) {
        QTest::newRow(row) << flow << QByteArray(row).endsWith("its row");
    });
}

void TestDSBackupFlows::afterInstall()
{
    QFETCH(Flow, flow);
    QFETCH(bool, singleProduct);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
    QVERIFY(QFileInfo(target + "/CIFP/" + kBackup).isDir());

    QSignalSpy names(&fx.engine(), productSignal(flow));
    if (singleProduct) {
        product->m_bUpdate = false; // the tick plays no part for a single product
        fx.engine().m_pSelProduct = product;
    }
    QVERIFY(runFlow(fx, flow));
    QCOMPARE(fx.result(), successLine(flow, "A"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(names.count(), 1);
    // The backup folders are gone; a reset brought every replaced file back and kept the added
    // ones, a backup removal left the installed data untouched.
    QCOMPARE(fixture::tree(target), QStringList({"CIFP/", "CIFP/EDDF.dat", "CIFP/KJFK.dat", "Readme.txt",
                                                 "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}));
    QCOMPARE(readFile(target + "/earth_fix.dat"), afterFlow(flow, "fix old", "fix 1802"));
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), afterFlow(flow, "kjfk old", "kjfk 1802"));
    QCOMPARE(readFile(target + "/CIFP/EDDF.dat"), QByteArray("eddf 1802"));
    QCOMPARE(readFile(target + "/cycle_info.txt"),
             fixture::cycleFile(flow == Flow::Reset ? "1801" : "1802", "1"));
    QCOMPARE(product->GetBackCycleVersion(), QString());

    // Without a backup now, a reset reports it and changes nothing.
    const QByteArray fix = readFile(target + "/earth_fix.dat");
    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), errorLine("not found backup for A"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QCOMPARE(readFile(target + "/earth_fix.dat"), fix);
}

void TestDSBackupFlows::resetAfterInstallWithoutCycleFile_data()
{
    QTest::addColumn<QByteArray>("cycleJson"); // empty: none
    QTest::addColumn<QString>("backupCycle");
    QTest::addColumn<QString>("backupRevision");
    QTest::newRow("nothing names the cycle") << QByteArray() << "unknown"
                                             << "";
    QTest::newRow("a cycle.json names it")
        << QByteArray("{\"cycle\": \"1801\", \"revision\": \"3\"}") << "1801"
        << "3";
}

void TestDSBackupFlows::resetAfterInstallWithoutCycleFile()
{
    QFETCH(QByteArray, cycleJson);
    QFETCH(QString, backupCycle);
    QFETCH(QString, backupRevision);
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    if (!cycleJson.isEmpty())
        QVERIFY(fixture::writeFile(target + "/cycle.json", cycleJson));
    QVERIFY(fx.installOverOldData(false));
    // The backup names the replaced data's cycle in a cycle file of its own, so reset finds it.
    QCOMPARE(product->GetBackCycleVersion(), backupCycle);
    QCOMPARE(product->m_strBackRevision, backupRevision);
    QCOMPARE(product->GetCycleVersion(), QString("1802"));

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), successLine(Flow::Reset, "A", backupCycle, backupRevision));
    // That cycle file came back in place of the new one.
    QCOMPARE(product->GetCycleVersion(), backupCycle);
    QCOMPARE(product->m_strRevision, backupRevision);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(QFileInfo::exists(target + "/cycle.json"), !cycleJson.isEmpty());
    if (!cycleJson.isEmpty())
        QCOMPARE(readFile(target + "/cycle.json"), cycleJson);
    QVERIFY(!QFileInfo::exists(target + "/" + kBackup));
}

void TestDSBackupFlows::nothingToDo_data()
{
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expectedResult");
    QTest::addColumn<int>("expectedState");

    for (Flow flow : {Flow::Reset, Flow::RemoveBackup}) {
        const QString name = flowName(flow) + ", ";
        QTest::newRow(qPrintable(name + "no backup cycle file, backup folders present"))
            << flow << "no backup cycle file" << errorLine("not found backup for A")
            << int(ProdStateInstallError);
        QTest::newRow(qPrintable(name + "unresolved target"))
            << flow << "no simulator folder" << errorLine("Path not found A") << int(ProdStateInstallError);
        QTest::newRow(qPrintable(name + "unticked product"))
            << flow << "unticked" << QString() << int(ProdStateNotInstalled);
    }
}

void TestDSBackupFlows::nothingToDo()
{
    QFETCH(Flow, flow);
    QFETCH(QString, fault);
    QFETCH(QString, expectedResult);
    QFETCH(int, expectedState);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    const QStringList before = fixture::tree(target);

    if (fault == "no backup cycle file")
        QVERIFY(QFile::remove(target + "/" + kBackup + "/cycle_info.txt"));
    else if (fault == "no simulator folder")
        fx.category().m_strPath = fx.path() + "/gone";
    else
        product->m_bUpdate = false;
    QSignalSpy names(&fx.engine(), productSignal(flow));

    QVERIFY(runFlow(fx, flow));
    QCOMPARE(fx.result(), expectedResult);
    QCOMPARE(int(product->m_eInstallState), expectedState);
    QCOMPARE(names.count(), 1);
    // Nothing was touched.
    QStringList after = fixture::tree(target);
    if (fault == "no backup cycle file")
        after << kBackup + "/cycle_info.txt";
    after.sort();
    QCOMPARE(after, before);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
}

void TestDSBackupFlows::noBackupCycleFileInGroup_data()
{
    addFlowColumn("two products of one group");
}

void TestDSBackupFlows::noBackupCycleFileInGroup()
{
    QFETCH(Flow, flow);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    QVERIFY(QFile::remove(target + "/" + kBackup + "/cycle_info.txt"));
    const QStringList before = fixture::tree(target);

    QVERIFY(runFlow(fx, flow));
    // Nothing is touched; the line comes for every member of the group.
    QCOMPARE(fx.result(), errorLine("not found backup for A") + errorLine("not found backup for B"));
    QCOMPARE(fixture::tree(target), before);
    QCOMPARE(a->m_eInstallState, ProdStateInstallError);
    QCOMPARE(b->m_eInstallState, ProdStateInstallError);
}

void TestDSBackupFlows::fileCannotMoveBack()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installOverOldData());
    // The user put a folder where a backed-up file has to return.
    QVERIFY(QFile::remove(target + "/earth_nav.dat"));
    QVERIFY(writeFile(target + "/earth_nav.dat/mine.txt", "the user's folder"));

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), errorLine("Reset failed A - a folder of that name is in the way (" + target +
                                    "/earth_nav.dat)"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    // The file that could not move back is kept in its backup folder; the others are back.
    QCOMPARE(readFile(target + "/" + kBackup + "/earth_nav.dat"), QByteArray("nav old"));
    QCOMPARE(readFile(target + "/earth_nav.dat/mine.txt"), QByteArray("the user's folder"));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    QVERIFY(!QFileInfo::exists(target + "/CIFP/" + kBackup));
    QVERIFY(fx.logsContain("not moved back (its backup is kept): " + target + "/earth_nav.dat"));
}

void TestDSBackupFlows::changedBackupFolders_data()
{
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("language");
    for (Flow flow : {Flow::Reset, Flow::RemoveBackup}) {
        const QString name = flowName(flow) + ", ";
        QTest::newRow(qPrintable(name + "a middle backup folder deleted")) << flow << "middle backup deleted"
                                                                           << "en_US";
        QTest::newRow(qPrintable(name + "a backup folder that is a link"))
            << flow << "middle backup is a link"
            << "en_US";
        QTest::newRow(qPrintable(name + "a backup folder that is a link, in German"))
            << flow << "middle backup is a link"
            << "de_DE";
    }
}

void TestDSBackupFlows::changedBackupFolders()
{
    QFETCH(Flow, flow);
    QFETCH(QString, change);
    QFETCH(QString, language);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    QVERIFY(fx.installWithChangedBackups(change));
    const QStringList outside = fixture::tree(fx.filePath("outside"));
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), language);
    const auto english = qScopeGuard([] { Application::setLanguage("en_US"); });

    QVERIFY(runFlow(fx, flow));
    // The folders below the changed one are handled all the same.
    QCOMPARE(readFile(target + "/earth_fix.dat"), afterFlow(flow, "fix old", "fix 1802"));
    QCOMPARE(readFile(target + "/CIFP/Deep/x.dat"), afterFlow(flow, "x old", "x 1802"));
    QVERIFY(!QFileInfo::exists(target + "/" + kBackup));
    QVERIFY(!QFileInfo::exists(target + "/CIFP/Deep/" + kBackup));
    // The changed folder's files stay as installed: their backup is gone or not followed.
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk 1802"));
    if (change == "middle backup deleted") {
        QCOMPARE(fx.result(), successLine(flow, "A"));
        return;
    }
    // A link is never followed; the product's line says it failed and names the folder.
    const QString middle = target + "/CIFP/" + kBackup;
    QCOMPARE(fx.result(), KvAtom::translate("Error") + ": " + failedText(flow) + " A - " +
                              KvAtom::translate("a symbolic link, not followed") + " (" + middle + ")\r\n");
    if (language == "de_DE")
        QVERIFY2(fx.result().contains("nicht verfolgt"), qPrintable(fx.result()));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QVERIFY(QFileInfo(middle).isSymLink());
    QCOMPARE(fixture::tree(fx.filePath("outside")), outside);
}

void TestDSBackupFlows::twoProductsOfOneGroup_data()
{
    addFlowColumn("both ticked");
}

void TestDSBackupFlows::twoProductsOfOneGroup()
{
    QFETCH(Flow, flow);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    QVERIFY(a->m_pInstallGroup == b->m_pInstallGroup);
    QVERIFY(fx.installOverOldData());

    // One run for the group: the first member is handled, the second passed over.
    QSignalSpy names(&fx.engine(), productSignal(flow));
    QVERIFY(runFlow(fx, flow));
    QCOMPARE(fx.result(), successLine(flow, "A") + successLine(flow, "B"));
    QCOMPARE(names.count(), 1);
    QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(b->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(readFile(fx.target() + "/earth_fix.dat"), afterFlow(flow, "fix old", "fix 1802"));
    QVERIFY(!QFileInfo::exists(fx.target() + "/" + kBackup));

    // Without a backup now, both members get the no-backup line and neither is handled again.
    QVERIFY(runFlow(fx, flow));
    QCOMPARE(fx.result(), errorLine("not found backup for A") + errorLine("not found backup for B"));
    QCOMPARE(b->m_eInstallState, ProdStateInstallError);
}

void TestDSBackupFlows::stopWhileRunning_data()
{
    addFlowColumn("stopped at the first product");
}

void TestDSBackupFlows::stopWhileRunning()
{
    QFETCH(Flow, flow);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    const QString target = fx.target("Custom Data");
    fx.layOldTarget(target);
    fx.layOldTarget(fx.target("Other Data"));
    const QString source = fx.layDataset("XP11", "1802");
    for (int i = 0; i < kManyFolders; ++i) {
        QVERIFY(writeFile(target + "/" + manyFolder(i) + "/proc.dat", "old"));
        QVERIFY(writeFile(source + "/" + manyFolder(i) + "/proc.dat", "new"));
    }
    QVERIFY(fx.packDataset(source, "XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));
    QVERIFY(fx.runInstall());
    QCOMPARE(fx.engine().m_nResultErrors, 0);

    CDSVersion& ds = fx.engine();
    QSignalSpy ready(&ds, flow == Flow::Reset ? &CDSVersion::SignalResetReady
                                              : &CDSVersion::SignalRemoveBackupReady);
    QSignalSpy announced(&ds, &CDSVersion::SignalChangeNewVersion);
    QSignalSpy names(&ds, productSignal(flow));
    // The dialog closes as soon as the first product's run has begun.
    connect(&ds, productSignal(flow), &ds,
            [&ds, flow]() { QTimer::singleShot(0, &ds, [&ds, flow]() { stopFlow(ds, flow); }); });
    ds.ResetResult();
    if (flow == Flow::Reset)
        ds.Reset(&fx.products());
    else
        ds.RemoveBackup(&fx.products());
    QTRY_VERIFY_WITH_TIMEOUT(announced.count() >= 1, 20000);
    QVERIFY(fx.workersIdle());
    testsupport::DeliverPostedEvents();

    // No line for the product in progress, no further product (B keeps its backup), the states
    // settled.
    QCOMPARE(fx.result(), QString());
    QCOMPARE(names.count(), 1);
    QCOMPARE(ready.count(), 0);
    QCOMPARE(a->m_eInstallState, ProdStateWarning);
    QCOMPARE(b->m_eInstallState, ProdStateWarning);
    QCOMPARE(readFile(fx.target("Other Data") + "/TVL_XP11B_back/earth_fix.dat"), QByteArray("fix old"));
    // Nothing backed up is lost: every old file is back in place or still in its backup folder; a
    // backup removal leaves every installed file as it is.
    for (int i = 0; i < kManyFolders; ++i) {
        const QString folder = target + "/" + manyFolder(i);
        const QByteArray placed = readFile(folder + "/proc.dat");
        if (flow == Flow::RemoveBackup)
            QCOMPARE(placed, QByteArray("new"));
        else if (placed == "new")
            QCOMPARE(readFile(folder + "/" + kBackup + "/proc.dat"), QByteArray("old"));
        else
            QCOMPARE(placed, QByteArray("old"));
    }
    if (flow == Flow::RemoveBackup)
        QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
}

QTEST_GUILESS_MAIN(TestDSBackupFlows)
#include "tst_dsbackupflows.moc"
