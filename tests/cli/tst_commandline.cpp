// The command line as a user runs it: the real built program, laid into a program folder in a
// temporary directory beside the catalogue, the properties and the deployment values, started as a
// child process without any window system, against the vendor stand-in on 127.0.0.1.
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

#include "cli/CInstanceLock.h"
#include "core/CFolderLayout.h"
#include "tests/support/DatasetUpdateFixture.h"

using namespace dsupdate;

namespace {
// Upper limit in milliseconds for each wait on a child process, be it for its end or for a sign of
// progress. It applies to each wait by itself, not to a whole test.
const int kRunMs = 60000;
// The name that the "unknown" situation passes with --product. The expected message in
// commandsInSituations_data() spells it out, so both have to change together.
const QString kNobody = QStringLiteral("Nobody");

// What one run of the program left.
struct Outcome
{
    // Stays at -1 when there is no exit code to report: the run was killed after the time limit,
    // or it crashed. No test expects -1, so such a run fails its exit code check.
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

// Every file below `root` with its bytes, by path relative to `root` (hidden ones too).
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    // Two snapshots compare equal only if the same paths hold the same bytes, so an added, a
    // removed and a changed file all show up. Folders are not listed, which means that a new empty
    // folder goes unnoticed.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), ReadFile(path));
    }
    return files;
}

