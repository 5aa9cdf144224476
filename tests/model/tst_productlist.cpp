/*
 * Exercises the product list, and at the end the data set list, through their XML readers, lookups
 * and sorting. The cases fill a list with Add or by handing InitBase a short XML string whose
 * reader already stands on the wanted section. InitProp then works on what InitBase left: it
 * changes or drops known entries and creates none, so it comes second. Each run has a program
 * folder of its own, because reading a catalogue can write to a log that one case reads back.
 */
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <QtTest>

#include <vector>

#include "model/CDataset.h"
#include "model/CDatasetList.h"
#include "model/CProduct.h"
#include "model/CProductList.h"
#include "tests/support/TestProgramFolder.h"

namespace {
// Leaves the reader on the start element itself, which is the position from which InitBase and
// InitProp are called here. A reader already on that element does not move. If the section is
// absent or the XML is broken, atEnd() becomes true and the loop ends there.
void moveToSection(QXmlStreamReader& reader, const QString& section)
{
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == section))
        reader.readNext();
}

// Keeps the list's own order, so comparing the result checks sorting and membership at once.
QStringList names(const CProductList& list)
{
    QStringList result;
    for (int i = 0; i < list.GetSize(); ++i)
        result << list.GetByIndex(i)->m_strName;
    return result;
}

// Reads the catalogue's products section of `xml` into `list`.
void readBase(CProductList& list, const QString& xml)
{
    QXmlStreamReader reader(xml);
    moveToSection(reader, "products");
    list.InitBase(reader);
}

// Counterpart of readBase for the user's properties. It only has an effect on products already in
// the list, so readBase runs first in the tests.
void readProp(CProductList& list, const QString& xml)
{
    QXmlStreamReader reader(xml);
    moveToSection(reader, "products");
    list.InitProp(reader);
}

// One catalogue record in the X-Plane 11 category.
QString record(const QString& name, const QString& fields = QString())
{
    // The extra fields stand after the name because a field belongs to the product opened by the
    // last name. Both arguments are pasted in as raw XML, so a character such as & would have to
    // be escaped by the caller.
    return "<name>" + name + "</name>" + fields + "<category>X-Plane 11</category>";
}

// XML allows one root element, hence the outer data element around the section that moveToSection
// looks for.
QString products(const QString& records)
{
    return "<data><products>" + records + "</products></data>";
}
} // namespace

class TestProductList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sortList_data();
    void sortList();
    void sortListMatchesAdjacentExchange();
    void lookupsAndBounds();
    void updateListCount();
    void setInstallStateAlwaysSignals();

    void catalogueKeepsOnlyXPlane();
    void catalogueFields();
    void fieldsWithoutCurrentProductAreIgnored();
    void routePlannerPath_data();
    void routePlannerPath();
    void propertiesUpdate_data();
    void propertiesUpdate();
    void propertiesOverrides();
    void propertiesCategoryFilter_data();
    void propertiesCategoryFilter();
    void productReaderStopsAtDatasets();

    void datasetsCatalogueAndProperties();

private:
    // Replaced for every test function and every data row, so a log entry written by one row
    // cannot satisfy or spoil the check of the next.
    std::unique_ptr<TestProgramFolder> m_pFolder;
};

void TestProductList::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    // A failure in init() makes Qt Test skip the test function that would follow.
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
}

void TestProductList::cleanup()
{
    // Releasing the folder here means the old one is gone before init() builds the next.
    // Assignment alone would construct the new folder first and destroy the old one afterwards.
    m_pFolder.reset();
}

void TestProductList::sortList_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("sorted");

    // Names compare by character code: A is 65, B is 66, a is 97 and b is 98, so capitals come
    // before all small letters.
    QTest::newRow("capitals first") << QStringList{"b", "A", "a", "B"} << QStringList{"A", "B", "a", "b"};
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("one") << QStringList{"z"} << QStringList{"z"};
    QTest::newRow("prefix first") << QStringList{"ab", "a", "abc"} << QStringList{"a", "ab", "abc"};
    // The blank is code 32, the digit 1 is 49, A is 65 and Z is 90. The leading blank counts
    // because Add, unlike the XML reader, keeps it.
    QTest::newRow("digits and blanks before letters")
        << QStringList{"Z", "1", " x", "A"} << QStringList{" x", "1", "A", "Z"};
    // The first name begins with U+00C4, code 196, which is above the 97 of a small a, so it goes
    // last. A locale-aware comparison would place it near the other a words. The escape \x84 ends
    // properly because the p after it is not a hex digit.
    QTest::newRow("code units, not locale")
        << QStringList{QString::fromUtf8("\xc3\x84pfel"), "Zebra", "apple"}
        << QStringList{"Zebra", "apple", QString::fromUtf8("\xc3\x84pfel")};
}

