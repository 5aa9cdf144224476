// The help dialog: the licence in the current language with English as fallback, the manual opened
// through the system's opener (a substitute first on PATH records its arguments), the configured
// texts and links, and the two fold-outs.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "platform/CSystemOpener.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CDialogRunner.h"
#include "ui/CFileChooser.h"
#include "ui/DlgHelp.h"
#include "ui/widgets/CkvHelpButton.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

using widgettest::switchLanguage;

namespace {
// Creates the missing parent folders first, because QFile does not. Any earlier content is
// replaced. The result is false when the file cannot be opened or fewer bytes are written than
// asked. The file closes when the function returns, so the code under test then finds it complete.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened yields the nine characters "<missing>" instead of an empty array. A
// failed comparison then shows the reason, and the startsWith, contains and size checks in the
// tests fail on it as well.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// Qt Test runs the private slots in the order of their declaration, with init and cleanup around
// each test and around each row of a test that has a _data slot. The tests share the temporary
// folder and some process-wide state (program path, language, PATH, recorded boxes), which is why
// init sets it up anew instead of relying on what the test before left.
class TestDlgHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void licenseText_data();
    void licenseText();
    void manualOpensWithThePathIntact();
    void manualInTheLanguageShown_data();
    void manualInTheLanguageShown();
    void missingManualShowsBox();
    void configuredTextsAndLinks();
    void configuredTextsFollowTheLanguage();
    void onlyWebAddressesBecomeLinks();
    void foldOutsGrowAndShrinkTheDialog();
    void shippedDokFolder();
    void helpButtonOpensTheDialog();
    void diagnosticsGoToTheClipboardAndToAFile();

private:
    // A program folder whose path holds a blank and a double quote.
    QString programPath() const { return m_pDir->filePath("Kestrova Apps/Tre \"volan\""); }
    // Built from m_pDir, so it can be called only between init and cleanup.
    QString dok(const QString& file) const { return programPath() + "/dok/" + file; }
    // The files in dok/ and the language must be in place before the call, as the dialog is filled
    // while it is built.
    std::unique_ptr<DlgHelp> newDialog();

    // A new folder for each test row. Releasing it deletes everything the test wrote, so a file
    // from one row cannot decide the fallback of the next.
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldAppPath;
    QByteArray m_strOldPath;
};

void TestDlgHelp::initTestCase()
{
    // The translations are read from ":/lang", a resource path, so the resources have to be
    // registered first. Recording is switched on before any dialog exists, so that a missing file
    // ends up in the list TakeRecords returns.
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), "en_US");
    CMessageBox::SetRecording(true);
    m_strOldAppPath = Application::st_strAppPath;
    m_strOldPath = qgetenv("PATH");
}

// Builds a program folder holding only bin/help.ini. There is no dok/ yet: each test writes the
// licence and manual files it needs, and a dialog built without a licence text leaves a recorded
// box.
void TestDlgHelp::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pDir->isValid(), qPrintable(m_pDir->errorString()));
    QVERIFY(QDir().mkpath(programPath() + "/bin"));
    // QFile::copy neither creates folders nor overwrites a file, so it depends on the mkpath above
    // and on the folder being new.
    QVERIFY(QFile::copy(TREVOLAN_SOURCE_DIR "/dist/bin/help.ini", programPath() + "/bin/help.ini"));
    // The licence and manual are looked up below this path, so it has to be set before a dialog is
    // built or ManualPath is called.
    Application::st_strAppPath = programPath();
    Application::setApplicationVersionEx("1.4.0.2");
    switchLanguage("en_US");
    // Drops boxes recorded earlier, so that the counts in the tests start at zero.
    CMessageBox::TakeRecords();
}

// Also runs after a failed check, so the program path and PATH are restored even when a test
// returns early. The path is put back before the folder it pointed to is deleted.
void TestDlgHelp::cleanup()
{
    Application::st_strAppPath = m_strOldAppPath;
    qputenv("PATH", m_strOldPath);
    switchLanguage("en_US");
    m_pDir.reset();
}

// Returns the dialog initialised but not shown, owned by the caller. Tests that check isVisible or
// the size on screen call show themselves; the others read texts directly or ask isVisibleTo.
std::unique_ptr<DlgHelp> TestDlgHelp::newDialog()
{
    auto dialog = std::make_unique<DlgHelp>();
    dialog->Init(nullptr, "About Trevolan");
    return dialog;
}

