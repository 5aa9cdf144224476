/*
 * Loads the catalogue from the source tree through CDataModel and checks that its products,
 * categories, data sets and paths fit together. Tests start with `load`, which copies the
 * catalogue into a fresh program folder and reads it. Those on install groups may then lay
 * simulator folders, and they resolve the product folders before asking for the groups, because
 * grouping depends on the resolved folders. The expected lists mirror the catalogue's content, so
 * an edit to the catalogue usually needs one here too.
 */
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include "core/CMessageBox.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CDataset.h"
#include "model/CDatasetList.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "tests/support/TestProgramFolder.h"

namespace {
QByteArray shippedCatalogue()
{
    // TREVOLAN_SOURCE_DIR has to be a string literal supplied by the build, as it is joined to the
    // next literal at compile time. A file that cannot be opened gives an empty array, which
    // isWellFormed reports.
    QFile file(TREVOLAN_SOURCE_DIR "/dist/bin/base_ini.xml");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Must be in the list's sorted order, by character code with a shorter name before its longer
// form, because it is compared position by position. Its size, 13, is also the group count
// expected when no folder resolves.
const QStringList kKeptProducts{
    "FlightFactor A320",       "FlightFactor A320 XP12",      "Norrvik CRJ-700",
    "Norrvik CRJ-700 XP12",    "Routvane Route Planner",      "X-Plane 10 Default Aircraft",
    "X-Plane 10 Default Data", "X-Plane 10 GNS430",           "X-Plane 11 Default Aircraft",
    "X-Plane 11 Default Data", "X-Plane 12 Default Aircraft", "X-Plane 12 Default Data",
    "X-Plane 12 GNS430",
};
} // namespace

class TestShippedCatalogue : public QObject
{
    Q_OBJECT

private:
    // Reads the shipped catalogue into `model` from a program folder of its own.
    void load(TestProgramFolder& folder, CDataModel& model)
    {
        // A failed check returns from this helper only. The calling test carries on with whatever
        // has been loaded and will usually fail again further down.
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        // The file has to be in place before InitBase, which reads it from the program folder.
        QVERIFY(folder.write("bin/base_ini.xml", shippedCatalogue()));
        QVERIFY(model.InitBase());
        // Has to follow InitBase, since it links products to categories that must exist by then.
        // The link is checked through m_pCategory below.
        model.InitProductParentCategory();
    }
    QStringList productNames(const CDataModel& model) const
    {
        QStringList names;
        for (int i = 0; i < model.GetProductListSize(); ++i)
            names << model.GetProductByIndex(i)->m_strName;
        return names;
    }
    // Lays a simulator folder as the installer leaves it and sets it as the category's folder.
    void laySimulator(TestProgramFolder& folder, CDataModel& model, const QString& category)
    {
        // Each simulator gets a folder named after its category, so paths of different versions
        // can be told apart by their prefix.
        const QString sim = folder.filePath("Sims/" + category);
        QVERIFY(QDir().mkpath(sim + "/X-Plane.app/Contents/MacOS"));
        QVERIFY(QDir().mkpath(sim + "/Custom Data"));
        QVERIFY(QDir().mkpath(sim + "/Resources/default data"));
        // The category must be one the catalogue defines, as the pointer is used straight away.
        // Product folders are not resolved by this assignment; buildRows does that later.
        model.GetCategoryByName(category)->m_strPath = sim;
    }
    // What the product rows do when they are built: resolve every product folder.
    void buildRows(CDataModel& model)
    {
        for (int i = 0; i < model.GetProductListSize(); ++i) {
            CProduct* p = model.GetProductByIndex(i);
            // Hands the product its own stored path back, so the path stays the same and the call
            // serves to resolve the folders from it.
            p->InitNewProdPath(p->m_strProductPath);
        }
    }
    // The outer list follows the group index, so a position in an expected list is also the
    // argument for GetByIndex.
    QList<QStringList> groupMembers(const CDataModel& model) const
    {
        QList<QStringList> groups;
        for (int i = 0; i < model.m_InstallGroupList.GetSize(); ++i)
            groups << model.m_InstallGroupList.GetByIndex(i)->GetProdNames();
        return groups;
    }

private slots:
    // Runs once before the first test. With recording on, message boxes can be checked through
    // Records() afterwards.
    void initTestCase() { CMessageBox::SetRecording(true); }

