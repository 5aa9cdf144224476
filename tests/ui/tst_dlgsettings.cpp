// The settings dialog and its local backup page: the flags stored only by Ok, the language switched at
// once, the two manual searches, the restore of the defaults with its restart, and the backup page
// driven through its buttons with the real zip.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CDataModel.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CDialogRunner.h"
#include "ui/CFileChooser.h"
#include "ui/DlgKVSettings.h"
#include "ui/wdgBackupLocal.h"
#include "ui/widgets/CkvSettingsButton.h"
#include "ui/widgets/KvComboBox.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

using widgettest::switchLanguage;

namespace {
// Both paths are relative to the program folder. Where the two files carry the same flag, the
// properties file wins: with 1 in the base file and 0 in the properties, the model starts with the
// flag off.
const QString kBase = QStringLiteral("bin/base_ini.xml");
const QString kProp = QStringLiteral("bin/prop_ini.xml");
// Upper bound of each asynchronous wait. The waits return as soon as their condition holds, so
// only a failing run spends the full 20 seconds.
const int kWaitMs = 20000;

// The base and the properties file share this root and App layout, so one helper writes both.
QByteArray fileWithApp(const QByteArray& appChildren)
{
    return "<?xml version=\"1.0\"?><data><App>" + appChildren + "</App></data>";
}

// Runs every dialog opened through the dialog runner at once (answering Rejected) and keeps the
// class names of those it ran; a search opens its own dialog over the settings dialog.
class RunnerRecorder
{
public:
    RunnerRecorder()
    {
        // The handler captures this object, so it must not outlive it. It returns without running
        // the dialog's own loop, so a click that opens a modal dialog comes straight back to the
        // test.
        CDialogRunner::SetHandler([this](QDialog* dialog) {
            // The meta object gives the name of the dialog's real class although the pointer is a
            // plain QDialog. Only strings are kept, so the records stay valid after the dialog is
            // gone.
            m_Ran << dialog->metaObject()->className();
            m_Titles << dialog->windowTitle();
            return int(QDialog::Rejected);
        });
    }
    ~RunnerRecorder() { CDialogRunner::SetHandler(nullptr); }
    // A copy would clear the handler in its destructor while the first recorder still relies on
    // it.
    RunnerRecorder(const RunnerRecorder&) = delete;
    RunnerRecorder& operator=(const RunnerRecorder&) = delete;
    QStringList ran() const { return m_Ran; }
    QStringList titles() const { return m_Titles; }

private:
    QStringList m_Ran;
    QStringList m_Titles;
};
} // namespace

// Qt Test calls init() before and cleanup() after each test function, so each starts with a new
// program folder and English texts. Tests create the model before the dialog; locals are destroyed
// in reverse order, so the dialog, which works on a raw model pointer, goes first.
class TestDlgSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkBoxesShowTheModelsFlags();
    void noTextIsCutOff_data();
    void noTextIsCutOff();
    void flagsStoredOnlyByOk_data();
    void flagsStoredOnlyByOk();
    void languageSwitchesAtOnceAndSurvivesCancel();
    void languageWithoutCatalogueSelectsNothing();
    void languageItemNamesTheLanguageInItself_data();
    void languageItemNamesTheLanguageInItself();
    void languageItemsSortedWhateverTheOrderGiven();
    void programRunButtonWaitsForTheCheck();
    void datasetRunButtonStartsAUserSearch();
    void restoreEndsTheLoopAndRestartReadsCatalogueAlone();
    void settingsButtonOpensTheDialog();

    void backupEmptyStoreShowsBoxAndAsksNothing();
    void backupCreateOffersSuggestedNameAndPacks();
    void backupCancelledFileDialogChangesNothing();
    void backupLoadOfMissingFileFailsAtOnce();
    void backupLoadRecreatesStore();
    void backupThatFailsLeavesPageUsable();
    void closingTheDialogStopsARunningPack();

