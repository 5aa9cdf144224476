/*
 * Builds small product lists inside a temporary simulator folder and checks which products
 * CInstallGroupList::Rebuild() puts together, then what a group passes on to its members. The
 * usual path is add() to fill m_products, Rebuild() to link the products to groups, then
 * groupIndexes() or the members' own fields to read the result back. The fixture is set up and
 * emptied around each test and each data row, so group numbers start at 0 every time. The report
 * test works on a CDataModel of its own and judges it partly by the log file it writes.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CInstallGroup.h"
#include "model/CInstallGroupList.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

class TestInstallGroups : public QObject
{
    Q_OBJECT

private:
    // The groups point to products and the products to m_category, so the declaration order
    // matters: destruction in reverse order removes the pointing side first, as cleanup() does.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CCategory> m_category;
    CProductList m_products;
    CInstallGroupList m_groups;

    // init() gives this path to the category, so it is what "$SimPath" stands for in the install
    // paths.
    QString sim() const { return m_dir->path() + "/X-Plane 11"; }
    QString logText() const
    {
        // A log that cannot be opened reads as empty text, so a check that something is absent
        // also passes when there is no log at all.
        QFile file(m_dir->path() + "/log/log_datamodel.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // A product of the X-Plane 11 folder; `installPaths` separated by "|", "-" for none.
    CProduct* add(const QString& name, const QString& dataset, const QString& installPaths)
    {
        CProduct* p = m_products.Add(name);
        p->m_strCategory = "X-Plane 11";
        p->m_strDataset = dataset;
        // The lists here are used without a model, so the link to the category is set by hand; the
        // folder behind "$SimPath" comes from it.
        p->m_pCategory = m_category.get();
        // Splitting an empty string still yields one empty entry, which would be added as a path.
        // The "-" mark is what allows a product with no path at all.
        if (installPaths != "-") {
            const QStringList paths = installPaths.split('|');
            for (const QString& path : paths)
                p->AddInstallPath(path);
        }
        return p;
    }
    // The group index of every product, in list order.
    QList<int> groupIndexes() const
    {
        QList<int> indexes;
        // indexOf() compares pointers and gives -1 for a product whose group is not in the list.
        // No expected list holds -1, so every product must have been given a group.
        for (int i = 0; i < m_products.GetSize(); ++i)
            indexes << m_groups.m_Groups.indexOf(m_products.GetByIndex(i)->m_pInstallGroup);
        return indexes;
    }

private slots:
    void init()
    {
        // The folder comes first because the program path and sim() are both derived from it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
        Application::st_strAppPath = m_dir->path();
        QVERIFY(QDir().mkpath(sim() + "/X-Plane.app"));
        m_category = std::make_unique<CCategory>("X-Plane 11");
        m_category->m_strPath = sim();
    }

    void cleanup()
    {
        // Groups go before the products they list, and products before the category they point to,
        // so no pointer outlives its target.
        m_groups.Clear();
        m_products.Clear();
        m_category.reset();
        m_dir.reset();
    }

    void grouping_data()
    {
        // One string per product, with install paths separated by "|" as add() takes them. The
        // expected list holds one group index per product, in the same order.
        QTest::addColumn<QStringList>("products"); // dataset ; install paths
        QTest::addColumn<QList<int>>("groups");
        QTest::newRow("same data set and folder")
            << QStringList{"A;$SimPath/Custom Data", "A;$SimPath/Custom Data"} << QList<int>{0, 0};
        // Both come out as sim() + "/Custom Data": backslashes count as slashes, a doubled one
        // counts once, and the part from ":" on does not belong to the folder.
        QTest::newRow("same folder written differently")
            << QStringList{"A;$SimPath/Custom Data", "A;$SimPath\\\\Custom Data:/sub"} << QList<int>{0, 0};
        QTest::newRow("different folders")
            << QStringList{"A;$SimPath/Custom Data", "A;$SimPath/Aircraft/x"} << QList<int>{0, 1};
        QTest::newRow("different data sets")
            << QStringList{"A;$SimPath/Custom Data", "B;$SimPath/Custom Data"} << QList<int>{0, 1};
        // The whole folder list is compared, so [a, b] and [a] differ although they share a
        // folder.
        QTest::newRow("two folders and only the first")
            << QStringList{"A;$SimPath/a|$SimPath/b", "A;$SimPath/a"} << QList<int>{0, 1};
        QTest::newRow("folder order counts")
            << QStringList{"A;$SimPath/a|$SimPath/b", "A;$SimPath/b|$SimPath/a", "A;$SimPath/a|$SimPath/b"}
            << QList<int>{0, 1, 0};
        // Products without paths have equal, empty folder lists, which leaves the data set alone
        // to decide. This differs from a path that is there but cannot be resolved.
        QTest::newRow("no install paths, same data set")
            << QStringList{"A;-", "A;-", "B;-"} << QList<int>{0, 0, 1};
        QTest::newRow("unresolved folders never share")
            << QStringList{"A;$UserAppData/x", "A;$UserAppData/x"} << QList<int>{0, 1};
        // One unresolved folder is enough to keep a product alone: "$SimPath/a" resolves for both,
        // "/abs" does not.
        QTest::newRow("one of two unresolved")
            << QStringList{"A;$SimPath/a|/abs", "A;$SimPath/a|/abs"} << QList<int>{0, 1};
        QTest::newRow("case of the folder counts")
            << QStringList{"A;$SimPath/Custom Data", "A;$SimPath/custom data"} << QList<int>{0, 1};
        // Groups are numbered by first appearance, and members need not be neighbours in the
        // product list.
        QTest::newRow("interleaved") << QStringList{"A;$SimPath/x", "B;$SimPath/x", "A;$SimPath/x",
                                                    "B;$SimPath/x"}
                                     << QList<int>{0, 1, 0, 1};
        // An empty data set is compared like any other value and does not keep products apart.
        QTest::newRow("empty data set") << QStringList{";$SimPath/x", ";$SimPath/x"} << QList<int>{0, 0};
    }
    void grouping()
    {
        QFETCH(QStringList, products);
        QFETCH(QList<int>, groups);
        for (int i = 0; i < products.size(); ++i) {
            const QStringList parts = products.at(i).split(';');
            add(QString("p%1").arg(i), parts.at(0), parts.at(1));
        }
        m_groups.Rebuild(m_products, false);
        QCOMPARE(groupIndexes(), groups);
        for (int i = 0; i < m_groups.GetSize(); ++i)
            QVERIFY(!m_groups.GetByIndex(i)->m_Products.isEmpty());
    }

    void groupTakesItsFirstMember()
    {
        // The two path lists differ only by ":/cifp", so both products resolve to the same two
        // folders in the same order.
        CProduct* a = add("a", "XP11_Native", "$SimPath/Custom Data:/cifp|$SimPath/Custom Data/GNS430");
        add("b", "XP11_Native", "$SimPath/Custom Data|$SimPath/Custom Data/GNS430");
        QCOMPARE(m_groups.AssignProduct(a), 0); // not resolved yet: a group of its own all the same
        m_groups.Rebuild(m_products, false);
        // The count of 1 also shows that the group made by AssignProduct() above does not survive
        // the rebuild next to the new one.
        QCOMPARE(m_groups.GetSize(), 1);
        const CInstallGroup* group = m_groups.GetByIndex(0);
        QCOMPARE(group->m_strDataset, QString("XP11_Native"));
        QCOMPARE(group->m_InstallFolders,
                 (QStringList{sim() + "/Custom Data", sim() + "/Custom Data/GNS430"}));
        QCOMPARE(group->GetProdNames(), (QStringList{"a", "b"}));
        // An index outside the list gives null; with one group, 1 is just past the end.
        QVERIFY(!m_groups.GetByIndex(1) && !m_groups.GetByIndex(-1));
    }

    void rebuildFollowsChangedFolders()
    {
        CProduct* a = add("a", "A", "$SimPath/Custom Data");
        CProduct* b = add("b", "A", "$SimPath/Custom Data");
        m_groups.Rebuild(m_products, false);
        QCOMPARE(a->m_pInstallGroup, b->m_pInstallGroup);
        // The data set is changed directly, so the grouping is out of date until the next
        // Rebuild(). Both group pointers are then read afresh from the products.
        b->m_strDataset = "B";
        m_groups.Rebuild(m_products, false);
        QCOMPARE(m_groups.GetSize(), 2);
        QVERIFY(a->m_pInstallGroup != b->m_pInstallGroup);
    }

    void selectionSpreads()
    {
        CProduct* a = add("a", "A", "$SimPath/Custom Data");
        CProduct* b = add("b", "A", "$SimPath/Custom Data");
        CProduct* c = add("c", "B", "$SimPath/Custom Data");
        m_groups.Rebuild(m_products, false);
        // SetUpdate() reaches b through the shared group, in both directions. Product c has the
        // same folder but another data set, so it stays out.
        a->SetUpdate(true);
        QVERIFY(b->m_bUpdate);
        QVERIFY(!c->m_bUpdate);
        b->SetUpdate(false);
        QVERIFY(!a->m_bUpdate);

        // Selected before the groups existed (properties file): the rebuild selects the whole group.
        m_groups.Rebuild(m_products, false);
        // Without a group pointer SetUpdate() changes b alone, which is the state of a product
        // selected before any grouping.
        b->m_pInstallGroup = nullptr;
        b->SetUpdate(true);
        m_groups.Rebuild(m_products, false);
        // Rebuild() by itself leaves a unselected; it takes the call to SpreadSelection() to carry
        // b's selection over to the other members.
        QVERIFY(!a->m_bUpdate);
        m_groups.SpreadSelection();
        QVERIFY(a->m_bUpdate && b->m_bUpdate && !c->m_bUpdate);
    }

    void setStateAndResetOrUpdate()
    {
        CProduct* a = add("a", "A", "-");
        CProduct* b = add("b", "A", "-");
        CProduct* c = add("c", "A", "-");
        m_groups.Rebuild(m_products, false);
        CInstallGroup* group = a->m_pInstallGroup;
        QCOMPARE(group->m_Products.size(), 3);
        group->SetInstallState(ProdStateInstallRun);
        QVERIFY(a->m_eInstallState == ProdStateInstallRun && c->m_eInstallState == ProdStateInstallRun);

        b->SetInstallState(ProdStateInstallError);
        // The spy starts after the group-wide state change above, so the one signal counted below
        // comes from SetResetOrUpdateTrue().
        QSignalSpy spyA(a, &CProduct::SignalChangeInstallState);
        // The product passed in is the exception: a and c get the flag and the Ok state, while b
        // keeps its error state and a cleared flag.
        group->SetResetOrUpdateTrue(b);
        QVERIFY(a->m_bResetOrUpdate && c->m_bResetOrUpdate && !b->m_bResetOrUpdate);
        QCOMPARE(a->m_eInstallState, ProdStateInstallOk);
        QCOMPARE(c->m_eInstallState, ProdStateInstallOk);
        QCOMPARE(b->m_eInstallState, ProdStateInstallError);
        QCOMPARE(spyA.count(), 1);
        QCOMPARE(group->GetProdNames(), (QStringList{"a", "b", "c"}));
    }

    // Since 1000 divides 2000, the data set number also fixes the folder, giving 2,000 groups of
    // ten. Products 500 and 1500 share folder a500 but have data sets D500 and D1500; products 0
    // and 2000 agree in both and must meet.
    void groupingStaysLinear()
    {
        // 20,000 products in 2,000 groups: a quadratic search would take many seconds here.
        for (int i = 0; i < 20000; ++i)
            add(QString("p%1").arg(i), QString("D%1").arg(i % 2000),
                QString("$SimPath/Aircraft/a%1").arg(i % 1000));
        // Started after the products are added, so only the grouping is timed.
        QElapsedTimer timer;
        timer.start();
        m_groups.Rebuild(m_products, false);
        QCOMPARE(m_groups.GetSize(), 2000);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(m_products.GetByIndex(0)->m_pInstallGroup, m_products.GetByIndex(2000)->m_pInstallGroup);
    }

    void modelRebuildWritesGroupReport()
    {
        CDataModel model;
        CCategory* xp11 = model.m_CategoryList.Add("X-Plane 11");
        xp11->m_strPath = sim();
        const QStringList names{"Default Aircraft", "Default Data", "Planner"};
        for (const QString& name : names) {
            CProduct* p = model.m_ProductList.Add(name);
            p->m_strCategory = "X-Plane 11";
            p->m_strDataset = name == "Planner" ? "RTVX" : "XP11";
            p->AddInstallPath(name == "Planner" ? "$UserAppData/x" : "$SimPath/Custom Data");
        }
        // Needs both lists filled, as it ties each product to the category named in it.
        model.InitProductParentCategory();
        // Set directly on "Default Data", past SetUpdate(), so the call below has to carry the
        // selection to "Default Aircraft". That makes two products to update; "Planner" is in the
        // other group.
        model.m_ProductList.GetByIndex(1)->m_bUpdate = true;

        model.InitProdUpdateListForUpdateOrReset(false);
        QCOMPARE(model.m_InstallGroupList.GetSize(), 2);
        QVERIFY(model.m_ProductList.GetByIndex(0)->m_bUpdate);
        QCOMPARE(model.m_ProductList.GetUpdateListCount(), 2);
        // With false the groups are built but neither the report nor the path warnings are logged;
        // with true below, both are.
        QVERIFY(!logText().contains("#### Group"));
        QVERIFY(!logText().contains("!!WARNING"));

        model.InitProdUpdateListForUpdateOrReset(true);
        const QString log = logText();
        QVERIFY(log.contains("  --  InitProdUpdateListForUpdateOrReset"));
        QVERIFY(log.contains("!!WARNING not find install_path -$UserAppData/x"));
        const QString custom = sim() + "/Custom Data";
        // The group heading starts with a bare line feed, while a log entry ends in CR LF.
        // Splitting at CR LF therefore keeps the heading in one piece.
        const QString block0 = "  --  \n#### Group 0: XP11\r\n";
        QVERIFY2(log.contains(block0), qPrintable(log));
        const int at0 = log.indexOf(block0);
        const int at1 = log.indexOf("  --  \n#### Group 1: RTVX\r\n");
        QVERIFY(at1 > at0);
        // Group 0: its folder, then each member with its folder.
        const int end0 = log.lastIndexOf("\r\n", at1);
        const QStringList entries = log.mid(at0, end0 - at0).split("\r\n", Qt::SkipEmptyParts);
        QStringList texts;
        for (const QString& entry : entries)
            texts << entry.mid(entry.indexOf("  --  ") + 6);
        QCOMPARE(texts, (QStringList{"\n#### Group 0: XP11", custom, "Default Aircraft", custom,
                                     "Default Data", custom}));
        QVERIFY(log.contains("  --  Planner\r\n")); // followed by its unresolved (empty) folder
    }
};

QTEST_MAIN(TestInstallGroups)
#include "tst_installgroups.moc"