// A port on loopback where nothing listens.
quint16 ClosedPort()
{
    // Port 0 lets the system choose a free port. Once the probe is closed nobody accepts there, so
    // a connection is refused at once instead of running into a timeout.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // Empty until Start() has run, and emptied again by cleanup(), so no test sees the files or
    // request counts of the one before.
    std::unique_ptr<DatasetUpdateFixture> m_pFixture;

    // May be called only after Start() has made the fixture, since it dereferences the pointer
    // without a check.
    DatasetUpdateFixture& Fixture() { return *m_pFixture; }

    // The built program, laid into `folder` as an installed one lies in its program folder.
    static bool InstallProgram(const QString& folder)
    {
        const QString built = QStringLiteral(TREVOLAN_PROGRAM_DIR "/trevolan");
        const QString target = folder + "/trevolan";
        // An old copy has to go first: link() fails when the target exists, and QFile::copy() does
        // not overwrite.
        QFile::remove(target);
        // A hard link where the file system allows it; the program sees the folder it was started from.
        if (link(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) != 0 &&
            !QFile::copy(built, target))
            return false;
        // A program folder of its own, as the build's: portable, so that nothing goes to a home folder.
        QFile marker(folder + "/" + CFolderLayout::PortableMarkerName());
        if (!marker.open(QIODevice::WriteOnly))
            return false;
        marker.close();
        // A hard link shares its mode with the built file, so the owner's right to execute must be
        // part of this set or the built program could not be started either.
        return QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }

    // Makes the fixture and puts the program into its folder. On false, *pWhy goes into the
    // failure message. With bTickAll false the products are left unticked, which the "nothing
    // ticked" situation needs.
    bool Start(QString* pWhy, bool bTickAll = true)
    {
        m_pFixture = std::make_unique<DatasetUpdateFixture>();
        if (!m_pFixture->Setup(pWhy, bTickAll))
            return false;
        if (!InstallProgram(Fixture().Program().path())) {
            *pWhy = "the built program cannot be laid into the program folder";
            return false;
        }
        return true;
    }

    // No window system at all, as over SSH or in cron; the language from the C locale.
    static QProcessEnvironment WithoutWindowSystem()
    {
        // Starts from the tester's own environment, so that library paths and the like still reach
        // the program, and takes out only what could lead it to a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        // LC_ALL overrides the other locale variables. The expected texts are English, and
        // Finish() decodes the output as UTF-8.
        environment.insert("LC_ALL", "C.UTF-8");
        return environment;
    }

    // Returns without waiting for the program to come up. The caller owns the process, and because
    // QProcess kills a child that still runs when it is destroyed, a check that fails midway
    // leaves no program behind.
    std::unique_ptr<QProcess> StartProgram(const QString& folder, const QStringList& arguments,
                                           const QProcessEnvironment& environment = WithoutWindowSystem())
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder);
        process->start(folder + "/trevolan", arguments);
        return process;
    }

    // Runs the program to its end; the event loop keeps serving the vendor stand-in meanwhile.
    Outcome Finish(QProcess& process)
    {
        Outcome outcome;
        // A program whose end has already been noticed emits finished() no second time, and
        // waiting for it would use up the whole time limit.
        if (process.state() != QProcess::NotRunning) {
            // QOverload picks one of the signal's overloads by its argument types. The spy can
            // record the ExitStatus argument because initTestCase() registers that type.
            QSignalSpy finished(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
            // wait() spins the event loop. QProcess::waitForFinished() would block this thread,
            // and with it the server the program is talking to; after the kill below that no
            // longer matters.
            if (!finished.wait(kRunMs)) {
                process.kill();
                process.waitForFinished();
                outcome.strErr = "<the program did not end>";
                return outcome;
            }
        }
        // exitCode() means something only after a normal exit, so a crash is reported as -1.
        outcome.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.strOut = QString::fromUtf8(process.readAllStandardOutput());
        // Holds only what has not been read yet. A test that collects standard error while the
        // program runs must add its own part when it describes a failure.
        outcome.strErr += QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // One complete run in the fixture's program folder; needs Start() first.
    Outcome Run(const QStringList& arguments)
    {
        std::unique_ptr<QProcess> process = StartProgram(Fixture().Program().path(), arguments);
        return Finish(*process);
    }

    // Puts both streams into the failure message. They are filled in by a single arg() call, so a
    // percent sign with a digit in the program's output is not taken for a placeholder.
    static QString Describe(const Outcome& outcome)
    {
        return QString("exit %1\n--- stdout:\n%2\n--- stderr:\n%3")
            .arg(outcome.nExitCode)
            .arg(outcome.strOut, outcome.strErr);
    }

    // The store as a finished download leaves it: the offered list and every archive.
    bool FillStore()
    {
        // The archives are copied from the server's folder on disk and not over HTTP, so filling
        // the store adds nothing to the request counts that tests check later.
        const QString server = Fixture().Server().root();
        if (!WriteFile(Fixture().Store() + "/versionList.txt", ReadFile(Fixture().ServerListPath())))
            return false;
        for (int i = 0; i < Fixture().ProductCount(); ++i) {
            const QString archive = Fixture().ArchivePath(i);
            if (!WriteFile(Fixture().Store() + "/" + QFileInfo(archive).fileName(),
                           ReadFile(server + archive)))
                return false;
        }
        return true;
    }

    // The product folders and the store, byte by byte.
    QMap<QString, QByteArray> UserData()
    {
        // The store's files get a "store/" prefix, which keeps a file there from replacing one
        // with the same relative path in the product folders.
        QMap<QString, QByteArray> data = Snapshot(Fixture().SimPath());
        const QMap<QString, QByteArray> store = Snapshot(Fixture().Store());
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            data.insert("store/" + it.key(), it.value());
        return data;
    }

    // The total over all products. Tests that need a difference read it before and after a run.
    int ArchiveRequests()
    {
        int count = 0;
        for (int i = 0; i < Fixture().ProductCount(); ++i)
            count += Fixture().RequestCount(Fixture().ArchivePath(i));
        return count;
    }

    // True only if every product of the fixture holds the cycle, so one product left behind is
    // enough to fail.
    bool AllHold(const QString& cycle)
    {
        for (int i = 0; i < Fixture().ProductCount(); ++i) {
            if (!Fixture().HoldsCycle(i, cycle))
                return false;
        }
        return true;
    }

    // Text that is not a JSON array gives an empty array and no error, so callers check the size
    // before they loop over it.
    static QJsonArray JsonArray(const QString& text)
    {
        return QJsonDocument::fromJson(text.toUtf8()).array();
    }

private slots:
    // Needed by the QSignalSpy in Finish(), which stores the arguments of finished() as QVariants.
    void initTestCase() { qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus"); }

    // Qt Test calls this after each test function and each data row, also after a failed one.
    void cleanup() { m_pFixture.reset(); }

    void commandsInSituations_data();
    void commandsInSituations();
    void updateThenListShowsTheNewCycle();
    void updateDownloadsOnlyWhatTheStoreLacks();
    void dryRunChangesNoFile();
    void resetAndRemoveBackup();
    void secondRunIsRefusedAndCtrlCStopsTheDownload();
    void ctrlCStopsAnInstall();
    void windowAndCommandLineNeverWorkAtOnce();
    void logsKeepThePreviousStartAndTellWhatWasShown();
    void listWithTheShippedCatalogue();
    void diagnosticsHoldNoSecret();
    void boxOfTheModelIsAnErrorMessage();
};

// Each row pairs arguments with a situation that commandsInSituations() sets up. The out and err
// columns are fragments to be found in the two streams, and installed tells whether the products
// must hold the new cycle afterwards. Across the rows, 0 is success, 10 means that --check found
// an update, 1 is a failed run and 2 a usage error, an unknown product or a missing
// acknowledgement.
void TestCommandLine::commandsInSituations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("installed");

    const QStringList check{"--check"};
    const QStringList update{"--update", "--accept-overwrite"};
    const QStringList dryRun{"--update", "--dry-run"};
    const QStringList list{"--list"};
    const QString unreachable = "Failed to connect to Kestrova-Server.";
    const QString noVersion = "The data server's version list names no version.";
    const QString unknown = "There is no product \"Nobody\".";

    QTest::newRow("check, up to date") << check << "up to date" << 0 << "up to date"
                                       << "" << false;
    QTest::newRow("check, update offered") << check << "offered" << 10 << "update offered"
                                           << "" << false;
    QTest::newRow("check, server down") << check << "down" << 1 << "" << unreachable << false;
    QTest::newRow("check, no valid list") << check << "no list" << 1 << "" << noVersion << false;
    QTest::newRow("check, unknown product") << check << "unknown" << 2 << "" << unknown << false;
    QTest::newRow("check --json, update offered")
        << QStringList{"--check", "--json"} << "offered" << 10 << "\"upToDate\": false"
        << "" << false;
    QTest::newRow("check, nothing ticked") << check << "nothing ticked" << 1 << ""
                                           << "The Product-Select-List ist empty." << false;

    // The offered cycle is 1801 here because the situation publishes the one the products already
    // hold. With nothing to install the run still succeeds.
    QTest::newRow("update, up to date")
        << update << "up to date" << 0 << "Every product holds the offered cycle 1801 R. 1."
        << "" << false;
    QTest::newRow("update, update offered") << update << "offered" << 0 << "Installation completed."
                                            << "Install Bravo A320" << true;
    QTest::newRow("update, server down") << update << "down" << 1 << "" << unreachable << false;
    QTest::newRow("update, no valid list") << update << "no list" << 1 << "" << noVersion << false;
    QTest::newRow("update, unknown product") << update << "unknown" << 2 << "" << unknown << false;
    // Without the acknowledgement the update is refused with exit code 2 and the message names the
    // option to add. The next row has the same arguments and succeeds, because there the
    // acknowledgement comes from the properties file.
    QTest::newRow("update, not acknowledged") << QStringList{"--update"} << "offered" << 2 << ""
                                              << "--accept-overwrite" << false;
    QTest::newRow("update, acknowledged in the window")
        << QStringList{"--update"} << "acknowledged" << 0 << "Installation completed."
        << "" << true;

    // The store is empty and a dry run downloads nothing, so it can only name the archive and the
    // offered cycle; that still counts as success.
    QTest::newRow("dry run, update offered, empty store")
        << dryRun << "offered" << 0 << "Bravo A320: not downloaded (FF_A320.zip, 1802 R. 1)"
        << "" << false;
    QTest::newRow("dry run, server down") << dryRun << "down" << 1 << "" << unreachable << false;
    QTest::newRow("dry run, unknown product") << dryRun << "unknown" << 2 << "" << unknown << false;

    // Listing succeeds with the server down, whereas --check and --update end with 1 in the same
    // situation.
    QTest::newRow("list, server down") << list << "down" << 0 << "Charlie CRJ"
                                       << "" << false;
    QTest::newRow("list, unknown product") << list << "unknown" << 2 << "" << unknown << false;

    // A product without a backup makes the reset fail with 1, but the message is a result line and
    // therefore goes to standard output.
    QTest::newRow("reset, no backup yet")
        << QStringList{"--reset"} << "offered" << 1 << "not found backup for Alpha Default Data"
        << "" << false;
    QTest::newRow("usage, option of another command")
        << QStringList{"--check", "--no-backup"} << "offered" << 2 << ""
        << "--no-backup does not go with" << false;
    QTest::newRow("usage, two commands") << QStringList{"--check", "--list"} << "offered" << 2 << ""
                                         << "Name only one command" << false;
    QTest::newRow("usage, unknown option") << QStringList{"--bogus"} << "offered" << 2 << ""
                                           << "bogus" << false;
    // The Qt version is the one this test was compiled with, so the program and the test have to
    // be built against the same Qt.
    QTest::newRow("version") << QStringList{"--version"} << "offered" << 0
                             << "Trevolan 1.4.0.2 (Qt " QT_VERSION_STR ")" << "" << false;
    QTest::newRow("help") << QStringList{"--help"} << "offered" << 0 << "Exit codes:"
                          << "" << false;
}

// Brings the fixture into the row's situation, runs the program once and checks exit code, both
// streams and the cycle the products hold afterwards.
void TestCommandLine::commandsInSituations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, situation);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, installed);

    QString why;
    QVERIFY2(Start(&why, situation != "nothing ticked"), qPrintable(why));
    // These changes come after Start(), which has just written the fixture's files. "offered" and
    // "nothing ticked" have no branch, as the fixture already offers 1802 to products that hold
    // 1801. For "acknowledged" the fixture's properties are cut at <products> and given a new head
    // that carries the acknowledgement.
    if (situation == "up to date")
        QVERIFY(Fixture().PublishVersion(kOldCycle, "1"));
    else if (situation == "down")
        QVERIFY(Fixture().WriteDeployValues("http://127.0.0.1:" + QString::number(ClosedPort())));
    else if (situation == "no list")
        QVERIFY(WriteFile(Fixture().ServerListPath(), "<html><body>Maintenance</body></html>\n"));
    else if (situation == "unknown")
        arguments << "--product" << kNobody;
    else if (situation == "acknowledged")
        QVERIFY(Fixture().Program().write(
            "bin/prop_ini.xml",
            "<?xml version=\"1.0\"?><data><App><NavDataOverwriteAccept>1</NavDataOverwriteAccept>"
            "</App>" +
                Fixture().Properties(true).mid(Fixture().Properties(true).indexOf("<products>"))));

    const Outcome outcome = Run(arguments);
    QVERIFY2(outcome.nExitCode == exitCode, qPrintable(Describe(outcome)));
    QVERIFY2(outcome.strOut.contains(out), qPrintable(Describe(outcome)));
    QVERIFY2(outcome.strErr.contains(err), qPrintable(Describe(outcome)));
    // Standard output carries only what the command prints: no progress bar, no stray console text.
    QVERIFY2(!outcome.strOut.contains("Downloading") && !outcome.strOut.contains('\r'),
             qPrintable(Describe(outcome)));
    // The new cycle is expected only where the row says installed. "update, server down" has
    // installed false and must leave 1801 in place, while "update, update offered" must leave
    // 1802.
    const QString heldCycle = situation == "up to date" || !installed ? kOldCycle : kNewCycle;
    QVERIFY2(AllHold(heldCycle), qPrintable("products do not hold " + heldCycle + "\n" + Describe(outcome)));
}

