/*
 * Runs CDataModel against real files in a temporary program folder and checks what it reads, keeps
 * in memory, logs and saves. Two files feed the model: the catalogue, with the defaults,
 * categories and products, and the properties file, whose values override the catalogue and which
 * Save() writes again. Message boxes are recorded, dialogs go to a handler and calls that end the
 * application run in an event loop with a time limit, so the tests need no user. Language,
 * version, recorded boxes and the dialog handler are shared by the whole process, and the tests
 * have to put them back into a known state.
 */
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "tests/support/ModelFileSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "ui/CDialogRunner.h"

using namespace modelfiles;

namespace {
// Relative to the temporary program folder, as its read() and write() expect.
const QString kLog = QStringLiteral("log/log_datamodel.txt");

// A catalogue with the given App children; unless `startChecks`, the automatic update checks are off
// (later children override them), so starting the model stays off the network.
QByteArray catalogueWithApp(const QByteArray& appChildren, bool startChecks = false)
{
    // These elements come before the caller's children. With "<DSAutoUpdate>1</DSAutoUpdate>" as
    // appChildren the App element holds 0 and then 1, and 1 takes effect.
    const QByteArray quiet = startChecks ? QByteArray()
                                         : QByteArray("<DSAutoUpdate>0</DSAutoUpdate>"
                                                      "<TrevolanAutoUpdate>0</TrevolanAutoUpdate>");
    // The lists are flat: each <name> begins a new entry and the elements after it belong to that
    // entry. That gives three categories, two of them called "X-Plane 11" and only the first of
    // those with a path, and three products that are not in alphabetical order. The lookup and
    // linking tests rely on these details.
    return "<?xml version=\"1.0\"?><data><App>" + quiet + appChildren +
           "</App><categories><name>X-Plane 10</name><name>X-Plane 11</name><path>/xp11</path>"
           "<name>X-Plane 11</name></categories>"
           "<products><name>Beta</name><dataset>d</dataset><category>X-Plane 11</category>"
           "<name>Alpha</name><dataset>d</dataset><category>X-Plane 10</category>"
           "<name>Orphan</name><category>X-Plane 10</category>"
           "</products><datasets><name>d</name></datasets></data>";
}

// Runs `action` inside the application's event loop and returns the code the loop ended with
// (-1 when nothing ended it within 5 s).
int exitCodeOf(const std::function<void()>& action)
{
    // The action is queued and runs once exec() has started. Called directly it would come too
    // early, since exit() has no effect before the loop runs.
    QTimer::singleShot(0, QCoreApplication::instance(), action);
    // A local timer, so it is gone when the function returns and cannot end the loop of a later
    // call.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    bound.start(5000);
    return QCoreApplication::exec();
}
} // namespace

class TestDataModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsAndLog();
    void settings_data();
    void settings();
    void versionSettingIsNotSaved();
    void productsLinkToCategories();
    void lookups();
    void registryAndUserFoldersAreEmpty();
    void restoreDefaults();
    void restartAfterRestoreWritesCatalogueDefaults();
    void emptyUpdateListShowsError_data();
    void emptyUpdateListShowsError();
    void emptyUpdateListErrorIsTranslated();
    void selectedProductsOpenNoBox();
    void metaObjectOrder();
    void programCheckHandledStartsDatasetCheck();
    void closeApplication();
    void clearEmptiesLists();

private:
    // Renewed for each test function and data row, so files and logs do not carry over.
    std::unique_ptr<TestProgramFolder> m_pFolder;
};

void TestDataModel::initTestCase()
{
    // From here on boxes are kept as records, which the tests fetch with
    // CMessageBox::TakeRecords().
    CMessageBox::SetRecording(true);
}

void TestDataModel::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    Application::setLanguage("en_US");
    Application::setApplicationVersionEx("MPLET");
    // Drops boxes left over from an earlier test, which would otherwise spoil the counts.
    CMessageBox::TakeRecords();
}

void TestDataModel::cleanup()
{
    // The models are locals of the test functions and have already written their last log entry
    // when the folder goes away.
    m_pFolder.reset();
}