private:
    // A model that has read the files of the program folder, with its engines' folders known; with
    // `started` it ran the whole start sequence (the catalogue's automatic searches switched off).
    std::unique_ptr<CDataModel> newModel(bool started = false);
    // A settings dialog for the model, shown (not modally).
    std::unique_ptr<DlgKVSettings> newDialog(CDataModel* model);
    void layStore();

    std::unique_ptr<TestProgramFolder> m_pFolder;
    // Holds the archives. It is separate from the program folder, so an archive survives when a
    // test replaces that folder with a new one.
    std::unique_ptr<QTemporaryDir> m_pOutside;
    QByteArray m_strOldPath;
};

void TestDlgSettings::initTestCase()
{
    // Comes before the translations are loaded, because those are read from the resource path
    // ":/lang".
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), "en_US");
    // Many tests switch to German. A failure here makes Qt Test skip the test functions instead of
    // letting each one fail on its texts.
    QVERIFY(Application::availableLanguages().contains("de_DE"));
    CMessageBox::SetRecording(true);
    m_strOldPath = qgetenv("PATH");
}

void TestDlgSettings::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    m_pOutside = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pOutside->isValid(), qPrintable(m_pOutside->errorString()));
    // The automatic searches are on in the catalogue; nothing here starts them.
    QVERIFY(m_pFolder->write(kBase, fileWithApp("<DSAutoUpdate>1</DSAutoUpdate>"
                                                "<TrevolanAutoUpdate>1</TrevolanAutoUpdate>")));
    // The expected texts are mostly English, so the language must not depend on what ran before.
    switchLanguage("en_US");
    // Drops boxes left over from earlier, so a test that counts records sees only its own.
    CMessageBox::TakeRecords();
}

void TestDlgSettings::cleanup()
{
    // The hooks capture locals of the test function by reference. Those are gone by now, and
    // cleanup() runs after a failed test too, so the hook is cleared here and not at the end of
    // each test.
    CFileChooser::SetHook(nullptr);
    qputenv("PATH", m_strOldPath);
    m_pFolder.reset();
    m_pOutside.reset();
    switchLanguage("en_US");
}

// Returns null if the base file cannot be rewritten, which is why callers that pass true check the
// result first.
std::unique_ptr<CDataModel> TestDlgSettings::newModel(bool started)
{
    auto model = std::make_unique<CDataModel>();
    if (started) {
        // Overwrites the flags that init() set to 1. With both at 0 the start sequence launches no
        // search of its own, so the signals and dialogs a test counts come from its click.
        if (!m_pFolder->write(kBase, fileWithApp("<DSAutoUpdate>0</DSAutoUpdate>"
                                                 "<TrevolanAutoUpdate>0</TrevolanAutoUpdate>")))
            return nullptr;
        model->Init("1.0");
        return model;
    }
    model->m_strVersion = "1.0";
    // The base file is read before the properties, so that the stored values replace the defaults
    // and not the other way round.
    model->InitBase();
    model->InitProp();
    model->m_TVLVersion.Init("1.0");
    model->m_DSVersion.Init("1.0");
    return model;
}

// Uses show(), not exec(), so control returns to the test, which then clicks the widgets itself.
// The model is not owned here and has to outlive the dialog.
std::unique_ptr<DlgKVSettings> TestDlgSettings::newDialog(CDataModel* model)
{
    auto dialog = std::make_unique<DlgKVSettings>();
    dialog->Init(model, "Settings");
    dialog->show();
    return dialog;
}

void TestDlgSettings::layStore()
{
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/A.zip", "archive A"));
    // The two numbers reappear in the tests: they give the suggested archive name
    // Trevolan_1905_2.zip, and the second line is what the local version reads after a restore.
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", "Revision: 2\nAIRAC 1905\n"));
}

void TestDlgSettings::checkBoxesShowTheModelsFlags()
{
    auto model = newModel();
    // The flags get different values on purpose: two boxes wired to each other's flag would pass
    // if both were equal.
    model->m_bTrevolanAutoUpdate = false;
    model->m_bDSAutoUpdate = true;
    auto dialog = newDialog(model.get());
    QVERIFY(!dialog->m_pProgramAutoCheck->isChecked());
    QVERIFY(dialog->m_pDatasetAutoCheck->isChecked());
    QCOMPARE(dialog->windowTitle(), QString("Settings"));
    QCOMPARE(dialog->m_pProgramGroup->title(), QString("Trevolan Update-Manager"));
    QCOMPARE(dialog->m_pDatasetGroup->title(), QString("AddOn-Dataset Update-Manager"));
    QVERIFY(dialog->size().width() >= 500);
    QVERIFY(dialog->size().height() >= 460);
}