// Follows one full update from its result lines through the files to what --list reports, then
// repeats it to show that a second update has nothing to do.
void TestCommandLine::updateThenListShowsTheNewCycle()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    const Outcome update = Run({"--update", "--accept-overwrite"});
    QVERIFY2(update.nExitCode == 0, qPrintable(Describe(update)));
    // The dialogs' result lines, in order: the downloads, then the installs.
    for (const char* line :
         {" + Download success XP11_Native", " + Download success FF_A320",
          " + Install success Alpha Default Data", " + Install success Charlie CRJ",
          "Update 1802 downloaded.", "Installation completed.", "Bravo A320: 1802 R. 1 (ok)"})
        QVERIFY2(update.strOut.contains(line), qPrintable(line + ("\n" + Describe(update))));
    // The last product's download line comes before the first product's install line, so
    // installing starts after the downloads are through.
    QVERIFY(update.strOut.indexOf("Download success NRV_CRJ700") <
            update.strOut.indexOf("Install success Alpha"));
    // Progress is expected on standard error, which leaves standard output to the result lines.
    QVERIFY(update.strErr.contains("Download FF_A320") && update.strErr.contains("Install Charlie CRJ"));
    QVERIFY(AllHold(kNewCycle));
    QVERIFY(QFile::exists(Fixture().BackupFolder(1) + "/earth_fix.dat"));

    const Outcome list = Run({"--list", "--json"});
    QVERIFY2(list.nExitCode == 0, qPrintable(Describe(list)));
    const QJsonArray products = JsonArray(list.strOut);
    // The count is checked first, because with an empty array the loop below would pass without
    // looking at anything.
    QCOMPARE(products.size(), Fixture().ProductCount());
    for (const QJsonValue& value : products) {
        const QJsonObject product = value.toObject();
        // The update from 1801 to 1802 must show in both places: the new cycle as installed, the
        // old one as the backup.
        QCOMPARE(product.value("installedCycle").toString(), kNewCycle);
        QCOMPARE(product.value("installedRevision").toString(), QString("1"));
        QCOMPARE(product.value("backupCycle").toString(), kOldCycle);
        QCOMPARE(product.value("state").toString(), QString("ok"));
        QCOMPARE(product.value("ticked").toBool(), true);
    }

    // Nothing left to do: no archive is fetched again.
    const int requests = ArchiveRequests();
    // The same command again. The request count taken just before must not grow, which proves that
    // the store and the products were enough to decide.
    const Outcome again = Run({"--update", "--accept-overwrite"});
    QVERIFY2(again.nExitCode == 0 &&
                 again.strOut.contains("Every product holds the offered cycle 1802 R. 1."),
             qPrintable(Describe(again)));
    QCOMPARE(ArchiveRequests(), requests);
}