void TestDataModel::defaultsAndLog()
{
    // Planted so that the check at the end can show that a new model replaces the log instead of
    // adding to it.
    QVERIFY(m_pFolder->write(kLog, "an old run"));
    {
        // The inner block ends the model before the log is read, as the "Clear" entry is written
        // only at its end.
        CDataModel model;
        QVERIFY(model.m_bTrevolanAutoUpdate);
        QVERIFY(model.m_bDSAutoUpdate);
        QVERIFY(model.m_bSaveOnExit);
        QVERIFY(model.m_strVersion.isEmpty());
        QVERIFY(model.m_strEmail.isEmpty());
        QCOMPARE(model.GetProductListSize(), 0);
        QCOMPARE(model.GetCategoryListSize(), 0);
        QCOMPARE(model.m_InstallGroupList.GetSize(), 0);

        // Nothing was read: the defaults are what a save writes.
        QVERIFY(QDir(m_pFolder->path()).mkpath("bin"));
        QVERIFY(model.Save());
        const QByteArray saved = m_pFolder->read(kProp);
        // Switches are saved as 1 and 0. These built-in defaults matter to settings_data(), whose
        // rows choose catalogue values that differ from them where the catalogue's value has to
        // show.
        QCOMPARE(savedSetting(saved, "DSAutoUpdate"), QString("1"));
        QCOMPARE(savedSetting(saved, "TrevolanAutoUpdate"), QString("1"));
        QCOMPARE(savedSetting(saved, "NavDataOverwriteAccept"), QString("0"));
        QCOMPARE(savedSetting(saved, "EmailNotification"), QString("1"));
        QCOMPARE(savedSetting(saved, "LocalVersion"), QString("0"));
        QCOMPARE(savedSetting(saved, "CreateBackupFiles"), QString("1"));
        QCOMPARE(savedSetting(saved, "Language"), QString("en_US"));
    }
    // A new log begins with "Init"; the model's end writes "Clear".
    const QByteArray log = m_pFolder->read(kLog);
    // The log opens with a line break and ends without one, which is why this pattern starts with
    // \r\n and the next check expects "Clear" as the very last text.
    QVERIFY2(QRegularExpression("^\r\n\\d\\d:\\d\\d:\\d\\d  --  Init\r\n")
                 .match(QString::fromLatin1(log))
                 .hasMatch(),
             log.constData());
    QVERIFY(log.endsWith("  --  Clear"));
    QVERIFY(!log.contains("an old run"));
}