void TestDlgSettings::noTextIsCutOff_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    // "switch" is not a language but a marker: the dialog opens in English and changes to German
    // while shown, so the existing layout has to grow with the longer texts.
    QTest::newRow("switched to German while open") << "switch";
}

void TestDlgSettings::noTextIsCutOff()
{
    QFETCH(QString, language);
    if (language != "switch")
        switchLanguage(language);
    auto model = newModel();
    auto dialog = newDialog(model.get());
    if (language == "switch")
        switchLanguage("de_DE");
    // Delivers the pending language change and layout events; without it the sizes below would
    // still be those from before the switch.
    QCoreApplication::processEvents();
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        // Hidden buttons are skipped, since their geometry need not have been laid out.
        if (!button->isVisible())
            continue;
        // The size hint is the room the button asks for with its present text, so a smaller width
        // means clipped text.
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        // A button's own position is relative to its parent, often a group box, so it is mapped to
        // the dialog before being compared with the dialog's rectangle.
        const QRect inDialog(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
        QVERIFY2(dialog->rect().contains(inDialog), qPrintable(button->text()));
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        // For a group box the minimum hint is used, as it takes the title's width into account.
        QVERIFY2(group->width() >= group->minimumSizeHint().width(), qPrintable(group->title()));
        const QRect inDialog(group->mapTo(dialog.get(), QPoint(0, 0)), group->size());
        QVERIFY2(dialog->rect().contains(inDialog), qPrintable(group->title()));
    }
}

void TestDlgSettings::flagsStoredOnlyByOk_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Ok") << "okButton" << true;
    QTest::newRow("Cancel") << "cancelButton" << false;
    QTest::newRow("close button") << "close" << false;
}

void TestDlgSettings::flagsStoredOnlyByOk()
{
    QFETCH(QString, button);
    QFETCH(bool, stored);
    auto model = newModel();
    // Both flags come from the base file as 1. The clicks below therefore untick the boxes, and a
    // stored result shows up as false.
    QVERIFY(model->m_bTrevolanAutoUpdate && model->m_bDSAutoUpdate);
    auto dialog = newDialog(model.get());
    dialog->m_pProgramAutoCheck->click();
    dialog->m_pDatasetAutoCheck->click();
    // Ticking alone stores nothing.
    QVERIFY(model->m_bTrevolanAutoUpdate && model->m_bDSAutoUpdate);
    // The window's close button is not a child named like the other two, so its slot is called
    // directly.
    if (button == "close")
        dialog->CloseWindowSlot();
    else
        dialog->findChild<KvPushButton*>(button)->click();
    QVERIFY(!dialog->isVisible());
    // With Ok, stored is true and the flags must now be false; with Cancel or close, stored is
    // false and they must still be true.
    QCOMPARE(model->m_bTrevolanAutoUpdate, !stored);
    QCOMPARE(model->m_bDSAutoUpdate, !stored);
}

void TestDlgSettings::languageSwitchesAtOnceAndSurvivesCancel()
{
    auto model = newModel();
    auto dialog = newDialog(model.get());
    KvComboBox* box = dialog->m_pLanguageCmb;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Compares the whole list, so it checks the sorting as well as that each item is written in
    // its own language although English is shown.
    QCOMPARE(items, QStringList({"Deutsch (Deutschland)", "English (United States)"}));
    QCOMPARE(box->currentText(), QString("English (United States)"));

    // Changing the index stands for the user's choice. The language is checked right after it,
    // without Ok and before any event is processed.
    box->setCurrentIndex(box->findText("Deutsch (Deutschland)"));
    QCOMPARE(Application::GetLanguage(), QString("de_DE"));
    // Widgets learn of a new language through posted events. Sending just this type, to all
    // receivers, retranslates the dialog without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(dialog->m_pRestoreButton->text(), QString("Standardeinstellungen wiederherstellen"));
    QCOMPARE(dialog->m_pLanguageLabel->text(), QString("Sprache:"));
    QCOMPARE(dialog->m_pBackupLocal->m_pGroupBox->title(), QString("Sicherung"));
    QCOMPARE(dialog->windowTitle(), QString("Einstellungen"));

    dialog->findChild<KvPushButton*>("cancelButton")->click();
    // Cancel discards the check boxes but does not take the language back.
    QCOMPARE(Application::GetLanguage(), QString("de_DE"));
    // The language is what the properties file keeps at the end of the run.
    QVERIFY(model->Save());
    QVERIFY(m_pFolder->read(kProp).contains("<Language>de_DE</Language>"));
}