// Fills the store, damages it in two ways and counts the requests per archive to see which ones
// the program fetches again.
void TestCommandLine::updateDownloadsOnlyWhatTheStoreLacks()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    QVERIFY(FillStore());
    // Charlie's archive is missing, Bravo's was cut short by a run that ended mid-download.
    QVERIFY(QFile::remove(Fixture().Store() + "/NRV_CRJ700.zip"));
    // Only the first 100 bytes stay under the right name, so the program cannot be content with
    // the file being there.
    QVERIFY(WriteFile(Fixture().Store() + "/FF_A320.zip",
                      ReadFile(Fixture().Store() + "/FF_A320.zip").left(100)));

    const Outcome outcome = Run({"--update", "--accept-overwrite", "--no-backup"});
    QVERIFY2(outcome.nExitCode == 0, qPrintable(Describe(outcome)));
    // Alpha's archive is whole and is not requested. Bravo's cut one and Charlie's missing one are
    // each fetched exactly once.
    QCOMPARE(Fixture().RequestCount(Fixture().ArchivePath(0)), 0);
    QCOMPARE(Fixture().RequestCount(Fixture().ArchivePath(1)), 1);
    QCOMPARE(Fixture().RequestCount(Fixture().ArchivePath(2)), 1);
    QVERIFY(AllHold(kNewCycle));
    // --no-backup: the replaced files are gone, no backup folder was made.
    for (int i = 0; i < Fixture().ProductCount(); ++i)
        QVERIFY2(!QDir(Fixture().BackupFolder(i)).exists(), qPrintable(Fixture().BackupFolder(i)));
}

