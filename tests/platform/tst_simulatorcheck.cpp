/*
 * Runs the simulator checks with the platform passed in as an argument, so one machine exercises
 * the macOS, Linux and Windows rules alike. Each _data slot declares columns and fills rows, and
 * Qt Test then calls the slot of the same name once per row, where QFETCH reads the values back by
 * column name. The HoldsXPlane tests work on real entries in a temporary directory, while the
 * install list test only compares path strings.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/CSimulatorCheck.h"

using Platform = CSimulatorCheck::EPlatform;
// Test columns are stored by meta type, so the enum is declared as one before addColumn<Platform>
// and QFETCH(Platform, ...) use it. The alias names the same type and needs no declaration of its
// own.
Q_DECLARE_METATYPE(CSimulatorCheck::EPlatform)

// Every system's rule for an X-Plane folder, checked here whatever system the tests run on.
class TestSimulatorCheck : public QObject
{
    Q_OBJECT

private slots:
    void holdsXPlane_data()
    {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("valid");

        // Twelve rows per platform, 36 in all. The system name in front of each row name keeps the
        // names distinct and shows in a failure which rule broke.
        for (Platform platform : {Platform::MacOS, Platform::Linux, Platform::Windows}) {
            const QString system = platform == Platform::MacOS   ? "macOS"
                                   : platform == Platform::Linux ? "Linux"
                                                                 : "Windows";
            // The returned byte array lives until the end of the newRow statement that calls
            // constData() on it, and newRow copies the name, so no pointer is left dangling.
            const auto row = [&system](const char* what) { return (system + ": " + what).toUtf8(); };
            // The bundle counts everywhere, so folders and tests made for macOS keep working.
            QTest::newRow(row("bundle folder").constData())
                << platform << QStringList() << QStringList{"X-Plane.app"} << true;
            QTest::newRow(row("bundle as a file, other capitals").constData())
                << platform << QStringList{"x-plane.APP"} << QStringList() << true;
            // The whole name has to match: an entry that merely ends in "X-Plane.app" does not
            // count.
            QTest::newRow(row("hidden bundle").constData())
                << platform << QStringList() << QStringList{".X-Plane.app"} << false;
            // Only direct entries of the folder count, not those of its subfolders.
            QTest::newRow(row("bundle one level down").constData())
                << platform << QStringList() << QStringList{"Sub/X-Plane.app"} << false;
            QTest::newRow(row("nothing of X-Plane").constData())
                << platform << QStringList{"Readme.txt"} << QStringList{"Custom Data"} << false;
            // The expected value is worked out from the platform: the same file gives true in the
            // Linux row and false in the macOS and Windows rows.
            QTest::newRow(row("Linux program").constData()) << platform << QStringList{"X-Plane-x86_64"}
                                                            << QStringList() << (platform == Platform::Linux);
            QTest::newRow(row("Linux program, short name").constData())
                << platform << QStringList{"X-Plane"} << QStringList() << (platform == Platform::Linux);
            QTest::newRow(row("Linux program, other capitals").constData())
                << platform << QStringList{"x-plane-X86_64"} << QStringList()
                << (platform == Platform::Linux);
            // A program must be a file, unlike the bundle, which counts as a file or as a folder.
            QTest::newRow(row("a folder named like the Linux program").constData())
                << platform << QStringList() << QStringList{"X-Plane"} << false;
            QTest::newRow(row("Windows program").constData())
                << platform << QStringList{"X-Plane.exe"} << QStringList() << (platform == Platform::Windows);
            QTest::newRow(row("Windows program in capitals").constData())
                << platform << QStringList{"X-PLANE.EXE"} << QStringList() << (platform == Platform::Windows);
            QTest::newRow(row("a folder named like the Windows program").constData())
                << platform << QStringList() << QStringList{"X-Plane.exe"} << false;
        }
    }

    void holdsXPlane()
    {
        QFETCH(Platform, platform);
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(bool, valid);

        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        // mkpath also makes missing parents, which the row with "Sub/X-Plane.app" needs.
        for (const QString& folder : folders)
            QVERIFY(QDir(dir.path()).mkpath(folder));
        // Opening for writing creates an empty file, and the destructor closes it at the end of
        // each pass. The name alone must therefore be enough for a match.
        for (const QString& file : files) {
            QFile program(dir.filePath(file));
            QVERIFY(program.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CSimulatorCheck::HoldsXPlane(dir.path(), platform), valid);
    }

    // A folder that is not there, or no folder at all, never holds the simulator, on any system.
    void missingOrEmptyFolder()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        QVERIFY(QDir(dir.path()).mkdir("X-Plane.app"));
        // QDir takes an empty path as the current directory. Making a folder that does hold
        // X-Plane.app current means that an empty argument resolved that way would return true and
        // fail the test.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        for (Platform platform : {Platform::MacOS, Platform::Linux, Platform::Windows}) {
            QVERIFY(!CSimulatorCheck::HoldsXPlane(QString(), platform));
            QVERIFY(!CSimulatorCheck::HoldsXPlane(dir.filePath("gone"), platform));
            // The parent is a real bundle here, but the folder asked about does not exist.
            QVERIFY(!CSimulatorCheck::HoldsXPlane(dir.filePath("X-Plane.app/missing"), platform));
        }
        // Leaves the temporary folder before its destructor deletes it. Windows does not remove a
        // directory that is some process's current one, and later tests would otherwise start in a
        // folder that is gone.
        QDir::setCurrent(previous);
    }

    void installListFolder_data()
    {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QString>("folder");
        QTest::newRow("macOS") << Platform::MacOS << "/Users/pilot/Library/Preferences";
        QTest::newRow("Linux") << Platform::Linux << "/Users/pilot/.x-plane";
        QTest::newRow("Windows") << Platform::Windows << "C:/Users/pilot/AppData/Local";
    }

    // Both base paths are passed for every platform. The macOS and Linux rows expect a folder
    // below the first one, and the Windows row expects the second one unchanged.
    void installListFolder()
    {
        QFETCH(Platform, platform);
        QFETCH(QString, folder);
        QCOMPARE(CSimulatorCheck::InstallListFolder(platform, "/Users/pilot", "C:/Users/pilot/AppData/Local"),
                 folder);
    }
};

QTEST_GUILESS_MAIN(TestSimulatorCheck)
#include "tst_simulatorcheck.moc"
