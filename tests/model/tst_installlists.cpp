/*
 * Writes X-Plane install lists and makes simulator folders below a temporary program folder, then
 * checks three stages that build on each other. ParseFolders() turns the bytes of a list into
 * paths, ValidInstalls() keeps those that hold the simulator, and OfferedInstall() and
 * FillEmptyFolders() decide what a category gets from them. The last test runs the same search
 * through CDataModel::Init() with settings files in place. Lists and settings must be written
 * before the call under test, because the results are expected from what lies on disk.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/CMyLog.h"
#include "model/CCategory.h"
#include "model/CCategoryList.h"
#include "model/CDataModel.h"
#include "model/CSimulatorDiscovery.h"
#include "model/CXPlaneInstallList.h"
#include "tests/support/TestProgramFolder.h"

namespace {
// Simulator folders of the fixture, below "sims/": A, B and "Flugsimulator Ü" hold the simulator,
// NoSim is a plain folder, Missing is never made.
const QStringList kSimulators = {"A", "B", "Flugsimulator Ü"};
} // namespace

// X-Plane's install lists and what is found in them, against real lists and folders below the test's
// own home.
class TestInstallLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_pFolder;

    QString sims() const { return m_pFolder->filePath("sims"); }

    // Writes the list of `version`; "$S" stands for the simulators' folder.
    void writeList(int version, const QString& text)
    {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QVERIFY(QDir().mkpath(CXPlaneInstallList::ListFolder()));
        QFile file(CXPlaneInstallList::ListPath(version));
        // Truncating matters where a test writes the same list twice, as fillsOnlyEmptyFolders()
        // does for version 10: nothing of a longer old list may remain.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Works on a copy because text is const. The file is opened without text mode, so LF and
        // CR LF reach the disk exactly as a row gives them.
        const QByteArray bytes = QString(text).replace("$S", sims()).toUtf8();
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Keeps the order of the names, which the comparisons rely on. No names give an empty list,
    // the expected value where no install is found.
    QStringList inSims(const QStringList& names) const
    {
        QStringList paths;
        for (const QString& name : names)
            paths << sims() + "/" + name;
        return paths;
    }

    QString logText(const QString& name) const { return QString::fromLatin1(m_pFolder->read("log/" + name)); }

private slots:
    void init()
    {
        // A fresh folder for each test and each data row, so a list written by one row cannot be
        // found by the next.
        m_pFolder = std::make_unique<TestProgramFolder>();
        QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
        // The X-Plane.app entry is what makes a folder pass as an install. NoSim below exists and
        // has content but lacks it.
        for (const QString& name : kSimulators)
            QVERIFY(QDir().mkpath(sims() + "/" + name + "/X-Plane.app"));
        QVERIFY(QDir().mkpath(sims() + "/NoSim/Custom Data"));
    }

    void cleanup() { m_pFolder.reset(); }

    // The lists lie where X-Plane's installer keeps them, below the home the seam names.
    void listsLieBelowTheHomeNamed()
    {
        // The added slash makes sure the match ends at a folder name; without it a neighbour such
        // as "home2" would pass too.
        QVERIFY(CXPlaneInstallList::ListFolder().startsWith(m_pFolder->filePath("home") + "/"));
        QCOMPARE(CXPlaneInstallList::FileName(12), QString("x-plane_install_12.txt"));
        QCOMPARE(CXPlaneInstallList::ListPath(11),
                 CXPlaneInstallList::ListFolder() + "/x-plane_install_11.txt");
    }

    void parseFolders_data()
    {
        // These rows test the text alone: the /Sims folders need not exist, since checking the
        // disk is left to ValidInstalls().
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("LF") << QByteArray("/Sims/A\n/Sims/B\n") << QStringList{"/Sims/A", "/Sims/B"};
        // The last entry counts even without a line end, and the CR must not stay on the path.
        QTest::newRow("CR LF, no final line end")
            << QByteArray("/Sims/A\r\n/Sims/B") << QStringList{"/Sims/A", "/Sims/B"};
        // A line of spaces is as blank as an empty one, and neither leaves an empty path in the
        // result.
        QTest::newRow("blank lines") << QByteArray("\n\r\n/Sims/A\n   \n\n/Sims/B\n\n")
                                     << QStringList{"/Sims/A", "/Sims/B"};
        QTest::newRow("trailing slash")
            << QByteArray("/Sims/X-Plane 12/\r\n") << QStringList{"/Sims/X-Plane 12"};
        // Paths are compared once tidied: "/Sims/A/" and "/Sims//A" both become "/Sims/A". The
        // first occurrence sets the position, so A stays ahead of B although it is listed again at
        // the end.
        QTest::newRow("duplicates") << QByteArray("/Sims/A\n/Sims/A/\n/Sims//A\r\n/Sims/B\n/Sims/A\n")
                                    << QStringList{"/Sims/A", "/Sims/B"};
        // The list is read as UTF-8, and the trailing slash is removed here as well.
        QTest::newRow("non-ASCII names") << QByteArray("/Users/jörg/Flugsimulator Ü/\n")
                                         << QStringList{QString::fromUtf8("/Users/jörg/Flugsimulator Ü")};
        // The three mark bytes must be dropped, or they would become part of the first path. The
        // hex escape ends at the slash, which is not a hex digit.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF/Sims/A\n") << QStringList{"/Sims/A"};
        QTest::newRow("empty list") << QByteArray() << QStringList();
    }

    void parseFolders()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, folders);
        QCOMPARE(CXPlaneInstallList::ParseFolders(content), folders);
    }

    void validInstalls_data()
    {
        // The first two columns are the list texts for versions 12 and 11. The installs column
        // holds bare folder names, which inSims() turns into full paths.
        QTest::addColumn<QString>("list12");
        QTest::addColumn<QString>("list11");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("installs");
        QTest::newRow("one install") << "$S/A\n"
                                     << ""
                                     << "X-Plane 12" << QStringList{"A"};
        QTest::newRow("CR LF and trailing slash") << "$S/A/\r\n"
                                                  << ""
                                                  << "X-Plane 12" << QStringList{"A"};
        // An entry that fails the check is skipped without ending the search, so B after it is
        // still found.
        QTest::newRow("missing folder left out") << "$S/Missing\n$S/B\n"
                                                 << ""
                                                 << "X-Plane 12" << QStringList{"B"};
        QTest::newRow("folder without the simulator left out") << "$S/NoSim\r\n$S/A\r\n"
                                                               << ""
                                                               << "X-Plane 12" << QStringList{"A"};
        QTest::newRow("duplicates once") << "$S/A\n$S/A/\n\n$S/A\n"
                                         << ""
                                         << "X-Plane 12" << QStringList{"A"};
        // B comes before A, which shows that the result follows the list and is not sorted by
        // name.
        QTest::newRow("several installs, in list order") << "$S/B\n$S/NoSim\n$S/A\n"
                                                         << ""
                                                         << "X-Plane 12" << QStringList{"B", "A"};
        QTest::newRow("non-ASCII name") << "$S/Flugsimulator Ü/\n"
                                        << ""
                                        << "X-Plane 12" << QStringList{"Flugsimulator Ü"};
        // This row and the next use the same two lists and differ only in the category, whose
        // version selects the file to read.
        QTest::newRow("11 beside 12: the 12 list") << "$S/A\n"
                                                   << "$S/B\n"
                                                   << "X-Plane 12" << QStringList{"A"};
        QTest::newRow("11 beside 12: the 11 list") << "$S/A\n"
                                                   << "$S/B\n"
                                                   << "X-Plane 11" << QStringList{"B"};
        // No file is written for version 10, and a list for another version is not used in its
        // place.
        QTest::newRow("no list for the version") << "$S/A\n"
                                                 << ""
                                                 << "X-Plane 10" << QStringList();
        // A category that is not an X-Plane version finds nothing, even with two usable lists
        // present.
        QTest::newRow("not an X-Plane category") << "$S/A\n"
                                                 << "$S/B\n"
                                                 << "FSX" << QStringList();
    }

    void validInstalls()
    {
        QFETCH(QString, list12);
        QFETCH(QString, list11);
        QFETCH(QString, category);
        QFETCH(QStringList, installs);
        writeList(12, list12);
        // An empty column means that the file is not made at all, as opposed to a file without
        // entries. The 12 list is written in every row.
        if (!list11.isEmpty())
            writeList(11, list11);
        QCOMPARE(CSimulatorDiscovery::ValidInstalls(CCategory(category)), inSims(installs));
    }

    // Only a folder that is set and fails the check gets an install offered in its place.
    void offeredInstall()
    {
        writeList(12, "$S/NoSim\n$S/B\n$S/A\n");
        CCategory category("X-Plane 12");
        // Holds B, then A: NoSim fails the check, so B is the first valid install.
        const QStringList installs = CSimulatorDiscovery::ValidInstalls(category);
        // The category has no folder yet, so there is nothing to replace and the answer is an
        // empty string.
        QCOMPARE(CSimulatorDiscovery::OfferedInstall(category, installs), QString());
        category.m_strPath = sims() + "/A";
        QCOMPARE(CSimulatorDiscovery::OfferedInstall(category, installs), QString());
        // This folder was never made, so it fails the check and the first install, B, is offered.
        // The category itself is not changed; the result is only a suggestion.
        category.m_strPath = sims() + "/Moved away";
        QCOMPARE(CSimulatorDiscovery::OfferedInstall(category, installs), sims() + "/B");
        // The same failing folder with no installs to choose from also gives an empty string.
        QCOMPARE(CSimulatorDiscovery::OfferedInstall(category, QStringList()), QString());
    }

    // Empty X-Plane folders get the first valid install; a folder the user set stays, valid or not.
    void fillsOnlyEmptyFolders()
    {
        // The first entry does not exist, so "first valid" must mean A here and not the first
        // line.
        writeList(12, "$S/Missing\n$S/A\n$S/B\n");
        writeList(11, "$S/B\n");
        writeList(10, "$S/A\n");
        CCategoryList categories;
        for (const char* name : {"All", "X-Plane 12", "X-Plane 11", "X-Plane 10", "FSX"})
            categories.Add(name);
        // NoSim would fail the check, and the 11 list names a valid B. Keeping NoSim shows that
        // only emptiness counts. X-Plane 10 covers the other case, a valid folder that differs
        // from the one listed.
        const QString own = sims() + "/NoSim";
        categories.GetByName("X-Plane 11")->m_strPath = own;
        categories.GetByName("X-Plane 10")->m_strPath = sims() + "/B";
        CMyLog log;
        // The name has to be set before the first write, so that the entries land in the file
        // logText() reads below.
        log.m_strFileName = "log_discovery.txt";
        log.WriteString("Init", true);

        const QList<CCategory*> filled = CSimulatorDiscovery::FillEmptyFolders(categories, log);
        // The result names just the categories that were changed, as pointers to the entries of
        // the list passed in.
        QCOMPARE(filled, QList<CCategory*>{categories.GetByName("X-Plane 12")});
        QCOMPARE(categories.GetByName("X-Plane 12")->m_strPath, sims() + "/A");
        QCOMPARE(categories.GetByName("X-Plane 11")->m_strPath, own);
        QCOMPARE(categories.GetByName("X-Plane 10")->m_strPath, sims() + "/B");
        QVERIFY(categories.GetByName("All")->m_strPath.isEmpty());
        QVERIFY(categories.GetByName("FSX")->m_strPath.isEmpty());
        // The found folder is logged with forward slashes, but the list's path in the platform's
        // own form, hence the conversion in the expected text.
        QVERIFY2(logText("log_discovery.txt")
                     .contains("#X-Plane 12 folder " + sims() + "/A, found in " +
                               QDir::toNativeSeparators(CXPlaneInstallList::ListPath(12))),
                 qPrintable(logText("log_discovery.txt")));

        // Nothing more to fill: a second search changes nothing and says so.
        QVERIFY(CSimulatorDiscovery::FillEmptyFolders(categories, log).isEmpty());
        // The list now exists and has entries, but none is valid. That must end like a search
        // without a result: folder left empty, with a line in the log.
        writeList(10, "$S/NoSim\n$S/Missing\n");
        // A separate category list is needed because X-Plane 10 in the first one already has a
        // folder and would be passed over.
        CCategoryList unlisted;
        unlisted.Add("X-Plane 10");
        QVERIFY(CSimulatorDiscovery::FillEmptyFolders(unlisted, log).isEmpty());
        QVERIFY(unlisted.GetByIndex(0)->m_strPath.isEmpty());
        QVERIFY(logText("log_discovery.txt").contains("#X-Plane 10: no install found in"));
    }

    // At start the model fills the empty folder and keeps the one the properties file gives, even when
    // that folder no longer holds the simulator.
    void startFillsEmptyFolders()
    {
        writeList(12, "$S/A/\r\n");
        writeList(11, "$S/B/\r\n");
        // This file supplies the category names, and prop_ini.xml below adds a folder for X-Plane
        // 11 only. X-Plane 12 therefore starts empty and is the one to fill.
        QVERIFY(m_pFolder->write("bin/base_ini.xml",
                                 "<?xml version=\"1.0\"?><data><App><DSAutoUpdate>0</DSAutoUpdate>"
                                 "<TrevolanAutoUpdate>0</TrevolanAutoUpdate></App><categories>"
                                 "<name>X-Plane 12</name><name>X-Plane 11</name></categories></data>"));
        // Kept as UTF-8 bytes because it is joined into the file's content, and turned back into a
        // string for the comparison.
        const QByteArray moved = (sims() + "/Moved away").toUtf8();
        QVERIFY(m_pFolder->write("bin/prop_ini.xml", "<?xml version=\"1.0\"?><data><categories><name>X-Plane "
                                                     "11</name><path>" +
                                                         moved + "</path></categories></data>"));
        CDataModel model;
        model.Init("1.0.0.0");
        QCOMPARE(model.GetCategoryByName("X-Plane 12")->m_strPath, sims() + "/A");
        // The folder from the settings wins although it does not exist and the 11 list offers a
        // valid B.
        QCOMPARE(model.GetCategoryByName("X-Plane 11")->m_strPath, QString::fromUtf8(moved));
        QVERIFY(logText("log_datamodel.txt").contains("#X-Plane 12 folder " + sims() + "/A, found in "));
    }
};

QTEST_GUILESS_MAIN(TestInstallLists)
#include "tst_installlists.moc"