void TestCommandLine::dryRunChangesNoFile()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    QVERIFY(FillStore());
    // Taken after the store was filled, so any difference at the end comes from the two dry runs.
    const QMap<QString, QByteArray> before = UserData();
    // The archive holds cycle_info.txt, earth_fix.dat and two CIFP files; three of them are there.
    const qint64 bytes = CycleFile(kNewCycle, "1").size() + QByteArray("fix 1802 XP11_Native").size() +
                         QByteArray("kjfk 1802 XP11_Native").size() +
                         QByteArray("eddf 1802 XP11_Native").size();

    const Outcome withBackup = Run({"--update", "--dry-run"});
    QVERIFY2(withBackup.nExitCode == 0, qPrintable(Describe(withBackup)));
    // Four files would be written. Three of them exist, so three are replaced and three backed up;
    // the fourth is new and has nothing to save. The size is the sum of the four new contents, not
    // of the files they replace.
    const QString line = Fixture().Target(0) +
                         ": files to write: 4, replaced: 3, backed up: 3, size: " + QString::number(bytes) +
                         " bytes";
    QVERIFY2(withBackup.strOut.contains(line), qPrintable(line + "\n" + Describe(withBackup)));
    QVERIFY(withBackup.strOut.contains("Alpha Default Data (XP11_Native.zip, 1802 R. 1):"));

    // --no-backup changes only the backup count: three files are still replaced, none saved.
    // --product limits the report to Charlie, so Alpha must not appear.
    const Outcome noBackup = Run({"--update", "--dry-run", "--no-backup", "--product", "Charlie CRJ"});
    QVERIFY2(noBackup.nExitCode == 0, qPrintable(Describe(noBackup)));
    QVERIFY2(noBackup.strOut.contains("replaced: 3, backed up: 0"), qPrintable(Describe(noBackup)));
    QVERIFY(!noBackup.strOut.contains("Alpha"));

    // Both dry runs together must leave products and store byte for byte the same, request no
    // archive and leave nothing in the temporary folder.
    QVERIFY(UserData() == before);
    QCOMPARE(ArchiveRequests(), 0);
    QVERIFY(!QDir(Fixture().TempFolder()).exists() || QDir(Fixture().TempFolder()).isEmpty());
}

// Starts with a real update, since that creates the backups the other two commands need. Each
// command is then given one product, and the others must stay as they are.
void TestCommandLine::resetAndRemoveBackup()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    const Outcome update = Run({"--update", "--accept-overwrite"});
    QVERIFY2(update.nExitCode == 0, qPrintable(Describe(update)));

    // Taken after the update and before the preview, so it proves that the preview writes nothing.
    const QMap<QString, QByteArray> before = UserData();
    const Outcome preview = Run({"--reset", "--dry-run", "--product", "Bravo A320"});
    QVERIFY2(preview.nExitCode == 0 &&
                 preview.strOut.contains("Bravo A320: would bring back cycle 1801 R. 1"),
             qPrintable(Describe(preview)));
    // The top backup folder keeps earth_fix.dat and cycle_info.txt; CIFP keeps KJFK.dat.
    QVERIFY2(preview.strOut.contains(Fixture().BackupFolder(1) + ": files kept: 2, size: "),
             qPrintable(Describe(preview)));
    QVERIFY(UserData() == before);

    const Outcome reset = Run({"--reset", "--product", "Bravo A320"});
    QVERIFY2(reset.nExitCode == 0, qPrintable(Describe(reset)));
    QVERIFY2(reset.strOut.contains(" + Reset success Bravo A320 ( V. 1801 R. 1 )") &&
                 reset.strOut.contains("Reset completed."),
             qPrintable(Describe(reset)));
    // Only Bravo goes back to its restored data; Alpha and Charlie keep 1802.
    QVERIFY(Fixture().HoldsRestoredData(1));
    QVERIFY(Fixture().HoldsCycle(0, kNewCycle) && Fixture().HoldsCycle(2, kNewCycle));

    const Outcome remove = Run({"--remove-backup", "--product", "Charlie CRJ"});
    QVERIFY2(remove.nExitCode == 0 && remove.strOut.contains(" + Remove backup success Charlie CRJ"),
             qPrintable(Describe(remove)));
    // Removing Charlie's backup must neither touch its installed data nor the backup of Alpha.
    QVERIFY(!QDir(Fixture().BackupFolder(2)).exists());
    QVERIFY(Fixture().HoldsCycle(2, kNewCycle));
    QVERIFY(QDir(Fixture().BackupFolder(0)).exists());
}