void TestDlgSettings::languageWithoutCatalogueSelectsNothing()
{
    switchLanguage("en_DE");
    auto model = newModel();
    auto dialog = newDialog(model.get());
    // Only de_DE and en_US have items, so the box rests on its first one. The next check shows
    // that filling the box does not apply that item: the language stays en_DE.
    QCOMPARE(dialog->m_pLanguageCmb->currentIndex(), 0);
    QCOMPARE(Application::GetLanguage(), QString("en_DE"));
}

void TestDlgSettings::languageItemNamesTheLanguageInItself_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("German") << "de_DE" << QString::fromUtf8("Deutsch (Deutschland)");
    // QLocale's native name for this locale can be the regional "American English"; the item must
    // show the plain language name, since the country follows in brackets.
    QTest::newRow("American English, no regional name") << "en_US"
                                                        << "English (United States)";
    QTest::newRow("British English") << "en_GB"
                                     << "English (United Kingdom)";
    QTest::newRow("Austrian German") << "de_AT" << QString::fromUtf8("Deutsch (Österreich)");
    // QLocale writes the French name with a small first letter, so the item text has to capitalise
    // it.
    QTest::newRow("French, capital first letter") << "fr_FR" << QString::fromUtf8("Français (France)");
}

void TestDlgSettings::languageItemNamesTheLanguageInItself()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Needs neither a dialog nor a catalogue, so languages the program does not ship can be
    // tested. Each item pairs the shown text with the locale name.
    const auto items = DlgKVSettings::LanguageItems({name});
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0).first, text);
    QCOMPARE(items.at(0).second, name);
    // Named in itself: the shown language makes no difference.
    switchLanguage("de_DE");
    QCOMPARE(DlgKVSettings::LanguageItems({name}).at(0).first, text);
}

void TestDlgSettings::languageItemsSortedWhateverTheOrderGiven()
{
    const QStringList names = {"fr_FR", "en_US", "nl_NL", "de_DE", "en_GB"};
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    // This order fits the shown texts too: Deutsch, English (United Kingdom), English (United
    // States), Français, Nederlands.
    const QStringList expected = {"de_DE", "en_GB", "en_US", "fr_FR", "nl_NL"};
    for (const QStringList& given : {names, reversed}) {
        QStringList sorted;
        for (const auto& item : DlgKVSettings::LanguageItems(given))
            sorted << item.second;
        QCOMPARE(sorted, expected);
    }
}

void TestDlgSettings::programRunButtonWaitsForTheCheck()
{
    auto model = newModel(true);
    QVERIFY(model);
    auto dialog = newDialog(model.get());
    RunnerRecorder runner;
    // The spy is set up before the click, so that no signal of the search can be missed.
    QSignalSpy handled(model.get(), &CDataModel::SignalDownloadVersionFinished);
    dialog->m_pProgramRunButton->click();
    // Checked before the event loop runs again, while the result of the search is still
    // outstanding.
    QVERIFY(!dialog->m_pProgramRunButton->isEnabled());
    QVERIFY(handled.wait(kWaitMs));
    QVERIFY(dialog->m_pProgramRunButton->isEnabled());
    // A search started by the user always shows its dialog.
    QCOMPARE(runner.ran(), QStringList({"dlgUpdateTVLVersion"}));
}

