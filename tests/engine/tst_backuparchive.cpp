// The local backup archive: packing the store with the real `zip`, loading an archive inside the
// program into another program folder (through the same gate as an install), and substitute tools
// (first on PATH) that fail, hang or cannot start.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "tests/engine/FileWorkerFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/ZipFixtures.h"

namespace {
const int kWaitMs = 20000;

// The entry names of an archive, as `unzip -Z1` lists them, sorted.
QStringList archiveEntries(const QString& archive)
{
    QProcess process;
    process.start("unzip", {"-Z1", archive});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {"<unreadable>"};
    QStringList names = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n');
    names.removeAll(QString());
    names.sort();
    return names;
}

// Runs zip in `workDir` with `arguments`; true when it succeeded.
bool runZip(const QString& workDir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start("zip", arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
} // namespace

class TestBackupArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packGivesTheStoreEntries();
    void packReplacesAnExistingArchive();
    void packNameWithoutExtensionGetsZip();
    void loadRecreatesStoreInAnotherProgramFolder();
    void loadSkipsLinksAndNeedsTheStoreFolder();
    void loadMissingFileStartsNothing();
    void loadFailsOnBrokenArchive();
    void loadRefusesArchive_data();
    void loadRefusesArchive();
    void zipThatFailsOrCannotStart_data();
    void zipThatFailsOrCannotStart();
    void stopKillsRunningPack();

private:
    // The engine of the current program folder, with its download folders made.
    CDSVersion& engine();
    // Lays a store holding A.zip and versionList.txt of cycle 1905 revision 2.
    void layStore(const QString& content = "archive A");
    // Writes a substitute tool `name` into a folder put first on PATH.
    void writeTool(const QString& name, const QByteArray& script);
    // Packs the current store into `archive` and waits for the outcome.
    bool pack(const QString& archive);
    bool load(const QString& archive);

    std::unique_ptr<TestProgramFolder> m_pFolder;
    std::unique_ptr<CDSVersion> m_pEngine;
    std::unique_ptr<QTemporaryDir> m_pOutside;
    QByteArray m_strOldPath;
};

void TestBackupArchive::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    // Where the user keeps archives: outside the program folder.
    m_pOutside = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pOutside->isValid(), qPrintable(m_pOutside->errorString()));
    if (QStandardPaths::findExecutable("zip").isEmpty() || QStandardPaths::findExecutable("unzip").isEmpty())
        QSKIP("zip and unzip are needed");
    m_strOldPath = qgetenv("PATH");
}

void TestBackupArchive::cleanup()
{
    m_pEngine.reset();
    m_pFolder.reset();
    m_pOutside.reset();
    qputenv("PATH", m_strOldPath);
}

CDSVersion& TestBackupArchive::engine()
{
    if (!m_pEngine) {
        m_pEngine = std::make_unique<CDSVersion>();
        m_pEngine->Init("1.0");
    }
    return *m_pEngine;
}

void TestBackupArchive::layStore(const QString& content)
{
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/A.zip", content.toUtf8()));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", "Revision: 2\n1905\n"));
}

void TestBackupArchive::writeTool(const QString& name, const QByteArray& script)
{
    const QString folder = m_pFolder->filePath("tools");
    QVERIFY(m_pFolder->write("tools/" + name, script));
    QVERIFY(QFile::setPermissions(folder + "/" + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                           QFileDevice::ExeOther | QFileDevice::ReadOther));
    qputenv("PATH", folder.toLocal8Bit() + ":" + m_strOldPath);
}

bool TestBackupArchive::pack(const QString& archive)
{
    QSignalSpy spy(&engine(), &CDSVersion::SignalZipBackProcessFinished);
    if (!engine().CreateBackup(archive))
        return false;
    if (!spy.wait(kWaitMs) || spy.count() != 1)
        return false;
    return spy.at(0).at(0).toBool();
}

bool TestBackupArchive::load(const QString& archive)
{
    QSignalSpy spy(&engine(), &CDSVersion::SignalUnZipBackProcessFinished);
    if (!engine().LoadBackup(archive))
        return false;
    if (!spy.wait(kWaitMs) || spy.count() != 1)
        return false;
    return spy.at(0).at(0).toBool();
}