// Keeps a first run busy with a download, starts a second one against it and then interrupts the
// first. The program folder's lock and the clean-up after a stop are both tested on the same run.
void TestCommandLine::secondRunIsRefusedAndCtrlCStopsTheDownload()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    // Bravo's archive is served slowly, so that the first run is still downloading when the second
    // one starts and when the signal arrives.
    Fixture().SlowDownArchive(1, 200, 8);
    std::unique_ptr<QProcess> first =
        StartProgram(Fixture().Program().path(), {"--update", "--accept-overwrite"});
    QString firstErr;
    // Collects standard error as it comes, because the test has to react to a line while the
    // program is running. What is read here is missing from the outcome of Finish(), which is why
    // the failure message below adds firstErr. The lambda refers to local variables, so it may
    // fire only within this function.
    connect(first.get(), &QProcess::readyReadStandardError, this,
            [&firstErr, &first] { firstErr += QString::fromUtf8(first->readAllStandardError()); });
    // Waits with the event loop running, which both delivers the signal above and lets the server
    // answer the program.
    QTRY_VERIFY_WITH_TIMEOUT(firstErr.contains("Download FF_A320"), kRunMs);

    // Even --check is refused while another run holds the folder. The message must name the first
    // run's process number, so that the user can find it.
    const Outcome second = Run({"--check"});
    QVERIFY2(second.nExitCode == 1, qPrintable(Describe(second)));
    QVERIFY2(second.strErr.contains("Trevolan is already working on this program folder: process " +
                                    QString::number(first->processId())),
             qPrintable(Describe(second)));

    // Ctrl-C: the download stops as Stop does in the dialog; nothing half-done stays behind.
    QCOMPARE(kill(pid_t(first->processId()), SIGINT), 0);
    const Outcome stopped = Finish(*first);
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl-C.
    QVERIFY2(stopped.nExitCode == 130, qPrintable(Describe(stopped) + firstErr));
    QVERIFY(!QFile::exists(Fixture().Store() + "/FF_A320.zip"));
    QVERIFY(AllHold(kOldCycle));
    // A run that is stopped in an orderly way removes its lock file, so the next one finds the
    // folder free.
    QVERIFY(!QFile::exists(CInstanceLock::LockFilePath(Fixture().Program().path())));
}

// The signal has to arrive in the middle of unpacking, so the test makes that phase long and waits
// for a sign on disk that it has begun.
void TestCommandLine::ctrlCStopsAnInstall()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    // A first archive of many files, unpacked by one thread: it takes seconds, and the unpacking
    // has begun once its folders are made.
    Fixture().SetExtraFiles(30000);
    // Publishing comes after SetExtraFiles(), so that the offer carries the extra files. The cycle
    // is still 1802, the new one.
    QVERIFY(Fixture().PublishVersion(kNewCycle, "1"));
    const QString marker = Fixture().TempFolder() + "/" + DatasetUpdateFixture::ExtraFolder();
    // The lambda is called on the spot and only builds the environment: the usual one plus a
    // single unpacking thread.
    std::unique_ptr<QProcess> run =
        StartProgram(Fixture().Program().path(), {"--update", "--accept-overwrite"}, [] {
            QProcessEnvironment environment = WithoutWindowSystem();
            environment.insert("TREVOLAN_UNPACK_THREADS", "1");
            return environment;
        }());
    // The signal is sent only once the extra folder exists. Sent earlier it would interrupt the
    // download, which the test before this one covers.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).isDir(), kRunMs);
    QCOMPARE(kill(pid_t(run->processId()), SIGINT), 0);
    const Outcome stopped = Finish(*run);
    QVERIFY2(stopped.nExitCode == 130, qPrintable(Describe(stopped)));
    QVERIFY2(stopped.strErr.contains("Stopping") && !stopped.strOut.contains("Installation completed."),
             qPrintable(Describe(stopped)));
    // Stopping before the install is complete must leave every product on 1801 and no unpacked
    // files behind.
    QVERIFY(AllHold(kOldCycle));
    QVERIFY(!QDir(Fixture().TempFolder()).exists() || QDir(Fixture().TempFolder()).isEmpty());
}

// Starts the program as a window and tries command line runs beside it: --check is refused, --list
// is not, and after the window has been killed --check works again.
void TestCommandLine::windowAndCommandLineNeverWorkAtOnce()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    QProcessEnvironment windowSystem = WithoutWindowSystem();
    windowSystem.insert("QT_QPA_PLATFORM", "offscreen");
    // No arguments means the window. The offscreen platform lets it start on a machine without a
    // display.
    std::unique_ptr<QProcess> window = StartProgram(Fixture().Program().path(), {}, windowSystem);
    const QString lock = CInstanceLock::LockFilePath(Fixture().Program().path());
    // Also waits for the file to have content. It can exist for a moment before the process number
    // is in it, and the refusal checked below quotes that number.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock) && QFileInfo(lock).size() > 0, kRunMs);
    // The window is up once it has reported its install groups.
    QTRY_VERIFY_WITH_TIMEOUT(Fixture().Program().read("log/log_datamodel.txt").contains("#### Group 2"),
                             kRunMs);

    const Outcome check = Run({"--check"});
    QVERIFY2(check.nExitCode == 1 && check.strErr.contains("process " + QString::number(window->processId())),
             qPrintable(Describe(check)));
    // Reading needs no lock: the list works beside the window and writes nothing.
    const QByteArray windowLog = Fixture().Program().read("log/log_datamodel.txt");
    // The window's log is read before and after; equal bytes show that the list run did not start
    // a log of its own over it.
    const Outcome list = Run({"--list"});
    QVERIFY2(list.nExitCode == 0 && list.strOut.contains("Alpha Default Data"), qPrintable(Describe(list)));
    QCOMPARE(Fixture().Program().read("log/log_datamodel.txt"), windowLog);

    // A window that died leaves its lock behind; the next run takes it over.
    window->kill();
    // kill() ends the window without any chance to clean up, so its lock file stays. Waiting makes
    // sure that the process is gone before the next run judges the lock.
    window->waitForFinished();
    const Outcome after = Run({"--check"});
    // Exit code 10, update offered, shows that the check ran to its end and was not refused with
    // 1.
    QVERIFY2(after.nExitCode == 10, qPrintable(Describe(after)));
}