void TestDlgSettings::datasetRunButtonStartsAUserSearch()
{
    auto model = newModel(true);
    QVERIFY(model);
    // Cleared first, so that finding it true later proves that the click set it.
    model->m_DSVersion.m_bManualSearch = false;
    auto dialog = newDialog(model.get());
    RunnerRecorder runner;
    QSignalSpy finished(&model->m_DSVersion, &CDSVersion::SignalCheckHighVersionFinished);
    dialog->m_pDatasetRunButton->click();
    QVERIFY(finished.wait(kWaitMs));
    QVERIFY(model->m_DSVersion.m_bManualSearch);
    QVERIFY(model->m_DSVersion.m_pSelProduct == nullptr);
    // The user's search always ends in the dataset update dialog.
    QTRY_COMPARE_WITH_TIMEOUT(runner.ran(), QStringList({"dlgUpdateDatasetVersion"}), kWaitMs);
}

void TestDlgSettings::settingsButtonOpensTheDialog()
{
    auto model = newModel();
    RunnerRecorder runner;
    CkvSettingsButton button(nullptr, model.get());
    // The slot blocks until the dialog ends. The recorder answers for the dialog, so the call
    // returns at once.
    button.clickedSlot();
    QCOMPARE(runner.ran(), QStringList({"DlgKVSettings"}));
    QCOMPARE(runner.titles(), QStringList({"Settings"}));
}

void TestDlgSettings::restoreEndsTheLoopAndRestartReadsCatalogueAlone()
{
    // Sets the opposite of the base file, where both flags are 1. That makes it visible later
    // whether the restarted model read the properties or the defaults.
    QVERIFY(m_pFolder->write(kProp, fileWithApp("<DSAutoUpdate>0</DSAutoUpdate>"
                                                "<TrevolanAutoUpdate>0</TrevolanAutoUpdate>")));
    auto model = newModel();
    QVERIFY(!model->m_bTrevolanAutoUpdate && !model->m_bDSAutoUpdate);

    // The toolbar's button runs the dialog modally; the restore button is pressed inside it.
    bool restoreDisabled = false;
    bool dialogRan = false;
    CkvSettingsButton button(nullptr, model.get());
    // The outer timer fires once exec() below is running. It queues the inner timer before
    // clickedSlot() blocks in the modal dialog, so the inner one fires inside the dialog's own
    // loop. In the other order nobody would press the button.
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(0, this, [&restoreDisabled] {
            auto* dialog = qobject_cast<DlgKVSettings*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->m_pRestoreButton->click();
            // Read right after the click, while the dialog still exists.
            restoreDisabled = !dialog->m_pRestoreButton->isEnabled();
        });
        button.clickedSlot();
        dialogRan = true; // the modal dialog ended with the loop
    });
    // Keeps the test from hanging: if the restore never ends the loops, exec() returns -1 after
    // the wait and the comparison reports it.
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    bound.start(kWaitMs);
    QCOMPARE(QCoreApplication::exec(), kRestartExitCode);
    QVERIFY(restoreDisabled);
    QVERIFY(dialogRan);
    QVERIFY(!QFile::exists(m_pFolder->filePath(kProp)));

    // The ending run does not write its properties back; the next one has the shipped defaults.
    QVERIFY(!model->Save());
    QVERIFY(!QFile::exists(m_pFolder->filePath(kProp)));
    // The old model goes before the new one is made, as it would between two runs of the program.
    // Only the base file is left to read, so both flags come back as 1.
    model.reset();
    auto restarted = newModel();
    QVERIFY(restarted->m_bTrevolanAutoUpdate);
    QVERIFY(restarted->m_bDSAutoUpdate);
}

void TestDlgSettings::backupEmptyStoreShowsBoxAndAsksNothing()
{
    auto model = newModel();
    auto dialog = newDialog(model.get());
    int asked = 0;
    // Counts the questions and answers with an empty path, which stands for a cancelled file
    // dialog.
    CFileChooser::SetHook([&asked](CFileChooser::EMode, const QString&, const QString&) {
        ++asked;
        return QString();
    });
    dialog->m_pBackupLocal->m_pCreateButton->click();
    QCOMPARE(asked, 0);
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QString("Error"));
    QCOMPARE(boxes.at(0).text, QString("No datasets available."));
    QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
    QVERIFY(dialog->m_pBackupLocal->m_pCreateButton->isEnabled());
}