void TestProductList::sortList()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, sorted);
    CProductList list;
    for (const QString& name : input)
        list.Add(name);
    list.SortList();
    QCOMPARE(names(list), sorted);
}

void TestProductList::sortListMatchesAdjacentExchange()
{
    // Many equal names: the order of equal products must be the order a pass-wise adjacent exchange
    // leaves, which is their original order.
    CProductList list;
    // Holds the very pointers Add returned, so the final comparison is by identity and can tell
    // apart two products with the same name.
    std::vector<CProduct*> reference;
    // The fixed seed gives the same 300 draws on each run. With six names to draw from, there are
    // about 50 products per name, plenty of ties to get wrong.
    QRandomGenerator random(1801);
    const QStringList pool{"Beta", "alpha", "Alpha", "beta", "B", "a"};
    for (int i = 0; i < 300; ++i)
        reference.push_back(list.Add(pool.at(random.bounded(pool.size()))));

    bool exchanged = true;
    while (exchanged) {
        // A whole pass without an exchange shows that every neighbouring pair is in order, which
        // ends the outer loop.
        exchanged = false;
        // Written as i + 1 < size() because size() - 1 would wrap to a huge number for an empty
        // vector.
        for (size_t i = 0; i + 1 < reference.size(); ++i) {
            // The strict comparison keeps equal neighbours where they are. Beta(1), Alpha, Beta(2)
            // becomes Alpha, Beta(1), Beta(2). Exchanging equal names as well would lose their
            // order and the passes would never end.
            if (reference[i + 1]->m_strName < reference[i]->m_strName) {
                std::swap(reference[i], reference[i + 1]);
                exchanged = true;
            }
        }
    }

    list.SortList();
    QCOMPARE(list.GetSize(), static_cast<int>(reference.size()));
    for (int i = 0; i < list.GetSize(); ++i)
        QVERIFY2(list.GetByIndex(i) == reference[static_cast<size_t>(i)], qPrintable(QString::number(i)));
}

void TestProductList::lookupsAndBounds()
{
    CProductList list;
    QVERIFY(!list.GetByIndex(0));
    CProduct* first = list.Add("Same");
    CProduct* second = list.Add("Same");
    list.Add("Other");
    // A product added by name alone starts in the category "All".
    QCOMPARE(first->m_strCategory, QString("All"));
    QCOMPARE(list.GetSize(), 3);
    // With duplicate names the first one in the list is returned, and case counts. The second is
    // reachable by index only.
    QCOMPARE(list.GetByName("Same"), first);
    QVERIFY(!list.GetByName("same"));
    QCOMPARE(list.GetByIndex(1), second);
    // The size itself is the first index past the end. Indexes outside the range give null, not a
    // failure.
    QVERIFY(!list.GetByIndex(list.GetSize()));
    QVERIFY(!list.GetByIndex(-1));
    list.Clear();
    QCOMPARE(list.GetSize(), 0);
    QVERIFY(!list.GetByName("Same"));
}

void TestProductList::updateListCount()
{
    CProductList list;
    QCOMPARE(list.GetUpdateListCount(), 0);
    list.Add("a")->SetUpdate(true);
    list.Add("b");
    list.Add("c")->SetUpdate(true);
    QCOMPARE(list.GetUpdateListCount(), 2);
    // The count follows the current flags: two of three are set, and clearing one leaves 1.
    list.GetByName("a")->SetUpdate(false);
    QCOMPARE(list.GetUpdateListCount(), 1);
}

void TestProductList::setInstallStateAlwaysSignals()
{
    CProductList list;
    CProduct* product = list.Add("p");
    QCOMPARE(product->m_eInstallState, ProdStateNotInstalled);
    // The product is already in this state, so neither call below changes anything, yet both must
    // signal. Receivers therefore have to cope with being told the same state twice.
    QSignalSpy spy(product, &CProduct::SignalChangeInstallState);
    product->SetInstallState(ProdStateNotInstalled);
    product->SetInstallState(ProdStateNotInstalled);
    QCOMPARE(spy.count(), 2);
}

