// The disk space of an install: the free-space check before unpacking, and a disk that fills while
// the archive is unpacked or while the files move. The full disks are small tmpfs mounts in a mount namespace
// of a child process (this test program run again), so nothing outside the child ever sees them.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "core/CMessageBox.h"
#include "engine/CDiskSpace.h"
#include "engine/CDSVersion.h"
#include "engine/CFileMove.h"
#include "model/CProduct.h"
#include "tests/engine/DSFlowFixture.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

namespace {
// Set for the child process: the case it runs.
const char* const kChildCaseVariable = "TVL_TEST_DISK_SPACE_CASE";
// The size of the simulator's disk in the child.
const char* const kSmallDisk = "1m";
// The shell line run by `unshare`: mounts a tmpfs of size $2 on $1, then runs the rest.
const char* const kMountAndRun =
    "mount -t tmpfs -o size=\"$2\" tmpfs \"$1\" || exit 77; shift 2; exec \"$@\"";
const int kCannotMount = 77;

// The case whose small disk holds the download folder (and so the temporary folder); in the others
// it holds the simulator folder.
const char* const kUnpackFills = "unpack fills";

// Runs the child's installOnSmallDisk on `fx`'s folder, in a new user and mount namespace with a
// small tmpfs on the simulator or the download folder; the exit code, or -1 when it did not end
// normally.
int installOnSmallDiskInChild(DSFlowFixture& fx, const QString& diskCase, QString* output)
{
    const QString mountPoint = diskCase == kUnpackFills ? fx.filePath("downloads") : fx.simPath();
    const QStringList command =
        QStringList{"unshare", "-rm", "sh", "-c", kMountAndRun, "sh", mountPoint, kSmallDisk} +
        thisTestFunction("installOnSmallDisk");
    const ChildEnd end = runChild(command, fx.path(), {{kChildCaseVariable, diskCase}});
    *output = end.strOutput;
    return end.bEnded && end.eStatus == QProcess::NormalExit ? end.nExitCode : -1;
}

// A data set whose files are `bytes` zeros each, packed.
bool packZeros(DSFlowFixture& fx, int files, int bytes)
{
    const QString source = fx.layDataset("XP11", "1802");
    for (int i = 0; i < files; ++i)
        writeFile(source + QString("/zeros%1.dat").arg(i), QByteArray(bytes, '\0'));
    return fx.packDataset(source, "XP11", "1802");
}
} // namespace

class TestDiskSpace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingSpace_data();
    void missingSpace();
    void formatSize();
    void smallDisk_data();
    void smallDisk();
    void installOnSmallDisk();
};

void TestDiskSpace::initTestCase()
{
    CMessageBox::SetRecording(true);
}

void TestDiskSpace::missingSpace_data()
{
    QTest::addColumn<qint64>("extraBytes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fits");

    // `extraBytes` beyond the free space of the temporary folder's disk is needed.
    QTest::newRow("nothing needed") << qint64(-1) << "" << true;
    QTest::newRow("a gigabyte more than is free") << qint64(1) << "" << false;
    QTest::newRow("a folder not made yet counts with its parent") << qint64(1) << "/not/made/yet" << false;
}

void TestDiskSpace::missingSpace()
{
    QFETCH(qint64, extraBytes);
    QFETCH(QString, folder);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString path = dir.path() + folder;
    const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
    const qint64 needed = extraBytes < 0 ? 0 : free + extraBytes * 1024 * 1024 * 1024;

    const QString missing = CDiskSpace::MissingSpace(needed, {path, dir.path()});
    if (fits) {
        QCOMPARE(missing, QString());
        return;
    }
    // "needs 1.2 GB, 300 MB free on <folder>", naming the first folder of that disk.
    QVERIFY2(missing.startsWith("needs " + CDiskSpace::FormatSize(needed) + ", "), qPrintable(missing));
    QVERIFY2(missing.endsWith(" free on " + path), qPrintable(missing));
}