void TestDataModel::settings_data()
{
    // The first two columns are children of the App element in the respective file; "saved" is the
    // value the setting must have after reading both files and saving.
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("saved");

    QTest::newRow("1 with blanks") << QByteArray() << QByteArray("<DSAutoUpdate> 1 </DSAutoUpdate>")
                                   << "DSAutoUpdate"
                                   << "1";
    // A switch is on only when its text is the number 1. The word "true" switches it off, although
    // the <update> element of a product does accept it.
    QTest::newRow("true is false") << QByteArray() << QByteArray("<DSAutoUpdate>true</DSAutoUpdate>")
                                   << "DSAutoUpdate"
                                   << "0";
    QTest::newRow("2 is false") << QByteArray() << QByteArray("<TrevolanAutoUpdate>2</TrevolanAutoUpdate>")
                                << "TrevolanAutoUpdate"
                                << "0";
    QTest::newRow("0 switches off") << QByteArray("<TrevolanAutoUpdate>1</TrevolanAutoUpdate>")
                                    << QByteArray("<TrevolanAutoUpdate>0</TrevolanAutoUpdate>")
                                    << "TrevolanAutoUpdate"
                                    << "0";
    // The text is read as a number, so a leading zero does no harm. The saved form is plain 1
    // again.
    QTest::newRow("01 reads as 1") << QByteArray()
                                   << QByteArray("<NavDataOverwriteAccept>01</NavDataOverwriteAccept>")
                                   << "NavDataOverwriteAccept"
                                   << "1";
    QTest::newRow("catalogue default")
        << QByteArray("<LocalVersion>1</LocalVersion>") << QByteArray() << "LocalVersion"
        << "1";
    // An element without text counts as not given. The catalogue says 0 while the built-in default
    // is 1, so a saved 0 proves that the catalogue's value was kept and not the default.
    QTest::newRow("empty element keeps catalogue's")
        << QByteArray("<EmailNotification>0</EmailNotification>")
        << QByteArray("<EmailNotification></EmailNotification>") << "EmailNotification"
        << "0";
    QTest::newRow("self-closing keeps catalogue's")
        << QByteArray("<CreateBackupFiles>0</CreateBackupFiles>") << QByteArray("<CreateBackupFiles/>")
        << "CreateBackupFiles"
        << "0";
    // The same holds for blanks and line feeds alone; the built-in default here is 0, so the saved
    // 1 can only come from the catalogue.
    QTest::newRow("blanks only keep catalogue's")
        << QByteArray("<LocalVersion>1</LocalVersion>") << QByteArray("<LocalVersion>  \n </LocalVersion>")
        << "LocalVersion"
        << "1";
    // The lower-case element is not recognised, so the built-in default 1 remains.
    QTest::newRow("key case matters")
        << QByteArray() << QByteArray("<dsautoupdate>0</dsautoupdate>") << "DSAutoUpdate"
        << "1";
    QTest::newRow("language from catalogue")
        << QByteArray("<Language>de_DE</Language>") << QByteArray() << "Language"
        << "de_DE";
    QTest::newRow("language overridden") << QByteArray("<Language>de_DE</Language>")
                                         << QByteArray("<Language> fr_FR </Language>") << "Language"
                                         << "fr_FR";
    QTest::newRow("empty language keeps it")
        << QByteArray("<Language>de_DE</Language>") << QByteArray("<Language/>") << "Language"
        << "de_DE";
    QTest::newRow("empty language written long keeps it")
        << QByteArray("<Language>de_DE</Language>") << QByteArray("<Language></Language>") << "Language"
        << "de_DE";
}

void TestDataModel::settings()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QByteArray, properties);
    QFETCH(QString, key);
    QFETCH(QString, saved);

    // Passing true leaves out the elements that switch the update checks off. With them, the "key
    // case matters" row would save 0 instead of the built-in 1.
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp(catalogue, true)));
    QVERIFY(m_pFolder->write(kProp, "<data><App>" + properties + "</App></data>"));
    CDataModel model;
    // The update checks may be on in these rows, so the files are read without starting the model
    // through Init().
    readFiles(model);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
    QVERIFY(model.Save());
    QCOMPARE(savedSetting(m_pFolder->read(kProp), key), saved);
    // For these three keys the value in memory is checked as well, since a correct file alone
    // would not show that the running program uses it.
    if (key == "DSAutoUpdate")
        QCOMPARE(model.m_bDSAutoUpdate, saved == "1");
    if (key == "TrevolanAutoUpdate")
        QCOMPARE(model.m_bTrevolanAutoUpdate, saved == "1");
    if (key == "Language")
        QCOMPARE(Application::GetLanguage(), saved);
}

void TestDataModel::versionSettingIsNotSaved()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("<Version>1.5.0.0</Version>")));
    CDataModel model;
    // The catalogue's Version replaces the version passed in, and does so in the model, in
    // Application and in QCoreApplication alike.
    model.Init("1.4.0.2");
    QCOMPARE(model.m_strVersion, QString("1.5.0.0"));
    QCOMPARE(Application::st_strVersion, QString("1.5.0.0"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString("1.5.0.0"));
    QVERIFY(model.Save());
    // A null string means the element is absent, not merely empty. The version comes from the
    // catalogue, and a saved copy would outlive a newer catalogue.
    QVERIFY(savedSetting(m_pFolder->read(kProp), "Version").isNull());
    QVERIFY(!m_pFolder->read(kProp).contains("1.5.0.0"));
}

