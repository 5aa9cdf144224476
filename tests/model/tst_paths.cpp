/*
 * Checks how CProduct normalises path texts, turns placeholders such as $SimPath into real
 * folders, and deletes folders and listed files while refusing guarded ones. Qt Test runs init()
 * before and cleanup() after each test function, and for a data-driven one around each row, so
 * every case has its own temporary folder, simulator folder and log. A _data function fills a
 * table; the function of the same name reads one row, builds a product with product(), calls it
 * and compares its fields and often the log. Expected texts carry SIM and ROOT, filled in by
 * expand(), because the folder is known only at run time.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/TrevolanResources.h"
#include "model/CCategory.h"
#include "model/CProduct.h"
#include "model/CSafeRemove.h"

namespace {
// Creates missing parent folders first, because QFile does not create them. Comparing the written
// count with the size turns a short write into false, so callers wrap the call in QVERIFY.
bool makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// How the product's category is set up in a row of a table.
enum class Sim
{
    // The folder exists and holds X-Plane.app, as init() builds it.
    Valid,
    // The folder exists but has no X-Plane.app; some lookups accept this and others do not.
    NoProgram,
    // A path is set, but init() never creates that folder.
    Missing,
    // The product has a category whose m_strPath was never assigned.
    EmptyPath,
    // The product keeps its category name, but m_pCategory stays null.
    NoCategory
};
} // namespace

// Lets Sim travel in a QVariant, which addColumn<Sim>() and QFETCH need. The macro has to stand at
// global scope, after the enum and before its first use in a table.
Q_DECLARE_METATYPE(Sim)

class TestPaths : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of the current case; destroying it deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned here while the product holds only a raw pointer to it, so it must outlive the product.
    // Each call of product() replaces it, which leaves a product made earlier in the same test
    // with a dangling m_pCategory.
    std::unique_ptr<CCategory> m_category;
    // Full path of the simulator folder, set by init(); product() and expand() depend on it.
    QString m_strSim;

    QString root() const { return m_dir->path(); }
    // Gives an empty string when the log does not exist as well as when it is empty, so isEmpty()
    // on the result means that nothing was logged in this case.
    QString logText() const
    {
        QFile file(root() + "/app/log/log_datamodel.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // A product whose category is set up as `sim` says; the simulator folder has blanks, quotes and
    // letters outside ASCII in its name.
    std::unique_ptr<CProduct> product(Sim sim)
    {
        auto p = std::make_unique<CProduct>("Test Product");
        p->m_strCategory = "X-Plane 11";
        m_category = std::make_unique<CCategory>("X-Plane 11");
        // Each case differs only in what the category says about the simulator folder; the folders
        // themselves were made, or left out, by init().
        switch (sim) {
        case Sim::Valid:
            m_category->m_strPath = m_strSim;
            break;
        case Sim::NoProgram:
            m_category->m_strPath = root() + "/NoSim";
            break;
        case Sim::Missing:
            m_category->m_strPath = root() + "/Missing Sim";
            break;
        case Sim::EmptyPath:
            break;
        case Sim::NoCategory:
            // Returns before m_pCategory is set, so the CCategory just created is not linked to
            // the product.
            return p;
        }
        p->m_pCategory = m_category.get();
        return p;
    }
    // Placeholders in expected values: SIM is the simulator folder, ROOT the temporary folder.
    QString expand(QString text) const
    {
        // The replacement is case-sensitive, so "$SimPath" and "NoSim" pass through while
        // "SIM/Custom Data" gets the real folder. SIM goes first, so that these letters in a
        // temporary folder name brought in by ROOT are not replaced again.
        text.replace("SIM", m_strSim);
        text.replace("ROOT", root());
        return text;
    }

private slots:
    void init()
    {
        // A new folder for each row keeps log lines and files of one row from satisfying or
        // breaking the checks of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
        QVERIFY(QDir().mkpath(root() + "/app"));
        // The log is read back from app/log below the temporary folder, so the static application
        // path has to point there before a product writes anything.
        Application::st_strAppPath = root() + "/app";
        m_strSim = root() + QString::fromUtf8("/Sims/X-Plane 11 \"Büro\" 'ß'");
        // An empty folder named X-Plane.app is enough to make the simulator count as present.
        QVERIFY(QDir().mkpath(m_strSim + "/X-Plane.app"));
        // NoSim gets some content but no X-Plane.app; "Missing Sim" is deliberately absent from
        // these steps.
        QVERIFY(QDir().mkpath(root() + "/NoSim/Resources"));
    }

    // Runs after each row, also after a failed one, and drops the category and the whole folder
    // tree.
    void cleanup()
    {
        m_category.reset();
        m_dir.reset();
    }

    // The rows pin down a single pass over pairs of separators followed by the change of single
    // backslashes, not a full collapse of separator runs.
    void replacePathCL_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // In the C++ literal each backslash is doubled, so the input reads a//b, two backslashes,
        // c, one backslash, d. Both pairs shrink to one slash and the single backslash becomes
        // one.
        QTest::newRow("mixed") << "a//b\\\\c\\d"
                               << "a/b/c/d";
        // The first two slashes become one and the third stays, which leaves two. The result is
        // not scanned again.
        QTest::newRow("three slashes keep two") << "a///b"
                                                << "a//b";
        // Two pairs give one slash each, hence two in a row.
        QTest::newRow("four slashes keep two") << "a////b"
                                               << "a//b";
        // A backslash and a slash are not a pair of equals. The backslash is only turned into a
        // slash afterwards, too late to be collapsed with its neighbour.
        QTest::newRow("backslash beside slash") << "a\\/b"
                                                << "a//b";
        QTest::newRow("windows path") << "C:\\Program Files\\X-Plane"
                                      << "C:/Program Files/X-Plane";
        QTest::newRow("trailing separator stays") << "a/b/"
                                                  << "a/b/";
        // Only separators change; "." and ".." are not resolved here, so callers that compare
        // folders cannot rely on this step for that.
        QTest::newRow("dot segments stay") << "a/./../b"
                                           << "a/./../b";
        // Trimming is left to the callers, as the install path and product path tables show.
        QTest::newRow("blanks untouched") << " a\\b "
                                          << " a/b ";
        QTest::newRow("non-ascii") << QString::fromUtf8("Grüße\\\\Straße")
                                   << QString::fromUtf8("Grüße/Straße");
        QTest::newRow("empty") << ""
                               << "";
    }
    void replacePathCL()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Changes its argument in place; input is the local copy made by QFETCH, so the table row
        // stays intact.
        CProduct::ReplacePathCL(input);
        QCOMPARE(input, expected);
    }

    // One text holds an install path and an optional sub-path, parted by a colon. Both parts are
    // expected with normalised separators and without outer blanks.
    void addInstallPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("installPath");
        QTest::addColumn<QString>("subPath");
        QTest::newRow("backslashes and sub-path") << "$SimPath\\Custom Data:\\navdata"
                                                  << "$SimPath/Custom Data"
                                                  << "/navdata";
        QTest::newRow("no sub-path") << " $SimPath/Custom Data "
                                     << "$SimPath/Custom Data"
                                     << "";
        // Splitting "a:b:c" gives three parts, of which the first two are kept and "c" is dropped.
        QTest::newRow("third part ignored") << "a:b:c"
                                            << "a"
                                            << "b";
        QTest::newRow("blanks around sub-path") << "$SimPath//x: /sub "
                                                << "$SimPath/x"
                                                << "/sub";
        // An empty text still appends an entry; the size check in the test expects two entries for
        // this row too.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("only colon") << ":"
                                    << ""
                                    << "";
    }
    void addInstallPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, installPath);
        QFETCH(QString, subPath);
        CProduct p("p");
        // Puts an entry in front, so the checks at index 1 prove that a new path is appended and
        // does not replace the earlier one.
        p.AddInstallPath("first");
        p.AddInstallPath(text);
        QCOMPARE(p.m_InstallPaths.size(), 2);
        QCOMPARE(p.m_InstallPaths.at(1).m_strInstallPath, installPath);
        QCOMPARE(p.m_InstallPaths.at(1).m_strSubPath, subPath);
        // Adding a path only parses it. The real folder stays empty until InitNewInstallPaths()
        // resolves it.
        QVERIFY(p.m_InstallPaths.at(1).m_strRealPath.isEmpty());
    }

    // "resolved" is the return value, "realPath" the folder stored in the entry, and "warning" a
    // piece of the log expected when logging is on; an empty warning means no warning at all.
    void initNewInstallPaths_data()
    {
        QTest::addColumn<Sim>("sim");
        QTest::addColumn<QString>("installText");
        QTest::addColumn<QString>("productFolder");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("realPath");
        QTest::addColumn<QString>("warning");
        // Custom Data is never created, so the row shows that only the simulator folder must
        // exist, not the target below it.
        QTest::newRow("sim folder, subfolder missing") << Sim::Valid << "$SimPath/Custom Data"
                                                       << "" << true << "SIM/Custom Data"
                                                       << "";
        QTest::newRow("backslashes and doubled separators") << Sim::Valid << "$SimPath\\\\Custom Data\\CIFP"
                                                            << "" << true << "SIM/Custom Data/CIFP"
                                                            << "";
        // Looser than InitNewProdPath() and InitRealPath(), which do not resolve $SimPath for the
        // same folder without X-Plane.app.
        QTest::newRow("sim folder without the program still resolves")
            << Sim::NoProgram << "$SimPath/Custom Data"
            << "" << true << "ROOT/NoSim/Custom Data"
            << "";
        // A category path that is set but absent on disk is reported with that folder, while a
        // placeholder with no folder behind it is reported with the install text.
        QTest::newRow("sim folder missing") << Sim::Missing << "$SimPath/Custom Data"
                                            << "" << false << ""
                                            << "!!WARNING not exists directory -> ROOT/Missing Sim";
        QTest::newRow("no category") << Sim::NoCategory << "$SimPath/Custom Data"
                                     << "" << false << ""
                                     << "!!WARNING not find install_path -$SimPath/Custom Data";
        QTest::newRow("category without folder") << Sim::EmptyPath << "$SimPath/Custom Data"
                                                 << "" << false << ""
                                                 << "!!WARNING not find install_path -$SimPath/Custom Data";
        // The placeholder has no folder here, so the entry must stay unresolved instead of turning
        // into "/Foo".
        QTest::newRow("platform folder is empty") << Sim::Valid << "$UserAppData/Foo"
                                                  << "" << false << ""
                                                  << "!!WARNING not find install_path -$UserAppData/Foo";
        // The folder ROOT/Sims does exist, as init() creates it. It is still rejected, because an
        // install path has to begin with a known placeholder.
        QTest::newRow("absolute folder never resolves") << Sim::Valid << "ROOT/Sims"
                                                        << "" << false << ""
                                                        << "!!WARNING not find install_path -ROOT/Sims";
        QTest::newRow("placeholder in other case") << Sim::Valid << "$simpath/Custom Data"
                                                   << "" << false << ""
                                                   << "!!WARNING not find install_path -$simpath/Custom Data";
        // The text is compared up to the next separator: "$SimPathX" is a different name, not
        // $SimPath followed by "X".
        QTest::newRow("placeholder not a whole segment")
            << Sim::Valid << "$SimPathX/Custom Data"
            << "" << false << ""
            << "!!WARNING not find install_path -$SimPathX/Custom Data";
        // The blank after the placeholder is trimmed before the comparison, and it does not reach
        // the resolved folder.
        QTest::newRow("blank before segment separator") << Sim::Valid << "$SimPath /Custom Data"
                                                        << "" << true << "SIM/Custom Data"
                                                        << "";
        // $ProductPath stands for m_strNewProductPath, so the product folder must be resolved
        // before its install paths.
        QTest::newRow("product folder") << Sim::Valid << "$ProductPath/RTVX Data"
                                        << "SIM" << true << "SIM/RTVX Data"
                                        << "";
        QTest::newRow("product folder not resolved") << Sim::Valid << "$ProductPath"
                                                     << "" << false << ""
                                                     << "!!WARNING not find install_path -$ProductPath";
        QTest::newRow("placeholder alone") << Sim::Valid << "$SimPath"
                                           << "" << true << "SIM"
                                           << "";
    }
    void initNewInstallPaths()
    {
        QFETCH(Sim, sim);
        QFETCH(QString, installText);
        QFETCH(QString, productFolder);
        QFETCH(bool, resolved);
        QFETCH(QString, realPath);
        QFETCH(QString, warning);
        auto p = product(sim);
        // Of the install texts only "ROOT/Sims" changes in expand(); the placeholders are in mixed
        // case and reach the product as written.
        p->AddInstallPath(expand(installText));
        p->m_strNewProductPath = expand(productFolder);

        // The quiet run comes first, because the log only grows: after a run with true the check
        // for an empty log could not hold.
        QCOMPARE(p->InitNewInstallPaths(false), resolved);
        QCOMPARE(p->m_InstallPaths.at(0).m_strRealPath, expand(realPath));
        QVERIFY(logText().isEmpty());

        // The same product is resolved a second time and must give the same answer, this time with
        // its warnings written.
        QCOMPARE(p->InitNewInstallPaths(true), resolved);
        // Other log lines are allowed in a row without a warning, so only the marker is looked
        // for.
        if (warning.isEmpty())
            QVERIFY2(!logText().contains("!!WARNING"), qPrintable(logText()));
        else
            QVERIFY2(logText().contains(expand(warning)), qPrintable(logText()));
    }

    // A failed lookup must leave the folder found earlier in place. The return value therefore
    // tells about the latest run, and a filled m_strRealPath alone does not prove that the folder
    // is still there.
    void initNewInstallPathsKeepsEarlierResult()
    {
        auto p = product(Sim::Valid);
        p->AddInstallPath("$SimPath/Custom Data");
        p->AddInstallPath("$UserDocuments/x");
        // One resolved entry is enough for true; $UserDocuments has no folder here and stays
        // empty.
        QVERIFY(p->InitNewInstallPaths(false));
        // The product sees this change through its raw pointer to the category.
        m_category->m_strPath = root() + "/gone";
        QVERIFY(!p->InitNewInstallPaths(false));
        QCOMPARE(p->m_InstallPaths.at(0).m_strRealPath, m_strSim + "/Custom Data");
        QVERIFY(p->m_InstallPaths.at(1).m_strRealPath.isEmpty());

        // Without entries there is nothing to resolve, and the result is false.
        CProduct none("none");
        QVERIFY(!none.InitNewInstallPaths(true));
    }

    // "stored" is the text kept in m_strProductPath with its placeholder, "resolved" the folder in
    // m_strNewProductPath. The two can part: when a folder cannot be resolved, the text is still
    // stored.
    void initNewProdPath_data()
    {
        QTest::addColumn<Sim>("sim");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("registryKey");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        // "prev" is the resolved folder before the call.
        QTest::newRow("sim folder") << Sim::Valid << "$SimPath\\Custom Data"
                                    << ""
                                    << "$SimPath/Custom Data"
                                    << "SIM/Custom Data";
        // Unlike an install path, the product folder needs X-Plane.app in the simulator folder
        // before $SimPath is replaced.
        QTest::newRow("sim without program keeps previous") << Sim::NoProgram << "$SimPath/Custom Data"
                                                            << ""
                                                            << "$SimPath/Custom Data"
                                                            << "prev";
        QTest::newRow("sim missing keeps previous") << Sim::Missing << "$SimPath/Custom Data"
                                                    << ""
                                                    << "$SimPath/Custom Data"
                                                    << "prev";
        // With no category to ask, the normalised text itself becomes the folder, placeholder
        // included.
        QTest::newRow("no category takes the text") << Sim::NoCategory << "$SimPath/Custom Data"
                                                    << ""
                                                    << "$SimPath/Custom Data"
                                                    << "$SimPath/Custom Data";
        // The placeholder is replaced by nothing and the rest is taken over, which gives "/Data".
        // An install path with such a placeholder stays unresolved instead.
        QTest::newRow("empty platform folder") << Sim::Valid << "$UserDocuments/Data"
                                               << ""
                                               << "$UserDocuments/Data"
                                               << "/Data";
        QTest::newRow("absolute") << Sim::Valid << "/Users/Shared//Planner"
                                  << ""
                                  << "/Users/Shared/Planner"
                                  << "/Users/Shared/Planner";
        QTest::newRow("blanks around") << Sim::Valid << "  /Users/Shared/Planner \t"
                                       << ""
                                       << "/Users/Shared/Planner"
                                       << "/Users/Shared/Planner";
        QTest::newRow("quotes and umlauts") << Sim::Valid << QString::fromUtf8("/Volumes/\"Flug\" Sim/Ärger")
                                            << "" << QString::fromUtf8("/Volumes/\"Flug\" Sim/Ärger")
                                            << QString::fromUtf8("/Volumes/\"Flug\" Sim/Ärger");
        // Two characters are too few to count as a folder: the text is stored, but the resolved
        // folder is left alone.
        QTest::newRow("two characters") << Sim::Valid << "ab"
                                        << ""
                                        << "ab"
                                        << "prev";
        QTest::newRow("empty") << Sim::Valid << ""
                               << ""
                               << ""
                               << "prev";
        // This placeholder is not replaced here, since it stands for the very value that this call
        // sets.
        QTest::newRow("product placeholder is taken as text") << Sim::Valid << "$ProductPath/x"
                                                              << ""
                                                              << "$ProductPath/x"
                                                              << "$ProductPath/x";
        // The lookup does take place and yields an empty value, which overwrites both the stored
        // text and the previous folder.
        QTest::newRow("registry value is empty here") << Sim::Valid << "$RegistryKey\\SetupPath"
                                                      << "HKEY_LOCAL_MACHINE/SOFTWARE/Sim"
                                                      << ""
                                                      << "";
        // The key needs a root name and a subkey. With "HKEY_LOCAL_MACHINE" alone no lookup result
        // is taken over, so both fields differ from the row above.
        QTest::newRow("registry key of one part changes nothing") << Sim::Valid << "$RegistryKey/SetupPath"
                                                                  << "HKEY_LOCAL_MACHINE"
                                                                  << "$RegistryKey/SetupPath"
                                                                  << "prev";
        QTest::newRow("registry without value name changes nothing") << Sim::Valid << "$RegistryKey"
                                                                     << "HKEY_LOCAL_MACHINE/SOFTWARE/Sim"
                                                                     << "$RegistryKey"
                                                                     << "prev";
        // A separator with nothing behind it counts the same as no value name.
        QTest::newRow("registry with empty value name changes nothing") << Sim::Valid << "$RegistryKey/"
                                                                        << "HKEY_LOCAL_MACHINE/SOFTWARE/Sim"
                                                                        << "$RegistryKey/"
                                                                        << "prev";
    }
    void initNewProdPath()
    {
        QFETCH(Sim, sim);
        QFETCH(QString, text);
        QFETCH(QString, registryKey);
        QFETCH(QString, stored);
        QFETCH(QString, resolved);
        auto p = product(sim);
        p->m_strRegistryKey = registryKey;
        // A marker that no row could produce by resolving, so "kept" can be told from "set to
        // empty".
        p->m_strNewProductPath = "prev";
        p->InitNewProdPath(text);
        // Compared without expand(), because the stored text must still hold the placeholder and
        // not the folder.
        QCOMPARE(p->m_strProductPath, stored);
        QCOMPARE(p->m_strNewProductPath, expand(resolved));
    }

    // Shows how the key is cut: the part before the first slash is the root, the rest gets a
    // closing slash as the subkey, and the name behind $RegistryKey is the value.
    void registryLookupIsLogged()
    {
        auto p = product(Sim::Valid);
        p->m_strRegistryKey = "HKEY_LOCAL_MACHINE/SOFTWARE/Sim";
        p->InitNewProdPath("$RegistryKey/SetupPath");
        const QString log = logText();
        QVERIFY2(log.contains(QString(34, '*')), qPrintable(log));
        QVERIFY(log.contains("  --  HKEY_LOCAL_MACHINE\r\n"));
        QVERIFY(log.contains("  --  SOFTWARE/Sim/\r\n"));
        // The value name is the last thing written and has no line end after it, hence endsWith()
        // where the other two lines include "\r\n".
        QVERIFY(log.endsWith("  --  SetupPath"));
    }

    // TranslateNewProdPath() makes text to show. Where the simulator folder cannot be used, it
    // puts the category name in angle brackets in place of $SimPath.
    void translateNewProdPath_data()
    {
        QTest::addColumn<Sim>("sim");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("valid sim") << Sim::Valid << "$SimPath/Custom Data"
                                   << "SIM/Custom Data";
        QTest::newRow("sim without program") << Sim::NoProgram << "$SimPath/Custom Data"
                                             << "<X-Plane 11 - Path>/Custom Data";
        QTest::newRow("sim missing") << Sim::Missing << "$SimPath\\Custom Data"
                                     << "<X-Plane 11 - Path>/Custom Data";
        QTest::newRow("sim not set") << Sim::EmptyPath << "$SimPath"
                                     << "<X-Plane 11 - Path>";
        // The bracketed text needs the category, so without one the placeholder is shown as
        // stored.
        QTest::newRow("no category") << Sim::NoCategory << "$SimPath/Custom Data"
                                     << "$SimPath/Custom Data";
        // The empty folder leaves only the rest of the path, as in InitNewProdPath().
        QTest::newRow("empty platform folder") << Sim::Valid << "$UserAppData/Foo"
                                               << "/Foo";
        QTest::newRow("absolute") << Sim::Valid << "/a//b"
                                  << "/a/b";
        QTest::newRow("one character") << Sim::Valid << "a"
                                       << "a";
        QTest::newRow("empty") << Sim::Valid << ""
                               << "";
    }
    void translateNewProdPath()
    {
        QFETCH(Sim, sim);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        auto p = product(sim);
        p->m_strProductPath = stored;
        QCOMPARE(p->TranslateNewProdPath(), expand(shown));
    }

    void translatedSimPathInGerman()
    {
        // The .qm file is read from the compiled-in resources, so they must be registered before
        // load().
        RegisterTrevolanResources();
        QTranslator german;
        QVERIFY(german.load(":/lang/de_de.qm"));
        QCoreApplication::installTranslator(&german);
        auto p = product(Sim::Missing);
        p->m_strProductPath = "$SimPath/Custom Data";
        // The text is built while the translator is installed. The translator is taken out before
        // the comparison, because a failing QCOMPARE leaves the function at once.
        const QString shown = p->TranslateNewProdPath();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(shown, QString("<X-Plane 11 - Pfad>/Custom Data"));
    }

    // InitRealPath() returns an empty string when a placeholder has no usable folder, so callers
    // never get a half-built path such as "/Foo".
    void initRealPath_data()
    {
        QTest::addColumn<Sim>("sim");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("productFolder");
        QTest::addColumn<QString>("real");
        QTest::newRow("sim") << Sim::Valid << "$SimPath/Custom Data"
                             << ""
                             << "SIM/Custom Data";
        QTest::newRow("sim without program") << Sim::NoProgram << "$SimPath/Custom Data"
                                             << ""
                                             << "";
        QTest::newRow("sim missing") << Sim::Missing << "$SimPath/Custom Data"
                                     << ""
                                     << "";
        QTest::newRow("sim not set") << Sim::EmptyPath << "$SimPath/Custom Data"
                                     << ""
                                     << "";
        QTest::newRow("no category keeps the text") << Sim::NoCategory << "$SimPath\\Custom Data"
                                                    << ""
                                                    << "$SimPath/Custom Data";
        // The fixture creates no folder "/p"; the product folder is put in as it stands.
        QTest::newRow("product folder") << Sim::Valid << "$ProductPath//RTVX Data"
                                        << "/p"
                                        << "/p/RTVX Data";
        QTest::newRow("product folder not resolved") << Sim::Valid << "$ProductPath/x"
                                                     << ""
                                                     << "";
        QTest::newRow("empty platform folder") << Sim::Valid << "$UserAppData/Foo"
                                               << ""
                                               << "";
        QTest::newRow("absolute") << Sim::Valid << "/abs\\\\x"
                                  << ""
                                  << "/abs/x";
        // The literal is a single backslash. One character is accepted here, unlike in
        // InitNewProdPath(), which ignores a text of two.
        QTest::newRow("one character") << Sim::Valid << "\\"
                                       << ""
                                       << "/";
        QTest::newRow("empty") << Sim::Valid << ""
                               << ""
                               << "";
    }
    void initRealPath()
    {
        QFETCH(Sim, sim);
        QFETCH(QString, text);
        QFETCH(QString, productFolder);
        QFETCH(QString, real);
        auto p = product(sim);
        p->m_strNewProductPath = productFolder;
        QCOMPARE(p->InitRealPath(text), expand(real));
        p->m_strCycleInfoPath = text;
        // Reads m_strCycleInfoPath and must agree with InitRealPath() for the same text, both in
        // what it returns and in what it stores.
        QCOMPARE(p->InitRealCycleInfoPath(), expand(real));
        QCOMPARE(p->m_strRealCycleInfoPath, expand(real));
    }

    // For a product named with "Routvane", SetProductPath() adds "/RTVX Data/NavData" unless the
    // path already ends in NavData. "logged" is true exactly where the suffix is added.
    void routePlannerPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("logged");
        QTest::newRow("plain folder") << "Routvane Route Planner"
                                      << "/Users/Shared/Planner"
                                      << "/Users/Shared/Planner/RTVX Data/NavData" << true;
        QTest::newRow("already ends in NavData") << "Routvane Route Planner"
                                                 << "/x\\RTVX Data\\NavData"
                                                 << "/x/RTVX Data/NavData" << false;
        QTest::newRow("NavData inside") << "Routvane"
                                        << "/x/NavData/y"
                                        << "/x/NavData/y/RTVX Data/NavData" << true;
        // Only the first "NavData" is looked at. It starts at index 1 and ends before index 8 of
        // 16 characters, so the path counts as not ending in it and the suffix is added.
        QTest::newRow("first NavData not at end") << "Routvane"
                                                  << "/NavData/NavData"
                                                  << "/NavData/NavData/RTVX Data/NavData" << true;
        QTest::newRow("other product") << "Route Planner"
                                       << "/Users/Shared/Planner"
                                       << "/Users/Shared/Planner" << false;
        // The name is matched with case, so "routvane" is an ordinary product.
        QTest::newRow("name in other case") << "routvane"
                                            << "/a"
                                            << "/a" << false;
        QTest::newRow("blanks and backslashes") << "Other"
                                                << "  C:\\\\Sim\\Data  "
                                                << "C:/Sim/Data" << false;
    }
    void routePlannerPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(bool, logged);
        CProduct p(name);
        p.SetProductPath(text);
        QCOMPARE(p.m_strProductPath, stored);
        // The log must end with the folder as given, without the suffix. In rows without logging
        // the file is absent and the comparison gives false.
        QCOMPARE(logText().endsWith("  --  " + text), logged);
    }

    void removeDirDeletesTrees()
    {
        const QString tree = root() + "/tree";
        // A hidden file is easily left out of a folder listing, and one left behind would keep its
        // parent folders from being removed.
        QVERIFY(makeFile(tree + "/a/b/.hidden"));
        QVERIFY(makeFile(tree + "/a/c.txt"));
        QVERIFY(makeFile(tree + "/d.txt"));
        QVERIFY(CProduct::removeDir(tree));
        QVERIFY(!QFileInfo::exists(tree));

        QVERIFY(makeFile(root() + "/file.txt"));
        QVERIFY(!CProduct::removeDir(root() + "/file.txt")); // a file goes, the folder removal fails
        QVERIFY(!QFileInfo::exists(root() + "/file.txt"));

        // A folder that does not exist counts as removed, so callers need no check of their own.
        QVERIFY(CProduct::removeDir(root() + "/nothing here"));
    }

    // A link must be deleted as an entry of its own. Following it would empty a folder outside the
    // tree.
    void removeDirNeverFollowsLinks()
    {
        const QString outside = root() + "/outside";
        QVERIFY(makeFile(outside + "/keep.txt"));
        QVERIFY(makeFile(root() + "/tree/x.txt"));
        QVERIFY(QFile::link(outside, root() + "/tree/link"));
        QVERIFY(CProduct::removeDir(root() + "/tree"));
        QVERIFY(!QFileInfo::exists(root() + "/tree"));
        QVERIFY(QFileInfo::exists(outside + "/keep.txt"));

        QVERIFY(QFile::link(outside, root() + "/link2"));
        // The return value is left open here; what counts is that the link goes and its target
        // stays.
        CProduct::removeDir(root() + "/link2");
        // isSymLink() asks about the link itself, whereas exists() would look through it at the
        // target.
        QVERIFY(!QFileInfo(root() + "/link2").isSymLink());
        QVERIFY(QFileInfo::exists(outside + "/keep.txt"));
    }

    void removeDirRefusesGuardedFolders()
    {
        // The home folder is pointed at a scratch folder, so a failing guard costs nothing real.
        const QByteArray previousHome = qgetenv("HOME");
        const QString home = root() + "/home";
        QVERIFY(makeFile(home + "/Documents/keep.txt"));
        qputenv("HOME", home.toLocal8Bit());
        // Results are collected first and checked after HOME is restored. A failing QVERIFY
        // returns from the function and would leave the later tests with the scratch home.
        const bool homeRefused =
            !CProduct::removeDir(home) && QFileInfo::exists(home + "/Documents/keep.txt");
        // The temporary folder contains the scratch home, so deleting it would take the home
        // along; a folder above a guarded one must be refused too.
        const bool aboveRefused =
            !CProduct::removeDir(root()) && QFileInfo::exists(home + "/Documents/keep.txt");
        // "Documents/.." is the home folder under another spelling, so the guard has to resolve
        // dots before it compares.
        const bool dottedRefused = !CProduct::removeDir(home + "/Documents/..");
        const bool homeProtected = CSafeRemove::IsProtectedPath(home + "/");
        qputenv("HOME", previousHome);
        QVERIFY(homeRefused);
        QVERIFY(aboveRefused);
        QVERIFY(dottedRefused);
        QVERIFY(homeProtected);

        // Empty and blank texts are refused, unlike a missing folder with a real name, which gives
        // true.
        QVERIFY(!CProduct::removeDir(""));
        QVERIFY(!CProduct::removeDir("   "));
        QVERIFY(CSafeRemove::IsProtectedPath("/"));
        QVERIFY(CSafeRemove::IsProtectedPath("//"));
        // Seven steps up lead to the root from any folder at most seven levels deep, since ".." at
        // the root stays there.
        QVERIFY(CSafeRemove::IsProtectedPath(root() + "/../../../../../../.."));
        QVERIFY(CSafeRemove::IsProtectedPath("relative/folder"));
        // The counterpart to the checks above: a guard that refused everything would pass them but
        // fail here.
        QVERIFY(!CSafeRemove::IsProtectedPath(root() + "/tree"));
    }

    // Entries pass through the same placeholder step as other paths, and only then is it decided
    // whether the result may be deleted. Refused entries are logged and dropped, not kept for
    // another run.
    void removeFileListDeletesOnlyWhatEntriesMean()
    {
        auto p = product(Sim::Valid);
        p->m_strNewProductPath = m_strSim + "/Aircraft/A320";
        p->AddInstallPath("$SimPath/Aircraft/A320/data/nav");
        QVERIFY(makeFile(m_strSim + "/Aircraft/A320/data/nav/nav.cache"));
        QVERIFY(makeFile(m_strSim + "/Aircraft/A320/data/nav/cache/old.bin"));
        QVERIFY(makeFile(m_strSim + "/Aircraft/A320/data/nav/keep.db"));
        // Sets the real install folder, which the entries for that folder are meant to hit.
        // Without it the install folder would be unknown when the list is worked through.
        QVERIFY(p->InitNewInstallPaths(false));

        const QStringList entries{
            "$SimPath\\Aircraft\\A320\\data\\nav\\nav.cache", // a file: deleted
            "$SimPath/Aircraft/A320/data/nav/cache",          // a folder: deleted
            "$SimPath",                                       // the simulator folder
            "$SimPath/",                                      // the same with a trailing separator
            "$SimPath/Aircraft/A320",                         // the product folder
            "$SimPath/Aircraft/A320/data/nav",                // the install folder
            "$SimPath/Aircraft",                              // above the product folder
            "$SimPath/Aircraft/A320/data/..",                 // the product folder again
            "$SimPath/..",                                    // above the simulator
            "$UserAppData/Foo",                               // resolves to nothing
            "/",                                              // the root
            "Aircraft/relative",                              // relative: would hit the working folder
            "$ProductPath/data/nav",                          // the install folder through the product
        };
        for (const QString& entry : entries)
            p->AddRemoveFilePath(entry);
        p->RemoveFileList();

        // The list is emptied whatever became of its entries.
        QVERIFY(p->m_RemoveFiles.isEmpty());
        QVERIFY(!QFileInfo::exists(m_strSim + "/Aircraft/A320/data/nav/nav.cache"));
        QVERIFY(!QFileInfo::exists(m_strSim + "/Aircraft/A320/data/nav/cache"));
        // This file lies inside the install, product, Aircraft and simulator folders at once, so
        // its survival shows that none of them was deleted.
        QVERIFY(QFileInfo::exists(m_strSim + "/Aircraft/A320/data/nav/keep.db"));
        QVERIFY(QFileInfo::exists(m_strSim + "/X-Plane.app"));
        // Of 13 entries the first two are deleted, so 11 warnings are due: one for each refused
        // entry, repeats of the same folder included.
        QCOMPARE(logText().count("!!WARNING remove_file skipped"), entries.size() - 2);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