void TestDiskSpace::formatSize()
{
    // One decimal below a hundred units.
    QCOMPARE(CDiskSpace::FormatSize(3 * 1024 * 1024 + 200 * 1024), QString("3.2 MB"));
    QCOMPARE(CDiskSpace::FormatSize(300 * 1024 * 1024), QString("300 MB"));
    QCOMPARE(CDiskSpace::FormatSize(qint64(1229) * 1024 * 1024), QString("1.2 GB"));
    QCOMPARE(CDiskSpace::FormatSize(1004 * 1024), QString("1004 KB"));
    QCOMPARE(CDiskSpace::FormatSize(512), QString("512 bytes"));
}

void TestDiskSpace::smallDisk_data()
{
    QTest::addColumn<QString>("diskCase");
    // The unpacked data set is larger than the simulator's disk: refused before anything moves.
    QTest::newRow("too large for the disk") << "too large";
    // The declared sizes fit when checked, but every small file takes a whole page of the disk, which
    // fills before the files are in: the system's reason, naming the file.
    QTest::newRow("the disk fills while the files move") << "fills";
    QTest::newRow("the disk fills while the archive is unpacked") << kUnpackFills;
}

void TestDiskSpace::smallDisk()
{
    QFETCH(QString, diskCase);
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        QSKIP("no unshare to make a small disk with");
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    if (diskCase == "too large")
        QVERIFY(packZeros(fx, 3, 1024 * 1024));
    else if (diskCase == "fills")
        QVERIFY(packZeros(fx, 400, 100));

    QString output;
    const int exitCode = installOnSmallDiskInChild(fx, diskCase, &output);
    if (exitCode == kCannotMount || output.contains("unshare failed"))
        QSKIP(qPrintable("no mount namespace to make a small disk in: " + output));
    QVERIFY2(exitCode == 0, qPrintable(output));
    QVERIFY2(output.contains("PASS   : TestDiskSpace::installOnSmallDisk()"), qPrintable(output));
}

void TestDiskSpace::installOnSmallDisk()
{
    const QString folder = childFolder();
    if (folder.isEmpty())
        QSKIP("runs only as the child process of smallDisk, on its small disk");
    const QString diskCase = qEnvironmentVariable(kChildCaseVariable);
    DSFlowFixture fx(folder);
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    fx.layOldTarget(target);
    const QStringList before = fixture::tree(target);
    // The store lies on the small disk: the archive is made there.
    if (diskCase == kUnpackFills)
        QVERIFY(packZeros(fx, 400, 100));

    QVERIFY(fx.runInstall());
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QVERIFY(!CFileMove::Exists(fx.tempDir()));
    if (diskCase == "too large") {
        const QString line = errorLine("Install failed A - needs 3.0 MB, ");
        QVERIFY2(fx.result().startsWith(line.left(line.size() - 2)), qPrintable(fx.result()));
        QVERIFY2(fx.result().endsWith(" free on " + target + "\r\n"), qPrintable(fx.result()));
        // Refused before anything was unpacked or moved.
        QCOMPARE(fixture::tree(target), before);
        QVERIFY(!fx.logsContain("#Product A: an unfinished install"));
        return;
    }
    // What the system said, and where.
    const QString where = diskCase == kUnpackFills ? fx.tempDir() : target;
    QVERIFY2(fx.result().startsWith("Error: Install failed A - No space left on device (" + where + "/"),
             qPrintable(fx.result()));
    if (diskCase == kUnpackFills) {
        // Nothing of the failed unpacking was moved in.
        QCOMPARE(fixture::tree(target), before);
        return;
    }
    QVERIFY(fx.logsContain("No space left on device"));
    QVERIFY(!fx.logsContain("Unknown error"));
    // Every original is in place or in the backup.
    for (const QString& name : {QString("earth_fix.dat"), QString("earth_nav.dat")}) {
        const QByteArray old = name == "earth_fix.dat" ? "fix old" : "nav old";
        QVERIFY2(readFile(target + "/" + name) == old || readFile(target + "/" + kBackup + "/" + name) == old,
                 qPrintable(name));
    }
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
    QCOMPARE(readFile(target + "/cycle_info.txt"), fixture::cycleFile("1801", "1"));
}

QTEST_GUILESS_MAIN(TestDiskSpace)
#include "tst_diskspace.moc"
