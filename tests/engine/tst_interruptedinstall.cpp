// An install with backup that is interrupted at any moment (the program killed after its k-th file
// move, Stop pressed, a file that failed), then installed again, once or with a newer cycle, and
// reset: at every moment every original file is in place or in its backup folder, and the reset
// brings back exactly the files that were there before.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "engine/FileCopyThread.h"
#include "model/CProduct.h"
#include "tests/engine/DSFlowFixture.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

namespace {
// The copy worker's fault injection.
const char* const kInterruptAfterMoves = "TREVOLAN_COPY_INTERRUPT_AFTER_MOVES";
const char* const kInterruptMode = "TREVOLAN_COPY_INTERRUPT";
const int kProcedures = 6;
const int kNewProcedures = 4;

using FileMap = QMap<QString, QByteArray>;

// Every file below `root` but those in backup folders, by relative path.
FileMap filesBelow(const QString& root)
{
    FileMap files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (!relative.contains(kBackup))
            files.insert(relative, readFile(path));
    }
    return files;
}

QString procedure(int i)
{
    return QString("CIFP/K%1.dat").arg(i, 2, 10, QChar('0'));
}

// The user's files before any install: cycle 1801 and procedures the data set replaces.
FileMap layOriginals(DSFlowFixture& fx)
{
    fx.layOldTarget(fx.target());
    for (int i = 0; i < kProcedures; ++i)
        writeFile(fx.target() + "/" + procedure(i), "procedure " + QByteArray::number(i) + " old");
    return filesBelow(fx.target());
}

// The data set of `cycle` in the store: the fixture's files, procedures that replace the user's
// and some that are new.
bool packDataset(DSFlowFixture& fx, const QString& cycle)
{
    const QString source = fx.layDataset("XP11", cycle);
    const QByteArray tag = cycle.toLatin1();
    for (int i = 0; i < kProcedures; ++i)
        writeFile(source + "/" + procedure(i), "procedure " + QByteArray::number(i) + " " + tag);
    for (int i = 0; i < kNewProcedures; ++i)
        writeFile(source + QString("/Proc/P%1.dat").arg(i), "new procedure " + tag);
    return fx.packDataset(source, "XP11", cycle);
}

// Every original file is in place or in the backup folder beside it.
void verifyOriginalsKept(const QString& target, const FileMap& originals)
{
    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        const QFileInfo place(target + "/" + it.key());
        const QString kept = place.absolutePath() + "/" + kBackup + "/" + place.fileName();
        QVERIFY2(readFile(place.filePath()) == it.value() || readFile(kept) == it.value(),
                 qPrintable(it.key()));
    }
}

// After the reset: every original file as it was, the files the installs added (in one of the
// versions installed), nothing else, and no backup folder.
void verifyResetToOriginals(const QString& target, const FileMap& originals, const QStringList& cycles)
{
    const FileMap after = filesBelow(target);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (originals.contains(it.key())) {
            QVERIFY2(it.value() == originals.value(it.key()), qPrintable(it.key() + ": " + it.value()));
            continue;
        }
        bool added = it.key() == "CIFP/EDDF.dat" || it.key().startsWith("Proc/P");
        bool ofAnInstall = false;
        for (const QString& cycle : cycles)
            ofAnInstall = ofAnInstall || it.value().endsWith(" " + cycle.toLatin1());
        QVERIFY2(added && ofAnInstall, qPrintable("not expected: " + it.key() + ": " + it.value()));
    }
    for (auto it = originals.cbegin(); it != originals.cend(); ++it)
        QVERIFY2(after.contains(it.key()), qPrintable("missing: " + it.key()));
    QVERIFY(!fixture::treeMentions(fixture::tree(target), kBackup));
}

// Runs the install with the copy worker cut off after `moves` moves, as if the program died there.
bool runCutOffInstall(DSFlowFixture& fx, int moves)
{
    qputenv(kInterruptAfterMoves, QByteArray::number(moves));
    qputenv(kInterruptMode, "stop");
    const auto restore = qScopeGuard([] {
        qunsetenv(kInterruptAfterMoves);
        qunsetenv(kInterruptMode);
    });
    return fx.runInstall() && fx.engine().m_FileCopyThread.m_nMoves == moves &&
           fx.result() == errorLine("Install failed A - the install was interrupted");
}