void TestProductList::catalogueKeepsOnlyXPlane()
{
    CProductList list;
    // Seven names go in and three come out. A product stays only if its category is one of the
    // X-Plane ones, spelled in that case. NoCategory is followed directly by the next name, so it
    // never gets a category and is dropped. The survivors are also sorted, capitals first.
    readBase(list, "<data><products>"
                   "<name>zeta</name><category>X-Plane 11</category>"
                   "<name>Prep</name><category>Prepar3D v4</category>"
                   "<name>Alpha</name><category>X-Plane 11</category>"
                   "<name>Fsx</name><category>FSX</category>"
                   "<name>Ten</name><category>X-Plane 10</category>"
                   "<name>NoCategory</name>"
                   "<name>Wrong case</name><category>x-plane 11</category>"
                   "</products></data>");
    QCOMPARE(names(list), (QStringList{"Alpha", "Ten", "zeta"}));

    // A second catalogue section starts the list afresh.
    readBase(list, products(record("Only")));
    QCOMPARE(names(list), QStringList{"Only"});
}

void TestProductList::catalogueFields()
{
    CProductList list;
    // Shows how raw text is tidied. Blanks around values go, backslashes become slashes and double
    // slashes collapse, so $SimPath\Aircraft//Kestrova is stored as $SimPath/Aircraft/Kestrova. Of
    // two data sets the first is kept, while repeated install_path and remove_file elements add
    // up. Unknown elements are passed over.
    readBase(list, products("<name> Kestrova 737 </name>"
                            "<update>true</update>"
                            "<dataset> xp11_native </dataset><dataset>second</dataset>"
                            "<product_path>$SimPath\\Aircraft//Kestrova</product_path>"
                            "<registry_key>HKLM/Software/Kestrova</registry_key>"
                            "<install_path>$SimPath\\Custom Data : \\navdata</install_path>"
                            "<install_path>$ProductPath/nav</install_path>"
                            "<cycle_info_path>$SimPath/Custom Data</cycle_info_path>"
                            "<remove_file> $SimPath/Custom Data/old.dat </remove_file>"
                            "<remove_file>$SimPath/Custom Data/CIFP</remove_file>"
                            "<unknown_field>ignored</unknown_field>"
                            "<category>X-Plane 11</category>"));
    QCOMPARE(list.GetSize(), 1);
    CProduct* p = list.GetByIndex(0);
    QCOMPARE(p->m_strName, QString("Kestrova 737"));
    QVERIFY(p->m_bUpdate);
    QCOMPARE(p->m_strDataset, QString("xp11_native"));
    QCOMPARE(p->m_strProductPath, QString("$SimPath/Aircraft/Kestrova"));
    QCOMPARE(p->m_strRegistryKey, QString("HKLM/Software/Kestrova"));
    QCOMPARE(p->m_InstallPaths.size(), 2);
    // A colon splits the entry into folder and sub path, and each half is trimmed and normalised
    // by itself.
    QCOMPARE(p->m_InstallPaths.at(0).m_strInstallPath, QString("$SimPath/Custom Data"));
    QCOMPARE(p->m_InstallPaths.at(0).m_strSubPath, QString("/navdata"));
    QCOMPARE(p->m_InstallPaths.at(1).m_strInstallPath, QString("$ProductPath/nav"));
    QCOMPARE(p->m_strCycleInfoPath, QString("$SimPath/Custom Data"));
    QCOMPARE(p->m_RemoveFiles, (QStringList{"$SimPath/Custom Data/old.dat", "$SimPath/Custom Data/CIFP"}));
    QCOMPARE(p->m_strCategory, QString("X-Plane 11"));
}

void TestProductList::fieldsWithoutCurrentProductAreIgnored()
{
    CProductList list;
    // The leading data set and category have no product to go to. Later, an empty and a blank name
    // are followed by fields that must not fall back onto First, which is why its data set, flag
    // and paths are checked for being untouched. For Second, the empty and blank data sets do not
    // use up the one value it accepts, so ds is stored.
    readBase(list, products("<dataset>before</dataset><category>X-Plane 11</category>" + record("First") +
                            "<name></name><dataset>after empty name</dataset><update>true</update>"
                            "<name>   </name><install_path>$SimPath/x</install_path>" +
                            record("Second", "<dataset/><dataset>  </dataset><dataset>ds</dataset>")));
    QCOMPARE(names(list), (QStringList{"First", "Second"}));
    QCOMPARE(list.GetByIndex(0)->m_strDataset, QString());
    QVERIFY(!list.GetByIndex(0)->m_bUpdate);
    QVERIFY(list.GetByIndex(0)->m_InstallPaths.isEmpty());
    QCOMPARE(list.GetByIndex(1)->m_strDataset, QString("ds"));
}