// The german and english columns say which licence files exist, and boxes is the number of message
// boxes expected. The rows cover the preferred file, the fallback for a language without a file,
// the fallback for a missing German file, and no file at all.
void TestDlgHelp::licenseText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("boxes");
    // Both files exist here, so the row shows that German is preferred and not merely found.
    QTest::newRow("German present") << "de_DE" << true << true << "Lizenz auf Deutsch" << 0;
    QTest::newRow("French falls back to English") << "fr_FR" << false << true << "Licence in English" << 0;
    QTest::newRow("German missing falls back") << "de_DE" << false << true << "Licence in English" << 0;
    QTest::newRow("neither") << "en_US" << false << false << "" << 1;
}

void TestDlgHelp::licenseText()
{
    QFETCH(QString, language);
    QFETCH(bool, german);
    QFETCH(bool, english);
    QFETCH(QString, shown);
    QFETCH(int, boxes);
    // Only the files a row asks for exist, as the folder is new for each row.
    if (german)
        QVERIFY(writeFile(dok("LicenseKestrova_de.txt"), QString("Lizenz auf Deutsch").toUtf8()));
    if (english)
        QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence in English"));
    // Must come before newDialog, because the licence is chosen for the language in force when the
    // dialog is built.
    switchLanguage(language);

    auto dialog = newDialog();
    QCOMPARE(dialog->m_pLicenseLabel->text(), shown);
    const QList<CMessageBox::Record> records = CMessageBox::TakeRecords();
    // The count is compared first: a mismatch returns from the test, so at(0) below is not reached
    // with an empty list.
    QCOMPARE(records.size(), boxes);
    if (boxes > 0) {
        QCOMPARE(records.at(0).text, "File " + dok("LicenseKestrova_en.txt") + " not found");
        QVERIFY(records.at(0).title.isEmpty());
        QCOMPARE(records.at(0).icon, QMessageBox::NoIcon);
    }
}

// The folder name holds a blank and a double quote, which a command line put together as one
// string would split or misread. The test passes only if the opener gets exactly one argument, the
// unchanged path, so the record has to read "1", a line break, the path and a line break.
void TestDlgHelp::manualOpensWithThePathIntact()
{
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    QVERIFY(writeFile(dok("Manual.pdf"), "%PDF-1.4 manual"));
    // The substitute opener records how many arguments it got and each of them on its own line.
    const QString tools = m_pDir->filePath("tools");
    const QString record = m_pDir->filePath("opener-arguments.txt");
    // Named like the tool the program calls, so that the search through PATH finds this script in
    // its place.
    const QString opener = tools + "/" + CSystemOpener::ToolName();
    // The script writes to a ".part" file and renames it when done. The test polls for the final
    // name, so it cannot read a record that is only half written.
    QVERIFY(writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.toUtf8() +
                                  ".part'\nmv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n"));
    // Without the execute permission the script could not be started from PATH.
    QVERIFY(QFile::setPermissions(opener,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The new folder goes in front, so the substitute wins over an installed tool. The old entries
    // stay because the script itself needs mv.
    qputenv("PATH", tools.toLocal8Bit() + ":" + m_strOldPath);

    auto dialog = newDialog();
    dialog->show();
    QTest::mouseClick(dialog->m_pManualLink, Qt::LeftButton);
    // The opener is a separate process and may finish after the click has returned, so its record
    // is polled for, up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QCOMPARE(QString::fromUtf8(readFile(record)), "1\n" + dok("Manual.pdf") + "\n");
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

// The middle row has no Manual_de.pdf and so expects the fallback Manual.pdf. The last row has
// both files and expects the German one to be ignored while English is shown.
void TestDlgHelp::manualInTheLanguageShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("germanManual");
    QTest::addColumn<QString>("opened");
    QTest::newRow("German") << "de_DE" << true << "Manual_de.pdf";
    QTest::newRow("German, only the English manual") << "de_DE" << false << "Manual.pdf";
    QTest::newRow("English beside a German one") << "en_US" << true << "Manual.pdf";
}

void TestDlgHelp::manualInTheLanguageShown()
{
    QFETCH(QString, language);
    QFETCH(bool, germanManual);
    QFETCH(QString, opened);
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    QVERIFY(writeFile(dok("Manual.pdf"), "%PDF-1.4 manual"));
    if (germanManual)
        QVERIFY(writeFile(dok("Manual_de.pdf"), "%PDF-1.4 Handbuch"));
    // ManualPath is static and needs no dialog; it follows the language in force at the moment of
    // the call.
    switchLanguage(language);
    QCOMPARE(DlgHelp::ManualPath(), dok(opened));
    switchLanguage("en_US");
}

// The licence is written so that the only box can come from the manual. With neither manual
// present, the box names Manual.pdf, the fallback, even though German is shown, and its sentence
// is in German.
void TestDlgHelp::missingManualShowsBox()
{
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    switchLanguage("de_DE");
    auto dialog = newDialog();
    dialog->ClickedManualLinkSlot();
    const QList<CMessageBox::Record> records = CMessageBox::TakeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).text, "Datei " + dok("Manual.pdf") + " nicht gefunden");
}