// Runs this test program again as a child that installs into `folder` and is killed by the copy
// worker after `moves` moves; true when it died of SIGKILL.
bool installInKilledChild(const QString& folder, int moves, QString* output)
{
    const ChildEnd end = runChild(thisTestFunction("installAsChild"), folder,
                                  {{kInterruptAfterMoves, QString::number(moves)}, {kInterruptMode, "kill"}});
    *output = end.strOutput;
    return end.bEnded && end.eStatus == QProcess::CrashExit;
}
} // namespace

class TestInterruptedInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interruptedInstallLosesNothing_data();
    void interruptedInstallLosesNothing();
    void resetRightAfterAnInterruption_data();
    void resetRightAfterAnInterruption();
    void installAsChild();

private:
    // Interrupts the first install as `mode` says (after `moves` moves where it counts them).
    void interrupt(DSFlowFixture& fx, const QString& mode, int moves);

    // The moves of one complete install of the data set over the originals.
    int m_nMoves = 0;
};

void TestInterruptedInstall::initTestCase()
{
    CMessageBox::SetRecording(true);
    if (!childFolder().isEmpty())
        return;
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    fx.addProduct("A");
    fx.rebuildGroups();
    layOriginals(fx);
    QVERIFY(packDataset(fx, "1802"));
    QVERIFY(fx.runInstall());
    QCOMPARE(fx.engine().m_nResultErrors, 0);
    m_nMoves = fx.engine().m_FileCopyThread.m_nMoves;
    QVERIFY2(m_nMoves > 10, qPrintable(QString::number(m_nMoves)));
}

void TestInterruptedInstall::interruptedInstallLosesNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("secondCycle");

    // "kill": a child process killed with SIGKILL after the move; "cut": the worker stops at once
    // after it, as if the program died there.
    QTest::newRow("killed after the first move") << "kill"
                                                 << "first"
                                                 << "1802";
    QTest::newRow("killed after a middle move, then a newer cycle") << "kill"
                                                                    << "middle"
                                                                    << "1803";
    QTest::newRow("killed after the cycle file's move") << "kill"
                                                        << "cycle file"
                                                        << "1802";
    QTest::newRow("cut off after a middle move") << "cut"
                                                 << "middle"
                                                 << "1802";
    QTest::newRow("cut off after the next move") << "cut"
                                                 << "middle + 1"
                                                 << "1802";
    QTest::newRow("cut off after the last move before the cycle file") << "cut"
                                                                       << "last before the cycle file"
                                                                       << "1802";
    QTest::newRow("cut off after the last move before the cycle file, then a newer cycle")
        << "cut"
        << "last before the cycle file"
        << "1803";
    QTest::newRow("Stop pressed while copying") << "stop"
                                                << ""
                                                << "1802";
    QTest::newRow("a folder failing, then succeeding") << "failing folder"
                                                       << ""
                                                       << "1802";
    QTest::newRow("a file that cannot be replaced, then freed") << "immutable file"
                                                                << ""
                                                                << "1803";
}

void TestInterruptedInstall::interruptedInstallLosesNothing()
{
    QFETCH(QString, mode);
    QFETCH(QString, move);
    QFETCH(QString, secondCycle);
    const QMap<QString, int> moves{{"first", 1},
                                   {"middle", m_nMoves / 2},
                                   {"middle + 1", m_nMoves / 2 + 1},
                                   {"last before the cycle file", m_nMoves - 1},
                                   {"cycle file", m_nMoves}};

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    const FileMap originals = layOriginals(fx);
    QVERIFY(packDataset(fx, "1802"));

    const QString locked = target + "/" + procedure(3);
    if (mode == "immutable file" && QProcess::execute("chattr", {"+i", locked}) != 0)
        QSKIP("chattr +i is not available on this filesystem");
    const auto unlock = qScopeGuard([&] {
        if (mode == "immutable file")
            QProcess::execute("chattr", {"-i", locked});
    });

    interrupt(fx, mode, moves.value(move));
    if (QTest::currentTestFailed())
        return;
    verifyOriginalsKept(target, originals);
    // Unless every file was in place, the product does not look installed.
    if (move != "cycle file")
        QCOMPARE(product->GetCycleVersion(), QString("1801"));
    QVERIFY(FileCopyThread::HasUnfinishedInstall(*product));

    // The next install continues with the backup and completes.
    QVERIFY(packDataset(fx, secondCycle));
    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), okLine("Install success A"));
    QCOMPARE(product->GetCycleVersion(), secondCycle);
    QVERIFY(!FileCopyThread::HasUnfinishedInstall(*product));
    QCOMPARE(readFile(target + "/" + procedure(3)), "procedure 3 " + secondCycle.toLatin1());
    verifyOriginalsKept(target, originals);

    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), okLine("Reset success A ( V. 1801 R. 1 ) "));
    verifyResetToOriginals(target, originals, {"1802", secondCycle});
}

