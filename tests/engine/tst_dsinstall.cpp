/*
 * Runs the data set install of CDSVersion against real folders and archives, and checks the result
 * text, the product states and the files left on disk. A test builds its own DSFlowFixture, adds
 * products, calls rebuildGroups, lays old target data where it matters, packs the archives and
 * only then starts the install. Tests of an outcome go through runInstall; those that stop or
 * destroy the engine call InstallProducts directly, so that they can act while a worker is busy.
 * Workers report through signals, so these tests have to run the event loop before they read
 * counts or states.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <zip.h>

#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "engine/CFileMove.h"
#include "model/CProduct.h"
#include "tests/engine/DSFlowFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/UnpackHold.h"
#include "tests/support/ZipFixtures.h"

using namespace dsflow;
using fixture::kBackup;
using fixture::readFile;
using fixture::writeFile;

namespace {
// The files of the data set of `cycle` as found in an install target.
void verifyInstalled(const QString& target, const QString& cycle)
{
    // The data files carry their cycle as text: for "1802" earth_fix.dat has to read "fix 1802". A
    // file left over from another cycle therefore shows up as a mismatch.
    const QByteArray tag = cycle.toLatin1();
    // A failing QCOMPARE returns from this helper only. The test is marked as failed, but the
    // caller goes on with its next line.
    QCOMPARE(readFile(target + "/earth_fix.dat"), "fix " + tag);
    QCOMPARE(readFile(target + "/earth_nav.dat"), "nav " + tag);
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), "kjfk " + tag);
    QCOMPARE(readFile(target + "/CIFP/EDDF.dat"), "eddf " + tag);
    QCOMPARE(readFile(target + "/cycle_info.txt"), fixture::cycleFile(cycle, "1"));
}

// The messages Qt reports while a capture is on.
QStringList st_capturedMessages;
// Matches the signature of a QtMessageHandler. The text is stored and not passed on, so nothing is
// printed while this handler is installed.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    st_capturedMessages << text;
}

// The target still holds exactly what layOldTarget put there.
void verifyOldTarget(const QString& target)
{
    // Comparing the whole tree also proves that nothing was added, neither a new file nor a backup
    // folder. Folders end in a slash, and upper case names come before lower case ones.
    QCOMPARE(fixture::tree(target), QStringList({"CIFP/", "CIFP/KJFK.dat", "Readme.txt", "cycle_info.txt",
                                                 "earth_fix.dat", "earth_nav.dat"}));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/CIFP/KJFK.dat"), QByteArray("kjfk old"));
}
} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
class TestDSInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void installTwice_data();
    void installTwice();
    void failureBeforeUnpacking_data();
    void failureBeforeUnpacking();
    void unpackingOutcome_data();
    void unpackingOutcome();
    void noToolsAndPasswordInNoArguments();
    void stopInsideLargeEntry();
    void stopWhileCopying();
    void engineGoneWhileUnpacking();
    void fileCannotReplaceTarget_data();
    void fileCannotReplaceTarget();
    void twoProductsOfOneGroup();
    void singleProduct();
};

// Runs once, before the first test. The program has no GUI application object, so message boxes
// have to be recorded instead of shown.
void TestDSInstall::initTestCase()
{
    CMessageBox::SetRecording(true);
}

// Runs before every test and every data row. The records taken here are dropped, so that a later
// TakeRecords speaks for the current row alone.
void TestDSInstall::init()
{
    CMessageBox::TakeRecords();
}

// The old target data is cycle 1801 and the first install brings 1802; a row decides what comes
// second. An empty backupCycleAfter means that no backup folder may exist at the end. Column names
// and types have to match the QFETCH lines of installTwice.
void TestDSInstall::installTwice_data()
{
    QTest::addColumn<bool>("createBackup");
    QTest::addColumn<QString>("secondCycle");
    QTest::addColumn<QString>("backupCycleAfter");

    // The second install of the same version replaces nothing worth keeping: the first backup stays.
    QTest::newRow("backup, same version again") << true << "1802"
                                                << "1801";
    // A newer version keeps what the first install put in place, as the one backup generation.
    QTest::newRow("backup, newer version") << true << "1803"
                                           << "1802";
    QTest::newRow("no backup, same version again") << false << "1802"
                                                   << "";
    QTest::newRow("no backup, newer version") << false << "1803"
                                              << "";
}

// Installs twice with the same fixture, engine and product, so the second run meets both the files
// and the in-memory state that the first one left.
void TestDSInstall::installTwice()
{
    QFETCH(bool, createBackup);
    QFETCH(QString, secondCycle);
    QFETCH(QString, backupCycleAfter);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("ToLiSS A321");
    // Has to follow addProduct: the groups are formed from the products present at this moment.
    fx.rebuildGroups();
    fx.layOldTarget(fx.target());
    fx.engine().m_bCreateBackupFiles = createBackup;

    QVERIFY(fx.makeArchive("XP11", "1802"));
    QVERIFY(fx.runInstall());
    verifyInstalled(fx.target(), "1802");
    // Readme.txt is in the old target but not in the data set. It has to survive, because an
    // install replaces files and does not clear the folder.
    QCOMPARE(readFile(fx.target() + "/Readme.txt"), QByteArray("the user's own file"));
    QCOMPARE(fx.result(), okLine("Install success ToLiSS A321"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(fx.engine().m_nResultErrors, 0);
    QVERIFY(!QFileInfo::exists(fx.tempDir()));
    if (createBackup) {
        // The root backup holds just the replaced files of the root folder, plus a folder named
        // after the old version and revision. KJFK.dat is missing from this list because each
        // folder keeps its own backup, as the next check shows.
        QCOMPARE(fixture::tree(fx.target() + "/" + kBackup),
                 QStringList({"_V_1801_R_1/", "cycle_info.txt", "earth_fix.dat", "earth_nav.dat"}));
        QCOMPARE(readFile(fx.target() + "/CIFP/" + kBackup + "/KJFK.dat"), QByteArray("kjfk old"));
    }

    QVERIFY(fx.makeArchive("XP11", secondCycle));
    QVERIFY(fx.runInstall());
    verifyInstalled(fx.target(), secondCycle);
    QCOMPARE(fx.result(), okLine("Install success ToLiSS A321"));
    QCOMPARE(product->GetBackCycleVersion(), backupCycleAfter);
    if (backupCycleAfter.isEmpty()) {
        QVERIFY(!QFileInfo::exists(fx.target() + "/" + kBackup));
        QVERIFY(!QFileInfo::exists(fx.target() + "/CIFP/" + kBackup));
    } else {
        // The files of layOldTarget say "old" instead of their cycle. A backup of 1801 therefore
        // reads "fix old", while a backup of 1802 reads "fix 1802".
        const QByteArray tag = backupCycleAfter == "1801" ? "old" : backupCycleAfter.toLatin1();
        QCOMPARE(readFile(fx.target() + "/" + kBackup + "/earth_fix.dat"), "fix " + tag);
        QCOMPARE(readFile(fx.target() + "/CIFP/" + kBackup + "/KJFK.dat"), "kjfk " + tag);
        QVERIFY(QFileInfo(fx.target() + "/" + kBackup + "/_V_" + backupCycleAfter + "_R_1").isDir());
    }
}

// The expected text is the lines of A and B joined in the order of the products, so a row also
// fixes that order. In the last row B fails too, because both products unpack through the same
// temporary folder.
void TestDSInstall::failureBeforeUnpacking_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expectedResult");

    // Each fault fails product A; product B (another data set) is installed after it.
    QTest::newRow("target folder does not exist yet")
        << "no target folder" << okLine("Install success A") + okLine("Install success B");
    QTest::newRow("unresolved target")
        << "no simulator folder"
        << errorLine("Path not found A") + errorLine("Install failed A") + okLine("Install success B");
    QTest::newRow("missing archive") << "no archive"
                                     << errorLine("File not found XP11.zip") + errorLine("Install failed A") +
                                            okLine("Install success B");
    QTest::newRow("temporary folder cannot be made")
        << "downloads/temp is a file" << errorLine("Install failed A") + errorLine("Install failed B");
}

// Prepares a sound setup for two products first and then breaks one thing in it, so that the row's
// fault is the only reason for a failure.
void TestDSInstall::failureBeforeUnpacking()
{
    QFETCH(QString, fault);
    QFETCH(QString, expectedResult);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    QVERIFY(fx.makeArchive("XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));

    if (fault == "no simulator folder") {
        // A's category points nowhere; B gets a category of its own that exists.
        static CCategory other("X-Plane 11");
        other.m_strPath = fx.simPath();
        // The product stores just the pointer, so the category has to outlive this block; being
        // static, it lives until the program ends.
        b->m_pCategory = &other;
        fx.category().m_strPath = fx.path() + "/gone";
    } else if (fault == "no archive") {
        // Only the zip goes. Whatever else makeArchive put in the store stays, so the run gets as
        // far as looking for the archive.
        QVERIFY(QFile::remove(fx.store() + "/XP11.zip"));
    } else if (fault == "downloads/temp is a file") {
        // A plain file at the path of the temporary folder keeps a folder of that name from being
        // created.
        QVERIFY(writeFile(fx.tempDir(), "in the way"));
    }

    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), expectedResult);
    // The state to expect is read from the expected text, which spares the table a further column.
    // It is false for the first row, where the missing target folder is simply created.
    const bool aFails = expectedResult.contains("Install failed A");
    QCOMPARE(a->m_eInstallState, aFails ? ProdStateInstallError : ProdStateInstallOk);
    QCOMPARE(b->m_eInstallState,
             expectedResult.contains("Install failed B") ? ProdStateInstallError : ProdStateInstallOk);
    if (aFails)
        QVERIFY(!QFileInfo::exists(fx.target("Custom Data")));
    else
        verifyInstalled(fx.target("Custom Data"), "1802");
    // Nothing existed to be replaced, so no backup folder was left.
    QVERIFY(!QFileInfo::exists(fx.target("Custom Data") + "/" + kBackup));
    // Failures are reported in the result text alone; no message box may come up during the run.
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

// Rows with a result A of okLine double as the success cases; unpackingOutcome picks its checks by
// that text. The wrong password row fails both products, since one configured password serves both
// archives.
void TestDSInstall::unpackingOutcome_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("resultA");
    QTest::addColumn<QString>("resultB");

    const QString successB = okLine("Install success B");
    QTest::newRow("wrong password")
        << "wrong password" << errorLine("Install failed A - the archive password is wrong (XP11.zip)")
        << errorLine("Install failed B - the archive password is wrong (XP11B.zip)");
    QTest::newRow("not a zip archive")
        << "garbage archive" << errorLine("Install failed A - the file is not a zip archive (XP11.zip)")
        << successB;
    QTest::newRow("damaged entry (CRC)")
        << "damaged entry" << errorLine("Install failed A - the archive is damaged (XP11.zip: earth_awy.dat)")
        << successB;
    QTest::newRow("AES-256 archive made by 7zz") << "7zz AES-256" << okLine("Install success A") << successB;
    QTest::newRow("AES-128 archive made by libzip")
        << "libzip AES-128" << okLine("Install success A") << successB;
    QTest::newRow("a symbolic link") << "link"
                                     << errorLine(
                                            "Install failed A - the entry is a symbolic link (XP11.zip: "
                                            "CIFP/linked)")
                                     << successB;
    // Never a success with a file missing: the product fails, and its line names the entry.
    QTest::newRow("a name that is not valid UTF-8")
        << "name not UTF-8"
        << errorLine("Install failed A - the name is not valid UTF-8 (XP11.zip: CIFP/bad\\xFF\\xFE.dat)")
        << successB;
}

// Builds the source folder, packs it in the way the row asks for, spoils the finished archive if
// needed and then installs. A starts with old data in its target, which shows whether a failed
// unpacking changed anything there.
void TestDSInstall::unpackingOutcome()
{
    QFETCH(QString, fault);
    QFETCH(QString, resultA);
    QFETCH(QString, resultB);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    fx.layOldTarget(fx.target("Custom Data"));
    const QString source = fx.layDataset("XP11", "1802");
    // A large file, so that a damaged spot lies inside one entry's data.
    QByteArray big;
    // The number differs from line to line, e.g. "23757 earth_awy line" for i = 3, so the text
    // does not compress to almost nothing. It comes to about 486,000 bytes, far more than the
    // other files together, which puts the middle of the archive inside this entry.
    for (int i = 0; i < 20000; ++i)
        big += QByteArray::number(i * 7919) + " earth_awy line\n";
    QVERIFY(writeFile(source + "/earth_awy.dat", big));
    // The link of the "link" row points here. A file written through that link would appear beside
    // secret.txt, which the tree comparison at the end would catch.
    const QString outside = fx.path() + "/outside";
    QVERIFY(writeFile(outside + "/secret.txt", "outside"));
    // Link and odd file name have to exist before the source folder is packed, or they would not
    // become entries of the archive.
    if (fault == "link")
        QVERIFY(QFile::link(outside, source + "/CIFP/linked"));
    if (fault == "name not UTF-8")
        QVERIFY(fixture::writeRawFile(QFile::encodeName(source + "/CIFP/") + fixture::kNotUtf8Name, "raw"));
    const QString archive = fx.store() + "/XP11.zip";
    if (fault == "7zz AES-256") {
        // QSKIP leaves out this row only; the other rows still run on a machine without 7zz.
        if (QStandardPaths::findExecutable("7zz").isEmpty())
            QSKIP("7zz is needed");
        QVERIFY(runTool("7zz", {"a", "-tzip", "-mem=AES256", "-p" + kPassword, archive, "."}, source));
        // This row and the next make the archive without packDataset, so the version in the store
        // has to be written separately.
        QVERIFY(fx.writeStoreVersion("1802"));
    } else if (fault == "libzip AES-128") {
        // libzip creates the archive file but not the folder it lies in.
        QVERIFY(QDir().mkpath(fx.store()));
        QVERIFY(zipfixture::WriteLibzipArchive(archive, source, kPassword.toLatin1(), ZIP_EM_AES_128));
        QVERIFY(fx.writeStoreVersion("1802"));
    } else {
        QVERIFY(fx.packDataset(source, "XP11", "1802", fault == "link"));
    }
    QVERIFY(fx.makeArchive("XP11B", "1802"));

    if (fault == "wrong password") {
        // Only the configured password changes. The archives were already packed with the real
        // one, so neither of them opens.
        QVERIFY(writeFile(fx.path() + "/bin/deploy.ini", "DatasetArchivePassword=wrongpw\n"));
    } else if (fault == "garbage archive") {
        QVERIFY(writeFile(archive, QByteArray(4096, 'x')));
    } else if (fault == "damaged entry") {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Changes 64 bytes from the middle on; in a file of 300,000 bytes these are 150,000 to
        // 150,063. XOR with a value other than zero alters every one of them. The length stays the
        // same and the directory at the end of the zip stays readable, so the damage shows only
        // when the entry is read.
        for (int i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        // readAll left the position at the end of the file; without the seek the bytes would be
        // appended instead of overwriting.
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    }

    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), resultA + resultB);
    // A success line starts with " + ", so the expected text decides which set of checks applies.
    if (resultA.startsWith(" + ")) {
        verifyInstalled(fx.target("Custom Data"), "1802");
        // verifyInstalled knows nothing of the extra large file, so its content is compared here,
        // byte for byte.
        QCOMPARE(readFile(fx.target("Custom Data") + "/earth_awy.dat"), big);
        QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
    } else {
        // Nothing of a failed unpacking is moved in; the flow goes on with B.
        QCOMPARE(a->m_eInstallState, ProdStateInstallError);
        verifyOldTarget(fx.target("Custom Data"));
    }
    QCOMPARE(b->m_eInstallState, resultB.startsWith(" + ") ? ProdStateInstallOk : ProdStateInstallError);
    QCOMPARE(fixture::tree(outside), QStringList({"secret.txt"}));
    QVERIFY(!CFileMove::Exists(fx.tempDir()));
    // Holds for every row, failures included: an error text that reaches the log must not carry
    // the password.
    QVERIFY(!fx.logsContain(kPassword));
}

// Shows that the install needs no zip program on PATH, hands the password to no program started by
// name, and treats a data set name as plain text. The archive is made before PATH is changed,
// while zip can still be found.
void TestDSInstall::noToolsAndPasswordInNoArguments()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    // A data set name full of characters a shell would act on.
    const QString dataset = "XP 11;$(touch pwned)'\"`x`";
    CProduct* product = fx.addProduct("A", dataset);
    fx.rebuildGroups();
    QVERIFY(fx.makeArchive(dataset, "1802"));
    // PATH holds no unzip and no zip; every other program on it is a wrapper that writes its
    // arguments to a log before it runs the real one. Whatever the install starts by name shows.
    const QString argsLog = fx.path() + "/started.txt";
    QVERIFY(fx.wrapPathPrograms(argsLog, {"unzip", "zip"}));
    QVERIFY(QStandardPaths::findExecutable("unzip").isEmpty());
    QVERIFY(QStandardPaths::findExecutable("zip").isEmpty());
    // sh has to remain reachable, as the check of the wrappers further down runs it by name.
    QVERIFY(!QStandardPaths::findExecutable("sh").isEmpty());

    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), okLine("Install success A"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallOk);
    verifyInstalled(fx.target(), "1802");
    // The wrappers work: one run by name is logged.
    QVERIFY(!readFile(argsLog).contains("wrapper check"));
    // The log had no such text a moment ago, so finding it afterwards proves that this very start
    // was recorded. Without that proof an empty log would make the password check pass for the
    // wrong reason.
    QProcess check;
    // With -c, sh takes the argument after the command as its own name. The words change nothing
    // in what it does, yet they appear in the logged arguments.
    check.start("sh", {"-c", "true", "wrapper check"});
    QVERIFY(check.waitForFinished(30000));
    QVERIFY(readFile(argsLog).contains("wrapper check"));
    QVERIFY(!readFile(argsLog).contains(kPassword.toLatin1()));
    // The name contains $(touch pwned). Had a shell expanded it, a file of that name would lie in
    // the folder the shell ran in, so two likely folders are looked at.
    QVERIFY(!QFileInfo::exists(fx.path() + "/pwned"));
    QVERIFY(!QFileInfo::exists(fx.store() + "/pwned"));
    QVERIFY(!fx.logsContain(kPassword));
}

// Stops the engine while the unpack thread is held within the first product, so no copy has begun
// and the old target has to be complete.
void TestDSInstall::stopInsideLargeEntry()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    fx.layOldTarget(fx.target("Custom Data"));
    const QString source = fx.layDataset("XP11", "1802");
    // 67,108,864 bytes, enough for the hold to catch the thread well before the end of the entry.
    const qint64 size = 64 * 1024 * 1024;
    {
        // resize gives the file its length without writing data. The enclosing block closes the
        // file before packDataset reads it.
        QFile large(source + "/earth_awy.dat");
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(size));
    }
    QVERIFY(fx.packDataset(source, "XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));

    CDSVersion& ds = fx.engine();
    QSignalSpy ready(&ds, &CDSVersion::SignalInstallReady);
    QSignalSpy announced(&ds, &CDSVersion::SignalChangeNewVersion);
    QSignalSpy copying(&ds, &CDSVersion::SignalBeginCopyThead);
    // Has to be in place before InstallProducts starts the thread, or the entry could be finished
    // before anything holds it.
    UnpackHold hold(ds.m_UnpackThread);
    QVERIFY(ds.InstallProducts());
    QTRY_VERIFY_WITH_TIMEOUT(hold.IsHolding(), 20000);

    // What the dialog does when it closes.
    ds.StopDownload();
    ds.StopInstall();
    ds.StopFileCopyThred();
    // Signals from a worker thread arrive as posted events. They are delivered here, so that the
    // counts below include all that was still under way.
    testsupport::DeliverPostedEvents();

    // The large entry was left in its middle.
    QVERIFY2(hold.Bytes() < size, qPrintable(QString::number(hold.Bytes())));
    QCOMPARE(fx.result(), errorLine("Install failed A"));
    QCOMPARE(a->m_eInstallState, ProdStateInstallError);
    // B was never reached: selected but not installed.
    QCOMPARE(b->m_eInstallState, ProdStateWarning);
    QVERIFY(!QFileInfo::exists(fx.target("Other Data")));
    verifyOldTarget(fx.target("Custom Data"));
    // A stop during unpacking ends without the ready signal and without a copy. The change of
    // version is still announced, exactly once.
    QCOMPARE(ready.count(), 0);
    QCOMPARE(copying.count(), 0);
    QCOMPARE(announced.count(), 1);
    QVERIFY(!QFileInfo::exists(fx.tempDir()));
}

// Stops the engine as the first product's copy begins. How many files get placed before the worker
// notices depends on timing, so the test checks rules that hold for any number of them.
void TestDSInstall::stopWhileCopying()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    // Many folders, each with a file the install replaces.
    const QString target = fx.target("Custom Data");
    fx.layOldTarget(target);
    const QString source = fx.layDataset("XP11", "1802");
    // The number is padded to three digits: i = 7 gives CIFP/K007/proc.dat. Old and new content
    // differ in their first word, which is how the loop at the end tells them apart.
    for (int i = 0; i < 200; ++i) {
        const QString rel = QString("CIFP/K%1/proc.dat").arg(i, 3, 10, QChar('0'));
        QVERIFY(writeFile(target + "/" + rel, "old " + rel.toLatin1()));
        QVERIFY(writeFile(source + "/" + rel, "new " + rel.toLatin1()));
    }
    QVERIFY(fx.packDataset(source, "XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));

    CDSVersion& ds = fx.engine();
    QSignalSpy ready(&ds, &CDSVersion::SignalInstallReady);
    QSignalSpy products(&ds, &CDSVersion::SignalUnzippProduct);
    // The dialog is closed the moment the copy begins.
    connect(&ds, &CDSVersion::SignalBeginCopyThead, &ds, [&ds]() {
        ds.StopDownload();
        ds.StopInstall();
        ds.StopFileCopyThred();
    });
    QVERIFY(ds.InstallProducts());
    // Unlike a stop during unpacking, a stop during the copy does end with SignalInstallReady, so
    // it can be waited for.
    QVERIFY(ready.wait(30000));
    // The threads have to be at rest before the files are inspected; otherwise a file could still
    // move between two checks.
    QVERIFY(fx.workersIdle());
    testsupport::DeliverPostedEvents();

    // No further product, no line for the one in progress; its states settled on what is there.
    QCOMPARE(products.count(), 1);
    QVERIFY(!QFileInfo::exists(fx.target("Other Data")));
    QCOMPARE(b->m_eInstallState, ProdStateWarning);
    QCOMPARE(a->m_eInstallState, ProdStateWarning);
    QVERIFY(!fx.result().contains("Install success"));
    QVERIFY(!QFileInfo::exists(fx.tempDir()));
    // Every old file is either untouched or kept in its folder's backup.
    for (int i = 0; i < 200; ++i) {
        const QString folder = target + QString("/CIFP/K%1").arg(i, 3, 10, QChar('0'));
        // A file that is empty or has any other content matches neither "new " nor "old " and
        // fails the check, so a lost file is noticed as well.
        const QByteArray placed = readFile(folder + "/proc.dat");
        if (placed.startsWith("new "))
            QVERIFY2(readFile(folder + "/" + kBackup + "/proc.dat").startsWith("old "), qPrintable(folder));
        else
            QVERIFY2(placed.startsWith("old "), qPrintable(folder));
    }
}

// Destroys the engine while its unpack thread is held at work. Qt reports a thread object
// destroyed while still running through its message handler, so an empty capture shows that the
// thread had ended in time.
void TestDSInstall::engineGoneWhileUnpacking()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    fx.addProduct("A");
    fx.rebuildGroups();
    QVERIFY(fx.makeArchive("XP11", "1802"));
    CUnpackThread& unpack = fx.engine().m_UnpackThread;
    UnpackHold hold(unpack);
    QVERIFY(fx.engine().InstallProducts());
    QTRY_VERIFY_WITH_TIMEOUT(hold.IsHolding(), 20000);

    // The program ends while it unpacks: the unpack stops, quietly, before the engine is gone.
    st_capturedMessages.clear();
    // The handler is swapped for the destruction alone and put back before the check. A failure is
    // then printed in the usual way, and no later test runs with the capture on.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    fx.destroyEngine();
    qInstallMessageHandler(previous);
    QVERIFY2(st_capturedMessages.isEmpty(), qPrintable(st_capturedMessages.join("\n")));
}

void TestDSInstall::fileCannotReplaceTarget_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("blockerIsFolder");
    QTest::addColumn<QString>("reason");

    // A folder where the data set has a file, and a file where it has a folder.
    QTest::newRow("folder in the way of a file")
        << "earth_nav.dat" << true << "a folder of that name is in the way";
    QTest::newRow("file in the way of a folder") << "CIFP" << false << "a file of that name is in the way";
}

// Puts something of the wrong kind at one path of the target and expects a partial install: the
// rest is placed, the blocker stays as it is and the product counts as failed.
void TestDSInstall::fileCannotReplaceTarget()
{
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsFolder);
    QFETCH(QString, reason);

    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* product = fx.addProduct("A");
    fx.rebuildGroups();
    const QString target = fx.target();
    fx.layOldTarget(target);
    // One of these two calls does the work. For the folder CIFP it is this one; for the file
    // earth_nav.dat it finds no folder and returns true, and QFile::remove takes the file. The
    // result of the latter is ignored because in the folder case nothing is left to remove.
    QVERIFY(QDir(target + "/" + blocker).removeRecursively());
    QFile::remove(target + "/" + blocker);
    if (blockerIsFolder)
        QVERIFY(writeFile(target + "/" + blocker + "/keep.txt", "the user's folder"));
    else
        QVERIFY(writeFile(target + "/" + blocker, "the user's file"));
    QVERIFY(fx.makeArchive("XP11", "1802"));

    QVERIFY(fx.runInstall());
    // Some files were put in place, but not all: the product failed, its line names what stayed.
    QCOMPARE(fx.result(), errorLine("Install failed A - " + reason + " (" + target + "/" + blocker + ")"));
    QCOMPARE(product->m_eInstallState, ProdStateInstallError);
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix 1802"));
    QCOMPARE(readFile(target + "/" + kBackup + "/earth_fix.dat"), QByteArray("fix old"));
    if (blockerIsFolder)
        QCOMPARE(readFile(target + "/" + blocker + "/keep.txt"), QByteArray("the user's folder"));
    else
        QCOMPARE(readFile(target + "/" + blocker), QByteArray("the user's file"));
    QVERIFY(fx.logsContain("not installed: " + target + "/" + blocker));

    // What was put in place keeps its backup: a reset brings the old data back.
    QVERIFY(fx.runReset());
    // Version and revision in this line are those of the restored backup, here 1801 and 1, not
    // those of the failed install.
    QCOMPARE(fx.result(), okLine("Reset success A ( V. 1801 R. 1 ) "));
    QCOMPARE(readFile(target + "/earth_fix.dat"), QByteArray("fix old"));
    QCOMPARE(readFile(target + "/cycle_info.txt"), fixture::cycleFile("1801", "1"));
    QVERIFY(!QFileInfo::exists(target + "/" + kBackup));
}

// Two products with the same data set and target folder share one group. The work is done once,
// which the single SignalUnzippProduct shows, while each member gets its own result line and
// state.
void TestDSInstall::twoProductsOfOneGroup()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A");
    CProduct* b = fx.addProduct("B");
    fx.rebuildGroups();
    QVERIFY(a->m_pInstallGroup && a->m_pInstallGroup == b->m_pInstallGroup);
    fx.layOldTarget(fx.target());
    QVERIFY(fx.makeArchive("XP11", "1802"));
    QSignalSpy products(&fx.engine(), &CDSVersion::SignalUnzippProduct);

    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), okLine("Install success A") + okLine("Install success B"));
    QCOMPARE(products.count(), 1);
    QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(b->m_eInstallState, ProdStateInstallOk);
    verifyInstalled(fx.target(), "1802");
}

void TestDSInstall::singleProduct()
{
    DSFlowFixture fx;
    QVERIFY2(fx.isValid(), "no temporary folder or no zip");
    CProduct* a = fx.addProduct("A", "XP11", "Custom Data");
    CProduct* b = fx.addProduct("B", "XP11B", "Other Data");
    fx.rebuildGroups();
    QVERIFY(fx.makeArchive("XP11", "1802"));
    QVERIFY(fx.makeArchive("XP11B", "1802"));
    // B is not marked for an update, so it is installed only because it is the selected product. A
    // has an archive too and must still be left alone.
    b->m_bUpdate = false;
    fx.engine().m_pSelProduct = b;
    QSignalSpy copying(&fx.engine(), &CDSVersion::SignalBeginCopyThead);
    QSignalSpy progress(&fx.engine(), &CDSVersion::SignalFileWritten);

    QVERIFY(fx.runInstall());
    QCOMPARE(fx.result(), okLine("Install success B"));
    QCOMPARE(b->m_eInstallState, ProdStateInstallOk);
    QCOMPARE(a->m_eInstallState, ProdStateNotInstalled);
    QVERIFY(!QFileInfo::exists(fx.target("Custom Data")));
    verifyInstalled(fx.target("Other Data"), "1802");
    QCOMPARE(copying.count(), 1);
    // The archive was packed from this folder, so its size is the number of bytes the copy has to
    // announce and finally reach.
    const quint64 total = fixture::byteSize(fx.path() + "/src/XP11B");
    QCOMPARE(copying.at(0).at(0).toULongLong(), total);
    // The worker's running byte count is relayed after every file, ending at the whole size.
    QCOMPARE(progress.count(), 5);
    // The five signals stand for earth_fix.dat, earth_nav.dat, KJFK.dat, EDDF.dat and
    // cycle_info.txt. The value is a running sum, so only the last one equals the total.
    QCOMPARE(progress.last().at(0).toULongLong(), total);
}

// Runs the tests with a QCoreApplication, which supplies the event loop for the workers' signals.
// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestDSInstall)
#include "tst_dsinstall.moc"