void TestDlgHelp::configuredTextsAndLinks()
{
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    auto dialog = newDialog();
    QCOMPARE(dialog->m_pVersionLabel->text(), QString("Trevolan ( Version 1.4.0.2 )"));
    // Comparing the label with the configured text would also pass if both were empty, so the next
    // line rules that out.
    QCOMPARE(dialog->m_pNoticeLabel->text(), DlgHelp::HelpConfigText("Notice"));
    QVERIFY(!dialog->m_pNoticeLabel->text().isEmpty());
    QVERIFY(dialog->m_pHomepageLink->text().startsWith("<a href=\"https://"));
    QVERIFY(dialog->m_pHomepageLink->openExternalLinks());
    QVERIFY(dialog->m_pForumLink->text().startsWith("<a href=\"https://"));
    QVERIFY(dialog->m_pForumLink->openExternalLinks());
    QCOMPARE(dialog->m_pManualLink->text(), QString("Open manual"));
    QCOMPARE(dialog->m_pWarningLabel->text(), KvAtom::translate("Legal warning."));
    QVERIFY(dialog->m_pWarningLabel->text().contains("copyright"));
    // The component list names the archive library the program is built with, with its BSD licence
    // and the licence text that ships in dok/, and the Qt it runs with, with its LGPL notice; no
    // archive tool is run any more.
    const QString components = dialog->m_pComponentsLabel->text();
    QVERIFY(components.contains("The program includes the following components:"));
    QVERIFY2(components.contains("libzip (Dieter Baron and Thomas Klausner)"), qPrintable(components));
    QVERIFY(components.contains("BSD licence"));
    QVERIFY(components.contains("dok/License_libzip.txt"));
    QVERIFY(readFile(TREVOLAN_SOURCE_DIR "/dist/dok/License_libzip.txt")
                .contains("Dieter Baron and Thomas Klausner"));
    QVERIFY(!components.contains("unzip"));
    QVERIFY(!components.contains("Info-ZIP"));
    // The version is the one this test was compiled with. The blank and the bracket after it keep
    // a version ending in .1 from matching one ending in .10.
    QVERIFY2(components.contains("Qt " QT_VERSION_STR " ("), qPrintable(components));
    QVERIFY(components.contains("LGPL"));
    // Exactly two entries, libzip and Qt; a component added to the dialog has to be added here
    // too.
    QCOMPARE(components.count("<li>"), 2);
    QVERIFY(!components.contains("7-zip", Qt::CaseInsensitive));
    // An about box closes with its one Ok button.
    QVERIFY(dialog->findChild<KvPushButton*>("okButton")->isVisibleTo(dialog.get()));
    // isVisibleTo tells whether a button would show if the dialog did. The dialog is never shown
    // in this test, so isVisible would be false for both buttons.
    QVERIFY(!dialog->findChild<KvPushButton*>("cancelButton")->isVisibleTo(dialog.get()));
}

void TestDlgHelp::configuredTextsFollowTheLanguage()
{
    // Replaces the help.ini copied by init, before the dialog is built. The notices hold commas
    // inside quotes and must come back whole. ForumUrl has no _de entry, so the address has to
    // stay the same in both languages while the text changes.
    QVERIFY(writeFile(programPath() + "/bin/help.ini",
                      "[Help]\nNotice=\"Plain, with a comma\"\nNotice_de=\"Auf Deutsch, mit Komma\"\n"
                      "ForumUrl=https://forum.example.org/\nForumText=Forum\nForumText_de=Forum (DE)\n"));
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    auto dialog = newDialog();
    QCOMPARE(dialog->m_pNoticeLabel->text(), QString("Plain, with a comma"));
    QCOMPARE(dialog->m_pForumLink->text(), QString("<a href=\"https://forum.example.org/\">Forum</a>"));
    // The same dialog stays open across the switch: its labels have to be filled again by the
    // change of language, not by a new Init.
    switchLanguage("de_DE");
    QCOMPARE(dialog->m_pNoticeLabel->text(), QString("Auf Deutsch, mit Komma"));
    QCOMPARE(dialog->m_pForumLink->text(), QString("<a href=\"https://forum.example.org/\">Forum (DE)</a>"));
    QCOMPARE(dialog->m_pManualLink->text(), QString::fromUtf8("Handbuch öffnen"));
    // Without an entry the link stays empty and so does the notice (hidden).
    QVERIFY(dialog->m_pHomepageLink->text().isEmpty());
}