void TestDataModel::productsLinkToCategories()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    // A product in the properties file is matched by name and changes the catalogue's product.
    // Orphan moves to "X-Plane 12", which no category bears, so its link must be null; code using
    // m_pCategory has to expect that.
    QVERIFY(m_pFolder->write(kProp, "<data><products><name>Orphan</name><category>X-Plane 12</category>"
                                    "</products></data>"));
    CDataModel model;
    model.Init("v");
    QCOMPARE(model.GetProductByName("Alpha")->m_pCategory, model.GetCategoryByName("X-Plane 10"));
    // Of two categories with one name, the first is reached.
    QCOMPARE(model.GetProductByName("Beta")->m_pCategory, model.GetCategoryByIndex(2));
    QCOMPARE(model.GetCategoryByIndex(2)->m_strPath, QString("/xp11"));
    QVERIFY(!model.GetProductByName("Orphan")->m_pCategory);

    // Relinking follows a changed category name.
    model.GetProductByName("Orphan")->m_strCategory = "X-Plane 11";
    // Changing the category name leaves the stored pointer as it was; this call looks the
    // categories up again for the products.
    model.InitProductParentCategory();
    QCOMPARE(model.GetProductByName("Orphan")->m_pCategory, model.GetCategoryByIndex(2));
}

void TestDataModel::lookups()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    CDataModel model;
    model.Init("v");
    QCOMPARE(model.GetProductListSize(), 3);
    // Products are ordered by name, not as in the file: Beta, Alpha, Orphan becomes Alpha 0, Beta
    // 1, Orphan 2.
    QCOMPARE(model.GetProductByIndex(0)->m_strName, QString("Alpha"));
    QCOMPARE(model.GetProductByIndex(2)->m_strName, QString("Orphan"));
    // With three products the valid indexes are 0 to 2. Both the index just past the end and a
    // negative one give a null pointer.
    QVERIFY(!model.GetProductByIndex(3));
    QVERIFY(!model.GetProductByIndex(-1));
    QCOMPARE(model.GetProductByName("Beta"), model.GetProductByIndex(1));
    QVERIFY(!model.GetProductByName("beta"));
    // Three categories come from the catalogue; the model puts "All" in front of them at index 0,
    // which shifts the others by one.
    QCOMPARE(model.GetCategoryListSize(), 4);
    QCOMPARE(model.GetCategoryByIndex(0)->m_strName, QString("All"));
    QVERIFY(!model.GetCategoryByIndex(4));
    QVERIFY(!model.GetCategoryByIndex(-1));
    QVERIFY(!model.GetCategoryByName("FSX"));
    QCOMPARE(CDataModel::GetMainWnd(), Application::mainWnd);
}

void TestDataModel::registryAndUserFoldersAreEmpty()
{
    // No model is needed, as this function and the folder strings below are static. QString()
    // compares equal to both a null and an empty string.
    QCOMPARE(CDataModel::GetRegistryValue("HKEY_LOCAL_MACHINE", "SOFTWARE/Kestrova/", "Path"), QString());
    QVERIFY(CDataModel::st_UserAppData.isEmpty());
    QVERIFY(CDataModel::st_UserDocuments.isEmpty());
    QVERIFY(CDataModel::st_CurrentUserDocuments.isEmpty());
    QVERIFY(CDataModel::st_ProgramFilesPath.isEmpty());
}

void TestDataModel::restoreDefaults()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    QVERIFY(m_pFolder->write(kProp, "<data><App><DSAutoUpdate>0</DSAutoUpdate></App></data>"));
    CDataModel model;
    model.Init("v");

    // The restore removes the properties file and ends the event loop with the code that asks for
    // a restart, so it has to run inside a loop for the code to be seen.
    QCOMPARE(exitCodeOf([&model] { model.RestoreTVLDefaultSettings(); }), kRestartExitCode);
    QVERIFY(!QFile::exists(m_pFolder->filePath(kProp)));
    // With this flag off, Save() returns false and writes nothing. Otherwise the save at exit
    // would bring back the settings that were just removed.
    QVERIFY(!model.m_bSaveOnExit);
    // The main window's end saves: nothing is written.
    QVERIFY(!model.Save());
    QVERIFY(!QFile::exists(m_pFolder->filePath(kProp)));

    // Without a properties file the restore still ends the loop for the restart.
    QCOMPARE(exitCodeOf([&model] { model.RestoreTVLDefaultSettings(); }), kRestartExitCode);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