void TestProductList::routePlannerPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("logged");

    // A planner path that already ends in NavData is kept as it is and leaves no log entry.
    QTest::newRow("ends in NavData") << "Routvane Planner"
                                     << "/Users/Shared/Routvane/NavData"
                                     << "/Users/Shared/Routvane/NavData" << false;
    QTest::newRow("plain folder") << "Routvane Planner"
                                  << "/Users/Shared/Routvane"
                                  << "/Users/Shared/Routvane/RTVX Data/NavData" << true;
    // Only the end of the path decides. NavData occurs inside /A/NavData/B, yet the suffix is
    // still appended, giving /A/NavData/B/RTVX Data/NavData.
    QTest::newRow("NavData in the middle") << "Routvane"
                                           << "/A/NavData/B"
                                           << "/A/NavData/B/RTVX Data/NavData" << true;
    QTest::newRow("other product") << "Kestrova"
                                   << "/Users/Shared/Routvane"
                                   << "/Users/Shared/Routvane" << false;
    QTest::newRow("name case matters") << "routvane"
                                       << "/x"
                                       << "/x" << false;
}

void TestProductList::routePlannerPath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QFETCH(bool, logged);

    CProductList list;
    readBase(list, products(record(name, "<product_path>" + path + "</product_path>")));
    QCOMPARE(list.GetSize(), 1);
    QCOMPARE(list.GetByIndex(0)->m_strProductPath, stored);
    const QByteArray log = m_pFolder->read("log/log_datamodel.txt");
    // The log holds the path as read, not the lengthened one. For the plain folder row that is "
    // --  /Users/Shared/Routvane".
    QCOMPARE(log.contains("  --  " + path.toLatin1()), logged);
}

void TestProductList::propertiesUpdate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("true with blanks") << "  true " << true;
    // After trimming, only the exact word true selects a product. Other text, even True or 1,
    // clears the flag.
    QTest::newRow("True") << "True" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("false") << "false" << false;
}

void TestProductList::propertiesUpdate()
{
    QFETCH(QString, text);
    QFETCH(bool, selected);
    CProductList list;
    // Starting from a set flag makes the false rows meaningful, since the properties have to clear
    // it.
    readBase(list, products(record("p", "<update>true</update>")));
    CProduct* p = list.GetByName("p");
    QVERIFY(p && p->m_bUpdate);
    // Attached after the catalogue was read, so only the change made by InitProp counts. One
    // signal is expected even in the rows where the flag stays true.
    QSignalSpy spy(p, &CProduct::SignalUpdateChange);
    readProp(list, products("<name>p</name><update>" + text + "</update>"));
    QCOMPARE(p->m_bUpdate, selected);
    QCOMPARE(spy.count(), 1);
}

void TestProductList::propertiesOverrides()
{
    CProductList list;
    readBase(list, products(record("Dup", "<dataset>base</dataset><install_path>$SimPath/a</install_path>"
                                          "<install_path>$SimPath/b</install_path>"
                                          "<product_path>$SimPath/base</product_path>") +
                            record("Dup", "<dataset>second</dataset>") + record("Other")));
    // The leading update stands before any name and must reach no product. Gone is not in the
    // catalogue: it is not created, and its fields must not land on Dup, the product named before
    // it.
    readProp(list,
             products("<update>true</update>"
                      "<name>Dup</name><dataset>changed</dataset><install_path>$SimPath/c</install_path>"
                      "<product_path>/user/path</product_path><update>true</update>"
                      "<name>Gone</name><update>true</update><product_path>/lost</product_path>"
                      "<name>Other</name><product_path></product_path>"));

    // Indexes 0 and 1 are the two Dup products in catalogue order, because sorting keeps equal
    // names in their original order and Dup precedes Other.
    CProduct* first = list.GetByIndex(0);
    CProduct* second = list.GetByIndex(1);
    // Fields merge in different ways: an existing data set stays, install paths are appended (two
    // plus one makes three), and the product path is replaced.
    QCOMPARE(first->m_strDataset, QString("base"));
    QCOMPARE(first->m_InstallPaths.size(), 3);
    QCOMPARE(first->m_InstallPaths.at(2).m_strInstallPath, QString("$SimPath/c"));
    QCOMPARE(first->m_strProductPath, QString("/user/path"));
    QVERIFY(first->m_bUpdate);
    // The properties file reaches only the first of two products with one name.
    QCOMPARE(second->m_strDataset, QString("second"));
    QVERIFY(!second->m_bUpdate);
    // An empty element is accepted and leaves the path empty.
    QCOMPARE(list.GetByName("Other")->m_strProductPath, QString());
    QCOMPARE(list.GetUpdateListCount(), 1);
    QVERIFY(!list.GetByName("Gone"));
}

