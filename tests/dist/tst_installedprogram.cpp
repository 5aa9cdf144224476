// The program as a user installs it: `cmake --install` into a temporary DESTDIR, the installed tree made
// read-only, and the installed program run from there with a home folder of its own. It reads its
// catalogue from <prefix>/share/trevolan and the user's settings from the data folder in that home,
// and it writes nothing but into that data folder: the installed tree is the same before and after.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/dist/BuildToolSupport.h"

namespace {
constexpr int kInstallMs = 120000;
constexpr int kRunMs = 60000;
// Starts with a slash, as cmake wants it for the prefix, and is therefore appended to the stage
// folder without a separator.
const QString kPrefix = QStringLiteral("/usr");
// Kept as text because they make up folder names such as 48x48; toInt gives the number where the
// picture is measured.
const QStringList kIconSides{"16", "22", "24", "32", "48", "64", "128", "256", "512"};

// An unreadable file gives empty bytes, so the contains checks on it fail instead of needing an
// error path of their own.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders above the file first. The file is closed on return, so its content is on
// disk before the program is started.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every entry below `root`, links not followed: its path and what would show a change to it.
QStringList snapshot(const QString& root)
{
    QStringList entries;
    // Hidden and System bring in dot files, broken links and special files, so that nothing the
    // program could leave behind escapes the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // One line per entry with path, kind, size, time of change in milliseconds and the Qt
        // permission flags in hex; read and execute for everybody reads 5555. A file rewritten
        // with the same size still shows through its time.
        entries << QDir(root).relativeFilePath(info.filePath()) + " " + (info.isDir() ? "dir" : "file") + " " +
                       QString::number(info.size()) + " " +
                       QString::number(info.lastModified().toMSecsSinceEpoch()) + " " +
                       QString::number(int(info.permissions()), 16);
    }
    // The iterator promises no order, and two snapshots are compared line by line.
    entries.sort();
    return entries;
}

// The files (not folders) below `root`, relative to it, sorted.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Covers the root itself as well as what lies below it. Taking the write bits from the folders is
// what stops new files; giving them back restores the owner's bit only, not the earlier
// permissions of group and others.
void setWritable(const QString& root, bool bWritable)
{
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The paths are collected first and changed afterwards, so the walk over the tree does not run
    // while its permissions change.
    for (const QString& path : paths) {
        const QFileDevice::Permissions now = QFile::permissions(path);
        QFile::setPermissions(path, bWritable ? (now | QFileDevice::WriteOwner | QFileDevice::WriteUser)
                                              : (now & ~write));
    }
}
} // namespace

class TestInstalledProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    // Taken by initTestCase after the tree was made read-only, and compared once the program has
    // run.
    QStringList m_InstalledBefore;

    QString Stage() const { return m_Dir.filePath("stage"); }
    // "bin/trevolan" becomes <temporary folder>/stage/usr/bin/trevolan.
    QString Installed(const QString& relative) const { return Stage() + kPrefix + "/" + relative; }
    QString Home() const { return m_Dir.filePath("home"); }
    // The default place for user data on a desktop Linux, which applies because UserEnvironment
    // removes XDG_DATA_HOME.
    QString DataFolder() const { return Home() + "/.local/share/Trevolan"; }
    QString WorkFolder() const { return m_Dir.filePath("cwd"); }

    // The user's session as the program meets it: its own home, no data folder named, no display.
    QProcessEnvironment UserEnvironment() const
    {
        // Starts from the real environment so that PATH and the library paths the program may need
        // are kept.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Values from the developer's session would lead the program to folders outside the
        // temporary home, and the checks of that home would then look in the wrong place.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TREVOLAN_XPLANE_HOME",
                                 "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        environment.insert("HOME", Home());
        // The session's own places for the system's caches and runtime files, outside the home.
        environment.insert("XDG_CACHE_HOME", m_Dir.filePath("cache"));
        // The folder is made by initTestCase with access for the owner only, as the runtime folder
        // has to be.
        environment.insert("XDG_RUNTIME_DIR", m_Dir.filePath("runtime"));
        // Lets the window run without a display server, which the removed display variables would
        // otherwise require.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A fixed UTF-8 locale keeps the language of the machine out of the output, which is
        // decoded as UTF-8.
        environment.insert("LC_ALL", "C.UTF-8");
        return environment;
    }

    // Differs from RunTool in keeping the two channels apart: standard error is appended after
    // standard output, so the two are not mixed line by line. `pExitedWith1` tells an ordinary
    // failure from a crash; after a timeout it is left as it was, so callers set it to false
    // beforehand.
    buildtools::Run RunInstalled(const QStringList& arguments, bool* pExitedWith1 = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(UserEnvironment());
        process.setWorkingDirectory(WorkFolder());
        process.start(Installed("bin/trevolan"), arguments);
        buildtools::Run run;
        // Also false when the program could not be started at all, so a missing executable ends
        // here with the same message.
        if (!process.waitForFinished(kRunMs)) {
            process.kill();
            process.waitForFinished();
            run.strOutput = "<the installed program did not end>";
            return run;
        }
        run.strOutput = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        run.bOk = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (pExitedWith1)
            *pExitedWith1 = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1;
        return run;
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_MACOS
        QSKIP("on macOS the install is the application bundle (tst_bundlelayout)");
#endif
        QVERIFY2(m_Dir.isValid(), qPrintable(m_Dir.errorString()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // cmake --install puts DESTDIR in front of the prefix: the files land in stage/usr while
        // the prefix itself stays /usr.
        environment.insert("DESTDIR", Stage());
        const buildtools::Run install =
            buildtools::RunTool(TREVOLAN_CMAKE_COMMAND, {"--install", TREVOLAN_BINARY_DIR, "--prefix", kPrefix},
                                m_Dir.path(), kInstallMs, environment);
        QVERIFY2(install.bOk, buildtools::Tail(install.strOutput).constData());
        // These folders lie beside the stage, not in it, and have to exist before the program is
        // started in them.
        QVERIFY(QDir().mkpath(Home()));
        QVERIFY(QDir().mkpath(WorkFolder()));
        QVERIFY(QDir().mkpath(m_Dir.filePath("runtime")));
        QFile::setPermissions(m_Dir.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Comes before the snapshot, since the permissions are part of it. Where the write bits do
        // not bind, as for root, the later comparison still finds a change.
        setWritable(Stage(), false);
        m_InstalledBefore = snapshot(Stage());
    }

    void cleanupTestCase()
    {
        // A folder without its write bit does not let its entries be deleted, so the temporary
        // folder could not be removed otherwise.
        if (m_Dir.isValid())
            setWritable(Stage(), true);
    }

    void installedTreeHoldsWhatShips()
    {
        QStringList expected{"bin/trevolan",
                             "share/applications/trevolan.desktop",
                             "share/metainfo/com.kestrova.trevolan.metainfo.xml",
                             "share/trevolan/dok/Manual.pdf", "share/trevolan/dok/Manual_de.pdf"};
        // Each file in dist is expected at the same relative path below share/trevolan, so a file
        // added there must be installed too. Hidden files are not listed here, but filesBelow
        // would report one that was installed.
        QDirIterator dist(TREVOLAN_SOURCE_DIR "/dist", QDir::Files, QDirIterator::Subdirectories);
        while (dist.hasNext())
            expected << "share/trevolan/" + QDir(TREVOLAN_SOURCE_DIR "/dist").relativeFilePath(dist.next());
        for (const QString& side : kIconSides)
            expected << "share/icons/hicolor/" + side + "x" + side + "/apps/trevolan.png";
        expected.sort();
        // Nothing writable, no marker that would make it portable, no settings of the build's own runs.
        QCOMPARE(filesBelow(Stage() + kPrefix), expected);
        // The same number of files in the whole stage as below the prefix means that nothing was
        // installed outside /usr.
        QCOMPARE(filesBelow(Stage()).size(), expected.size());

        QVERIFY(QFileInfo(Installed("bin/trevolan")).isExecutable());
        for (const QString& side : kIconSides) {
            // A missing or unreadable picture gives a null image of size 0x0 and fails the
            // comparison.
            const QImage icon(Installed("share/icons/hicolor/" + side + "x" + side + "/apps/trevolan.png"));
            QCOMPARE(icon.size(), QSize(side.toInt(), side.toInt()));
        }
    }

    void desktopEntryAndMetainfoAreValid()
    {
        const QString desktopValidator = QStandardPaths::findExecutable("desktop-file-validate");
        const QString appstream = QStandardPaths::findExecutable("appstreamcli");
        if (desktopValidator.isEmpty() || appstream.isEmpty())
            QSKIP("desktop-file-validate and appstreamcli (packages desktop-file-utils, appstream) are needed");
        const buildtools::Run desktop = buildtools::RunTool(
            desktopValidator, {Installed("share/applications/trevolan.desktop")}, m_Dir.path(), kRunMs);
        // The validator can print warnings and still end with 0, so its output has to be empty as
        // well.
        QVERIFY2(desktop.bOk && desktop.strOutput.trimmed().isEmpty(), buildtools::Tail(desktop.strOutput).constData());
        // The check stays offline, so the result does not hang on whether the addresses in the
        // file can be reached.
        const buildtools::Run metainfo = buildtools::RunTool(
            appstream, {"validate", "--no-net", Installed("share/metainfo/com.kestrova.trevolan.metainfo.xml")},
            m_Dir.path(), kRunMs);
        QVERIFY2(metainfo.bOk, buildtools::Tail(metainfo.strOutput).constData());
        const QByteArray entry = readAll(Installed("share/applications/trevolan.desktop"));
        // The line ends on both sides make these whole lines: an Exec with arguments, or a
        // TryExec, would not match.
        QVERIFY(entry.contains("\nExec=trevolan\n") && entry.contains("\nIcon=trevolan\n"));
        // The closing bracket is left out so that further attributes may follow the version.
        QVERIFY(readAll(Installed("share/metainfo/com.kestrova.trevolan.metainfo.xml"))
                    .contains("<release version=\"" TREVOLAN_VERSION "\""));
    }

    void runsReadOnlyAndWritesOnlyIntoTheHome()
    {
        // The user's settings are in the data folder: a ticked product of a simulator folder in the home.
        const QString sim = Home() + "/X-Plane 11";
        QVERIFY(QDir().mkpath(sim + "/X-Plane.app"));
        // The source of the installed cycle 1801 that the list is expected to report below.
        QVERIFY(writeAll(sim + "/Custom Data/cycle_info.txt",
                         "AIRAC cycle    : 1801\nRevision       : 2\nValid (from/to): 04/JAN/2018 - 01/FEB/2018\n"));
        // Written before the first run. It ties the category to the simulator folder and sets the
        // product's update flag, which must come back as "ticked" in the list.
        QVERIFY(writeAll(DataFolder() + "/prop_ini.xml",
                         "<?xml version=\"1.0\"?><data><products><name>X-Plane 11 Default Data</name>"
                         "<update>true</update></products><categories><name>X-Plane 11</name><path>" +
                             sim.toUtf8() + "</path></categories></data>"));

        // It reads its catalogue from the installed tree.
        const buildtools::Run list = RunInstalled({"--list", "--json"});
        QVERIFY2(list.bOk, buildtools::Tail(list.strOutput).constData());
        // Output that is no valid JSON gives an empty array and fails at the next check, which
        // then shows the output.
        const QJsonArray products = QJsonDocument::fromJson(list.strOutput.toUtf8()).array();
        QVERIFY2(products.size() >= 8, buildtools::Tail(list.strOutput).constData());
        bool bFound = false;
        for (const QJsonValue& value : products) {
            const QJsonObject product = value.toObject();
            if (product.value("name").toString() == "X-Plane 11 Default Data") {
                bFound = true;
                QCOMPARE(product.value("installedCycle").toString(), QString("1801"));
                QCOMPARE(product.value("ticked").toBool(), true);
            }
        }
        // Without this a list lacking the product would pass, because the comparisons in the loop
        // would never run.
        QVERIFY(bFound);

        // A command that writes: its logs go to the data folder (it fails: no server is configured).
        bool bExitedWith1 = false;
        // Exit code 1 is asked for, not just any failure, so a crash or a timeout does not pass as
        // the expected error.
        const buildtools::Run check = RunInstalled({"--check"}, &bExitedWith1);
        QVERIFY2(bExitedWith1, buildtools::Tail(check.strOutput).constData());
        QVERIFY(readAll(DataFolder() + "/log/log_commandline.txt").contains("Command line: --check"));

        // The window: it starts, takes its lock in the data folder and reaches the dataset check.
        QProcess window;
        window.setProcessEnvironment(UserEnvironment());
        window.setWorkingDirectory(WorkFolder());
        window.start(Installed("bin/trevolan"), QStringList());
        QVERIFY(window.waitForStarted(kRunMs));
        // Reads the log again and again until the text appears, as the window writes it while this
        // test waits.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(DataFolder() + "/log/log_datamodel.txt").contains("InitDSVersion"),
                                 kRunMs);
        // Checked while the program is still running, since the lock belongs to a running window.
        QVERIFY(QFile::exists(DataFolder() + "/trevolan.lock"));
        QVERIFY(QFileInfo(DataFolder() + "/downloads").isDir());
        // Ends the window without an orderly shutdown. The wait makes sure that the process is
        // gone before the folders are compared.
        window.kill();
        window.waitForFinished();

        // Stands after all three runs, so one comparison covers the list, the check and the
        // window.
        QCOMPARE(snapshot(Stage()), m_InstalledBefore);
        QVERIFY2(QDir(WorkFolder()).isEmpty(), "nothing is written into the working folder");
        const QStringList homeEntries =
            QDir(Home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The exact list, in entryList's order by name, also rules out further folders such as
        // .config or .cache in the home.
        QCOMPARE(homeEntries, (QStringList{".local", "X-Plane 11"}));
        QCOMPARE(QDir(Home() + "/.local").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"share"});
        QCOMPARE(QDir(Home() + "/.local/share").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Trevolan"});
    }
};

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installedprogram.moc"