void TestDataModel::restartAfterRestoreWritesCatalogueDefaults()
{
    // The explicit 1 overrides the 0 that catalogueWithApp() puts first, so the value read after
    // the restore differs from the user's 0.
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("<DSAutoUpdate>1</DSAutoUpdate>")));
    QVERIFY(m_pFolder->write(kProp, "<data><App><DSAutoUpdate>0</DSAutoUpdate></App>"
                                    "<kvnav_account><Email>me@x.org</Email></kvnav_account></data>"));
    {
        // Stands for the first run of the program; the block ends it before the second model reads
        // the same folder.
        CDataModel model;
        model.Init("v");
        QVERIFY(!model.m_bDSAutoUpdate);
        exitCodeOf([&model] { model.RestoreTVLDefaultSettings(); });
        // Repeats the save at the program's end. If it wrote anything, the old switch and e-mail
        // address would be back for the next model.
        model.Save();
    }
    CDataModel restarted;
    readFiles(restarted);
    QVERIFY(restarted.m_bDSAutoUpdate);
    QVERIFY(restarted.m_strEmail.isEmpty());
    QVERIFY(restarted.Save());
    const QByteArray saved = m_pFolder->read(kProp);
    QCOMPARE(savedSetting(saved, "DSAutoUpdate"), QString("1"));
    // The address lies outside the App element, so this shows that the restore drops the account
    // data too, not only the switches.
    QVERIFY(!saved.contains("me@x.org"));
}

void TestDataModel::emptyUpdateListShowsError_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("reset") << true << "Please select products for reset.";
    QTest::newRow("remove backup") << false << "Please select products for remove backup.";
}

void TestDataModel::emptyUpdateListShowsError()
{
    QFETCH(bool, reset);
    QFETCH(QString, secondLine);
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    CDataModel model;
    model.Init("v");
    // The catalogue marks no product for update, which is the condition for the error box in place
    // of the dialog.
    QCOMPARE(model.m_ProductList.GetUpdateListCount(), 0);

    reset ? model.CallResetDataSetDlg() : model.CallRemoveBackupDlg();
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("Error"));
    QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
    // The text must match character by character, including the line feed between the two
    // sentences. The sentences are also the keys for the translation, so a changed wording has to
    // be changed in the catalogues as well.
    QCOMPARE(boxes.at(0).text, "The Product-Select-List ist empty.\n" + secondLine);
    QCOMPARE(model.m_ProductList.GetUpdateListCount(), 0);
}

void TestDataModel::emptyUpdateListErrorIsTranslated()
{
    // The translations are embedded resources and have to be registered before ":/lang" can be
    // searched.
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), "de_DE");
    if (!Application::availableLanguages().contains("de_DE"))
        QSKIP("the German catalogue is not embedded");
    // Built while German is the current language, and sentence by sentence, since each one is a
    // translation key of its own.
    const QString german = KvAtom::translate("The Product-Select-List ist empty.") + "\n" +
                           KvAtom::translate("Please select products for reset.");
    // A missing translation would give the English key back, and the comparison below would then
    // pass without testing any German text.
    QVERIFY2(!german.startsWith("The Product"), qPrintable(german));
    // No files are read: a new model has an empty product list, which is enough to bring up the
    // box.
    CDataModel model;
    model.CallResetDataSetDlg();
    Application::setLanguage("en_US");
    const QString english = KvAtom::translate("The Product-Select-List ist empty.") + "\n" +
                            KvAtom::translate("Please select products for remove backup.");
    model.CallRemoveBackupDlg();

    // Each box speaks the language current when it is shown.
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).text, german);
    QCOMPARE(boxes.at(0).title, QString("Fehler"));
    QCOMPARE(boxes.at(1).text, english);
    QCOMPARE(boxes.at(1).title, QString("Error"));
    QVERIFY(english != german);
}