void TestProductList::propertiesCategoryFilter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("kept");
    QTest::newRow("FS2004") << "FS2004" << false;
    QTest::newRow("FSX") << "FSX" << false;
    QTest::newRow("Prepar3D") << "Prepar3D" << false;
    // The properties drop only some categories: plain Prepar3D goes, but Prepar3D v4 stays. This
    // differs from the catalogue reader, which keeps X-Plane products only.
    QTest::newRow("Prepar3D v4") << "Prepar3D v4" << true;
    QTest::newRow("X-Plane 10") << "X-Plane 10" << true;
    QTest::newRow("empty keeps") << "" << true;
}

void TestProductList::propertiesCategoryFilter()
{
    QFETCH(QString, category);
    QFETCH(bool, kept);
    CProductList list;
    readBase(list, products(record("a") + record("b")));
    readProp(list, products("<name>a</name><category>" + category + "</category>"));
    // The product is looked up again by name, because a dropped category takes the whole product
    // out of the list.
    QCOMPARE(list.GetByName("a") != nullptr, kept);
    QCOMPARE(list.GetByName("b") != nullptr, true);
}

void TestProductList::productReaderStopsAtDatasets()
{
    CProductList list;
    // Uses its own reader instead of readBase, as the test needs the reader's position afterwards.
    // Product b lies behind the datasets element and is not read. The reader is left on that
    // element, so the code that handles data sets can start from it.
    QXmlStreamReader reader("<data><products>" + record("a") + "<datasets/>" + record("b") +
                            "</products></data>");
    moveToSection(reader, "products");
    list.InitBase(reader);
    QCOMPARE(names(list), QStringList{"a"});
    QCOMPARE(reader.name().toString(), QString("datasets"));
}

void TestProductList::datasetsCatalogueAndProperties()
{
    CDatasetList list;
    {
        // Names are trimmed, and the empty name and the unknown element add nothing, which leaves
        // two entries. They stay in file order, xp11 before xp10, whereas products are sorted.
        QXmlStreamReader reader("<data><datasets><name> xp11 </name><name/><name>xp10</name>"
                                "<other>x</other></datasets></data>");
        moveToSection(reader, "datasets");
        list.InitBase(reader);
    }
    QCOMPARE(list.GetSize(), 2);
    QCOMPARE(list.GetByIndex(0)->m_strName, QString("xp11"));
    QCOMPARE(list.GetByIndex(1)->m_strName, QString("xp10"));
    QVERIFY(!list.GetByIndex(2));
    QVERIFY(!list.GetByIndex(-1));
    QCOMPARE(list.GetByName("xp10"), list.GetByIndex(1));
    QVERIFY(!list.GetByName("XP10"));
    {
        // The unknown name adds no entry, and the known one becomes the current data set.
        QXmlStreamReader reader("<data><datasets><name>third</name><name>xp10</name></datasets></data>");
        moveToSection(reader, "datasets");
        list.InitProp(reader);
        QCOMPARE(list.m_pCurrent, list.GetByIndex(1));
    }
    QCOMPARE(list.GetSize(), 2);
    QVERIFY(!list.GetByName("third"));
    {
        QXmlStreamReader reader("<data><datasets><name>fresh</name></datasets></data>");
        moveToSection(reader, "datasets");
        // Reading a catalogue section again replaces the earlier entries instead of adding to
        // them.
        list.InitBase(reader);
    }
    QCOMPARE(list.GetSize(), 1);
    QCOMPARE(list.GetByIndex(0)->m_strName, QString("fresh"));
}

// Creates only a core application, so the test needs no display. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProductList)
#include "tst_productlist.moc"