void TestDlgSettings::backupCreateOffersSuggestedNameAndPacks()
{
    layStore();
    auto model = newModel();
    auto dialog = newDialog(model.get());
    wdgBackupLocal* page = dialog->m_pBackupLocal;
    QString start;
    QString caption;
    const QString archive = m_pOutside->filePath("chosen.zip");
    CFileChooser::SetHook([&](CFileChooser::EMode mode, const QString& title, const QString& from) {
        // Any other mode is answered as cancelled, so a page that asks in the wrong mode leaves
        // the caption empty and fails below.
        if (mode != CFileChooser::ModeSave)
            return QString();
        caption = title;
        start = from;
        return archive;
    });
    QSignalSpy finished(&model->m_DSVersion, &CDSVersion::SignalZipBackProcessFinished);
    page->m_pCreateButton->click();
    QCOMPARE(caption, QString("Create backup"));
    // Name and revision come from the version list of the store: AIRAC 1905 and revision 2 give
    // 1905_2.
    QCOMPARE(start, QDir(wdgBackupLocal::GetKestrovaDir(m_pFolder->path())).filePath("Trevolan_1905_2.zip"));
    QCOMPARE(page->m_pMessageLabel->text(), QString("Run create backup..."));
    QVERIFY(!page->m_pCreateButton->isEnabled());
    QVERIFY(!page->m_pLoadButton->isEnabled());
    // A maximum of 0, with the minimum also 0, is Qt's busy indicator. The value of 100 after the
    // end shows that the normal range is back.
    QCOMPARE(page->m_pProgressBar->maximum(), 0);

    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(page->m_pMessageLabel->text(), QString("Backup created."));
    QVERIFY(page->m_pCreateButton->isEnabled());
    QVERIFY(page->m_pLoadButton->isEnabled());
    QCOMPARE(page->m_pProgressBar->value(), 100);
    // The archive must be at the path the user chose, not at the suggested one.
    QVERIFY(QFile::exists(archive));
}

void TestDlgSettings::backupCancelledFileDialogChangesNothing()
{
    layStore();
    auto model = newModel();
    auto dialog = newDialog(model.get());
    wdgBackupLocal* page = dialog->m_pBackupLocal;
    CFileChooser::SetHook([](CFileChooser::EMode, const QString&, const QString&) { return QString(); });
    page->m_pCreateButton->click();
    page->m_pLoadButton->click();
    QVERIFY(page->m_pMessageLabel->text().isEmpty());
    QVERIFY(page->m_pCreateButton->isEnabled());
    // An empty answer must start neither a pack nor a load, so both states are checked after both
    // clicks.
    QVERIFY(!model->m_DSVersion.m_StorePackThread.isRunning());
    QVERIFY(!model->m_DSVersion.m_bLoadingBackup);
}

void TestDlgSettings::backupLoadOfMissingFileFailsAtOnce()
{
    auto model = newModel();
    switchLanguage("de_DE");
    auto dialog = newDialog(model.get());
    wdgBackupLocal* page = dialog->m_pBackupLocal;
    CFileChooser::SetHook([this](CFileChooser::EMode, const QString&, const QString&) {
        return m_pOutside->filePath("typed.zip");
    });
    page->m_pLoadButton->click();
    // Compared without any wait: a missing file is reported within the click, and in the language
    // shown at that moment.
    QCOMPARE(page->m_pMessageLabel->text(), QString("Die Sicherung konnte nicht geladen werden."));
    QVERIFY(page->m_pLoadButton->isEnabled());
    QVERIFY(page->m_pCreateButton->isEnabled());
}