void TestDlgHelp::onlyWebAddressesBecomeLinks()
{
    // Neither address is a web address, so both entries must appear as plain text without an
    // anchor. The markup in HomepageText must be escaped: "<b>" becomes "&lt;b&gt;" and shows as
    // typed.
    QVERIFY(writeFile(programPath() + "/bin/help.ini",
                      "[Help]\nHomepageUrl=file:///etc/passwd\nHomepageText=<b>home</b>\n"
                      "ForumUrl=\"javascript:alert(1)\"\nForumText=forum\n"));
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    auto dialog = newDialog();
    QCOMPARE(dialog->m_pHomepageLink->text(), QString("&lt;b&gt;home&lt;/b&gt;"));
    QCOMPARE(dialog->m_pForumLink->text(), QString("forum"));
}

void TestDlgHelp::foldOutsGrowAndShrinkTheDialog()
{
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    auto dialog = newDialog();
    dialog->show();
    // The size to which the dialog must return exactly once both areas are closed again.
    const QSize closed = dialog->size();
    QVERIFY(closed.width() >= 600 && closed.height() >= 450);
    QVERIFY(dialog->m_pShowLicenseButton->isVisible());
    QVERIFY(!dialog->m_pHideLicenseButton->isVisible());
    QVERIFY(!dialog->m_pLicenseArea->isVisible());

    // Each area grows the dialog by its height (300 for the licence, at least 80 for the components)
    // as far as the screen allows; a dialog that reaches the screen's height stays within it.
    const QRect available = dialog->screen()->availableGeometry();
    QTest::mouseClick(dialog->m_pShowLicenseButton, Qt::LeftButton);
    const int license = dialog->m_pLicenseArea->height();
    // An area lower than 300 is accepted only when the dialog fills the screen's height. With a
    // closed height of 450 and 1000 available, the dialog becomes 750 high; with 700 available it
    // stops at 700 and the licence gets less than 300.
    QVERIFY(license == 300 || dialog->height() == available.height());
    QCOMPARE(dialog->size(), QSize(closed.width(), qMin(closed.height() + license, available.height())));
    QVERIFY(dialog->m_pLicenseArea->isVisible());
    QVERIFY(dialog->m_pHideLicenseButton->isVisible() && dialog->m_pHideLicenseButton->isEnabled());
    QVERIFY(!dialog->m_pShowLicenseButton->isVisible());

    QTest::mouseClick(dialog->m_pShowComponentsButton, Qt::LeftButton);
    QVERIFY(dialog->m_pComponentsArea->isVisible());
    // Where the screen is too low for both, the licence gives up room first; each area still shows
    // a few lines.
    QVERIFY(dialog->m_pComponentsArea->height() >= 80 || dialog->m_pLicenseArea->height() < 300);
    QVERIFY(dialog->m_pComponentsArea->height() >= 60 && dialog->m_pLicenseArea->height() >= 60);

    // Closing both areas must undo both steps of growth, including one that the screen's height
    // cut short.
    QTest::mouseClick(dialog->m_pHideLicenseButton, Qt::LeftButton);
    QTest::mouseClick(dialog->m_pHideComponentsButton, Qt::LeftButton);
    QCOMPARE(dialog->size(), closed);
    QVERIFY(!dialog->m_pLicenseArea->isVisible());
    QVERIFY(!dialog->m_pComponentsArea->isVisible());
    QVERIFY(dialog->m_pShowComponentsButton->isVisible());
}

// Checks the files of the built program folder, not the temporary one. Without a built manual the
// test is skipped. The minimum sizes rule out empty or stub files, and also the short "<missing>"
// that readFile returns.
void TestDlgHelp::shippedDokFolder()
{
    const QString dokFolder = QStringLiteral(TREVOLAN_SHIPPED_DIR "/dok");
    if (!QFile::exists(dokFolder + "/Manual.pdf"))
        QSKIP("the program folder has not been built");
    QVERIFY(readFile(dokFolder + "/Manual.pdf").startsWith("%PDF-"));
    QVERIFY(readFile(dokFolder + "/Manual.pdf").size() > 20000);
    for (const char* name : {"LicenseKestrova_en.txt", "LicenseKestrova_de.txt"})
        QVERIFY2(readFile(dokFolder + "/" + name).size() > 1000, name);
    QVERIFY(QString::fromUtf8(readFile(dokFolder + "/LicenseKestrova_de.txt")).contains("LIZENZVERTRAG"));
}