    void isWellFormed()
    {
        const QByteArray bytes = shippedCatalogue();
        QVERIFY(!bytes.isEmpty());
        QXmlStreamReader reader(bytes);
        // The reader reports an error only once it gets there, so the whole document is read. An
        // error also makes atEnd() true, which is why hasError() is asked after the loop.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    }

    void keepsTheXPlaneProductsSorted()
    {
        // Declared before the model, so it is destroyed after it and the folder exists for the
        // model's whole life.
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);
        QCOMPARE(productNames(model), kKeptProducts);
        for (int i = 0; i < model.GetProductListSize(); ++i) {
            const CProduct* p = model.GetProductByIndex(i);
            // Filled in by InitProductParentCategory. A category name in the catalogue without a
            // matching category entry would show up here.
            QVERIFY2(p->m_pCategory, qPrintable(p->m_strName));
            QVERIFY(CCategory::XPlaneVersion(p->m_strCategory) != 0);
            QVERIFY2(!p->m_strDataset.isEmpty(), qPrintable(p->m_strName));
            // The product refers to its data set by name only, so this catches a misspelt name or
            // a data set missing from the catalogue's own list.
            QVERIFY2(model.m_DatasetList.GetByName(p->m_strDataset), qPrintable(p->m_strDataset));
            QVERIFY2(!p->m_InstallPaths.isEmpty(), qPrintable(p->m_strName));
            QVERIFY2(!p->m_strCycleInfoPath.isEmpty(), qPrintable(p->m_strName));
        }
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    void categoriesDatasetsAndSettings()
    {
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);
        QStringList categories;
        for (int i = 0; i < model.GetCategoryListSize(); ++i)
            categories << model.GetCategoryByIndex(i)->m_strName;
        QCOMPARE(categories, (QStringList{"All", "X-Plane 12", "X-Plane 11", "X-Plane 10", "Prepar3D v2",
                                          "Prepar3D v3", "Prepar3D v4", "FSX", "FS2004"}));
        // The catalogue brings no simulator folders. They stay empty until something sets them, as
        // laySimulator does.
        for (int i = 0; i < model.GetCategoryListSize(); ++i)
            QVERIFY(model.GetCategoryByIndex(i)->m_strPath.isEmpty());

        QStringList datasets;
        for (int i = 0; i < model.m_DatasetList.GetSize(); ++i)
            datasets << model.m_DatasetList.GetByIndex(i)->m_strName;
        // Data sets keep the catalogue's order, unlike the products, so moving an entry there
        // breaks this comparison.
        QCOMPARE(datasets,
                 (QStringList{"XP12_Native", "XP11_Native", "XP10_Native", "XP10_GNS430", "FF_A320",
                              "NRV_CRJ700", "RTVX_Planner", "P3D_Native", "FSX_Native", "FS9_Native"}));
        for (const QString& name : datasets)
            QVERIFY2(!name.contains(' '), "data set names become archive names in URLs");

        QVERIFY(model.m_bDSAutoUpdate);
        QVERIFY(model.m_bTrevolanAutoUpdate);
        QVERIFY(!model.m_DSVersion.m_bOverwriteAccept);
        QVERIFY(model.m_DSVersion.m_bEmailNotification);
        QVERIFY(!model.m_DSVersion.m_bLocalVersion);
        QVERIFY(model.m_DSVersion.m_bCreateBackupFiles);
        QCOMPARE(model.m_strVersion, QString("1.4.0.2"));
    }

    void productFields()
    {
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);

        const CProduct* planner = model.GetProductByName("Routvane Route Planner");
        QVERIFY(planner);
        // The stored path ends in NavData, as the product reader demands for this planner. The
        // install path is just $ProductPath and so follows whatever that folder is.
        QCOMPARE(planner->m_strProductPath, QString("/Users/Shared/Routvane/RTVX Data/NavData"));
        QCOMPARE(planner->m_InstallPaths.at(0).m_strInstallPath, QString("$ProductPath"));

        const CProduct* crj = model.GetProductByName("Norrvik CRJ-700");
        QVERIFY(crj);
        QCOMPARE(crj->m_InstallPaths.size(), 2);
        // The folder already ends in navdata and the sub path names it again. The two are stored
        // side by side, not as one joined path.
        QCOMPARE(crj->m_InstallPaths.at(0).m_strInstallPath,
                 QString("$SimPath/Aircraft/Norrvik CRJ-700/plugins/fms/navdata"));
        QCOMPARE(crj->m_InstallPaths.at(0).m_strSubPath, QString("/navdata"));
        QCOMPARE(crj->m_InstallPaths.at(1).m_strSubPath, QString("/procedures"));
        QCOMPARE(crj->m_RemoveFiles.size(), 1);