void TestBackupArchive::packGivesTheStoreEntries()
{
    layStore();
    const QString before = QDir::currentPath();
    const QString archive = m_pOutside->filePath("my backup \"1\".zip");
    QVERIFY(pack(archive));
    QCOMPARE(archiveEntries(archive),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip", "TrevolanCycle/versionList.txt"}));
    // The tool ran in the download folder; the program's own current folder never moved.
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(engine().m_pZipBackProcess == nullptr);
}

void TestBackupArchive::packReplacesAnExistingArchive()
{
    layStore();
    const QString archive = m_pOutside->filePath("backup.zip");
    QVERIFY(fixture::writeFile(m_pOutside->filePath("Other.txt"), "other"));
    QVERIFY(runZip(m_pOutside->path(), {"-q", archive, "Other.txt"}));
    QCOMPARE(archiveEntries(archive), QStringList({"Other.txt"}));

    QVERIFY(pack(archive));
    QCOMPARE(archiveEntries(archive),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip", "TrevolanCycle/versionList.txt"}));
}

void TestBackupArchive::packNameWithoutExtensionGetsZip()
{
    layStore();
    // zip appends ".zip" to such a name: an older archive of that name is replaced too, not updated.
    QVERIFY(fixture::writeFile(m_pOutside->filePath("Other.txt"), "other"));
    QVERIFY(runZip(m_pOutside->path(), {"-q", m_pOutside->filePath("keep.zip"), "Other.txt"}));
    QVERIFY(pack(m_pOutside->filePath("keep")));
    QVERIFY(!QFile::exists(m_pOutside->filePath("keep")));
    QCOMPARE(archiveEntries(m_pOutside->filePath("keep.zip")),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip", "TrevolanCycle/versionList.txt"}));
}

void TestBackupArchive::loadRecreatesStoreInAnotherProgramFolder()
{
    layStore("archive A of 1905");
    const QString archive = m_pOutside->filePath("backup.zip");
    QVERIFY(pack(archive));

    // Another program folder whose store holds an older A.zip and a file the archive does not have.
    m_pEngine.reset();
    m_pFolder.reset();
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/A.zip", "older A"));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/B.zip", "B stays"));

    QVERIFY(load(archive));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/A.zip"), QByteArray("archive A of 1905"));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/B.zip"), QByteArray("B stays"));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/versionList.txt"), QByteArray("Revision: 2\n1905\n"));
    QCOMPARE(engine().m_strLocalVersion, QString("1905"));
    QCOMPARE(engine().m_strLocalRevision, QString("2"));
    // Nothing of the unpacking is left beside the store.
    QCOMPARE(fixture::tree(m_pFolder->filePath("downloads")),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip", "TrevolanCycle/B.zip",
                          "TrevolanCycle/versionList.txt"}));
}

