/*
 * Checks how a CDataModel is filled from two XML files, the catalogue (kBase) and the user's
 * properties (kProp), and how it writes the second one back. A test puts the files into a program
 * folder of its own, reads them into a model, then looks at the model's lists and fields, the
 * recorded message boxes and the bytes of the saved file. The catalogue comes first in this order,
 * since the properties change entries it has created and can't add new ones. Language and box
 * records live outside the model, so they are reset before each test.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CDataset.h"
#include "model/CProduct.h"
#include "tests/support/ModelFileSupport.h"
#include "tests/support/TestProgramFolder.h"

using namespace modelfiles;

namespace {

// A small catalogue: defaults, four categories, three products (one of another simulator), two data sets.
const QByteArray kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <App>
        <DSAutoUpdate>0</DSAutoUpdate>
        <TrevolanAutoUpdate>0</TrevolanAutoUpdate>
        <NavDataOverwriteAccept>0</NavDataOverwriteAccept>
        <EmailNotification>1</EmailNotification>
        <LocalVersion>0</LocalVersion>
        <CreateBackupFiles>1</CreateBackupFiles>
    </App>
    <categories>
        <name>X-Plane 10</name>
        <path></path>
        <name>X-Plane 11</name>
        <path>/Applications/X-Plane 11</path>
        <name>FSX</name>
    </categories>
    <products>
        <name>Kestrova 737</name>
        <dataset>xp11_native</dataset>
        <product_path>$SimPath/Aircraft/Kestrova 737</product_path>
        <install_path>$SimPath/Custom Data</install_path>
        <category>X-Plane 11</category>
        <name>Default GPS</name>
        <dataset>xp11_native</dataset>
        <product_path>$SimPath</product_path>
        <install_path>$SimPath/Custom Data</install_path>
        <category>X-Plane 11</category>
        <name>Windows Only</name>
        <dataset>fsx_native</dataset>
        <category>FSX</category>
    </products>
    <datasets>
        <name>xp11_native</name>
        <name>fsx_native</name>
    </datasets>
</data>
)";

// Gives the names in list order, so a comparison checks the sorting and the number of entries
// along with the content.
QStringList productNames(const CDataModel& model)
{
    QStringList names;
    for (int i = 0; i < model.GetProductListSize(); ++i)
        names << model.GetProductByIndex(i)->m_strName;
    return names;
}

// Works like productNames(). The result has "All" in front once a categories section has been
// read, although the catalogue above doesn't list it.
QStringList categoryNames(const CDataModel& model)
{
    QStringList names;
    for (int i = 0; i < model.GetCategoryListSize(); ++i)
        names << model.GetCategoryByIndex(i)->m_strName;
    return names;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs the test functions in the order
// they are declared. For a test with a _data partner, init() and cleanup() surround each row, so a
// row can't see the files of the row before it.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogueAlone();
    void missingCatalogue_data();
    void missingCatalogue();
    void missingPropertiesIsSilent();
    void xmlErrors_data();
    void xmlErrors();
    void partlyReadPropertiesAreKept_data();
    void partlyReadPropertiesAreKept();
    void unknownElementsArePassedOver();
    void propertiesOverrideCatalogue();
    void saveWritesTheWholeDocument();
    void saveRoundTripIsStable();
    void saveDropsRemovedProducts();
    void saveSwitchedOffWritesNothing();
    void saveCannotOpen_data();
    void saveCannotOpen();
    void failedWriteKeepsPreviousFile();

private:
    // Created by init() and destroyed by cleanup(), so it is null between tests. A model doesn't
    // depend on this pointer, but its reads and saves go to the folder, which has to exist until
    // they are done.
    std::unique_ptr<TestProgramFolder> m_pFolder;
};

// Recording has to be on before the first model is read: the program runs without a GUI
// application, so a real box couldn't be shown. Tests fetch the boxes with TakeRecords() instead.
void TestCatalogue::initTestCase()
{
    CMessageBox::SetRecording(true);
}

void TestCatalogue::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    // The language is held by Application, so the de_DE read in propertiesOverrideCatalogue()
    // would otherwise stay in force for later tests. saveWritesTheWholeDocument() relies on en_US.
    Application::setLanguage("en_US");
    // Taking the records also empties the list. A box left over from a test that stopped early
    // would upset the counts in the next one.
    CMessageBox::TakeRecords();
}

void TestCatalogue::cleanup()
{
    m_pFolder.reset();
}

void TestCatalogue::catalogueAlone()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    CDataModel model;
    model.Init("1.4.0.2");

    // No properties file exists in this test, and its absence isn't reported.
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
    QCOMPARE(model.m_strVersion, QString("1.4.0.2"));
    QCOMPARE(categoryNames(model), (QStringList{"All", "X-Plane 10", "X-Plane 11", "FSX"}));
    QCOMPARE(model.GetCategoryByName("X-Plane 11")->m_strPath, QString("/Applications/X-Plane 11"));
    // Kestrova 737 stands first in the file but second here, because products are sorted by name.
    // Windows Only belongs to FSX and is left out, although its category and its data set stay in
    // their lists.
    QCOMPARE(productNames(model), (QStringList{"Default GPS", "Kestrova 737"}));
    QCOMPARE(model.m_DatasetList.GetSize(), 2);
    QCOMPARE(model.m_DatasetList.GetByIndex(1)->m_strName, QString("fsx_native"));
    QVERIFY(!model.m_bDSAutoUpdate);
    QVERIFY(!model.m_bTrevolanAutoUpdate);
    // This compares pointers: the product is linked to the very category object in the model's
    // list, so a path changed there is seen through the product too.
    QCOMPARE(model.GetProductByName("Kestrova 737")->m_pCategory, model.GetCategoryByName("X-Plane 11"));
    QVERIFY(model.m_strEmail.isEmpty());
}

void TestCatalogue::missingCatalogue_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    // A folder under the expected name exists but can't be opened as a file, so testing for
    // existence alone wouldn't catch this row.
    QTest::newRow("a folder in its place") << true;
}

void TestCatalogue::missingCatalogue()
{
    QFETCH(bool, asFolder);
    if (asFolder)
        QVERIFY(QDir(m_pFolder->path()).mkpath(kBase));
    QVERIFY(m_pFolder->write(kProp,
                             "<data><App><LocalVersion>1</LocalVersion></App>"
                             "<kvnav_account><Email>pilot@example.com</Email></kvnav_account></data>"));
    CDataModel model;
    readFiles(model);

    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("Error! Init base"));
    QCOMPARE(boxes.at(0).text, QString("Couldn't open bin/base_ini.xml"));
    QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
    // Both lists are empty, without even "All", which is added when the categories section is
    // read.
    QCOMPARE(model.GetProductListSize(), 0);
    QCOMPARE(model.GetCategoryListSize(), 0);
    // The properties file is still read.
    QCOMPARE(model.m_strEmail, QString("pilot@example.com"));
    // A second call fails and reports again. The count is 1 and not 2 because the first record was
    // taken above.
    QVERIFY(!model.InitBase());
    QCOMPARE(CMessageBox::TakeRecords().size(), 1);
}

// InitProp() returns false without a box when there is nothing to read, unlike InitBase(), which
// reports it. A caller therefore can't take false from InitProp() to mean that the user has been
// told something.
void TestCatalogue::missingPropertiesIsSilent()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    CDataModel model;
    QVERIFY(model.InitBase());
    QVERIFY(!model.InitProp());
    // A folder in the file's place is treated like a missing file.
    QVERIFY(QDir(m_pFolder->path()).mkpath(kProp));
    QVERIFY(!model.InitProp());
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

void TestCatalogue::xmlErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("email");

    // Leaves the data element open. The rows built on it add their products and the closing tag.
    const QByteArray base = "<data><categories><name>X-Plane 11</name></categories>";
    // The end tag of B doesn't match its start tag. A was complete before that point, so it stays
    // in the list.
    QTest::newRow("catalogue: broken tag after a product")
        << kBase
        << base + "<products><name>A</name><category>X-Plane 11</category><name>B</nam></products></data>"
        << QStringList{"A"} << QString();
    QTest::newRow("catalogue: not XML") << kBase << QByteArray("hello") << QStringList() << QString();
    QTest::newRow("catalogue: empty file") << kBase << QByteArray() << QStringList() << QString();
    // The second root element is met after the whole catalogue has been read. A is kept, and the
    // error is still reported.
    QTest::newRow("catalogue: content after the root")
        << kBase << base + "<products><name>A</name><category>X-Plane 11</category></products></data><data/>"
        << QStringList{"A"} << QString();
    // The account is read before the unclosed x element, so the address survives. The product in
    // the list comes from the catalogue that xmlErrors() writes for the properties rows.
    QTest::newRow("properties: broken after e-mail")
        << kProp << QByteArray("<data><kvnav_account><Email>a@b.c</Email></kvnav_account><App><x></App>")
        << QStringList{"Kestrova 737"} << QString("a@b.c");
    QTest::newRow("properties: truncated") << kProp << QByteArray("<data><products><name>Kestrova 737</name>")
                                           << QStringList{"Kestrova 737"} << QString();
}

// Reads one malformed file and expects a single box, with what was read before the error kept in
// the model.
void TestCatalogue::xmlErrors()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, products);
    QFETCH(QString, email);

    // A properties row needs a sound catalogue, because products can't come from the properties
    // file. A catalogue row has no properties file; since that is silent, the one box must come
    // from the catalogue.
    if (file == kProp) {
        QVERIFY(m_pFolder->write(kBase, "<data><categories><name>X-Plane 11</name></categories><products>"
                                        "<name>Kestrova 737</name><category>X-Plane 11</category>"
                                        "</products></data>"));
    }
    QVERIFY(m_pFolder->write(file, content));
    CDataModel model;
    readFiles(model);

    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("parseXML"));
    QVERIFY(!boxes.at(0).text.isEmpty());
    QCOMPARE(productNames(model), products);
    QCOMPARE(model.m_strEmail, email);
}

void TestCatalogue::partlyReadPropertiesAreKept_data()
{
    QTest::addColumn<bool>("broken");
    // The number of products marked for update once both files have been read.
    QTest::addColumn<int>("selectedAfterReading");

    // A bare "&" typed into the fifth product's path: only what comes before it is read.
    QTest::newRow("an XML error part-way") << true << 5;
    QTest::newRow("a well-formed file") << false << 8;
}

// Protects the user's settings after a partial read. A save writes what the model holds, so
// anything behind the XML error would be lost if the original weren't set aside first.
void TestCatalogue::partlyReadPropertiesAreKept()
{
    QFETCH(bool, broken);
    QFETCH(int, selectedAfterReading);

    QByteArray catalogue = "<data><categories><name>X-Plane 11</name></categories><products>";
    QByteArray properties = "<data><products>";
    // Both files name the same eight products. In the broken case the fifth path holds the bare
    // "&", but its update element comes before that path and has been read already. Products 1 to
    // 5 are therefore selected and 6 to 8 are not, against 8 in the well-formed case.
    for (int i = 1; i <= 8; ++i) {
        const QByteArray name = "Product " + QByteArray::number(i);
        catalogue += "<name>" + name + "</name><category>X-Plane 11</category>";
        const QByteArray path = broken && i == 5 ? "/Sims/Nav & Data" : "/Sims/" + name;
        properties +=
            "<name>" + name + "</name><update>true</update><product_path>" + path + "</product_path>";
    }
    catalogue += "</products></data>";
    properties += "</products><kvnav_account><Email>pilot@example.org</Email></kvnav_account></data>";
    QVERIFY(m_pFolder->write(kBase, catalogue));
    QVERIFY(m_pFolder->write(kProp, properties));

    CDataModel model;
    readFiles(model);
    QCOMPARE(model.m_ProductList.GetUpdateListCount(), selectedAfterReading);
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    // The underscore in the pattern keeps prop_ini.xml itself out of the result, so just the
    // copies are counted.
    const QStringList copies = QDir(m_pFolder->filePath("bin")).entryList({"prop_ini_*.xml"}, QDir::Files);
    if (!broken) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(copies.isEmpty());
        QVERIFY(model.m_strPropertiesCopy.isEmpty());
        return;
    }
    // The user's whole file is kept as a dated copy beside it, said once in a box and in the log.
    QCOMPARE(copies.size(), 1);
    const QString copy = m_pFolder->filePath("bin/" + copies.first());
    QCOMPARE(model.m_strPropertiesCopy, copy);
    QCOMPARE(m_pFolder->read("bin/" + copies.first()), properties);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("parseXML"));
    // The box for the XML error also names the copy, so the user learns of both from one message.
    QVERIFY2(boxes.at(0).text.contains(copy), qPrintable(boxes.at(0).text));
    QVERIFY(m_pFolder->read("log/log_datamodel.txt").contains("kept as " + copy.toLatin1()));

    // The save writes a new file; the copy stays as it was.
    QVERIFY(model.Save());
    QVERIFY(m_pFolder->read(kProp) != properties);
    QCOMPARE(m_pFolder->read("bin/" + copies.first()), properties);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

// Unknown elements, comments and processing instructions are skipped along with their content,
// without a box and without disturbing what stands around them.
void TestCatalogue::unknownElementsArePassedOver()
{
    // The lists are flat: a value belongs to the name before it. The unknown colour stands between
    // a name and its path or category, so skipping it must not lose track of the current entry.
    QVERIFY(m_pFolder->write(kBase, R"(<?xml version="1.0"?>
<!-- a vendor note -->
<data>
    <vendor><note>ignored</note><products-extra/></vendor>
    <App><Unknown>1</Unknown><DSAutoUpdate>0</DSAutoUpdate><?pi ignored?></App>
    <categories><name>X-Plane 11</name><colour>red</colour><path>/sim</path></categories>
    <products>
        <name>A</name><!-- comment --><colour>red</colour><category>X-Plane 11</category>
    </products>
    <kvnav_account><Email>from@catalogue</Email></kvnav_account>
    <datasets><name>d</name><size>1</size></datasets>
</data>)"));
    CDataModel model;
    readFiles(model);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
    QVERIFY(!model.m_bDSAutoUpdate);
    QCOMPARE(model.GetCategoryByName("X-Plane 11")->m_strPath, QString("/sim"));
    QCOMPARE(productNames(model), QStringList{"A"});
    QCOMPARE(model.m_DatasetList.GetSize(), 1);
    // The account belongs to the properties file only.
    QVERIFY(model.m_strEmail.isEmpty());
}

// The properties may change entries of the catalogue but not add any. A product, category or data
// set that the catalogue doesn't list is dropped without a message.
void TestCatalogue::propertiesOverrideCatalogue()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    // In a raw string both backslashes of the product path are kept. The model turns the pair into
    // one forward slash.
    QVERIFY(m_pFolder->write(kProp, R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <App>
        <DSAutoUpdate>1</DSAutoUpdate>
        <Language>de_DE</Language>
    </App>
    <products>
        <name>Kestrova 737</name>
        <update>true</update>
        <dataset>changed</dataset>
        <product_path>/Users/me/Kestrova\\x</product_path>
        <install_path>$SimPath/Extra</install_path>
        <category>X-Plane 10</category>
        <name>Not in catalogue</name>
        <update>true</update>
    </products>
    <categories>
        <name>All</name>
        <path>/all</path>
        <name>X-Plane 11</name>
        <path>/Users/me/X-Plane 11</path>
        <name>Prepar3D v9</name>
        <path>/nowhere</path>
    </categories>
    <datasets>
        <name>new_one</name>
    </datasets>
    <kvnav_account>
        <Other>x</Other>
        <Email> pilot@example.com </Email>
    </kvnav_account>
</data>
)"));
    CDataModel model;
    readFiles(model);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());

    QVERIFY(model.m_bDSAutoUpdate);
    // The properties don't mention this setting, so the catalogue's 0 stands.
    QVERIFY(!model.m_bTrevolanAutoUpdate);
    QCOMPARE(Application::GetLanguage(), QString("de_DE"));
    CProduct* kestrova = model.GetProductByName("Kestrova 737");
    QVERIFY(kestrova->m_bUpdate);
    // The data set is taken from the catalogue alone, and the value "changed" is ignored.
    QCOMPARE(kestrova->m_strDataset, QString("xp11_native"));
    QCOMPARE(kestrova->m_strProductPath, QString("/Users/me/Kestrova/x"));
    // Install paths add up where the product path is replaced: one comes from the catalogue, and
    // $SimPath/Extra joins it.
    QCOMPARE(kestrova->m_InstallPaths.size(), 2);
    QCOMPARE(kestrova->m_strCategory, QString("X-Plane 10"));
    // A new category name has to move the link as well, or the string and the pointer would name
    // different simulators.
    QCOMPARE(kestrova->m_pCategory, model.GetCategoryByName("X-Plane 10"));
    // Just Kestrova 737 counts. The other entry asks for an update too, but there is no such
    // product to mark.
    QCOMPARE(model.m_ProductList.GetUpdateListCount(), 1);
    QCOMPARE(model.GetCategoryByName("All")->m_strPath, QString("/all"));
    QCOMPARE(model.GetCategoryByName("X-Plane 11")->m_strPath, QString("/Users/me/X-Plane 11"));
    // All, X-Plane 10, X-Plane 11 and FSX. Prepar3D v9 isn't in the catalogue, so its path is lost
    // with it.
    QCOMPARE(model.GetCategoryListSize(), 4);
    QCOMPARE(model.m_DatasetList.GetSize(), 2);
    // The blanks around the address in the file have been trimmed.
    QCOMPARE(model.m_strEmail, QString("pilot@example.com"));
}

// Compares the saved file as a whole, so element order, indentation and the form of empty elements
// are fixed too: a change in any of them fails here. Products appear in list order rather than
// file order. Install paths aren't written, and neither is Windows Only, which was left out on
// reading.
void TestCatalogue::saveWritesTheWholeDocument()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    QVERIFY(m_pFolder->write(kProp, "<data><products><name>Default GPS</name><update>true</update></products>"
                                    "<kvnav_account><Email>p@x.org</Email></kvnav_account></data>"));
    CDataModel model;
    readFiles(model);
    QVERIFY(model.Save());

    // Language is in neither input file. Its value comes from the setLanguage() call in init().
    const QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <App>
        <DSAutoUpdate>0</DSAutoUpdate>
        <TrevolanAutoUpdate>0</TrevolanAutoUpdate>
        <NavDataOverwriteAccept>0</NavDataOverwriteAccept>
        <EmailNotification>1</EmailNotification>
        <LocalVersion>0</LocalVersion>
        <CreateBackupFiles>1</CreateBackupFiles>
        <Language>en_US</Language>
    </App>
    <products>
        <name>Default GPS</name>
        <update>true</update>
        <dataset>xp11_native</dataset>
        <product_path>$SimPath</product_path>
        <category>X-Plane 11</category>
        <name>Kestrova 737</name>
        <update>false</update>
        <dataset>xp11_native</dataset>
        <product_path>$SimPath/Aircraft/Kestrova 737</product_path>
        <category>X-Plane 11</category>
    </products>
    <categories>
        <name>All</name>
        <path></path>
        <name>X-Plane 10</name>
        <path></path>
        <name>X-Plane 11</name>
        <path>/Applications/X-Plane 11</path>
        <name>FSX</name>
        <path></path>
    </categories>
    <datasets>
        <name>xp11_native</name>
        <name>fsx_native</name>
    </datasets>
    <kvnav_account>
        <Email>p@x.org</Email>
    </kvnav_account>
</data>
)";
    QCOMPARE(QString::fromUtf8(m_pFolder->read(kProp)), QString::fromUtf8(expected));
}

// Saves, reads the result into a second model and saves again. The bytes must stay the same, or
// settings would drift a little with each run of the program.
void TestCatalogue::saveRoundTripIsStable()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    // The path holds characters that XML must escape, and path and address hold a letter outside
    // ASCII. Without an encoding declaration XML counts as UTF-8, hence toUtf8().
    QVERIFY(m_pFolder->write(kProp,
                             QString("<data><App><Version>2.0.0.1</Version><LocalVersion>1</LocalVersion>"
                                     "</App><products><name>Kestrova 737</name>"
                                     "<product_path>/Users/J\u00f6rg/&lt;Kestrova&gt; &amp; Co</product_path>"
                                     "</products><kvnav_account><Email>j\u00f6rg@example.com</Email>"
                                     "</kvnav_account></data>")
                                 .toUtf8()));
    QByteArray first;
    {
        CDataModel model;
        readFiles(model, "1.4.0.2");
        // A Version in the properties wins over the one passed in, and Application receives it as
        // well.
        QCOMPARE(model.m_strVersion, QString("2.0.0.1"));
        QCOMPARE(Application::st_strVersion, QString("2.0.0.1"));
        QVERIFY(model.Save());
        first = m_pFolder->read(kProp);
        QVERIFY(model.Save());
        QCOMPARE(m_pFolder->read(kProp), first);
    }
    QVERIFY(savedSetting(first, "Version").isNull());
    QCOMPARE(savedSetting(first, "LocalVersion"), QString("1"));

    // What was saved reads back into the same model, and saves to the same bytes.
    CDataModel again;
    readFiles(again, "1.4.0.2");
    QCOMPARE(again.m_strVersion, QString("1.4.0.2"));
    QCOMPARE(again.GetProductByName("Kestrova 737")->m_strProductPath,
             QString("/Users/J\u00f6rg/<Kestrova> & Co"));
    QCOMPARE(again.m_strEmail, QString("j\u00f6rg@example.com"));
    QVERIFY(again.Save());
    QCOMPARE(m_pFolder->read(kProp), first);
}

void TestCatalogue::saveDropsRemovedProducts()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    // The catalogue lists neither category, yet the results differ: FS2004 takes Default GPS off
    // the list, while Prepar3D v4 leaves Kestrova 737 there without a link. So m_pCategory can be
    // null for a listed product, and code that follows it has to check.
    QVERIFY(m_pFolder->write(kProp,
                             "<data><products><name>Default GPS</name><category>FS2004</category>"
                             "<name>Kestrova 737</name><category>Prepar3D v4</category></products></data>"));
    CDataModel model;
    readFiles(model);
    QCOMPARE(productNames(model), QStringList{"Kestrova 737"});
    QVERIFY(!model.GetProductByName("Kestrova 737")->m_pCategory);
    QVERIFY(model.Save());
    const QByteArray saved = m_pFolder->read(kProp);
    QVERIFY(!saved.contains("Default GPS"));
    // The name comes from the product's own string, as there is no category object to take it
    // from. The user's choice thus survives the save.
    QVERIFY(saved.contains("<category>Prepar3D v4</category>"));
}

// With m_bSaveOnExit off, Save() returns false without a box. A false result therefore doesn't
// have to mean that writing failed.
void TestCatalogue::saveSwitchedOffWritesNothing()
{
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    CDataModel model;
    readFiles(model);
    model.m_bSaveOnExit = false;
    QVERIFY(!model.Save());
    QVERIFY(!QFile::exists(m_pFolder->filePath(kProp)));
    // A file that is already there must stay untouched too.
    QVERIFY(m_pFolder->write(kProp, "previous"));
    QVERIFY(!model.Save());
    QCOMPARE(m_pFolder->read(kProp), QByteArray("previous"));
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

void TestCatalogue::saveCannotOpen_data()
{
    QTest::addColumn<QString>("obstacle");
    // The empty obstacle prepares nothing. Save() doesn't create a missing bin folder, so opening
    // the file fails.
    QTest::newRow("no bin folder") << "";
    QTest::newRow("a folder in the file's place") << kProp;
    QTest::newRow("a file in the bin folder's place") << "bin";
}

void TestCatalogue::saveCannotOpen()
{
    QFETCH(QString, obstacle);
    // No catalogue is written first: that would put a bin folder in place, which the first row
    // needs to be absent.
    CDataModel model;
    if (obstacle == kProp) {
        QVERIFY(QDir(m_pFolder->path()).mkpath(kProp));
        // The file inside would reveal a save that removes or replaces the folder.
        QVERIFY(m_pFolder->write(kProp + "/inside", "kept"));
    } else if (obstacle == "bin") {
        QVERIFY(m_pFolder->write("bin", "a file"));
    }

    QVERIFY(!model.Save());
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("CDataModel::Save()"));
    QCOMPARE(boxes.at(0).text, QString("Couldn't open prop_ini.xml"));
    if (obstacle == kProp)
        QCOMPARE(m_pFolder->read(kProp + "/inside"), QByteArray("kept"));
    if (obstacle == "bin")
        QCOMPARE(m_pFolder->read("bin"), QByteArray("a file"));
}

void TestCatalogue::failedWriteKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    // A file-size limit makes every write past it fail, for root as for anyone: the disk is "full".
    QVERIFY(m_pFolder->write(kBase, kCatalogue));
    // This is 54 bytes long and so fits under the limit set below, which the document saved from
    // the catalogue exceeds.
    const QByteArray previous = "<data><App><LocalVersion>1</LocalVersion></App></data>";
    QVERIFY(m_pFolder->write(kProp, previous));
    CDataModel model;
    readFiles(model);
    CMessageBox::TakeRecords();

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Just the soft limit is lowered. A process without special rights couldn't raise a lowered
    // hard limit again.
    struct rlimit limited = saved;
    limited.rlim_cur = 128;
    // By default SIGXFSZ ends the process. When it is ignored, the write returns an error instead,
    // and Save() gets the chance to handle it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is checked after the limit is lifted. A failing QVERIFY leaves the function at
    // once, and the limit would then stay in force for the rest of the run.
    const bool result = model.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!result);
    // The old content is complete, so the failed save can't have emptied or overwritten the file
    // before the new content was ready.
    QCOMPARE(m_pFolder->read(kProp), previous);
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("CDataModel::Save()"));
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(m_pFolder->filePath("bin")).entryList(QDir::Files),
             (QStringList{"base_ini.xml", "prop_ini.xml"}));
    // Once the disk has room again, the save goes through.
    QVERIFY(model.Save());
    QCOMPARE(savedSetting(m_pFolder->read(kProp), "LocalVersion"), QString("1"));
#else
    QSKIP("needs a file-size limit to make the write fail");
#endif
}

// Creates a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
