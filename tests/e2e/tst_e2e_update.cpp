/*
 * Drives the real main window through whole dataset runs, from a full update with reset and backup
 * removal to failures, early closing and an empty selection. Each test calls Start, then installs
 * a dialog handler before the click that leads to the dialog. In the handler it presses the
 * dialog's buttons and waits for its states; afterwards it compares files, rows and requests. A
 * failed check in a handler or helper leaves just that function, so tests ask currentTestFailed
 * after it. Fixture, window and the list of opened dialogs are shared members, renewed for each
 * test.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "tests/support/DatasetUpdateFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CDialogRunner.h"
#include "ui/DlgRemoveBackup.h"
#include "ui/DlgResetDataset.h"
#include "ui/dlgUpdateDatasetVersion.h"
#include "ui/TrevolanMainWindow.h"
#include "ui/widgets/CkvActionBtn.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProdLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "ui/widgets/SystemButton.h"

using namespace dsupdate;
using namespace widgettest;

namespace {
const int kWaitMs = DatasetUpdateFixture::kWaitMs;

// Null when the dialog has no button of that name; the callers pass names the dialog must have.
KvPushButton* FrameButton(QDialog* dialog, const char* name)
{
    return dialog->findChild<KvPushButton*>(name);
}

// Keeps the event loop running while it waits, so network replies, timers and queued signals
// arrive; a blocking wait would stall the flow under test.
bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}
} // namespace

// The whole dataset flow as a user takes it in the real main window: the toolbar and the product
// rows open the dialogs, the dialogs drive the engine against the vendor stand-in, the rows show the
// outcome. Dialogs are driven through the dialog runner, message boxes are recorded.
class TestE2EUpdate : public QObject
{
    Q_OBJECT

private:
    // Declared before the window and so destroyed after it; cleanup keeps the same order.
    std::unique_ptr<DatasetUpdateFixture> m_pFixture;
    std::unique_ptr<TrevolanMainWindow> m_pWindow;
    // The dialogs the runner was handed, by class name, in order.
    QStringList m_Opened;

    CDataModel& Model() { return *m_pWindow->GetDataModel(); }
    // Belongs to the window's data model, so it may be used only while the window exists.
    CDSVersion& Engine() { return Model().m_DSVersion; }

    // The fixture is set up before the window is built, so the window starts on the prepared data.
    // On failure `pWhy` holds the reason, and what was already made is left to cleanup.
    bool Start(QString* pWhy, bool bTickAll = true)
    {
        m_pFixture = std::make_unique<DatasetUpdateFixture>();
        if (!m_pFixture->Setup(pWhy, bTickAll))
            return false;
        m_pWindow = std::make_unique<TrevolanMainWindow>();
        // A plain pointer without ownership; cleanup clears it when the window goes.
        Application::mainWnd = m_pWindow.get();
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get())) {
            *pWhy = "main window not shown";
            return false;
        }
        return true;
    }

    // Runs `drive` on the next dialog of type Dialog (any other dialog is refused at once).
    template <class Dialog> void OnDialog(std::function<void(Dialog*)> drive)
    {
        // `drive` is copied into the handler, but what it captured by reference must live for as
        // long as the handler is installed.
        CDialogRunner::SetHandler([this, drive](QDialog* dialog) {
            // Recorded before the type is checked, so an unexpected dialog appears in the list
            // too, although it is refused.
            m_Opened << dialog->metaObject()->className();
            auto* typed = qobject_cast<Dialog*>(dialog);
            if (!typed)
                return int(QDialog::Rejected);
            // The dialog is shown without an event loop of its own. `drive` runs to its end within
            // this call, and events reach the dialog through the waits in it.
            typed->show();
            drive(typed);
            // Whatever the driver left open closes as the user's Cancel would.
            if (typed->isVisible())
                QTest::mouseClick(FrameButton(typed, "cancelButton"), Qt::LeftButton);
            // Hands back what the dialog's own buttons set, as exec would return it.
            return typed->result();
        });
    }

    void ClickToolButton(const char* name)
    {
        // A missing button fails the test but returns only from this helper, not from its caller.
        auto* button = m_pWindow->findChild<CkvActionBtn*>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }

    // Looks the row up by product name on every call, so no test holds on to a row that the window
    // may have replaced. The result is null when no row shows the product.
    KvProdLabel* Row(int index)
    {
        const QString name = m_pFixture->ProductName(index);
        const QList<KvProdLabel*> rows = m_pWindow->findChildren<KvProdLabel*>();
        for (KvProdLabel* row : rows) {
            if (row->GetProduct() && row->GetProduct()->m_strName == name)
                return row;
        }
        return nullptr;
    }

    // Needs an existing row: neither the row nor its label is checked for null.
    QString CycleText(int index) { return Row(index)->findChild<QLabel*>("cycleLabel")->text(); }

    bool ShowsState(int index, ETVLProductInstallState state)
    {
        KvProdLabel* row = Row(index);
        // The icon's name ends in the number of the state: a state with value 3 is looked up as
        // stateIcon3.
        auto* icon = row->findChild<QLabel*>(QString("stateIcon%1").arg(int(state)));
        // Asks for visibility relative to the row, so a row that is itself hidden does not turn
        // the answer to false.
        return icon && icon->isVisibleTo(row);
    }

    // The toolbar's Update: the search runs, and the dialog opened after it is driven by `drive`.
    void UpdateFromToolbar(std::function<void(dlgUpdateDatasetVersion*)> drive)
    {
        // Set by the handler, which holds a reference to this local variable.
        bool done = false;
        OnDialog<dlgUpdateDatasetVersion>([&done, drive](dlgUpdateDatasetVersion* dialog) {
            drive(dialog);
            done = true;
        });
        ClickToolButton("updateButton");
        // The click returns before the search has ended, so the dialog can come later; the wait
        // lets the search run and ends once `drive` has returned.
        QVERIFY2(WaitFor([&] { return done; }), "the update dialog did not open");
        // Takes off the handler that refers to `done` before that variable goes out of scope; when
        // the wait above fails, cleanup takes it off.
        CDialogRunner::SetHandler(nullptr);
    }

    static void Accept(dlgUpdateDatasetVersion* dialog)
    {
        // Clicks near the left edge, where the box itself is drawn; the middle of a check box
        // wider than its text may not react.
        QTest::mouseClick(dialog->m_pAcceptBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    }

    // The full path to the end: accept, download, install, Ok. A failed check returns early and
    // leaves the later texts unset, so callers ask for currentTestFailed before they compare them.
    static void DownloadAndInstall(dlgUpdateDatasetVersion* dialog, QString* pDownloadText,
                                   QString* pInstallText, QString* pResult)
    {
        // Download must stay locked until the terms box is ticked, and the check after Accept
        // shows that the tick alone unlocks it.
        QVERIFY(!dialog->m_pDownloadButton->isEnabled());
        Accept(dialog);
        QVERIFY(Usable(dialog->m_pDownloadButton));
        QTest::mouseClick(dialog->m_pDownloadButton, Qt::LeftButton);
        // The install button is pressed only after this state, since the install works on the
        // downloaded archives.
        QVERIFY(WaitFor([dialog] { return dialog->m_nState == dlgUpdateDatasetVersion::StateDownloaded; }));
        *pDownloadText = dialog->m_pMessageLabel->text();
        QTest::mouseClick(dialog->m_pInstallButton, Qt::LeftButton);
        QVERIFY(WaitFor([dialog] { return dialog->m_nState == dlgUpdateDatasetVersion::StateInstalled; }));
        *pInstallText = dialog->m_pMessageLabel->text();
        *pResult = dialog->m_pResultLabel->text();
        // The texts are read before this click, because Ok closes the dialog.
        QVERIFY(Usable(FrameButton(dialog, "okButton")));
        QTest::mouseClick(FrameButton(dialog, "okButton"), Qt::LeftButton);
    }

    // Presses a backup dialog's action, waits for its end and leaves through Ok.
    static void RunBackupDialog(DlgBackupOperation* dialog, int finished, QString* pText, QString* pResult)
    {
        // `finished` is passed as a number because the reset and the remove dialog each have a
        // StateFinished of their own, while the rest is shared through the base class.
        QTest::mouseClick(dialog->m_pActionButton, Qt::LeftButton);
        QVERIFY(WaitFor([dialog, finished] { return dialog->m_nState == finished; }));
        *pText = dialog->m_pMessageLabel->text();
        *pResult = dialog->m_pResultLabel->text();
        QTest::mouseClick(FrameButton(dialog, "okButton"), Qt::LeftButton);
    }

    // A thread that is not running counts as finished at once. The wait blocks without delivering
    // events, so signals the workers queued are still pending afterwards; the tests then use QTRY
    // checks or deliver them. After one timeout the remaining threads are not waited for.
    bool WorkersIdle()
    {
        return Engine().m_FileCopyThread.wait(kWaitMs) && Engine().m_FileResetThread.wait(kWaitMs) &&
               Engine().m_FileRemoveBackupThread.wait(kWaitMs);
    }

private slots:
    // The tests compare English texts word for word and cannot answer a message box by hand.
    void initTestCase() { StartInEnglishRecordingBoxes(); }

    void init()
    {
        // Drops the boxes an earlier test left, so that a test counts only its own.
        CMessageBox::TakeRecords();
        m_Opened.clear();
    }

    void cleanup()
    {
        // The order matters: the handler goes first since it may refer to locals of the ended
        // test, then the workers finish, then the window that owns them goes, and last the fixture
        // whose folders and server they used.
        CDialogRunner::SetHandler(nullptr);
        // There is no window when Start failed early, and Engine() would then go through a null
        // pointer.
        if (m_pWindow)
            WorkersIdle();
        m_pWindow.reset();
        Application::mainWnd = nullptr;
        m_pFixture.reset();
    }

    // Update from the toolbar, a row's Reset, then Remove backup from the toolbar.
    void updateResetRemoveBackup()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            QVERIFY(CycleText(i).contains("installed ( V. 1801 R. 1 )"));

        QString downloadText, installText, result;
        // The locals are filled in the handler and compared after it, when the dialog has been
        // left.
        UpdateFromToolbar([&](dlgUpdateDatasetVersion* dialog) {
            QCOMPARE(dialog->m_pMessageLabel->text(), QString("1802 ready for download."));
            DownloadAndInstall(dialog, &downloadText, &installText, &result);
        });
        // Without this the test would go on with empty texts after a failure inside the handler
        // and report misleading differences.
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(downloadText, QString("Update 1802 downloaded."));
        QCOMPARE(installText, QString("Installation completed."));
        // One line per product in the fixture's order, each ended by a carriage return and a line
        // feed, as the dialog builds its result.
        QString expected;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            expected += " + Install success " + m_pFixture->ProductName(i) + "\r\n";
        QCOMPARE(result, expected);
        // The files below are looked at only after the copy has ended.
        QVERIFY(WorkersIdle());
        QVERIFY(QFile::exists(m_pFixture->Store() + "/versionList.txt"));
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            QVERIFY(
                QFile::exists(m_pFixture->Store() + "/" + QFileInfo(m_pFixture->ArchivePath(i)).fileName()));
            QVERIFY2(m_pFixture->HoldsCycle(i, kNewCycle), qPrintable(m_pFixture->ProductName(i)));
            // The file the update replaced must be in the backup with its old content, because the
            // reset further down relies on it.
            QCOMPARE(ReadFile(m_pFixture->BackupFolder(i) + "/earth_fix.dat"), QByteArray("fix old"));
            // The row changes when queued signals arrive, so the text is polled instead of read
            // once.
            QTRY_VERIFY2(CycleText(i).contains("installed ( V. 1802 R. 1 ), backup ( V. 1801 R. 1 )"),
                         qPrintable(CycleText(i)));
            QVERIFY(ShowsState(i, ProdStateInstallOk));
        }

        // A row's Reset brings its old files back.
        QString text;
        // Replaces the handler for the next dialog. No flag is needed here, as the dialog opens
        // within the click on the row's button.
        OnDialog<DlgResetDataset>([&](DlgResetDataset* dialog) {
            QCOMPARE(dialog->m_pProductTitle->text(), m_pFixture->ProductName(2));
            RunBackupDialog(dialog, DlgResetDataset::StateFinished, &text, &result);
        });
        auto* reset = Row(2)->findChild<SystemButton*>("resetCommand");
        QVERIFY(reset);
        QTest::mouseClick(reset, Qt::LeftButton);
        QVERIFY(!QTest::currentTestFailed());
        // The list grows over the whole test; the update dialog from the first part is still in
        // it.
        QCOMPARE(m_Opened, QStringList({"dlgUpdateDatasetVersion", "DlgResetDataset"}));
        QCOMPARE(text, QString("Reset completed."));
        QCOMPARE(result, " + Reset success " + m_pFixture->ProductName(2) + " ( V. 1801 R. 1 ) \r\n");
        QVERIFY(WorkersIdle());
        // Only product 2 was reset. The next check makes sure that another product kept its new
        // cycle.
        QVERIFY(m_pFixture->HoldsRestoredData(2));
        QVERIFY(m_pFixture->HoldsCycle(0, kNewCycle));
        // The reset uses up the backup, so the row now says that none is found.
        QTRY_VERIFY2(CycleText(2).contains("installed ( V. 1801 R. 1 ), backup ( not found )"),
                     qPrintable(CycleText(2)));

        // Remove backup over the update list: two backups go, the reset product has none left.
        OnDialog<DlgRemoveBackup>([&](DlgRemoveBackup* dialog) {
            QVERIFY(dialog->m_pShowListButton->isVisible());
            RunBackupDialog(dialog, DlgRemoveBackup::StateFinished, &text, &result);
        });
        ClickToolButton("removeBackupButton");
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(m_Opened.last(), QString("DlgRemoveBackup"));
        // The one error is product 2, whose backup the reset consumed. It is counted in the
        // message and named in the result, and the other two are still removed.
        QCOMPARE(text, QString("Remove backup files completed. Error (1) "));
        QCOMPARE(result, " + Remove backup success " + m_pFixture->ProductName(0) +
                             "\r\n + Remove backup success " + m_pFixture->ProductName(1) +
                             "\r\nError: no backup found for " + m_pFixture->ProductName(2) + "\r\n");
        QVERIFY(WorkersIdle());
        // Holds for all three: two folders were removed now, the third had gone with the reset.
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            QVERIFY(!QDir(m_pFixture->BackupFolder(i)).exists());
        QVERIFY(m_pFixture->HoldsCycle(0, kNewCycle));
        QVERIFY(m_pFixture->HoldsCycle(1, kNewCycle));
        QTRY_VERIFY(CycleText(0).contains("installed ( V. 1802 R. 1 ), backup ( not found )"));
        // The whole flow has to get by without a message box; the partial error belongs in the
        // dialog.
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
    }

    // The server cannot be reached: the dialog says so in red and offers nothing to install.
    void serverUnreachable()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Closed after the start and before the click, so it is the search that fails.
        m_pFixture->Server().close();
        UpdateFromToolbar([](dlgUpdateDatasetVersion* dialog) {
            // The dialog still opens after a failed search, but in a state in which nothing can be
            // downloaded.
            QCOMPARE(dialog->m_nState, dlgUpdateDatasetVersion::StateNothingOffered);
            QCOMPARE(dialog->m_pMessageLabel->text(), QString("Failed to connect to Kestrova-Server."));
            QVERIFY(IsRed(dialog->m_pMessageLabel));
            QVERIFY(!dialog->m_pInstallButton->isVisible());
        });
        QVERIFY(!QTest::currentTestFailed());
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            QVERIFY(m_pFixture->HoldsCycle(i, kOldCycle));
    }

    // One archive of three is missing on the server: its product keeps its data, the others update,
    // and both ends of the run count the failure in red.
    void oneArchiveOfThreeFails()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Set before the click. The search still offers the update, and the failure comes only
        // when the archive is fetched.
        m_pFixture->MissArchive(1);
        QString downloadText, installText, result;
        // The colours are noted while the dialog stands, together with the texts, and checked
        // later.
        bool downloadRed = false;
        bool installRed = false;
        UpdateFromToolbar([&](dlgUpdateDatasetVersion* dialog) {
            Accept(dialog);
            QTest::mouseClick(dialog->m_pDownloadButton, Qt::LeftButton);
            // One failed archive does not keep the download from reaching its end state, so the
            // install of the others can follow.
            QVERIFY(
                WaitFor([dialog] { return dialog->m_nState == dlgUpdateDatasetVersion::StateDownloaded; }));
            downloadText = dialog->m_pMessageLabel->text();
            downloadRed = IsRed(dialog->m_pMessageLabel);
            QTest::mouseClick(dialog->m_pInstallButton, Qt::LeftButton);
            QVERIFY(
                WaitFor([dialog] { return dialog->m_nState == dlgUpdateDatasetVersion::StateInstalled; }));
            installText = dialog->m_pMessageLabel->text();
            installRed = IsRed(dialog->m_pMessageLabel);
            result = dialog->m_pResultLabel->text();
            QTest::mouseClick(FrameButton(dialog, "okButton"), Qt::LeftButton);
        });
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(downloadText, QString("Update 1802 downloaded. Error (1) "));
        QVERIFY(downloadRed);
        // Compared up to the bracket only; the number of errors the install counts is left open,
        // and the result line names the product.
        QVERIFY2(installText.startsWith("Installation completed. Error ("), qPrintable(installText));
        QVERIFY(installRed);
        QVERIFY2(result.contains("Error: Install failed " + m_pFixture->ProductName(1)), qPrintable(result));
        QVERIFY(WorkersIdle());
        QVERIFY(m_pFixture->HoldsCycle(0, kNewCycle));
        QVERIFY(m_pFixture->HoldsCycle(1, kOldCycle));
        QVERIFY(m_pFixture->HoldsCycle(2, kNewCycle));
        // Polled, as the row follows the engine's signals; once product 0 shows its outcome,
        // product 1 can be checked directly.
        QTRY_VERIFY(ShowsState(0, ProdStateInstallOk));
        QVERIFY(!ShowsState(1, ProdStateInstallOk));
    }

    // Closing during the download: the transfer stops, no archive cut short stays, nothing is installed.
    void closeDuringDownload()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Slowed so that Cancel falls into the running transfer; at full speed it could be over
        // before the click.
        m_pFixture->SlowDownArchive(0, 200, 32);
        UpdateFromToolbar([this](dlgUpdateDatasetVersion* dialog) {
            // Created before the download starts, so the first progress signal cannot be missed.
            QSignalSpy percent(&Engine(), &CDSVersion::SignalChangePercent);
            Accept(dialog);
            QTest::mouseClick(dialog->m_pDownloadButton, Qt::LeftButton);
            // Progress has been reported and the state is still the downloading one, which proves
            // that the click comes in mid-transfer.
            QVERIFY(WaitFor([&] { return percent.count() > 0; }));
            QCOMPARE(dialog->m_nState, dlgUpdateDatasetVersion::StateDownloading);
            QTest::mouseClick(FrameButton(dialog, "cancelButton"), Qt::LeftButton);
        });
        QVERIFY(!QTest::currentTestFailed());
        // No further archive is asked for: the engine's transfers have ended.
        QVERIFY(WaitFor([this] { return !Engine().m_DownloadManager.isBusy(); }));
        // A queued signal could still start the next archive. Delivering what is pending and
        // asking once more shows that the engine stays idle.
        testsupport::DeliverPostedEvents();
        QVERIFY(!Engine().m_DownloadManager.isBusy());
        QVERIFY(!QFile::exists(m_pFixture->Store() + "/XP11_Native.zip"));
        // The second archive was never requested, so the cancel ended the whole run and not just
        // the current transfer.
        QCOMPARE(m_pFixture->RequestCount(m_pFixture->ArchivePath(1)), 0);
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            QVERIFY(m_pFixture->HoldsCycle(i, kOldCycle));
            // No row may be left with the icon of a running install.
            QVERIFY(!ShowsState(i, ProdStateInstallRun));
        }
    }

    // Closing during the install: the product being copied ends with what the copy reached (files
    // either new or in the backup, never lost); the products after it are untouched.
    void closeDuringInstall()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        UpdateFromToolbar([this](dlgUpdateDatasetVersion* dialog) {
            Accept(dialog);
            QTest::mouseClick(dialog->m_pDownloadButton, Qt::LeftButton);
            QVERIFY(
                WaitFor([dialog] { return dialog->m_nState == dlgUpdateDatasetVersion::StateDownloaded; }));
            // The first product's copy stops at once: the close comes with the copy's start.
            connect(
                &Engine(), &CDSVersion::SignalBeginCopyThead, dialog,
                [dialog] { QTest::mouseClick(FrameButton(dialog, "cancelButton"), Qt::LeftButton); },
                Qt::QueuedConnection);
            // The connection above has to exist before this click, as the copy can start during
            // it. Being queued, it presses Cancel from the event loop that the next wait runs, not
            // in the middle of the engine's signal.
            QTest::mouseClick(dialog->m_pInstallButton, Qt::LeftButton);
            // Once the dialog is hidden, OnDialog does not press Cancel a second time.
            QVERIFY(WaitFor([dialog] { return !dialog->isVisible(); }));
        });
        QVERIFY(!QTest::currentTestFailed());
        // First the thread has to end, then its queued end signal is delivered; only after both is
        // the temporary folder expected to be gone.
        QVERIFY(WorkersIdle());
        // The copy worker's end, queued to the engine, is delivered and has cleaned up.
        testsupport::DeliverPostedEvents();
        QVERIFY(!QDir(m_pFixture->TempFolder()).exists());
        // Every file of the first product is either the new one or the old one kept in the backup.
        const QString target = m_pFixture->Target(0);
        // Two outcomes are right, depending on how far the copy got: "fix old" still in place, or
        // "fix 1802" in place with "fix old" in the backup. A new file without a backup would mean
        // lost data.
        const QByteArray fix = ReadFile(target + "/earth_fix.dat");
        QVERIFY2(fix == "fix old" || (fix.startsWith("fix 1802") &&
                                      ReadFile(m_pFixture->BackupFolder(0) + "/earth_fix.dat") == "fix old"),
                 fix.constData());
        // A file of the user's own in the target folder is left alone even when the install is
        // broken off.
        QCOMPARE(ReadFile(target + "/Readme.txt"), QByteArray("the user's own file"));
        QVERIFY(m_pFixture->HoldsCycle(1, kOldCycle));
        QVERIFY(m_pFixture->HoldsCycle(2, kOldCycle));
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            QVERIFY(!ShowsState(i, ProdStateInstallRun));
    }

    // Nothing selected: Download and the toolbar's Reset and Remove backup answer with the error box.
    void nothingSelected()
    {
        QString why;
        // False leaves all products unticked, unlike in the other tests.
        QVERIFY2(Start(&why, false), qPrintable(why));
        UpdateFromToolbar([](dlgUpdateDatasetVersion* dialog) {
            Accept(dialog);
            QTest::mouseClick(dialog->m_pDownloadButton, Qt::LeftButton);
            // The refusal leaves the dialog in the state it had, so the user can still select
            // products and try again.
            QCOMPARE(dialog->m_nState, dlgUpdateDatasetVersion::StateOffered);
        });
        QVERIFY(!QTest::currentTestFailed());
        // Would record and refuse a dialog opened by the two clicks below; the list is then
        // expected to hold the update dialog alone.
        CDialogRunner::SetHandler([this](QDialog* dialog) {
            m_Opened << dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        ClickToolButton("resetButton");
        ClickToolButton("removeBackupButton");
        QCOMPARE(m_Opened, QStringList({"dlgUpdateDatasetVersion"}));
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        // One box from Download and one from each toolbar button, in the order of the clicks.
        QCOMPARE(boxes.size(), 3);
        const QString first = "The product selection list is empty.\n";
        QCOMPARE(boxes.at(0).text, first + "Please select products for update.");
        QCOMPARE(boxes.at(1).text, first + "Please select products for reset.");
        QCOMPARE(boxes.at(2).text, first + "Please select products for remove backup.");
        for (const CMessageBox::Record& box : boxes) {
            QCOMPARE(box.title, QString("Error"));
            QCOMPARE(box.icon, QMessageBox::Critical);
        }
        // The empty selection is noticed before anything is fetched.
        QCOMPARE(m_pFixture->RequestCount(m_pFixture->ArchivePath(0)), 0);
    }
};

// Makes a full QApplication, which the widgets need.
QTEST_MAIN(TestE2EUpdate)
#include "tst_e2e_update.moc"