void TestBackupArchive::loadSkipsLinksAndNeedsTheStoreFolder()
{
    // An archive with a link pointing out of the store and a file outside "TrevolanCycle".
    const QString source = m_pOutside->filePath("src");
    QVERIFY(fixture::writeFile(source + "/TrevolanCycle/A.zip", "A"));
    QVERIFY(fixture::writeFile(source + "/elsewhere.txt", "not for the store"));
    QVERIFY(fixture::writeFile(m_pOutside->filePath("victim.txt"), "untouched"));
    QVERIFY(QFile::link(m_pOutside->filePath("victim.txt"), source + "/TrevolanCycle/victim.txt"));
    const QString archive = m_pOutside->filePath("crafted.zip");
    QVERIFY(runZip(source, {"-q", "-r", "-y", archive, "TrevolanCycle", "elsewhere.txt"}));

    QVERIFY(load(archive));
    QCOMPARE(fixture::tree(m_pFolder->filePath("downloads")),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip"}));
    QCOMPARE(fixture::readFile(m_pOutside->filePath("victim.txt")), QByteArray("untouched"));

    // An archive that is no store backup at all loads nothing and says so.
    const QString other = m_pOutside->filePath("other.zip");
    QVERIFY(runZip(source, {"-q", other, "elsewhere.txt"}));
    QVERIFY(!load(other));
    QCOMPARE(fixture::tree(m_pFolder->filePath("downloads")),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip"}));
}

void TestBackupArchive::loadMissingFileStartsNothing()
{
    QSignalSpy spy(&engine(), &CDSVersion::SignalUnZipBackProcessFinished);
    QVERIFY(!engine().LoadBackup(m_pOutside->filePath("typed name.zip")));
    // A folder of that name is no archive either.
    QVERIFY(QDir().mkpath(m_pOutside->filePath("folder.zip")));
    QVERIFY(!engine().LoadBackup(m_pOutside->filePath("folder.zip")));
    QVERIFY(!engine().m_bLoadingBackup);
    testsupport::DeliverPostedEvents();
    QCOMPARE(spy.count(), 0);
}

void TestBackupArchive::loadFailsOnBrokenArchive()
{
    layStore("kept");
    const QString archive = m_pOutside->filePath("broken.zip");
    QVERIFY(fixture::writeFile(archive, "this is no zip archive"));
    QVERIFY(!load(archive));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/A.zip"), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(m_pFolder->filePath("downloads/backup_load")));
}

void TestBackupArchive::loadRefusesArchive_data()
{
    QTest::addColumn<QString>("fault");
    // A backup carries no password.
    QTest::newRow("encrypted") << "encrypted";
    QTest::newRow("an entry climbing out of the folder") << "climbs";
    QTest::newRow("an absolute entry") << "absolute";
    QTest::newRow("a flipped byte") << "flipped byte";
}

void TestBackupArchive::loadRefusesArchive()
{
    QFETCH(QString, fault);
    layStore("kept");
    const QString archive = m_pOutside->filePath("backup.zip");
    const QString victim = m_pFolder->filePath("downloads/evil.zip");
    zipfixture::RawEntry store;
    store.name = "TrevolanCycle/A.zip";
    store.data = "loaded A of many bytes, long enough to hold a spot that can be flipped";
    zipfixture::RawEntry hostile;
    hostile.data = "evil";
    if (fault == "encrypted") {
        const QString source = m_pOutside->filePath("src");
        QVERIFY(fixture::writeFile(source + "/TrevolanCycle/A.zip", "loaded A"));
        QVERIFY(runZip(source, {"-q", "-r", "-P", "secret", archive, "TrevolanCycle"}));
    } else if (fault == "flipped byte") {
        QVERIFY(zipfixture::WriteRawZip(archive, {store}));
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const int spot = int(bytes.indexOf("many bytes"));
        bytes[spot] = 'M';
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    } else {
        hostile.name = fault == "climbs" ? "TrevolanCycle/../../evil.zip" : QFile::encodeName(victim);
        QVERIFY(zipfixture::WriteRawZip(archive, {store, hostile}));
    }

    QVERIFY(!load(archive));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/A.zip"), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(victim));
    QVERIFY(!QFileInfo::exists(m_pFolder->filePath("downloads/backup_load")));
}

void TestBackupArchive::zipThatFailsOrCannotStart_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("exits with 12") << QByteArray("#!/bin/sh\nexit 12\n");
    QTest::newRow("exits with 1") << QByteArray("#!/bin/sh\nexit 1\n");
    QTest::newRow("crashes") << QByteArray("#!/bin/sh\nkill -SEGV $$\n");
    QTest::newRow("cannot start") << QByteArray("#!/nonexistent/interpreter\n");
}

void TestBackupArchive::zipThatFailsOrCannotStart()
{
    QFETCH(QByteArray, script);
    layStore();
    writeTool("zip", script);
    QSignalSpy spy(&engine(), &CDSVersion::SignalZipBackProcessFinished);
    QVERIFY(engine().CreateBackup(m_pOutside->filePath("backup.zip")));
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(engine().m_pZipBackProcess == nullptr);
    QVERIFY(!QFile::exists(m_pOutside->filePath("backup.zip")));
    // The engine is usable again: the real tool packs the store.
    qputenv("PATH", m_strOldPath);
    QVERIFY(pack(m_pOutside->filePath("backup.zip")));
}

void TestBackupArchive::stopKillsRunningPack()
{
    layStore();
    const QString started = m_pFolder->filePath("zip-started");
    writeTool("zip", "#!/bin/sh\n: > '" + started.toUtf8() + "'\nexec sleep 60\n");
    QSignalSpy spy(&engine(), &CDSVersion::SignalZipBackProcessFinished);
    QVERIFY(engine().CreateBackup(m_pOutside->filePath("backup.zip")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), kWaitMs);
    QElapsedTimer clock;
    clock.start();
    engine().StopZipBackProcess();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(engine().m_pZipBackProcess == nullptr);
}

QTEST_GUILESS_MAIN(TestBackupArchive)
#include "tst_backuparchive.moc"