void TestInterruptedInstall::resetRightAfterAnInterruption_data()
{
    QTest::addColumn<bool>("earlierBackup");
    QTest::addColumn<int>("moves");
    QTest::newRow("the first install, cut off after the first move") << false << 1;
    QTest::newRow("the first install, cut off after a middle move") << false << -1;
    // The folders the interrupted install had not reached still hold the earlier install's backup.
    QTest::newRow("over an earlier backup, cut off after the first move") << true << 1;
    QTest::newRow("over an earlier backup, cut off after a middle move") << true << -1;
}

void TestInterruptedInstall::resetRightAfterAnInterruption()
{
    QFETCH(bool, earlierBackup);
    QFETCH(int, moves);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    FileMap before = layOriginals(fx);
    QString cycleBefore = "1801";
    if (earlierBackup) {
        QVERIFY(packDataset(fx, "1802"));
        QVERIFY(fx.runInstall());
        QCOMPARE(fx.engine().m_nResultErrors, 0);
        before = filesBelow(target);
        cycleBefore = "1802";
    }
    QVERIFY(packDataset(fx, "1803"));
    QVERIFY2(runCutOffInstall(fx, moves < 0 ? m_nMoves / 2 : moves), qPrintable(fx.result()));
    verifyOriginalsKept(target, before);

    // The reset brings back exactly what was there before the interrupted install.
    QVERIFY(fx.runReset());
    QCOMPARE(fx.result(), okLine("Reset success A ( V. " + cycleBefore + " R. 1 ) "));
    verifyResetToOriginals(target, before, {"1803"});
}

void TestInterruptedInstall::interrupt(DSFlowFixture& fx, const QString& mode, int moves)
{
    const QString target = fx.target();
    if (mode == "kill") {
        QString output;
        QVERIFY2(installInKilledChild(fx.path(), moves, &output), qPrintable(output));
        return;
    }
    if (mode == "cut") {
        QVERIFY2(runCutOffInstall(fx, moves), qPrintable(fx.result()));
        return;
    }
    if (mode == "stop") {
        // Stop is pressed the moment the third file is in place (the stop request is made on the
        // worker's thread, so that it comes before the worker could end); the dialog then closes.
        // The worker finishes the folder in progress.
        CDSVersion& ds = fx.engine();
        int files = 0;
        const QMetaObject::Connection stopper = connect(
            &ds.m_FileCopyThread, &FileCopyThread::SignalFileWritten, &ds.m_FileCopyThread,
            [&]() {
                if (++files != 3)
                    return;
                ds.m_FileCopyThread.terminated();
                QMetaObject::invokeMethod(
                    &ds,
                    [&ds]() {
                        ds.StopDownload();
                        ds.StopInstall();
                        ds.StopFileCopyThred();
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        QVERIFY(fx.runInstall());
        disconnect(stopper);
        QVERIFY(!fx.result().contains("Install success"));
        return;
    }
    if (mode == "failing folder") {
        // A file where the procedures' backup folder goes: none of them can be replaced.
        QVERIFY(writeFile(target + "/CIFP/" + kBackup, "in the way"));
        QVERIFY(fx.runInstall());
        QVERIFY(
            fx.result().startsWith(errorLine("Install failed A - no backup folder could be made").trimmed()));
        QVERIFY(QFile::remove(target + "/CIFP/" + kBackup));
        return;
    }
    // An immutable file (made so by the caller), which not even root can rename; then it is freed.
    const QString locked = target + "/" + procedure(3);
    QVERIFY(fx.runInstall());
    QVERIFY2(fx.result().startsWith(errorLine("Install failed A - ").trimmed()), qPrintable(fx.result()));
    QCOMPARE(readFile(locked), QByteArray("procedure 3 old"));
    QCOMPARE(QProcess::execute("chattr", {"-i", locked}), 0);
}

void TestInterruptedInstall::installAsChild()
{
    const QString folder = childFolder();
    if (folder.isEmpty())
        QSKIP("runs only as the child process that interruptedInstallLosesNothing kills");
    DSFlowFixture fx(folder);
    fx.addProduct("A");
    fx.rebuildGroups();
    fx.runInstall();
    QFAIL("the install ran to its end: the copy worker did not kill the program");
}

QTEST_GUILESS_MAIN(TestInterruptedInstall)
#include "tst_interruptedinstall.moc"