void TestDlgSettings::backupLoadRecreatesStore()
{
    // An archive made in another program folder.
    const QString archive = m_pOutside->filePath("backup.zip");
    {
        // The block ends the packing model's life before the program folder it worked in is
        // removed.
        layStore();
        auto model = newModel();
        QSignalSpy packed(&model->m_DSVersion, &CDSVersion::SignalZipBackProcessFinished);
        QVERIFY(model->m_DSVersion.CreateBackup(archive));
        QVERIFY(packed.wait(kWaitMs));
        // The signal's first argument tells whether the pack succeeded; its mere arrival would
        // not, as a stopped pack emits it too.
        QVERIFY(packed.at(0).at(0).toBool());
    }
    // Assigning alone would build the new folder before destroying the old one; the reset keeps
    // the two from existing together.
    m_pFolder.reset();
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    // The new folder has no store, so the files found after loading can only come from the
    // archive.
    QVERIFY(m_pFolder->write(kBase, fileWithApp("")));

    auto model = newModel();
    auto dialog = newDialog(model.get());
    wdgBackupLocal* page = dialog->m_pBackupLocal;
    CFileChooser::SetHook([&archive](CFileChooser::EMode mode, const QString& title, const QString&) {
        // A wrong mode or title yields an empty path, so the load would not start and the message
        // check below would fail.
        return mode == CFileChooser::ModeOpen && title == "Load backup" ? archive : QString();
    });
    QSignalSpy loaded(&model->m_DSVersion, &CDSVersion::SignalUnZipBackProcessFinished);
    page->m_pLoadButton->click();
    QCOMPARE(page->m_pMessageLabel->text(), QString("Run load backup..."));
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(page->m_pMessageLabel->text(), QString("Backup loaded."));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/A.zip"), QByteArray("archive A"));
    // Goes one step beyond the copied file: the restored version list must also be readable as the
    // local version.
    QCOMPARE(model->m_DSVersion.InitLocalVersion(), QString("AIRAC 1905"));
}

void TestDlgSettings::backupThatFailsLeavesPageUsable()
{
    layStore();
    auto model = newModel();
    auto dialog = newDialog(model.get());
    wdgBackupLocal* page = dialog->m_pBackupLocal;
    // A place that cannot take the archive: its folder is gone.
    CFileChooser::SetHook([this](CFileChooser::EMode, const QString&, const QString&) {
        return m_pOutside->filePath("removed folder/backup.zip");
    });
    page->m_pCreateButton->click();
    // Polls the message instead of waiting for a signal, so it does not matter whether the failure
    // is reported within the click or later.
    QTRY_COMPARE_WITH_TIMEOUT(page->m_pMessageLabel->text(), QString("The backup could not be created."),
                              kWaitMs);
    QVERIFY(page->m_pCreateButton->isEnabled());
    QVERIFY(page->m_pLoadButton->isEnabled());
    QCOMPARE(page->m_pProgressBar->value(), 100);
}

void TestDlgSettings::closingTheDialogStopsARunningPack()
{
    layStore();
    // A sparse file far too large to pack within the wait.
    QFile large(m_pFolder->filePath("downloads/TrevolanCycle/large.dat"));
    // The cast makes the product 64-bit: 68719476736 bytes would overflow an int. File systems
    // that refuse such a size skip the test.
    if (!large.open(QIODevice::WriteOnly) || !large.resize(qint64(64) * 1024 * 1024 * 1024))
        QSKIP("no sparse file of 64 GB here");
    large.close();
    auto model = newModel();
    auto dialog = newDialog(model.get());
    CFileChooser::SetHook([this](CFileChooser::EMode, const QString&, const QString&) {
        return m_pOutside->filePath("backup.zip");
    });
    QSignalSpy finished(&model->m_DSVersion, &CDSVersion::SignalZipBackProcessFinished);
    dialog->m_pBackupLocal->m_pCreateButton->click();
    // Cancelling before the thread runs would not test the stop, so the test waits for it first.
    QTRY_VERIFY_WITH_TIMEOUT(model->m_DSVersion.m_StorePackThread.isRunning(), kWaitMs);
    const QString before = QDir::currentPath();
    dialog->findChild<KvPushButton*>("cancelButton")->click();
    // Counts instead of using wait(), which would miss a signal that had already arrived during
    // the click.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(model->m_DSVersion.m_nStorePackRun, 0);
    // Hidden entries are listed too, so neither a partial archive nor a temporary file may remain.
    QCOMPARE(QDir(m_pOutside->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // The current folder belongs to the whole process, so a stopped pack must not leave it
    // changed.
    QCOMPARE(QDir::currentPath(), before);
}

// Creates the application object the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDlgSettings)
#include "tst_dlgsettings.moc"
