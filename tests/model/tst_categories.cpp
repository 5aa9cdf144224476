/*
 * Checks how a folder is judged to hold a given simulator, and how the list of categories is
 * filled from XML. The folder tests build small trees of empty files and folders in a temporary
 * directory and ask CCategory about them. The list tests place a stream reader on a categories
 * start tag and hand it to CCategoryList: InitBase() creates the entries, and InitProp() then sets
 * the paths of entries that exist. Test and list share the reader, so its position and error state
 * afterwards matter too.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "model/CCategory.h"
#include "model/CCategoryList.h"

// Qt Test stores table values by metatype, so the enum needs this before it can be a column. The
// macro has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(CSimulatorCheck::EPlatform)

namespace {
// A reader standing just after the start element of `section`.
void moveToSection(QXmlStreamReader& reader, const QString& section)
{
    // atEnd() is also true after an XML error, so the loop ends on malformed input or a missing
    // section. The reader then doesn't stand on a start tag.
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == section))
        reader.readNext();
}

QStringList names(const CCategoryList& list)
{
    QStringList result;
    for (int i = 0; i < list.GetSize(); ++i)
        result << list.GetByIndex(i)->m_strName;
    return result;
}
} // namespace

class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    void checkPath_data();
    void checkPath();
    void checkExeNeedsExistingFolder();
    void newCategoryHasEmptyFolder();
    void listLookups();
    void catalogueSection();
    void propertiesSection();
    void readerErrorStopsSection();
};

void TestCategories::checkPath_data()
{
    using Platform = CSimulatorCheck::EPlatform;
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<bool>("valid");

    const Platform mac = Platform::MacOS;
    QTest::newRow("X-Plane 11 with bundle")
        << "X-Plane 11" << QStringList() << QStringList{"X-Plane.app"} << mac << true;
    QTest::newRow("X-Plane 10 same folder")
        << "X-Plane 10" << QStringList() << QStringList{"X-Plane.app"} << mac << true;
    QTest::newRow("X-Plane 12 same folder")
        << "X-Plane 12" << QStringList() << QStringList{"X-Plane.app"} << mac << true;
    // The kind of entry doesn't matter: a plain file of this name counts like the bundle folder.
    QTest::newRow("bundle as a file")
        << "X-Plane 11" << QStringList{"X-Plane.app"} << QStringList() << mac << true;
    QTest::newRow("other capitals") << "X-Plane 11" << QStringList() << QStringList{"x-plane.APP"} << mac
                                    << true;
    // The same file is refused here and accepted in the next row, so the platform decides which
    // names count.
    QTest::newRow("macOS: only X-Plane, no .app")
        << "X-Plane 11" << QStringList{"X-Plane"} << QStringList() << mac << false;
    QTest::newRow("Linux: the program X-Plane")
        << "X-Plane 11" << QStringList{"X-Plane"} << QStringList() << Platform::Linux << true;
    QTest::newRow("Linux: X-Plane 12's program")
        << "X-Plane 12" << QStringList{"X-Plane-x86_64"} << QStringList() << Platform::Linux << true;
    QTest::newRow("Linux: bundle still counts")
        << "X-Plane 12" << QStringList() << QStringList{"X-Plane.app"} << Platform::Linux << true;
    QTest::newRow("Windows: X-Plane.exe")
        << "X-Plane 12" << QStringList{"X-Plane.exe"} << QStringList() << Platform::Windows << true;
    QTest::newRow("bundle one level down")
        << "X-Plane 11" << QStringList{"sub/X-Plane.app"} << QStringList() << mac << false;
    QTest::newRow("hidden entry does not count")
        << "X-Plane 11" << QStringList{".X-Plane.app"} << QStringList() << mac << false;
    QTest::newRow("All never valid") << "All" << QStringList() << QStringList{"X-Plane.app"} << mac << false;
    QTest::newRow("FSX in capitals") << "FSX" << QStringList{"FSX.EXE"} << QStringList() << mac << true;
    QTest::newRow("FS2004") << "FS2004" << QStringList{"fs9.exe"} << QStringList() << mac << true;
    QTest::newRow("Prepar3D v4") << "Prepar3D v4" << QStringList{"Prepar3D.exe"} << QStringList() << mac
                                 << true;
    QTest::newRow("Prepar3D v4 with fsx")
        << "Prepar3D v4" << QStringList{"fsx.exe"} << QStringList() << mac << false;
    // The category name must be one that is known. Starting with "X-Plane" isn't enough, even with
    // a matching bundle in the folder.
    QTest::newRow("unknown name") << "X-Plane 13" << QStringList() << QStringList{"X-Plane.app"} << mac
                                  << false;
    QTest::newRow("empty folder") << "X-Plane 11" << QStringList() << QStringList() << mac << false;
}

void TestCategories::checkPath()
{
    QFETCH(QString, category);
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(CSimulatorCheck::EPlatform, platform);
    QFETCH(bool, valid);

    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const QString& folder : folders)
        QVERIFY(QDir(dir.path()).mkpath(folder));
    for (const QString& file : files) {
        // open() doesn't create folders, so the parent comes first: sub/X-Plane.app needs sub.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(file)).path()));
        QFile f(dir.filePath(file));
        // Opening for writing is enough to create an empty file. The check goes by names, not by
        // content.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    CCategory cat(category);
    cat.m_strPath = dir.path();
    // The platform is passed in, so the macOS, Linux and Windows rows can run on one machine.
    QCOMPARE(cat.CheckPathOn(platform), valid);
    // The program's own check is that of the system it runs on.
    QCOMPARE(cat.CheckPath(), cat.CheckPathOn(CSimulatorCheck::CurrentPlatform()));
}

void TestCategories::checkExeNeedsExistingFolder()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(QDir(dir.path()).mkdir("X-Plane.app"));

    // The name is given in capitals while the folder is called X-Plane.app. The match ignores case
    // even where the file system doesn't.
    QVERIFY(CCategory::CheckExe(dir.path(), "X-PLANE.APP"));
    QVERIFY(!CCategory::CheckExe(dir.filePath("missing"), "X-PLANE.APP"));
    // A folder setting that is empty means "not set", never the current folder.
    const QString previousCurrent = QDir::currentPath();
    // The current folder now holds a match. QDir takes an empty path as the current folder, so a
    // check without its own test for an empty path would return true here.
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool emptyFolderValid = CCategory::CheckExe(QString(), "X-PLANE.APP");
    // Restored before the result is checked, because a failing QVERIFY returns at once and would
    // leave the process in a directory that is about to be deleted.
    QDir::setCurrent(previousCurrent);
    QVERIFY(!emptyFolderValid);

    CCategory cat("X-Plane 11");
    QVERIFY(!cat.CheckPath());
    // A file where the folder is expected cannot be listed: not valid.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    cat.m_strPath = dir.filePath("plain");
    QVERIFY(!cat.CheckPath());
}

void TestCategories::newCategoryHasEmptyFolder()
{
    for (const char* name :
         {"All", "X-Plane 11", "FSX", "FS2004", "Prepar3D v2", "Prepar3D v3", "Prepar3D v4"}) {
        CCategory cat(name);
        QCOMPARE(cat.m_strName, QString(name));
        QVERIFY(cat.m_strPath.isEmpty());
    }
}

// The list allows duplicate names, and a lookup that finds nothing returns null. This holds for an
// empty list and for an index below or beyond the range.
void TestCategories::listLookups()
{
    CCategoryList list;
    QCOMPARE(list.GetSize(), 0);
    QVERIFY(!list.GetByIndex(0));
    CCategory* first = list.Add("X-Plane 11");
    CCategory* second = list.Add("X-Plane 11");
    QVERIFY(first != second);
    QCOMPARE(list.GetSize(), 2);
    // With two equal names the one added first is found; the second can be reached by index.
    QCOMPARE(list.GetByName("X-Plane 11"), first);
    // Unlike the file names in CheckExe(), category names are compared with their case.
    QVERIFY(!list.GetByName("x-plane 11"));
    QCOMPARE(list.GetByIndex(1), second);
    QVERIFY(!list.GetByIndex(2));
    QVERIFY(!list.GetByIndex(-1));
    list.Clear();
    QCOMPARE(list.GetSize(), 0);
    QVERIFY(!list.GetByName("X-Plane 11"));
}

void TestCategories::catalogueSection()
{
    // A path belongs to the name before it. The one before any name goes nowhere, not even to
    // "All", and the one after the empty name must not fall back to X-Plane 11. That entry has no
    // path of its own and stays empty, while the second X-Plane 11 becomes an entry with its own
    // path.
    QXmlStreamReader reader(QStringLiteral(
        "<data><categories>"
        "<path>/before/any/name</path>"
        "<name> X-Plane 10 </name><path> /Sims/XP10 </path>"
        "<name>X-Plane 11</name><unknown>x</unknown>"
        "<name></name><path>/after/empty/name</path>"
        "<name>FSX</name><path/>"
        "<name>X-Plane 11</name><path>/second/XP11</path>"
        "</categories><products><name>p</name><path>/not/a/category</path></products></data>"));
    moveToSection(reader, "categories");
    CCategoryList list;
    list.InitBase(reader);

    QCOMPARE(names(list), (QStringList{"All", "X-Plane 10", "X-Plane 11", "FSX", "X-Plane 11"}));
    QCOMPARE(list.GetByIndex(0)->m_strPath, QString());
    QCOMPARE(list.GetByIndex(1)->m_strPath, QString("/Sims/XP10"));
    QCOMPARE(list.GetByIndex(2)->m_strPath, QString());
    QCOMPARE(list.GetByIndex(3)->m_strPath, QString());
    QCOMPARE(list.GetByIndex(4)->m_strPath, QString("/second/XP11"));
    // The reader must stop on the closing categories tag. Had it gone further, the products
    // section would be lost to the caller.
    QVERIFY(reader.isEndElement() && reader.name() == QLatin1String("categories"));
}

void TestCategories::propertiesSection()
{
    CCategoryList list;
    {
        QXmlStreamReader base("<data><categories><name>X-Plane 11</name><path>/base</path>"
                              "<name>X-Plane 11</name></categories></data>");
        moveToSection(base, "categories");
        list.InitBase(base);
    }
    // Unknown isn't in the list, so no entry is created and its path /lost isn't given to a
    // neighbour. The last X-Plane 11 has an empty path.
    QXmlStreamReader prop("<data><categories>"
                          "<name>All</name><path>/everything</path>"
                          "<name>X-Plane 11</name><path>/user/XP11</path>"
                          "<name>Unknown</name><path>/lost</path>"
                          "<name>X-Plane 11</name><path></path>"
                          "</categories></data>");
    moveToSection(prop, "categories");
    list.InitProp(prop);

    QCOMPARE(names(list), (QStringList{"All", "X-Plane 11", "X-Plane 11"}));
    QCOMPARE(list.GetByIndex(0)->m_strPath, QString("/everything"));
    // The user's path has replaced /base, and the empty path of the later entry with the same name
    // hasn't cleared it.
    QCOMPARE(list.GetByIndex(1)->m_strPath, QString("/user/XP11"));
    QCOMPARE(list.GetByIndex(2)->m_strPath, QString());
}

void TestCategories::readerErrorStopsSection()
{
    // The end tag doesn't match, but the text /a has been read by then and is kept. InitBase()
    // leaves the error in the reader, where the caller can find and report it.
    QXmlStreamReader reader("<data><categories><name>X-Plane 11</name><path>/a</pa></categories></data>");
    moveToSection(reader, "categories");
    CCategoryList list;
    list.InitBase(reader);
    QVERIFY(reader.hasError());
    QCOMPARE(names(list), (QStringList{"All", "X-Plane 11"}));
    QCOMPARE(list.GetByIndex(1)->m_strPath, QString("/a"));
}

QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