void TestDataModel::selectedProductsOpenNoBox()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    // The properties file marks Beta for update, so the list holds one selected product and both
    // calls go on to their dialogs.
    QVERIFY(
        m_pFolder->write(kProp, "<data><products><name>Beta</name><update>true</update></products></data>"));
    CDataModel model;
    model.Init("v");
    QCOMPARE(model.m_ProductList.GetUpdateListCount(), 1);
    // The dialogs are only counted, never shown.
    QStringList opened;
    // The handler notes the class name and answers as if the user had cancelled. It keeps a
    // reference to "opened" and must therefore be removed before that list goes out of scope.
    CDialogRunner::SetHandler([&opened](QDialog* dialog) {
        opened << dialog->metaObject()->className();
        return int(QDialog::Rejected);
    });
    model.CallResetDataSetDlg();
    model.CallRemoveBackupDlg();
    // No check that could leave the function early stands between setting and removing the
    // handler, so it cannot stay behind for later tests.
    CDialogRunner::SetHandler(nullptr);
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
    QCOMPARE(opened, QStringList({"DlgResetDataset", "DlgRemoveBackup"}));
}

void TestDataModel::metaObjectOrder()
{
    const QMetaObject& meta = CDataModel::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset() skips the methods inherited from QObject, so index 0 is the first
    // one of CDataModel.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods << QString::fromLatin1(meta.method(i).methodSignature());
    // Later members may follow; these six come first, in this order.
    QCOMPARE(methods.mid(0, 6),
             (QStringList{"SignalCloseApplication()", "SignalDownloadVersionFinished()", "CloseApplication()",
                          "SlotDownloadVersionTXTFinish()", "CheckHighVersionFinishedSlot()",
                          "ChangeNewVersionSlot(QString)"}));
    // moc lists signals before slots, each in the order of declaration. A third signal would
    // therefore take index 2 and push CloseApplication() to 3, which breaks code that calls
    // methods by index.
    QCOMPARE(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
    QCOMPARE(meta.method(meta.methodOffset() + 2).methodType(), QMetaMethod::Slot);
}

void TestDataModel::programCheckHandledStartsDatasetCheck()
{
    CDataModel model;
    model.m_bDSAutoUpdate = false;
    // An automatic program check that found nothing newer opens no dialog.
    model.m_TVLVersion.m_bAutoSearch = true;
    QSignalSpy spy(&model, &CDataModel::SignalDownloadVersionFinished);
    // Called directly in place of a finished download; it has to announce itself once and then go
    // on to the dataset step.
    model.SlotDownloadVersionTXTFinish();
    QCOMPARE(spy.count(), 1);
    // The entry appears although the automatic dataset check is off, so the step is entered in any
    // case. It is readable while the model still exists.
    QVERIFY(m_pFolder->read(kLog).contains("  --  InitDSVersion"));
}

void TestDataModel::closeApplication()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    CDataModel model;
    model.Init("v");
    QSignalSpy spy(&model, &CDataModel::SignalCloseApplication);
    // Code 0 is an ordinary end, unlike the restart code or the -1 of the time limit. The lists
    // are already empty when the loop has ended.
    QCOMPARE(exitCodeOf([&model] { model.CloseApplication(); }), 0);
    QCOMPARE(model.GetProductListSize(), 0);
    QCOMPARE(model.GetCategoryListSize(), 0);
    // CloseApplication() ends the loop by itself and does not emit the signal of similar name, so
    // nothing may rely on that signal here.
    QCOMPARE(spy.count(), 0);
}

void TestDataModel::clearEmptiesLists()
{
    QVERIFY(m_pFolder->write(kBase, catalogueWithApp("")));
    CDataModel model;
    model.Init("v");
    // Makes sure the lists were filled, since the checks after Clear() would pass on an empty
    // model too.
    QVERIFY(model.GetProductListSize() > 0);
    model.Clear();
    QCOMPARE(model.GetProductListSize(), 0);
    QCOMPARE(model.GetCategoryListSize(), 0);
    // Clear() empties products and categories but leaves one entry in the dataset list; the
    // catalogue names a single dataset, d.
    QCOMPARE(model.m_DatasetList.GetSize(), 1);
}

// Unlike the guiless variant this creates an application object with GUI support, which the
// QDialog classes opened by these tests need.
QTEST_MAIN(TestDataModel)
#include "tst_datamodel.moc"