void TestCommandLine::logsKeepThePreviousStartAndTellWhatWasShown()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    // Charlie's archive cannot be fetched. That gives two errors, the failed download and the
    // install that fails for lack of it, while Alpha is still installed; one failed product is
    // enough for exit code 1.
    Fixture().MissArchive(2);
    const Outcome first = Run({"--update", "--accept-overwrite"});
    QVERIFY2(first.nExitCode == 1, qPrintable(Describe(first)));
    // Kept as raw bytes, to be compared with the copy that the next start puts into log/previous.
    const QByteArray firstLog = Fixture().Program().read("log/log_dsupdate.txt");
    const QString text = QString::fromLatin1(firstLog);
    // What the user saw, error count included.
    for (const char* entry : {"#RESULT Install success Alpha Default Data",
                              "!!RESULT Download failed NRV_CRJ700", "!!RESULT Install failed Charlie CRJ"})
        QVERIFY2(text.contains(entry), qPrintable(entry + ("\n" + text)));
    QVERIFY2(first.strOut.contains("Installation completed. Error (2)"), qPrintable(Describe(first)));
    // The run's own log: its command, what it printed and how it ended.
    const QString runLog = QString::fromLatin1(Fixture().Program().read("log/log_commandline.txt"));
    for (const char* entry : {"  --  Command line: --update --accept-overwrite",
                              "  --  stdout: Installation completed. Error (2)",
                              "  --  stderr: Download FF_A320", "  --  Exit code 1"})
        QVERIFY2(runLog.contains(entry), qPrintable(entry + ("\n" + runLog)));
    // The second entry names the date, the version and the operating system.
    const QStringList entries =
        text.split(QRegularExpression("\r\n\\d\\d:\\d\\d:\\d\\d  --  "), Qt::SkipEmptyParts);
    // The split removes each entry's line break and time stamp, leaving only the text. The check
    // guards the access to the first two entries below.
    QVERIFY(entries.size() > 2);
    QCOMPARE(entries.at(0), QString("Init"));
    QVERIFY2(entries.at(1).startsWith(QDate::currentDate().toString(Qt::ISODate) + "  Trevolan 1.4.0.2  " +
                                      QSysInfo::prettyProductName()),
             qPrintable(entries.at(1)));

    // Charlie still holds 1801 after its failed install, so the check reports an update. This
    // start must move the earlier log aside unchanged and begin a new one without its results.
    const Outcome second = Run({"--check"});
    QVERIFY2(second.nExitCode == 10, qPrintable(Describe(second)));
    QCOMPARE(Fixture().Program().read("log/previous/log_dsupdate.txt"), firstLog);
    QVERIFY(!Fixture().Program().read("log/log_dsupdate.txt").contains("RESULT"));
}

