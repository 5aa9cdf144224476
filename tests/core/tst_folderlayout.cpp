// Where the program keeps its files: the portable layout (everything in the program folder) and the
// installed one (shipped files beside the executable's prefix, what is written in the user's data
// folder), the first start that takes the settings over, and restore defaults and the local backup
// archive on the installed places. The home and data folders are temporary ones.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CDataFolder.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "core/CMyLog.h"
#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "tests/support/ModelFileSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "ui/wdgBackupLocal.h"

namespace {
const QByteArray kCatalogue =
    "<?xml version=\"1.0\"?><data><App><DSAutoUpdate>0</DSAutoUpdate>"
    "<TrevolanAutoUpdate>0</TrevolanAutoUpdate></App>"
    "<categories><name>X-Plane 11</name></categories>"
    "<products><name>Alpha</name><dataset>d</dataset><category>X-Plane 11</category>"
    "</products><datasets><name>d</name></datasets></data>";
const QByteArray kOldProperties =
    "<?xml version=\"1.0\"?><data><kvnav_account><Email>old@example.com</Email></kvnav_account></data>";

// Sets an environment variable for the lifetime of the object (unset with a null value).
class ScopedVariable
{
public:
    // The old value is read in the initialiser list, before Set changes the variable. qgetenv
    // gives a null array for a variable that is not set, so the destructor then unsets it again
    // instead of leaving an empty one behind.
    ScopedVariable(const char* name, const QByteArray& value) : m_pName(name), m_baOld(qgetenv(name))
    {
        Set(value);
    }
    ~ScopedVariable() { Set(m_baOld); }
    // A copy would restore the variable a second time when it is destroyed, possibly over a value
    // set in the meantime.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const QByteArray& value)
    {
        // Tests for null and not for empty: an empty but non-null value goes to qputenv, and only
        // a null one removes the variable.
        if (value.isNull())
            qunsetenv(m_pName);
        else
            qputenv(m_pName, value);
    }
    // Only the pointer is kept, so the name must outlive the object. The callers here pass string
    // literals.
    const char* m_pName;
    QByteArray m_baOld;
};

// An installed tree in a temporary folder, laid out as `cmake --install` lays it (prefix/bin/trevolan,
// prefix/share/trevolan/…), with a home of its own; the program folder is prefix/bin.
class InstalledTree
{
public:
    // Builds the folders and points the program path at usr/bin, but does not decide the layout. A
    // test first puts in place what the decision depends on, such as the portable marker or its
    // permissions, and then calls DecideLayout itself.
    InstalledTree()
        : m_Home("HOME", m_Root.filePath("home").toUtf8()), m_DataHome("XDG_DATA_HOME", QByteArray()),
          m_ConfigHome("XDG_CONFIG_HOME", m_Root.filePath("home/.config").toUtf8())
    {
        QDir().mkpath(ProgramFolder());
        QDir().mkpath(m_Root.filePath("home"));
        Application::st_strAppPath = ProgramFolder();
    }

    bool isValid() const { return m_Root.isValid(); }
    QString ProgramFolder() const { return m_Root.filePath("usr/bin"); }
    // An empty argument leaves a trailing slash, as in usr/share/trevolan/, so a caller that wants
    // the folder itself has to clean the path.
    QString Shipped(const QString& relative) const
    {
        return m_Root.filePath("usr/share/trevolan/" + relative);
    }
    // Gives the place that applies while XDG_DATA_HOME is unset, as the constructor leaves it.
    // Without an argument the result is the folder itself, with no trailing slash.
    QString Data(const QString& relative = QString()) const
    {
        return m_Root.filePath("home/.local/share/Trevolan") + (relative.isEmpty() ? "" : "/" + relative);
    }
    TestProgramFolder& Root() { return m_Root; }

private:
    // Must stay the first member: the variables below ask it for their paths while they are
    // constructed. It is also destroyed last, after they have put the environment back.
    TestProgramFolder m_Root;
    ScopedVariable m_Home;
    ScopedVariable m_DataHome;
    // On Linux QStandardPaths looks up the documents folder in user-dirs.dirs below the
    // configuration folder. Without this variable, a setting of the account that runs the test
    // could lead the documents folder out of the temporary home.
    ScopedVariable m_ConfigHome;
};

// A file that cannot be opened gives the same empty array as an empty file, so comparing with
// non-empty bytes also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders and replaces old content. The result of mkpath needs no check,
// since open fails if the folder is not there. True means that the full number of bytes was
// accepted.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs `action` inside the application's event loop and returns the code the loop ended with.
int exitCodeOf(const std::function<void()>& action)
{
    // The action is queued and not called directly, because QCoreApplication::exit has no effect
    // before the loop runs; an exit requested by the action would be lost and exec would go on
    // waiting.
    QTimer::singleShot(0, QCoreApplication::instance(), action);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    // If the action does not end the loop within five seconds, the loop ends with -1, so the
    // comparison in the test fails instead of the run hanging.
    bound.start(5000);
    return QCoreApplication::exec();
}
} // namespace

class TestFolderLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Recording stays on for the whole class, and cleanup takes the records after each test so
        // that none are carried into the next one.
        CMessageBox::SetRecording(true);
        Application::setApplicationVersionEx("1.4.0.2");
    }
    void cleanup() { CMessageBox::TakeRecords(); }

    void portableKeepsEverythingInTheProgramFolder_data()
    {
        QTest::addColumn<bool>("decide");
        // This row makes no call to DecideLayout, so it shows that a program folder that was
        // merely set counts as portable without any decision.
        QTest::newRow("program folder set, as tests set it") << false;
        QTest::newRow("writable program folder with the marker") << true;
    }

    void portableKeepsEverythingInTheProgramFolder()
    {
        QFETCH(bool, decide);
        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QVERIFY(folder.write(CFolderLayout::PortableMarkerName(), ""));
        if (decide)
            CFolderLayout::DecideLayout();
        const QString root = folder.path();
        QVERIFY(CFolderLayout::IsPortable());
        QCOMPARE(CFolderLayout::ShippedFolder(), root);
        QCOMPARE(CFolderLayout::DataFolder(), root);
        QCOMPARE(CFolderLayout::BinFile("base_ini.xml"), root + "/bin/base_ini.xml");
        QCOMPARE(CFolderLayout::DokFile("Manual.pdf"), root + "/dok/Manual.pdf");
        QCOMPARE(CFolderLayout::SettingsFile("prop_ini.xml"), root + "/bin/prop_ini.xml");
        QCOMPARE(CFolderLayout::LogFolder(), root + "/log");
        QCOMPARE(CFolderLayout::DatasetStoreFolder(), root + "/downloads/TrevolanCycle");
        QCOMPARE(CFolderLayout::ProgramUpdateFolder(), root + "/downloads/update");
        // Nothing to prepare: the program folder is the data folder.
        CDataFolder::Prepare();
        QVERIFY(CDataFolder::TakeStartNotes().isEmpty());
    }

    // Compares each path with the tree's own idea of it: shipped files below usr/share/trevolan,
    // written ones below the home. The settings lose their bin level here: prop_ini.xml lies
    // directly in the data folder, while the portable layout keeps it in bin.
    void installedSplitsShippedAndWritten()
    {
        InstalledTree tree;
        QVERIFY(tree.isValid());
        CFolderLayout::DecideLayout();
        QCOMPARE(CFolderLayout::Layout(), CFolderLayout::ELayout::Installed);
        QCOMPARE(CFolderLayout::ShippedFolder(), QDir::cleanPath(tree.Shipped("")));
        QCOMPARE(CFolderLayout::BinFile("base_ini.xml"), tree.Shipped("bin/base_ini.xml"));
        QCOMPARE(CFolderLayout::BinFile("deploy.ini"), tree.Shipped("bin/deploy.ini"));
        QCOMPARE(CFolderLayout::DokFile("Manual.pdf"), tree.Shipped("dok/Manual.pdf"));
        QCOMPARE(CFolderLayout::DataFolder(), tree.Data());
        QCOMPARE(CFolderLayout::SettingsFile("prop_ini.xml"), tree.Data("prop_ini.xml"));
        QCOMPARE(CFolderLayout::LogFolder(), tree.Data("log"));
        QCOMPARE(CFolderLayout::PreviousLogFolder(), tree.Data("log/previous"));
        QCOMPARE(CFolderLayout::DatasetStoreFolder(), tree.Data("downloads/TrevolanCycle"));
        QCOMPARE(CFolderLayout::TempFolder(), tree.Data("downloads/temp"));
        QCOMPARE(CFolderLayout::ProgramUpdateFolder(), tree.Data("downloads/update"));

        // The decision holds for the folder it was made for: a folder set afterwards is portable.
        {
            TestProgramFolder other;
            QVERIFY(CFolderLayout::IsPortable());
            QCOMPARE(CFolderLayout::DataFolder(), other.path());
        }
        // Setting the first folder again must bring its installed layout back without a second
        // DecideLayout, so the stay in the other folder may not have erased the decision.
        Application::st_strAppPath = tree.ProgramFolder();
        QVERIFY(!CFolderLayout::IsPortable());
    }

    void userDataFolderFollowsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("expected");
        // The temporary folder is not known when the rows are built, so @home@ and @root@ stand
        // for it and the test function fills them in.
        QTest::newRow("XDG_DATA_HOME unset") << QByteArray() << "@home@/.local/share/Trevolan";
        QTest::newRow("XDG_DATA_HOME absolute") << QByteArray("@root@/xdg") << "@root@/xdg/Trevolan";
        QTest::newRow("XDG_DATA_HOME relative is ignored")
            << QByteArray("relative/data") << "@home@/.local/share/Trevolan";
    }

    void userDataFolderFollowsTheEnvironment()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        InstalledTree tree;
        const QString root = tree.Root().path();
        // The null array of the first row has nothing to replace and stays null, which makes
        // ScopedVariable unset the variable.
        dataHome.replace("@root@", root.toUtf8());
        // Declared after the tree and so undone before it: this one puts back the unset state the
        // tree made, then the tree puts back the value from before the test.
        ScopedVariable variable("XDG_DATA_HOME", dataHome);
        expected.replace("@home@", root + "/home").replace("@root@", root);
        // Asked before DecideLayout, so this answer must come from the environment alone. The
        // check of DataFolder after the decision then shows that the installed layout uses the
        // same folder.
        QCOMPARE(CFolderLayout::UserDataFolder(), expected);
        CFolderLayout::DecideLayout();
        QCOMPARE(CFolderLayout::DataFolder(), expected);
    }

    void readOnlyPortableFolderWritesIntoTheHome()
    {
        InstalledTree tree;
        QVERIFY(writeAll(tree.ProgramFolder() + "/" + CFolderLayout::PortableMarkerName(), ""));
        // The marker has to be written before this, since no file can be added once write
        // permission is gone. The marker alone would make the folder portable; the missing
        // permission must prevent it.
        QVERIFY(QFile::setPermissions(tree.ProgramFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root may write whatever the permission bits say. This has to be measured while the
        // permission is still removed, or the answer would always be yes.
        const bool bStillWritable = QFileInfo(tree.ProgramFolder()).isWritable();
        CFolderLayout::DecideLayout();
        // The result is kept in a variable and the permission is given back before anything is
        // checked. QVERIFY and QSKIP return from the test at once, and a folder left read-only
        // could hinder the removal of the temporary tree.
        const bool bPortable = CFolderLayout::IsPortable();
        QFile::setPermissions(tree.ProgramFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (bStillWritable)
            QSKIP("a folder without write permission is still writable for root");
        QVERIFY(!bPortable);
        // A portable folder on a read-only medium: its shipped files beside it, its writes in the home.
        QCOMPARE(CFolderLayout::BinFile("base_ini.xml"), tree.ProgramFolder() + "/bin/base_ini.xml");
        // The two halves are decided separately: the shipped files are expected below the program
        // folder and not in usr/share/trevolan, while the data folder is the same as for an
        // installed program.
        QCOMPARE(CFolderLayout::DataFolder(), tree.Data());
    }

    void firstStartTakesTheSettingsOverOnce()
    {
        InstalledTree tree;
        QVERIFY(writeAll(tree.Shipped("bin/base_ini.xml"), kCatalogue));
        // The old settings lie where a portable program keeps them, in the bin folder below the
        // program folder, here usr/bin/bin/prop_ini.xml.
        const QString oldProperties = tree.ProgramFolder() + "/bin/prop_ini.xml";
        QVERIFY(writeAll(oldProperties, kOldProperties));
        // QFile::copy passes the permissions of the source on to the copy. With a read-only
        // source, the later check of WriteOwner fails unless Prepare makes the user's copy
        // writable.
        QVERIFY(QFile::setPermissions(oldProperties, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        CFolderLayout::DecideLayout();

        CDataFolder::Prepare();
        QVERIFY(QFileInfo(tree.Data()).isDir());
        QCOMPARE(readAll(tree.Data("prop_ini.xml")), kOldProperties);
        QVERIFY2(QFileInfo(tree.Data("prop_ini.xml")).permissions() & QFileDevice::WriteOwner,
                 "the user's copy can be written");
        {
            // The block bounds the first run: its model is gone before the second start is played
            // through below.
            CDataModel model;
            modelfiles::readFiles(model);
            QCOMPARE(model.m_strEmail, QString("old@example.com"));
            // The test has not taken the start notes itself, so the note about the copy must have
            // reached the log while the model was loaded.
            const QString log = QString::fromLatin1(readAll(tree.Data("log/log_datamodel.txt")));
            QVERIFY2(log.contains("# prop_ini.xml copied from the program folder: " + oldProperties + " to " +
                                  tree.Data("prop_ini.xml")),
                     qPrintable(log));
            QVERIFY2(!QFile::exists(tree.ProgramFolder() + "/log"), "nothing is written beside the program");

            // Restore defaults deletes the user's file, not the one in the program folder.
            QCOMPARE(exitCodeOf([&model] { model.RestoreTVLDefaultSettings(); }), kRestartExitCode);
            QVERIFY(!QFile::exists(tree.Data("prop_ini.xml")));
            QCOMPARE(readAll(oldProperties), kOldProperties);
        }
        // The restarted program comes up with the catalogue's defaults: nothing is taken over again.
        CDataFolder::Prepare();
        QVERIFY(CDataFolder::TakeStartNotes().isEmpty());
        CDataModel restarted;
        modelfiles::readFiles(restarted);
        QVERIFY(restarted.m_strEmail.isEmpty());
        // Saving must create the user's file anew in the data folder; the old file beside the
        // program keeps its bytes.
        QVERIFY(restarted.Save());
        QVERIFY(QFile::exists(tree.Data("prop_ini.xml")));
        QCOMPARE(readAll(oldProperties), kOldProperties);
        const QString log = QString::fromLatin1(readAll(tree.Data("log/log_datamodel.txt")));
        // The first run's log did contain the note about the copy, so its absence also shows that
        // the second model began the log file anew.
        QVERIFY2(!log.contains("copied"), qPrintable(log));
    }

    void firstStartWithoutOldSettings()
    {
        InstalledTree tree;
        CFolderLayout::DecideLayout();
        CDataFolder::Prepare();
        // The whole list is compared, so a further note, for instance about a copied file, would
        // fail here too. The empty folder on the next line shows that Prepare creates no
        // subfolders in advance.
        QCOMPARE(CDataFolder::TakeStartNotes(), QStringList{"# Data folder " + tree.Data() + " created"});
        QVERIFY(QDir(tree.Data()).isEmpty());
        // The data folder is the one the lock and the logs go to.
        CMyLog log;
        log.m_strFileName = "probe.txt";
        log.WriteString("Init", true);
        QVERIFY(QFile::exists(tree.Data("log/probe.txt")));
    }

    void localBackupArchiveUsesTheDataFolder()
    {
        InstalledTree tree;
        CFolderLayout::DecideLayout();
        CDataFolder::Prepare();
        CDataFolder::TakeStartNotes();
        // The store needs its version list and one archive; d.zip serves as the probe that is
        // looked for after the round trip.
        QVERIFY(writeAll(tree.Data("downloads/TrevolanCycle/versionList.txt"), "Revision: 2\n1905\n"));
        QVERIFY(writeAll(tree.Data("downloads/TrevolanCycle/d.zip"), "archive"));
        QCOMPARE(wdgBackupLocal::ArchiveStartFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(wdgBackupLocal::ArchiveStartFolder().startsWith(tree.Root().filePath("home")));

        CDSVersion engine;
        engine.InitDownloadDirectory();
        QCOMPARE(engine.m_strDatasetDir, tree.Data("downloads/TrevolanCycle"));
        // The test puts the name together itself from the cycle 1905 and the revision 2 of the
        // list above. CreateBackup gets a full path, whose folder has to exist first.
        const QString archive = tree.Root().filePath("home/Documents/Trevolan_1905_2.zip");
        QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
        // The spy has to be connected before the backup starts, or a quick signal would be missed.
        // wait() counts only signals that arrive after it was called, so the test relies on the
        // packing finishing after CreateBackup has returned.
        QSignalSpy packed(&engine, &CDSVersion::SignalZipBackProcessFinished);
        QVERIFY(engine.CreateBackup(archive));
        QVERIFY(packed.wait(20000));
        QCOMPARE(packed.at(0).at(0).toBool(), true);

        // With the whole store gone, d.zip can only come back out of the archive, and loading has
        // to create the folder again.
        QVERIFY(QDir(tree.Data("downloads/TrevolanCycle")).removeRecursively());
        QSignalSpy loaded(&engine, &CDSVersion::SignalUnZipBackProcessFinished);
        QVERIFY(engine.LoadBackup(archive));
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(readAll(tree.Data("downloads/TrevolanCycle/d.zip")), QByteArray("archive"));
        QVERIFY2(!QFile::exists(tree.ProgramFolder() + "/downloads"),
                 "nothing is written beside the program");
    }
};

QTEST_MAIN(TestFolderLayout)
#include "tst_folderlayout.moc"
