// The local backup archive: packing the store in the program, read back by the real `unzip`
// (entries, links, modes, contents, UTF-8 names), packing that fails or is stopped (nothing left
// behind, on a full disk too: a small tmpfs in a mount namespace of a child process, this test
// program run again), and loading an archive inside the program into another program folder (through
// the same gate as an install).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "tests/engine/DSFlowFixture.h"
#include "tests/engine/FileWorkerFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/ZipFixtures.h"

namespace {
const int kWaitMs = 20000;
// The shell line run by `unshare`: mounts a tmpfs of size $2 on $1, then runs the rest.
const char* const kMountAndRun =
    "mount -t tmpfs -o size=\"$2\" tmpfs \"$1\" || exit 77; shift 2; exec \"$@\"";
const int kCannotMount = 77;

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

// `unzip -Z` of `archive`: each entry's name with its mode as zipinfo shows it ("lrwxrwxrwx").
QMap<QString, QString> archiveModes(const QString& archive)
{
    QProcess process;
    process.start("unzip", {"-Z", archive});
    QMap<QString, QString> modes;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return modes;
    const QRegularExpression line(R"(^([-dlrwxsStT]{10})\s+\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\S+\s+\S+\s(.*)$)");
    for (const QString& text : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            modes.insert(match.captured(2), match.captured(1));
    }
    return modes;
}

// The raw names of the central directory of `archive` whose entries carry the UTF-8 flag (general
// purpose bit 11).
QList<QByteArray> utf8FlaggedNames(const QString& archive)
{
    const QByteArray bytes = fixture::readFile(archive);
    QList<QByteArray> names;
    auto word = [&bytes](int at) { return int(uchar(bytes.at(at))) | int(uchar(bytes.at(at + 1))) << 8; };
    for (int at = bytes.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= bytes.size();
         at = bytes.indexOf("PK\x01\x02", at + 4)) {
        if (word(at + 8) & 0x0800)
            names << bytes.mid(at + 46, word(at + 28));
    }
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
    void packSweepsWhatAKilledPackLeft();
    void loadRecreatesStoreInAnotherProgramFolder();
    void loadSkipsLinksAndNeedsTheStoreFolder();
    void loadMissingFileStartsNothing();
    void loadFailsOnBrokenArchive();
    void loadRefusesArchive_data();
    void loadRefusesArchive();
    void packKeepsLinksModesAndContents();
    void packRefusesNamesItCannotWrite_data();
    void packRefusesNamesItCannotWrite();
    void packFailureLeavesEverythingAsItWas_data();
    void packFailureLeavesEverythingAsItWas();
    void packOnFullDisk();
    void packOnSmallDisk();
    void packStartsNoTool();
    void stopInTheMiddleOfALargeFile();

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
    // Every entry below `folder` with the content of each file, for comparing before and after.
    static QStringList snapshot(const QString& folder);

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

QStringList TestBackupArchive::snapshot(const QString& folder)
{
    QStringList entries = fixture::tree(folder);
    for (QString& entry : entries) {
        if (QFileInfo(folder + "/" + entry).isFile())
            entry += "=" + QString::fromUtf8(fixture::readFile(folder + "/" + entry).toHex());
    }
    return entries;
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
    // The archive has the mode a new file gets (as zip gives it), not that of a private temporary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(archive).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0666 & ~mask);
    // The pack ran in the download folder; the program's own current folder never moved.
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(engine().m_nStorePackRun, 0);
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

void TestBackupArchive::packSweepsWhatAKilledPackLeft()
{
    layStore();
    // What a pack killed while writing leaves: its temporary archive and the library's file beside it.
    const QStringList leftovers = {".backup [1].zip.1f2e3d.part", ".backup [1].zip.1f2e3d.part.Xy12Ab"};
    // Files of other names (one the name would match as a wildcard pattern), and a link of a
    // leftover's name, are the user's.
    const QStringList kept = {"backup [1].zip.part", ".backup 1.zip.1f2e3d.part", ".other.zip.1f2e3d.part",
                              "notes.part"};
    for (const QString& name : leftovers + kept)
        QVERIFY(fixture::writeFile(m_pOutside->filePath(name), "half"));
    QVERIFY(QFile::link(m_pOutside->filePath("notes.part"), m_pOutside->filePath(".backup [1].zip.77.part")));

    QVERIFY(pack(m_pOutside->filePath("backup [1].zip")));
    QCOMPARE(fixture::tree(m_pOutside->path()),
             QStringList({".backup 1.zip.1f2e3d.part", ".backup [1].zip.77.part@", ".other.zip.1f2e3d.part",
                          "backup [1].zip", "backup [1].zip.part", "notes.part"}));
    QCOMPARE(archiveEntries(m_pOutside->filePath("backup [1].zip")),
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

void TestBackupArchive::packKeepsLinksModesAndContents()
{
    layStore();
    const QString store = m_pFolder->filePath("downloads/TrevolanCycle");
    const QString umlauts = QString::fromUtf8("Ärger über Umlaute.txt");
    QVERIFY(fixture::writeFile(store + "/tools/run.sh", "#!/bin/sh\n"));
    QVERIFY(fixture::writeFile(store + "/" + umlauts, "umlauts"));
    QVERIFY(QFile::setPermissions(store + "/tools/run.sh",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QVERIFY(QFile::setPermissions(store + "/A.zip", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A link inside the store and one pointing out of it (to nothing): both stay links, neither is
    // followed.
    const QByteArray outside = QFile::encodeName(m_pOutside->filePath("victim.txt"));
    QCOMPARE(::symlink("A.zip", QFile::encodeName(store + "/current.zip").constData()), 0);
    QCOMPARE(::symlink(outside.constData(), QFile::encodeName(store + "/outside.txt").constData()), 0);

    const QString archive = m_pOutside->filePath("backup.zip");
    QVERIFY(pack(archive));
    const QMap<QString, QString> modes = archiveModes(archive);
    QCOMPARE(modes.value("TrevolanCycle/current.zip"), QString("lrwxrwxrwx"));
    QCOMPARE(modes.value("TrevolanCycle/outside.txt"), QString("lrwxrwxrwx"));
    QCOMPARE(modes.value("TrevolanCycle/tools/run.sh"), QString("-rwxr-x---"));
    QCOMPARE(modes.value("TrevolanCycle/A.zip"), QString("-rw-------"));
    QVERIFY2(modes.value("TrevolanCycle/tools/").startsWith('d'),
             qPrintable(modes.value("TrevolanCycle/tools/")));
    QVERIFY(utf8FlaggedNames(archive).contains(("TrevolanCycle/" + umlauts).toUtf8()));

    // The real unzip brings everything back as it was.
    const QString unpacked = m_pOutside->filePath("unpacked");
    QProcess unzip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    unzip.setProcessEnvironment(environment);
    unzip.start("unzip", {"-q", archive, "-d", unpacked});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    const QString back = unpacked + "/TrevolanCycle";
    QCOMPARE(fixture::tree(back), QStringList({"A.zip", "current.zip@", "outside.txt@", "tools/",
                                               "tools/run.sh", "versionList.txt", umlauts}));
    QCOMPARE(fixture::readFile(back + "/A.zip"), QByteArray("archive A"));
    QCOMPARE(fixture::readFile(back + "/" + umlauts), QByteArray("umlauts"));
    QCOMPARE(fixture::readFile(back + "/tools/run.sh"), QByteArray("#!/bin/sh\n"));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(back + "/tools/run.sh").constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0750));
    char target[4096] = {};
    QCOMPARE(::readlink(QFile::encodeName(back + "/current.zip").constData(), target, sizeof target - 1),
             ssize_t(5));
    QCOMPARE(QByteArray(target), QByteArray("A.zip"));
    QCOMPARE(QFileInfo(back + "/outside.txt").symLinkTarget(), QFile::decodeName(outside));
    QVERIFY(!QFileInfo::exists(m_pOutside->filePath("victim.txt")));
}

void TestBackupArchive::packRefusesNamesItCannotWrite_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("bytes that are no UTF-8") << fixture::kNotUtf8Name;
    QTest::newRow("a line feed") << QByteArray("line\nfeed.zip");
    QTest::newRow("an escape sequence") << QByteArray("\x1b[31mred.txt");
    QTest::newRow("a control character of UTF-8 (NEL)") << QByteArray("next\xc2\x85line.txt");
    QTest::newRow("a folder of such a name") << QByteArray("tab\there/inside.txt");
}

void TestBackupArchive::packRefusesNamesItCannotWrite()
{
    QFETCH(QByteArray, name);
    layStore();
    const QByteArray store = QFile::encodeName(m_pFolder->filePath("downloads/TrevolanCycle"));
    const QByteArray path = store + "/" + name;
    if (name.contains('/'))
        QCOMPARE(::mkdir((store + "/" + name.left(name.indexOf('/'))).constData(), 0755), 0);
    QVERIFY(fixture::writeRawFile(path, "x"));

    const bool packed = pack(m_pOutside->filePath("backup.zip"));
    const QString log = fixture::logText("log_dsupdate.txt");
    // Qt's own clean-up would not see such a name.
    ::unlink(path.constData());
    ::rmdir((store + "/" + name.split('/').first()).constData());
    QVERIFY(!packed);
    QCOMPARE(fixture::tree(m_pOutside->path()), QStringList());
    // The log names what was refused, its control characters and stray bytes written out.
    const QString refused = QString::fromLatin1(name.split('/').first())
                                .replace('\n', "\\x0A")
                                .replace('\t', "\\x09")
                                .replace('\x1b', "\\x1B")
                                .replace(QString::fromLatin1("\xc2\x85"), "\\x85")
                                .replace(QString::fromLatin1("\xff\xfe"), "\\xFF\\xFE");
    QVERIFY2(log.contains("TrevolanCycle/" + refused + ": "), qPrintable(log));
}

void TestBackupArchive::packFailureLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("the archive's folder does not exist") << "missing/backup.zip"
                                                         << "";
    QTest::newRow("the archive's folder is a file") << "file.txt/backup.zip"
                                                    << "file";
    QTest::newRow("the archive's name is a folder") << "folder.zip"
                                                    << "folder";
    // Found while packing: an older archive of that name is kept.
    QTest::newRow("a pipe in the store") << "backup.zip"
                                         << "pipe";
}

void TestBackupArchive::packFailureLeavesEverythingAsItWas()
{
    QFETCH(QString, archive);
    QFETCH(QString, obstacle);
    layStore();
    QVERIFY(fixture::writeFile(m_pOutside->filePath("backup.zip"), "an older archive"));
    if (obstacle == "file")
        QVERIFY(fixture::writeFile(m_pOutside->filePath("file.txt"), "a file"));
    if (obstacle == "folder")
        QVERIFY(QDir().mkpath(m_pOutside->filePath("folder.zip")));
    if (obstacle == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(m_pFolder->filePath("downloads/TrevolanCycle/pipe")).constData(),
                          0644),
                 0);
    const QStringList before = snapshot(m_pOutside->path());

    QVERIFY(!pack(m_pOutside->filePath(archive)));
    QCOMPARE(snapshot(m_pOutside->path()), before);
    QVERIFY(fixture::logText("log_dsupdate.txt").contains("!!ERROR pack " + m_pOutside->filePath(archive)));
    QCOMPARE(engine().m_nStorePackRun, 0);
}

void TestBackupArchive::packOnFullDisk()
{
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        QSKIP("no unshare to make a small disk with");
    const QString disk = m_pOutside->filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    const QStringList command = QStringList{"unshare", "-rm", "sh", "-c", kMountAndRun, "sh", disk, "1m"} +
                                dsflow::thisTestFunction("packOnSmallDisk");
    const dsflow::ChildEnd end = dsflow::runChild(command, disk);
    if ((end.bEnded && end.nExitCode == kCannotMount) || end.strOutput.contains("unshare failed"))
        QSKIP(qPrintable("no mount namespace to make a small disk in: " + end.strOutput));
    QVERIFY2(end.bEnded && end.eStatus == QProcess::NormalExit && end.nExitCode == 0,
             qPrintable(end.strOutput));
    QVERIFY2(end.strOutput.contains("PASS   : TestBackupArchive::packOnSmallDisk()"),
             qPrintable(end.strOutput));
}

void TestBackupArchive::packOnSmallDisk()
{
    const QString disk = dsflow::childFolder();
    if (disk.isEmpty())
        QSKIP("runs only as the child process of packOnFullDisk, on its small disk");
    // A store larger than the disk; its archive is stored as it is.
    QByteArray content(3 * 1024 * 1024, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(QRandomGenerator::global()->generate());
    layStore(QString::fromLatin1(content.toBase64()));

    QVERIFY(!pack(disk + "/backup.zip"));
    QCOMPARE(fixture::tree(disk), QStringList());
    QVERIFY2(fixture::logText("log_dsupdate.txt").contains("No space left on device"),
             qPrintable(fixture::logText("log_dsupdate.txt")));
}

void TestBackupArchive::packStartsNoTool()
{
    layStore();
    // The only zip on PATH records that it ran.
    const QString ran = m_pFolder->filePath("zip-ran");
    writeTool("zip", "#!/bin/sh\n: > '" + ran.toUtf8() + "'\nexit 0\n");
    qputenv("PATH", QFile::encodeName(m_pFolder->filePath("tools")));
    const QString archive = m_pOutside->filePath("backup.zip");
    QVERIFY(pack(archive));
    qputenv("PATH", m_strOldPath);
    QVERIFY(!QFile::exists(ran));
    QCOMPARE(archiveEntries(archive),
             QStringList({"TrevolanCycle/", "TrevolanCycle/A.zip", "TrevolanCycle/versionList.txt"}));
}

void TestBackupArchive::stopInTheMiddleOfALargeFile()
{
    layStore();
    // A sparse file far too large to pack within the wait: only a stop inside it ends the pack in
    // time.
    QFile large(m_pFolder->filePath("downloads/TrevolanCycle/large.dat"));
    if (!large.open(QIODevice::WriteOnly) || !large.resize(qint64(64) * 1024 * 1024 * 1024))
        QSKIP("no sparse file of 64 GB here");
    large.close();

    QSignalSpy spy(&engine(), &CDSVersion::SignalZipBackProcessFinished);
    QVERIFY(engine().CreateBackup(m_pOutside->filePath("backup.zip")));
    // Well into the large file: what is written beside the target has grown.
    auto bytesWritten = [this]() {
        qint64 bytes = 0;
        for (const QFileInfo& info : QDir(m_pOutside->path()).entryInfoList(QDir::Files | QDir::Hidden))
            bytes += info.size();
        return bytes;
    };
    QTRY_VERIFY_WITH_TIMEOUT(bytesWritten() > 256 * 1024, kWaitMs);
    engine().StopZipBackProcess();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(fixture::tree(m_pOutside->path()), QStringList());
    QVERIFY(fixture::logText("log_dsupdate.txt").contains(": stopped"));
}

QTEST_GUILESS_MAIN(TestBackupArchive)
#include "tst_backuparchive.moc"