// Uses the catalogue that is shipped instead of the fixture's three products, in a folder built by
// hand and with no server at all.
void TestCommandLine::listWithTheShippedCatalogue()
{
    TestProgramFolder program;
    QVERIFY2(program.isValid(), qPrintable(program.errorString()));
    QVERIFY(InstallProgram(program.path()));
    const QString sim = program.filePath("sim/X-Plane 11");
    QVERIFY(QDir().mkpath(sim + "/X-Plane.app"));
    QVERIFY(WriteFile(sim + "/Custom Data/cycle_info.txt", CycleFile("1801", "2")));
    QVERIFY(program.write("bin/base_ini.xml", ReadFile(TREVOLAN_SOURCE_DIR "/dist/bin/base_ini.xml")));
    // Only one product is ticked, and the category's path leads to the simulator folder made
    // above. The program has to derive the product folder from the two.
    QVERIFY(program.write("bin/prop_ini.xml",
                          "<?xml version=\"1.0\"?><data><products><name>X-Plane 11 Default Data</name>"
                          "<update>true</update></products><categories><name>X-Plane 11</name><path>" +
                              sim.toUtf8() + "</path></categories></data>"));

    std::unique_ptr<QProcess> process = StartProgram(program.path(), {"--list", "--json"});
    const Outcome outcome = Finish(*process);
    QVERIFY2(outcome.nExitCode == 0, qPrintable(Describe(outcome)));
    const QJsonArray products = JsonArray(outcome.strOut);
    // A lower limit and not an exact count, so that the catalogue can grow without breaking the
    // test.
    QVERIFY2(products.size() >= 8, qPrintable(outcome.strOut));
    // QJsonObject::keys() returns the names sorted, so this list has to stay in alphabetical
    // order. Every product must have exactly these fields, which makes adding or renaming one a
    // deliberate change.
    const QStringList fields{"backupCycle", "backupRevision", "category",       "cycleInfoFolder",
                             "dataset",     "installFolders", "installedCycle", "installedRevision",
                             "name",        "productFolder",  "state",          "ticked",
                             "validFrom",   "validUntil",     "validity"};
    // Without this flag the detailed checks would be skipped silently if the product were missing
    // from the list.
    bool found = false;
    for (const QJsonValue& value : products) {
        const QJsonObject product = value.toObject();
        QCOMPARE(product.keys(), fields);
        if (product.value("name").toString() != "X-Plane 11 Default Data")
            continue;
        found = true;
        QCOMPARE(product.value("installedCycle").toString(), QString("1801"));
        QCOMPARE(product.value("installedRevision").toString(), QString("2"));
        // isNull() is true for a JSON null but not for an absent field, so "no backup" has to be
        // written out.
        QVERIFY(product.value("backupCycle").isNull());
        QCOMPARE(product.value("productFolder").toString(), sim + "/Custom Data");
        QCOMPARE(product.value("installFolders").toArray(), QJsonArray{sim + "/Custom Data"});
        QCOMPARE(product.value("ticked").toBool(), true);
        // A list run has asked no server, so it cannot tell whether the cycle is current; after an
        // update the state is "ok" instead.
        QCOMPARE(product.value("state").toString(), QString("not-checked"));
        // Whatever today is on the machine, 1801 has long expired.
        QCOMPARE(product.value("validFrom").toString(), QString("2018-01-04"));
        // A cycle lasts 28 days: 4 January 2018 plus 28 days is 1 February 2018.
        QCOMPARE(product.value("validUntil").toString(), QString("2018-02-01"));
        QCOMPARE(product.value("validity").toString(), QString("expired"));
    }
    QVERIFY(found);
    // The same product as a text table, where the date is written with an English month name.
    std::unique_ptr<QProcess> table =
        StartProgram(program.path(), {"--list", "--product", "X-Plane 11 Default Data"});
    const Outcome listed = Finish(*table);
    QVERIFY2(listed.nExitCode == 0 && listed.strOut.contains("1801 R. 2  expired on 1 Feb 2018"),
             qPrintable(Describe(listed)));
    // A read-only run leaves no log behind.
    QVERIFY(!QDir(program.filePath("log")).exists());
}

// Plants personal data and secrets where the program reads them, in its properties and in an old
// log, and then searches the printed diagnostics for them.
void TestCommandLine::diagnosticsHoldNoSecret()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    // Adds an account with a mail address just before the closing tag, leaving the rest of the
    // fixture's properties as it is.
    QByteArray properties = Fixture().Properties(true);
    properties.replace("</data>",
                       "<kvnav_account><Email>dora.pilot@example.com</Email></kvnav_account></data>");
    QVERIFY(Fixture().Program().write("bin/prop_ini.xml", properties));
    // A log of an older version that wrote the address and the password in the clear.
    QVERIFY(Fixture().Program().write("log/previous/log_dsupdate.txt",
                                      "\r\n10:00:00  --  news=1 dora.pilot@example.com\r\n10:00:01  --  -P " +
                                          kArchivePassword.toUtf8()));

    const Outcome outcome = Run({"--diagnostics"});
    QVERIFY2(outcome.nExitCode == 0, qPrintable(Describe(outcome)));
    // The report must still be useful: sections, products and old log lines appear, and of the
    // address the first letter and the domain stay readable.
    for (const char* part : {"== Products ==", "Alpha Default Data", "== Free space ==", "free of",
                             "log/previous/log_dsupdate.txt", "news=1 d***@example.com", "d***@example.com"})
        QVERIFY2(outcome.strOut.contains(part), qPrintable(part + ("\n" + outcome.strOut)));
    // The credentials are also searched for in Base64, the form in which HTTP Basic authentication
    // carries them and in which a logged header would show them.
    for (const QString& secret :
         {QString::fromLatin1(kCredentials), QString("s3cret"), kArchivePassword, kNotifyToken,
          QString("dora.pilot"), QString::fromLatin1(kCredentials.toBase64())})
        QVERIFY2(!outcome.strOut.contains(secret), qPrintable(secret));
}

// Without a catalogue the program cannot work at all. The message has to come out on standard
// error and the run has to end with 1; one that waited for somebody to confirm it would be killed
// by Finish() and fail here.
void TestCommandLine::boxOfTheModelIsAnErrorMessage()
{
    QString why;
    QVERIFY2(Start(&why), qPrintable(why));
    QVERIFY(QFile::remove(Fixture().Program().filePath("bin/base_ini.xml")));
    const Outcome outcome = Run({"--check"});
    QVERIFY2(outcome.nExitCode == 1 && outcome.strErr.contains("Couldn't open bin/base_ini.xml"),
             qPrintable(Describe(outcome)));
}

// A QCoreApplication is enough: it supplies the event loop that the child processes and the server
// need, and no window system.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