void TestDlgHelp::helpButtonOpensTheDialog()
{
    QVERIFY(writeFile(dok("LicenseKestrova_en.txt"), "Licence"));
    switchLanguage("de_DE");
    QStringList ran;
    // The handler receives the dialog instead of the user and answers for it, so the test can note
    // class and title without waiting for input.
    CDialogRunner::SetHandler([&ran](QDialog* dialog) {
        ran << QString(dialog->metaObject()->className()) + ": " + dialog->windowTitle();
        return int(QDialog::Accepted);
    });
    CkvHelpButton button(nullptr, nullptr);
    button.clickedSlot();
    // The handler refers to the local list, so it is removed before the comparison, which returns
    // from the test when it fails.
    CDialogRunner::SetHandler(nullptr);
    QCOMPARE(ran, QStringList({QString::fromUtf8("DlgHelp: Über Trevolan")}));
}

void TestDlgHelp::diagnosticsGoToTheClipboardAndToAFile()
{
    switchLanguage("de_DE");
    auto dialog = newDialog();
    CMessageBox::TakeRecords(); // this folder has no licence text
    QCOMPARE(dialog->m_pCopyDiagnosticsButton->text(), QString("Diagnose kopieren"));
    QCOMPARE(dialog->m_pSaveDiagnosticsButton->text(), QString::fromUtf8("Speichern\u2026"));
    switchLanguage("en_US");
    QCOMPARE(dialog->m_pCopyDiagnosticsButton->text(), QString("Copy diagnostics"));
    // The outcome label stays hidden until there is an outcome to report.
    QVERIFY(!dialog->m_pDiagnosticsLabel->isVisibleTo(dialog.get()));

    QTest::mouseClick(dialog->m_pCopyDiagnosticsButton, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith("Trevolan diagnostics report") &&
                 copied.contains("Program folder: " + programPath()),
             qPrintable(copied));
    QCOMPARE(dialog->m_pDiagnosticsLabel->text(), QString("The diagnostics report is on the clipboard."));
    QVERIFY(dialog->m_pDiagnosticsLabel->isVisibleTo(dialog.get()));

    // The hook below captures this variable by reference, so later steps change the chooser's
    // answer by assigning to it.
    QString answer = m_pDir->filePath("report.txt");
    QString caption;
    CFileChooser::SetHook([&](CFileChooser::EMode mode, const QString& title, const QString& start) {
        caption = title;
        // An empty string stands for a cancelled chooser. A call in the wrong mode, or with a
        // suggested name not ending in ".txt", is answered the same way, and the check of the
        // saved file then fails.
        return mode == CFileChooser::ModeSave && start.endsWith(".txt") ? answer : QString();
    });
    QTest::mouseClick(dialog->m_pSaveDiagnosticsButton, Qt::LeftButton);
    QCOMPARE(caption, QString("Save diagnostics"));
    QVERIFY(readFile(answer).startsWith("Trevolan diagnostics report"));
    QCOMPARE(dialog->m_pDiagnosticsLabel->text(), "The diagnostics report is saved in " + answer + ".");

    // A folder that is not there: the reason is shown, nothing is written.
    answer = m_pDir->filePath("missing/report.txt");
    QTest::mouseClick(dialog->m_pSaveDiagnosticsButton, Qt::LeftButton);
    QVERIFY2(dialog->m_pDiagnosticsLabel->text().startsWith("The diagnostics report could not be saved: "),
             qPrintable(dialog->m_pDiagnosticsLabel->text()));
    QVERIFY(!QFile::exists(answer));

    // Cancelled: the last outcome stays.
    const QString shown = dialog->m_pDiagnosticsLabel->text();
    // An empty answer makes the hook report a cancelled choice.
    answer.clear();
    QTest::mouseClick(dialog->m_pSaveDiagnosticsButton, Qt::LeftButton);
    QCOMPARE(dialog->m_pDiagnosticsLabel->text(), shown);
    CFileChooser::SetHook(nullptr);
    // Neither the failed save nor the cancelled one may raise a message box; the outcome is told
    // by the label alone.
    QVERIFY(CMessageBox::TakeRecords().isEmpty());
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below.
QTEST_MAIN(TestDlgHelp)
#include "tst_dlghelp.moc"