        const CProduct* a320 = model.GetProductByName("FlightFactor A320");
        QVERIFY(a320);
        QCOMPARE(a320->m_strCategory, QString("X-Plane 11"));
        QCOMPARE(a320->m_RemoveFiles,
                 QStringList{"$SimPath/Aircraft/FlightFactor A320 ultimate/data/nav/nav.cache"});

        const CProduct* xp11 = model.GetProductByName("X-Plane 11 Default Data");
        // No simulator folder is set, so the place of $SimPath is taken by the category name in
        // angle brackets. Once the folder is known, the same call returns the real path, as the
        // grouping test shows.
        QCOMPARE(xp11->TranslateNewProdPath(), QString("<X-Plane 11 - Path>/Custom Data"));
    }

    void groupsWithoutSimulatorFolders()
    {
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);
        buildRows(model);
        // Builds the group list. The default aircraft and data of one X-Plane version would share
        // a group if their folder were known, but here all 13 products stay alone.
        model.InitProdUpdateListForUpdateOrReset(true);
        // Nothing resolves, and products whose folders did not resolve never share a group.
        QCOMPARE(model.m_InstallGroupList.GetSize(), kKeptProducts.size());
    }

    void groupsOnceSimulatorFoldersAreSet()
    {
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);
        laySimulator(folder, model, "X-Plane 10");
        laySimulator(folder, model, "X-Plane 11");
        laySimulator(folder, model, "X-Plane 12");
        buildRows(model);
        // Only one of the two X-Plane 11 defaults is marked, and before the groups are built, so
        // that the test can see the mark reach the other member.
        model.GetProductByName("X-Plane 11 Default Aircraft")->m_bUpdate = true;
        model.InitProdUpdateListForUpdateOrReset(true);

        // Products share a group when data set and folders agree. Three pairs of defaults do,
        // which turns 13 products into 10 groups. The two FlightFactor products use one data set
        // but lie in different simulators, and the GNS430 products differ from the defaults in
        // both data set and folder.
        const QList<QStringList> expected{
            {"FlightFactor A320"},
            {"FlightFactor A320 XP12"},
            {"Norrvik CRJ-700"},
            {"Norrvik CRJ-700 XP12"},
            {"Routvane Route Planner"},
            {"X-Plane 10 Default Aircraft", "X-Plane 10 Default Data"},
            {"X-Plane 10 GNS430"},
            {"X-Plane 11 Default Aircraft", "X-Plane 11 Default Data"},
            {"X-Plane 12 Default Aircraft", "X-Plane 12 Default Data"},
            {"X-Plane 12 GNS430"},
        };
        QCOMPARE(groupMembers(model), expected);
        // The flag has spread from the aircraft to the data product through their common group. A
        // count of 2 shows that it went no further.
        QVERIFY(model.GetProductByName("X-Plane 11 Default Data")->m_bUpdate);
        QCOMPARE(model.m_ProductList.GetUpdateListCount(), 2);

        const QString xp11 = model.GetCategoryByName("X-Plane 11")->m_strPath;
        // Counted from zero, this is the eighth entry above, the X-Plane 11 defaults. A new
        // product sorted in before them shifts the index.
        const CInstallGroup* defaults = model.m_InstallGroupList.GetByIndex(7);
        QCOMPARE(defaults->m_strDataset, QString("XP11_Native"));
        // Both members install into Custom Data, yet the folder is listed once.
        QCOMPARE(defaults->m_InstallFolders, QStringList{xp11 + "/Custom Data"});

        const CProduct* crj = model.GetProductByName("Norrvik CRJ-700");
        // The resolved path ends in a single procedures, so the sub path is not added to it a
        // second time.
        QCOMPARE(crj->m_InstallPaths.at(1).m_strRealPath,
                 xp11 + "/Aircraft/Norrvik CRJ-700/plugins/fms/procedures");
        CProduct* a320 = model.GetProductByName("FlightFactor A320");
        QCOMPARE(a320->InitRealCycleInfoPath(), xp11 + "/Aircraft/FlightFactor A320 ultimate/data/nav");
        QCOMPARE(model.GetProductByName("X-Plane 10 GNS430")->m_InstallPaths.at(0).m_strRealPath,
                 model.GetCategoryByName("X-Plane 10")->m_strPath + "/Custom Data/GNS430");
        QCOMPARE(model.GetProductByName("X-Plane 11 Default Data")->TranslateNewProdPath(),
                 xp11 + "/Custom Data");
    }

    // X-Plane 12 has products of its own: its defaults take their own data set and share one group,
    // the GNS430 and the aircraft add-ons take the data sets of their X-Plane 11 kin, and every folder
    // lies below the X-Plane 12 simulator.
    void xplane12Products()
    {
        TestProgramFolder folder;
        CDataModel model;
        load(folder, model);
        // X-Plane 10 gets no folder here, so the path checks below deal with products of the other
        // two versions only.
        laySimulator(folder, model, "X-Plane 11");
        laySimulator(folder, model, "X-Plane 12");
        buildRows(model);
        model.InitProdUpdateListForUpdateOrReset(false);
        const QString xp12 = model.GetCategoryByName("X-Plane 12")->m_strPath;

        // Pairs of product and data set name. The two defaults have a data set of their own, while
        // the other three reuse one that an older version's product also takes.
        const QList<QPair<QString, QString>> datasets = {
            {"X-Plane 12 Default Data", "XP12_Native"}, {"X-Plane 12 Default Aircraft", "XP12_Native"},
            {"X-Plane 12 GNS430", "XP10_GNS430"},       {"FlightFactor A320 XP12", "FF_A320"},
            {"Norrvik CRJ-700 XP12", "NRV_CRJ700"},
        };
        for (const auto& product : datasets) {
            CProduct* p = model.GetProductByName(product.first);
            QVERIFY2(p, qPrintable(product.first));
            QCOMPARE(p->m_strCategory, QString("X-Plane 12"));
            QCOMPARE(p->m_strDataset, product.second);
            // The slash after the folder matters: without it, a sibling folder whose name merely
            // begins with the same text would pass.
            for (const CInstallPath& path : p->m_InstallPaths)
                QVERIFY2(path.m_strRealPath.startsWith(xp12 + "/"), qPrintable(path.m_strRealPath));
            QVERIFY(p->InitRealCycleInfoPath().startsWith(xp12 + "/"));
        }
        QCOMPARE(model.GetProductByName("X-Plane 12 Default Aircraft")->m_InstallPaths.at(0).m_strRealPath,
                 xp12 + "/Custom Data");
        QCOMPARE(model.GetProductByName("X-Plane 12 GNS430")->m_InstallPaths.at(0).m_strRealPath,
                 xp12 + "/Custom Data/GNS430");

        // The twins keep their X-Plane 11 kin's folders below their own simulator.
        const CProduct* a320 = model.GetProductByName("FlightFactor A320");
        const CProduct* a320xp12 = model.GetProductByName("FlightFactor A320 XP12");
        // Equal although the simulators differ, because these entries are still unresolved and
        // begin with $SimPath.
        QCOMPARE(a320xp12->m_RemoveFiles, a320->m_RemoveFiles);
        QCOMPARE(a320xp12->m_InstallPaths.at(0).m_strRealPath,
                 xp12 + "/Aircraft/FlightFactor A320 ultimate/data/nav");
        const CProduct* crj = model.GetProductByName("Norrvik CRJ-700 XP12");
        QCOMPARE(crj->m_InstallPaths.size(), 2);
        QCOMPARE(crj->m_InstallPaths.at(1).m_strSubPath, QString("/procedures"));

        // X-Plane 11's defaults and X-Plane 12's never share a group.
        for (int i = 0; i < model.m_InstallGroupList.GetSize(); ++i) {
            // Looks through every group instead of a fixed index, so the check does not depend on
            // where the defaults are sorted.
            const QStringList members = model.m_InstallGroupList.GetByIndex(i)->GetProdNames();
            QVERIFY2(
                !(members.contains("X-Plane 11 Default Data") && members.contains("X-Plane 12 Default Data")),
                qPrintable(members.join(", ")));
        }
    }
};

// QTEST_MAIN chooses the application class by the Qt modules the target is built with.
QTEST_MAIN(TestShippedCatalogue)
#include "tst_shippedcatalogue.moc"
