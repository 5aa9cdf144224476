/*
 * Drives the dataset update dialog with simulated clicks and checks its state, texts and enabled
 * buttons, and also the files, requests and engine flags that result. A test that needs the dialog
 * runs Start, Search and Open in that order, or StartSearchAndOpen for all three; Download and
 * Install then take the open dialog through its states, waiting for the engine that works behind
 * it. Fixture, model and dialog are members that such a test builds anew and cleanup destroys. The
 * dialog handler, the date of today, the language and the recorded boxes outlive a test, so they
 * have to be put back. The table-driven checks of static functions need no dialog.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CAiracCalendar.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "net/DownloadManager.h"
#include "tests/support/DatasetUpdateFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/UnpackHold.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CDialogRunner.h"
#include "ui/CTransferText.h"
#include "ui/DlgEmailAddress.h"
#include "ui/dlgUpdateDatasetVersion.h"
#include "ui/widgets/KvBigComboBox.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"

using namespace dsupdate;
using namespace widgettest;

namespace {
// Upper limit in milliseconds for waits on signals and states. A wait ends as soon as its
// condition holds, so a generous value costs time only in a test that is failing.
const int kWaitMs = DatasetUpdateFixture::kWaitMs;
// Used by Open only. A dialog that the model opens itself gets its title from the program, which
// is why dialogOpensAfterSearch compares with a different text.
const char* const kTitle = "Product-Dataset Update";
} // namespace

// The dataset update dialog, offscreen, on a real program folder against the vendor stand-in, with
// its message boxes recorded and nested dialogs run through the dialog runner.
class TestDlgUpdateDataset : public QObject
{
    Q_OBJECT

private:
    // The three members stand in order of dependence: the model is created after the fixture's
    // Setup, and the dialog gets a raw pointer to the model. Implicit destruction runs in reverse
    // and so agrees with the order in cleanup.
    std::unique_ptr<DatasetUpdateFixture> m_pFixture;
    std::unique_ptr<CDataModel> m_pModel;
    std::unique_ptr<dlgUpdateDatasetVersion> m_pDialog;

    // The engine is a member of the model, so this reference is valid only between Start and
    // cleanup. Before Start there is no model, and the call would dereference a null pointer.
    CDSVersion& Engine() { return m_pModel->m_DSVersion; }

    // Fixture and model as the program starts them (no automatic search).
    bool Start(QString* pWhy, bool bTickAll = true)
    {
        m_pFixture = std::make_unique<DatasetUpdateFixture>();
        // The model is created only once Setup has succeeded. On failure m_pModel stays null and
        // the caller must stop, which the tests do by wrapping the call in QVERIFY2 with the
        // reason from pWhy.
        if (!m_pFixture->Setup(pWhy, bTickAll))
            return false;
        m_pModel = std::make_unique<CDataModel>();
        m_pModel->Init("1.4.0.2");
        return true;
    }

    // A search by the user as the toolbar starts it; the dialog the model would open is only counted.
    bool Search(CProduct* single = nullptr)
    {
        int opened = 0;
        // The handler takes the place of running the dialog. Returning Rejected at once lets the
        // model carry on as if the user had closed it, so the search is not held up and the test
        // can later open a dialog of its own through Open.
        CDialogRunner::SetHandler([&opened](QDialog*) {
            ++opened;
            return int(QDialog::Rejected);
        });
        // The spy has to exist before the search starts, or an early signal would be lost.
        QSignalSpy finished(&Engine(), &CDSVersion::SignalCheckHighVersionFinished);
        m_pModel->RunUpdateAddOnDatasets(single);
        // The wait stands first because it runs the event loop in which the search ends and the
        // model opens its dialog; only afterwards is the counter meaningful. Exactly one dialog is
        // demanded, so neither a silent search nor a doubled dialog passes.
        const bool ok = finished.wait(kWaitMs) && opened == 1;
        // The handler holds a reference to the local counter, so it must be gone before this
        // function returns. Tests that need a handler for a nested dialog therefore install it
        // after Search.
        CDialogRunner::SetHandler(nullptr);
        return ok;
    }

    // To be called after Search, so that the dialog finds the outcome of the search in the model
    // when Init runs. It is really shown, because isVisible is false for every child of a window
    // that is not.
    void Open()
    {
        m_pDialog = std::make_unique<dlgUpdateDatasetVersion>();
        m_pDialog->Init(m_pModel.get(), kTitle);
        m_pDialog->show();
    }

    // Sets pWhy to "search" when the search itself fails, so the test log tells that apart from a
    // failed setup. With bTickAll false no product is selected for the update.
    bool StartSearchAndOpen(QString* pWhy, bool bTickAll = true)
    {
        if (!Start(pWhy, bTickAll))
            return false;
        if (!Search()) {
            *pWhy = "search";
            return false;
        }
        Open();
        return true;
    }

    QString Text() const { return m_pDialog->m_pMessageLabel->text(); }
    // OK and Cancel are found by their object names. If the dialog names them differently,
    // findChild returns null and the tests that use them have no button to click.
    KvPushButton* OkButton() const { return m_pDialog->findChild<KvPushButton*>("okButton"); }
    KvPushButton* CancelButton() const { return m_pDialog->findChild<KvPushButton*>("cancelButton"); }

    // Leaves the box ticked however often it is called. A click toggles the box, so a blind second
    // click would take the acknowledgement back and disable Download. The position near the left
    // edge replaces the default, the centre of the widget, which in a wide check box can lie
    // outside the part that reacts to clicks.
    void Accept()
    {
        if (!m_pDialog->m_pAcceptBox->isChecked())
            QTest::mouseClick(m_pDialog->m_pAcceptBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    }

    // Processes events until the state is seen or kWaitMs has passed. The state is only sampled
    // between events, so this suits a state the dialog rests in; one that is entered and left
    // within a single event can be missed.
    bool WaitState(int state)
    {
        return QTest::qWaitFor([&] { return m_pDialog->m_nState == state; }, kWaitMs);
    }

    // True means that the run reached StateDownloaded, not that every archive arrived: with two of
    // three failing it still returns true. If all of them fail the run rests in
    // StateDownloadFailed and this would wait in vain, so that test does its own clicking.
    bool Download()
    {
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        return WaitState(dlgUpdateDatasetVersion::StateDownloaded);
    }

    // Needs a dialog in which Download has succeeded. After the state is reached it also waits for
    // the copy thread to end, so that no worker is still running when the test reads the product
    // folders or cleanup removes them.
    bool Install()
    {
        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        return WaitState(dlgUpdateDatasetVersion::StateInstalled) && Engine().m_FileCopyThread.wait(kWaitMs);
    }

private slots:
    // Runs once before all tests. English is fixed here because the expected texts are compared
    // literally.
    void initTestCase() { StartInEnglishRecordingBoxes(); }

    // Runs before every test and every table row. Boxes recorded earlier are thrown away, so a
    // test that counts boxes sees its own only.
    void init() { CMessageBox::TakeRecords(); }

    void cleanup()
    {
        // Comes first because a handler may refer to locals of the test function, which are gone
        // by now. A failing check returns early from a test, so no test can be relied on to remove
        // its handler.
        CDialogRunner::SetHandler(nullptr);
        // The invalid date replaces whatever day a test has set, so that later tests do not run on
        // it.
        CAiracCalendar::SetToday(QDate());
        // The order matters: the dialog holds a raw pointer to the model, and the model works with
        // the fixture's folder and server. Each has to go before what it uses.
        m_pDialog.reset();
        m_pModel.reset();
        m_pFixture.reset();
    }

    // Qt Test runs versionItems once for each row added here. Column names and types must match
    // the QFETCH lines there, or the fetch fails at run time.
    void versionItems_data()
    {
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<bool>("localChosen");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        // A week before 1802 takes effect.
        const QString server = "Cycle V. 1802 R. 2 ( Kestrova-Server ), effective 1 Feb 2018";
        // Cycles are 28 days apart: 4 Jan 2018 plus 28 days is 1 Feb 2018. On 25 Jan, the day that
        // versionItems sets, 1801 is therefore "in force since" and 1802 is still "effective" in
        // the future.
        const QString local = "Cycle V. 1801 R. 1 ( Local ), in force since 4 Jan 2018";
        // The setting asks for the local version although there is none. The dialog has to fall
        // back to the server's item at index 0.
        QTest::newRow("no store: the server alone") << false << true << QStringList{server} << 0;
        QTest::newRow("store, server chosen") << true << false << QStringList{server, local} << 0;
        QTest::newRow("store, local chosen") << true << true << QStringList{server, local} << 1;
    }

    // The version box offers the server's version and the store's, chosen as the setting says.
    void versionItems()
    {
        QFETCH(bool, withStore);
        QFETCH(bool, localChosen);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        // Set before Start, so that the model, the search and the dialog all work with the same
        // day.
        CAiracCalendar::SetToday(QDate(2018, 1, 25));
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY(m_pFixture->PublishVersion(kNewCycle, "2"));
        if (withStore)
            QVERIFY(WriteFile(m_pFixture->Store() + "/versionList.txt", "Revision: 1\n1801\n"));
        // Changed after the model's Init and before the search, so this value and not the loaded
        // one decides which item is chosen.
        Engine().m_bLocalVersion = localChosen;
        QVERIFY(Search());
        Open();

        QStringList texts;
        for (int i = 0; i < m_pDialog->m_pVersionBox->count(); ++i)
            texts << m_pDialog->m_pVersionBox->itemText(i);
        QCOMPARE(texts, items);
        QCOMPARE(m_pDialog->m_pVersionBox->currentIndex(), current);
        // The engine's flag must follow the fallback: with the local version chosen but no store,
        // true && false gives false. Otherwise the engine would keep working on a version that the
        // box does not offer.
        QCOMPARE(Engine().m_bLocalVersion, localChosen && withStore);
        QCOMPARE(m_pDialog->m_pShowDetailsButton->isEnabled(), current == 1);
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateOffered);
        // The message names the server's cycle even in the row where the local item, 1801, is the
        // chosen one.
        QCOMPARE(Text(), QString("1802 ready for download."));
    }

    // An empty storeCycle means that no list is written to the store. The fixture has three
    // products, so 3 archives make the store complete and 2 leave the last product without one.
    void dialogOpensAfterSearch_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("storeCycle");
        QTest::addColumn<int>("archivesInStore");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<bool>("opens");
        QTest::newRow("user, nothing new") << true << "1802" << 3 << true << true;
        QTest::newRow("user, no server") << true << "1801" << 3 << false << true;
        QTest::newRow("automatic, new cycle") << false << "1801" << 3 << true << true;
        QTest::newRow("automatic, empty store") << false << "" << 0 << true << true;
        QTest::newRow("automatic, nothing new") << false << "1802" << 3 << true << false;
        // A run cut short left the cycle's list but not every ticked product's archive.
        QTest::newRow("automatic, an archive missing") << false << "1802" << 2 << true << true;
        // The counterpart of "user, no server": the situation is the same and only the start of
        // the search differs, yet here no dialog may appear.
        QTest::newRow("automatic, no server") << false << "1801" << 3 << false << false;
    }

    // Every search by the user ends in the dialog; an automatic one only when something new is offered.
    void dialogOpensAfterSearch()
    {
        QFETCH(bool, manual);
        QFETCH(QString, storeCycle);
        QFETCH(int, archivesInStore);
        QFETCH(bool, serverUp);
        QFETCH(bool, opens);
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        if (!storeCycle.isEmpty())
            QVERIFY(WriteFile(m_pFixture->Store() + "/versionList.txt",
                              ("Revision: 1\n" + storeCycle + "\n").toLatin1()));
        // Two bytes stand for each archive. The rows depend on the file being present under its
        // name, not on its content.
        for (int i = 0; i < archivesInStore; ++i)
            QVERIFY(WriteFile(m_pFixture->Store() + "/" + m_pFixture->Dataset(i) + ".zip", "PK"));
        if (!serverUp)
            m_pFixture->Server().close();
        QStringList opened;
        // The test does not use Search, which would fail in the rows where no dialog is due.
        // Noting class and title lets the comparison below check which dialog came up and that it
        // came up just once.
        CDialogRunner::SetHandler([&opened](QDialog* dialog) {
            opened << dialog->metaObject()->className() + QString(":") + dialog->windowTitle();
            return int(QDialog::Rejected);
        });
        QSignalSpy finished(&Engine(), &CDSVersion::SignalCheckHighVersionFinished);
        // A search by the user goes through the model, the automatic one straight to the engine
        // with false. Both end in the same signal, so one spy serves for the two.
        if (manual)
            m_pModel->RunUpdateAddOnDatasets(nullptr);
        else
            Engine().SearchForNewVersion(false);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(opened, opens ? QStringList{"dlgUpdateDatasetVersion:Update datasets"} : QStringList());
        // No message box is allowed in any row, not even when the server is down.
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
    }

    // Without the acknowledgement nothing can be downloaded; ticking it enables Download at once.
    void acknowledgementGatesDownload()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        QVERIFY(!m_pDialog->m_pAcceptBox->isChecked());
        QVERIFY(m_pDialog->m_pDownloadButton->isVisible());
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        Accept();
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
        // The tick is passed on to the engine at once and not only when the download starts. The
        // same flag has to fall again below.
        QVERIFY(Engine().m_bOverwriteAccept);
        // Clicked directly, because Accept does nothing once the box is ticked.
        QTest::mouseClick(m_pDialog->m_pAcceptBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        QVERIFY(!Engine().m_bOverwriteAccept);
    }

    // Nothing selected and no single product: the error box, and nothing else happens.
    void emptySelectionShowsErrorBox()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why, false), qPrintable(why));
        // The search has already made requests, so the count is taken here and only its growth is
        // judged at the end.
        const int requests = m_pFixture->Server().requests().size();
        // Without the tick Download is disabled, and the click would never get as far as the check
        // of the selection.
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).title, QString("Error"));
        QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(boxes.at(0).text,
                 QString("The Product-Select-List ist empty.\nPlease select products for update."));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateOffered);
        QCOMPARE(Text(), QString("1802 ready for download."));
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
        // No transfer was started: none is under way once what was posted has run.
        testsupport::DeliverPostedEvents();
        QVERIFY(!Engine().m_DownloadManager.isBusy());
        QCOMPARE(m_pFixture->Server().requests().size(), requests);
    }

    // A row's update button: the dialog names the product, offers no list and works on it alone.
    void singleProductFromRow()
    {
        QString why;
        // Nothing is ticked, the very condition that leads to the error box in
        // emptySelectionShowsErrorBox. Only the product handed to the search can make the download
        // go ahead here.
        QVERIFY2(Start(&why, false), qPrintable(why));
        CProduct* bravo = m_pModel->GetProductByName(m_pFixture->ProductName(1));
        QVERIFY(bravo);
        QVERIFY(Search(bravo));
        Open();
        QVERIFY(m_pDialog->m_pProductTitle->isVisible());
        QCOMPARE(m_pDialog->m_pProductTitle->text(), m_pFixture->ProductName(1));
        QVERIFY(!m_pDialog->m_pShowListButton->isVisible());

        QVERIFY(Download());
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
        // Counting requests per archive shows that the neighbour was not even asked for; looking
        // at the installed cycles alone would not reveal a needless download.
        QCOMPARE(m_pFixture->RequestCount(m_pFixture->ArchivePath(1)), 1);
        QCOMPARE(m_pFixture->RequestCount(m_pFixture->ArchivePath(0)), 0);
        QVERIFY(Install());
        QVERIFY(m_pFixture->HoldsCycle(1, kNewCycle));
        QVERIFY(m_pFixture->HoldsCycle(0, kOldCycle));
        QVERIFY(m_pFixture->HoldsCycle(2, kOldCycle));
    }

    // The whole run: every archive into the store, then every product installed with its backup.
    void downloadAndInstall()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        QVERIFY(Download());
        QCOMPARE(Text(), QString("Update 1802 downloaded."));
        QVERIFY(!IsRed(m_pDialog->m_pMessageLabel));
        QVERIFY(!m_pDialog->m_pDownloadButton->isVisible());
        QVERIFY(Usable(m_pDialog->m_pInstallButton));
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            QVERIFY(
                QFile::exists(m_pFixture->Store() + "/" + QFileInfo(m_pFixture->ArchivePath(i)).fileName()));
        // The store began without a list, so the box held the server's item alone. After the run
        // it has two items, and refilling it must not move the choice away from index 0.
        QCOMPARE(m_pDialog->m_pVersionBox->count(), 2); // the store now holds the version
        QCOMPARE(m_pDialog->m_pVersionBox->currentIndex(), 0);
        QCOMPARE(m_pDialog->m_pResultLabel->text(),
                 QString(" + Download success XP11_Native\r\n + Download success FF_A320\r\n"
                         " + Download success NRV_CRJ700\r\n"));

        // The bar counts the bytes moved while a product is copied.
        int largestMaximum = 0;
        int largestValue = 0;
        // Connected after the download so that only the installation is observed. The maximum is
        // read inside the lambda because the bar's range changes from phase to phase; values count
        // only while the range is the copy scale, so figures from another range cannot be mistaken
        // for copied bytes.
        connect(m_pDialog->m_pProgressBar, &QProgressBar::valueChanged, this, [&](int value) {
            largestMaximum = qMax(largestMaximum, m_pDialog->m_pProgressBar->maximum());
            if (m_pDialog->m_pProgressBar->maximum() == dlgUpdateDatasetVersion::st_nCopyScale)
                largestValue = qMax(largestValue, value);
        });
        QVERIFY(Install());
        // Both must equal the full scale: the first proves that the bar was switched to the copy
        // range, the second that a copy was shown to its end.
        QCOMPARE(largestMaximum, dlgUpdateDatasetVersion::st_nCopyScale);
        QCOMPARE(largestValue, dlgUpdateDatasetVersion::st_nCopyScale);

        QCOMPARE(Text(), QString("Installation completed."));
        QVERIFY(!IsRed(m_pDialog->m_pMessageLabel));
        // The copy scale has been left again and the bar stands full in its ordinary range of 0 to
        // 100.
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 100);
        QCOMPARE(m_pDialog->m_pProgressBar->value(), 100);
        QVERIFY(Usable(OkButton()));
        QVERIFY(!CancelButton()->isEnabled());
        QVERIFY(!m_pDialog->m_pInstallButton->isVisible());
        QString expected;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            expected += " + Install success " + m_pFixture->ProductName(i) + "\r\n";
            QVERIFY2(m_pFixture->HoldsCycle(i, kNewCycle), qPrintable(m_pFixture->ProductName(i)));
            // The old content in the backup shows that the former data was put aside before the
            // new set took its place. Index i means the same product in the fixture and in the
            // model, which these comparisons rely on.
            QCOMPARE(ReadFile(m_pFixture->BackupFolder(i) + "/earth_fix.dat"), QByteArray("fix old"));
            QCOMPARE(m_pModel->GetProductByIndex(i)->m_eInstallState, ProdStateInstallOk);
        }
        QCOMPARE(m_pDialog->m_pResultLabel->text(), expected);
        QVERIFY(!QDir(m_pFixture->TempFolder()).exists());

        QTest::mouseClick(OkButton(), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
    }

    // Two archives of three fail: the run goes on and ends with the count in red.
    void archivesFailingAreCounted()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        // Set after the search, so that the update is offered as usual and the failures first show
        // during the download.
        m_pFixture->MissArchive(0);
        m_pFixture->MissArchive(2);
        QStringList states;
        QSignalSpy failures(&Engine(), &CDSVersion::SignalDownloadError);
        QVERIFY(Download());
        QCOMPARE(failures.count(), 2);
        // The number in the text equals the count of failure signals. The trailing blank belongs
        // to the text.
        QCOMPARE(Text(), QString("Update 1802 downloaded. Error (2) "));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
        QCOMPARE(m_pDialog->m_pResultLabel->text(),
                 QString("Error: Download failed XP11_Native\r\n + Download success FF_A320\r\n"
                         "Error: Download failed NRV_CRJ700\r\n"));
        // Installing stays possible with the one archive that did arrive.
        QVERIFY(Usable(m_pDialog->m_pInstallButton));
    }

    // A failed archive: the failure text while the run goes on, and no second run can start.
    void failedArchiveKeepsRunClosed()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        m_pFixture->MissArchive(0);
        // Slowed down so that the run stays on this archive long enough for its text to be seen
        // after the failure of the first.
        m_pFixture->SlowDownArchive(1, 100, 64);
        bool checked = false;
        // Slots run in the order in which they were connected. This lambda is added after the
        // dialog was opened, so it sees what the dialog has already made of the signal.
        connect(&Engine(), &CDSVersion::SignalDownloadError, this, [&] {
            // The dialog has taken the report before the next archive is asked for.
            QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateDownloadFailed);
            QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
            QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
            QVERIFY(!m_pDialog->m_pApplyButton->isEnabled());
            // Set last on purpose. A failing check inside the lambda leaves only the lambda, so
            // the flag stays false and the wait below fails as well.
            checked = true;
        });
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(checked, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(Text(), QString("Download FF_A320"), kWaitMs);
        // Checked again although the failure text has already given way to the next product: the
        // button has to stay closed for the whole run.
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        // Lets the run finish before cleanup takes the dialog and the server away.
        QVERIFY(WaitState(dlgUpdateDatasetVersion::StateDownloaded));
    }

    // Every archive failing: the run ends in the failure state and may be tried again.
    void everyArchiveFailingAllowsRetry()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        for (int i = 0; i < m_pFixture->ProductCount(); ++i)
            m_pFixture->MissArchive(i);
        QSignalSpy runFailed(&Engine(), &CDSVersion::SignalDownloadDataSetError);
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        // Waits for the signal of the run as a whole. The state alone would not do: it is
        // StateDownloadFailed from the first failed archive on, while the others are still to
        // come.
        QVERIFY(runFailed.wait(kWaitMs));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateDownloadFailed);
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
        // The difference from failedArchiveKeepsRunClosed: the state is the same, but here the run
        // is over and Download is open again.
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
        QVERIFY(!m_pDialog->m_pInstallButton->isVisible());
    }

    // No server: state 2 says so in red.
    void serverUnreachable()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Closed before the search. Search still succeeds, because a search by the user opens the
        // dialog even without a server.
        m_pFixture->Server().close();
        QVERIFY(Search());
        Open();
        // This state is shared by an unreachable server, a refused list, a stalled server and a
        // list without a version. Only the text and its colour tell the user which of them it is.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNothingOffered);
        QCOMPARE(Text(), QString("Failed to connect to Kestrova-Server."));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
    }

    // A list that is no list (an error page served as the list): the dialog says so, in red.
    void listRefused()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY(WriteFile(m_pFixture->ServerListPath(), "<html><body>Service unavailable</body></html>\n"));
        QVERIFY(Search());
        Open();
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNothingOffered);
        QCOMPARE(Text(), QString("The version list of the server is not valid."));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
    }

    // A server that stops answering: the search ends after the deployment's stall timeout and the
    // dialog names the cause, in red.
    void serverStopsAnswering()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
        // Written after Start and before the search that uses it. It must stay well below kWaitMs,
        // or Search would give up before the engine does.
        ini.setValue("StallTimeoutSeconds", "0.5");
        // Writes the value to the file at once, so that another QSettings object reading the same
        // file finds it.
        ini.sync();
        VendorFault stall;
        // Some bytes arrive first, so the connection stands and the answer has begun. That makes
        // it a stall and not the refused connection of serverUnreachable.
        stall.nStallAfterBytes = 5;
        m_pFixture->Server().setFault("/trevolan/versionList.txt", stall);
        QVERIFY(Search());
        Open();
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNothingOffered);
        QCOMPARE(Text(), QString("The server stopped answering"));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
    }

    // While an archive arrives the bar reads bytes of the total, the speed and the time left; once
    // the run is over it shows the percentage again.
    void downloadProgressText()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        m_pFixture->SlowDownArchive(0, 100, 64);
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        QProgressBar* bar = m_pDialog->m_pProgressBar;
        // The text leaves the speed out until one is known, so the test waits for "/s" and not
        // just for a first text.
        QVERIFY(QTest::qWaitFor([&] { return bar->format().contains("/s"); }, kWaitMs));
        const QRegularExpression readable(
            "^\\d+ (B|kB) of \\d+ (B|kB) \u00b7 \\d+ (B|kB|MB)/s \u00b7 \\d+ (s|min) left$");
        QVERIFY2(readable.match(bar->format()).hasMatch(), qPrintable(bar->format()));
        QVERIFY(WaitState(dlgUpdateDatasetVersion::StateDownloaded));
        // "%p%" is the default format of QProgressBar, which shows the percentage.
        QCOMPARE(bar->format(), QString("%p%"));
    }

    void transferText_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("speed");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // Sizes are counted in steps of 1024, as the expected texts of the rows show. Values of MB
        // and above carry one decimal while they are below ten: 8.4 MB but 112 MB.
        const qint64 mib = 1024 * 1024;
        // 310 - 112 leaves 198 MB, and 198 / 8.4 is about 23.6 seconds, shown as 24.
        QTest::newRow("as the dialog shows it") << 112 * mib << 310 * mib << qint64(8.4 * mib)
                                                << "112 MB of 310 MB \u00b7 8.4 MB/s \u00b7 24 s left"
                                                << "112 MB von 310 MB \u00b7 8,4 MB/s \u00b7 noch 24 s";
        // With speed 0 no time can be worked out, so both speed and time left are dropped.
        QTest::newRow("no speed yet")
            << qint64(512 * 1024) << qint64(900 * 1024) << qint64(0) << "512 kB of 900 kB"
            << "512 kB von 900 kB";
        // A total of -1 means that the size is unknown. The total and the time left are dropped,
        // while the speed stays.
        QTest::newRow("size unknown") << 5 * mib << qint64(-1) << mib << "5.0 MB \u00b7 1.0 MB/s"
                                      << "5,0 MB \u00b7 1,0 MB/s";
        // 1536 MB is 1572864 kB; at 200 kB/s that takes about 7864 seconds, or 131 minutes, shown
        // as 2 h 11 min. From an hour on the seconds are no longer given.
        QTest::newRow("minutes and hours") << qint64(0) << qint64(1536) * mib << qint64(200 * 1024)
                                           << "0 B of 1.5 GB \u00b7 200 kB/s \u00b7 2 h 11 min left"
                                           << "0 B von 1,5 GB \u00b7 200 kB/s \u00b7 noch 2 h 11 min";
        // 50 MB is 51200 kB; at 400 kB/s that takes 128 seconds, which is 2 min 8 s.
        QTest::newRow("minutes and seconds")
            << qint64(0) << 50 * mib << 400 * 1024LL << "0 B of 50 MB \u00b7 400 kB/s \u00b7 2 min 8 s left"
            << "0 B von 50 MB \u00b7 400 kB/s \u00b7 noch 2 min 8 s";
    }

    void transferText()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(qint64, speed);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QCOMPARE(CTransferText::Format(done, total, speed), english);
        if (!Application::availableLanguages().contains("de_DE"))
            QSKIP("the German catalogue is not embedded");
        Application::setLanguage("de_DE");
        const QString inGerman = CTransferText::Format(done, total, speed);
        // Switched back before the comparison, because a failing QCOMPARE returns at once and
        // would leave German on for the following tests.
        Application::setLanguage("en_US");
        QCOMPARE(inGerman, german);
    }

    // A list that names no version: nothing is offered, said in the normal colour.
    void nothingOffered()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Blank lines are a valid list with no version in it, unlike the page in listRefused, so
        // this is news for the user and not an error.
        QVERIFY(WriteFile(m_pFixture->ServerListPath(), "\n\n"));
        QVERIFY(Search());
        Open();
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNothingOffered);
        QCOMPARE(Text(), QString("There are no new updates available."));
        QVERIFY(!IsRed(m_pDialog->m_pMessageLabel));
    }

    // Choosing the local item opens the way to the store's list; the server item closes it again.
    void detailsFoldOut()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY(WriteFile(m_pFixture->Store() + "/versionList.txt", "Revision: 1\n1801\n"));
        QVERIFY(WriteFile(m_pFixture->Store() + "/XP11_Native.zip", "PK"));
        // Lies beside the archive, as the version list does, to show that the details name only
        // the archives of the store.
        QVERIFY(WriteFile(m_pFixture->Store() + "/notes.txt", "no archive"));
        QVERIFY(Search());
        Open();
        QVERIFY(!m_pDialog->m_pShowDetailsButton->isEnabled());
        // setCurrentIndex emits its signal directly, so the engine's flag and the button are
        // already up to date on the next line.
        m_pDialog->m_pVersionBox->setCurrentIndex(1);
        QVERIFY(Engine().m_bLocalVersion);
        QVERIFY(m_pDialog->m_pShowDetailsButton->isEnabled());
        const int height = m_pDialog->height();
        QTest::mouseClick(m_pDialog->m_pShowDetailsButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->height(), height + 60);
        QVERIFY(m_pDialog->m_pDetailsArea->isVisible());
        QVERIFY(m_pDialog->m_pDetailsCaption->isVisible());
        QCOMPARE(m_pDialog->m_pDetailsLabel->text(), QString("  XP11_Native.zip\r\n"));
        // Going back to the server's item must fold the open details away by itself; the user does
        // not have to close them first.
        m_pDialog->m_pVersionBox->setCurrentIndex(0);
        QVERIFY(!Engine().m_bLocalVersion);
        QCOMPARE(m_pDialog->height(), height);
        QVERIFY(!m_pDialog->m_pDetailsArea->isVisible());
        QVERIFY(!m_pDialog->m_pShowDetailsButton->isEnabled());
    }

    // The product list and the result fold out and back to the former height; a product whose
    // installed data has expired is marked in the list.
    void productListAndResultFoldOut()
    {
        // On this day 1802, in force since 1 Feb, is the current cycle, and data of 1801 counts as
        // expired.
        CAiracCalendar::SetToday(QDate(2018, 2, 10));
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Charlie holds the cycle in force, the others 1801, which expired when 1802 took effect.
        QVERIFY(WriteFile(m_pFixture->Target(2) + "/cycle_info.txt", CycleFile(kNewCycle, "1")));
        // Unticked, so it must be missing from the list although its data has expired too. The
        // expected text therefore holds the first product with the mark and the third without it.
        m_pModel->GetProductByIndex(1)->m_bUpdate = false;
        QVERIFY(Search());
        Open();
        QVERIFY(!m_pDialog->m_pProductTitle->isVisible());
        const QSize size = m_pDialog->size();
        QTest::mouseClick(m_pDialog->m_pShowListButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->height(), size.height() + 60);
        QCOMPARE(m_pDialog->m_pProductListLabel->text(), "  " + m_pFixture->ProductName(0) +
                                                             "  (expired)\r\n  " +
                                                             m_pFixture->ProductName(2) + "\r\n");
        QVERIFY(!m_pDialog->m_pShowListButton->isVisible());
        QTest::mouseClick(m_pDialog->m_pShowResultButton, Qt::LeftButton);
        // Each area adds 60 pixels of its own: 60 with the list open, 120 with the result as well.
        // Closing both has to give the starting size exactly, with nothing left over.
        QCOMPARE(m_pDialog->height(), size.height() + 120);
        QTest::mouseClick(m_pDialog->m_pHideListButton, Qt::LeftButton);
        QTest::mouseClick(m_pDialog->m_pHideResultButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->size(), size);
        QVERIFY(m_pDialog->m_pShowListButton->isVisible());
        QVERIFY(!m_pDialog->m_pResultArea->isVisible());
    }

    void copyProgress_data()
    {
        QTest::addColumn<quint64>("done");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<int>("expected");
        // Built as a 64-bit value from the start, since the products in the rows below would not
        // fit an int.
        const quint64 gib = quint64(1) << 30;
        // A total of zero must give 0 and not a division by zero.
        QTest::newRow("nothing to move") << quint64(0) << quint64(0) << 0;
        QTest::newRow("start") << quint64(0) << quint64(4096) << 0;
        // 1.5 GiB of 3 GiB is one half, and half of the scale of 1000 is 500.
        QTest::newRow("half of 3 GiB") << 3 * gib / 2 << 3 * gib << 500;
        QTest::newRow("all of 5 TiB") << 5120 * gib << 5120 * gib << 1000;
        QTest::newRow("a tenth of 5 TiB") << 512 * gib << 5120 * gib << 100;
        // 5000 * 1000 / 4096 would be 1220; the result is capped at 1000 so that it never exceeds
        // the bar's maximum.
        QTest::newRow("more than announced") << quint64(5000) << quint64(4096) << 1000;
    }

    // Byte counts beyond an int still show as the part moved.
    void copyProgress()
    {
        QFETCH(quint64, done);
        QFETCH(quint64, total);
        QFETCH(int, expected);
        QCOMPARE(dlgUpdateDatasetVersion::CopyProgress(done, total), expected);
    }

    // The bar takes the copy worker's counts, also for a data set larger than 2 GiB.
    void copyProgressOnTheBar()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        // The slots are called by hand in the order in which a product passes through them, with
        // no worker running, so a size of gigabytes needs no such files.
        m_pDialog->SetState(dlgUpdateDatasetVersion::StateInstalling);
        m_pDialog->UnzippProductSlot("Alpha Default Data");
        // A maximum of 0 together with a minimum of 0 puts QProgressBar into its busy display,
        // which suits a phase whose length is not known.
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 0); // unpacking: busy
        // 3 GiB is 3221225472 bytes, more than the 2147483647 an int can hold. A quarter of it,
        // 805306368 bytes, has to show as 250 of 1000.
        const quint64 total = quint64(3) << 30;
        m_pDialog->BeginCopyTheadSlot(total);
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), dlgUpdateDatasetVersion::st_nCopyScale);
        m_pDialog->FileWrittenSlot(total / 4);
        QCOMPARE(m_pDialog->m_pProgressBar->value(), 250);
        m_pDialog->FileWrittenSlot(total);
        QCOMPARE(m_pDialog->m_pProgressBar->value(), 1000);
        QCOMPARE(Text(), QString("Install Alpha Default Data"));
        // A total of zero means that there is nothing to copy, which the dialog reports as an
        // error in place of the install text.
        m_pDialog->BeginCopyTheadSlot(0);
        QCOMPARE(Text(), QString("Error: not found new files"));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
    }

    // Closing during a download stops it; no archive cut short stays in the store.
    void closeDuringDownload()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        // Slowed down so that the transfer is still under way when Cancel is clicked.
        m_pFixture->SlowDownArchive(0, 200, 32);
        QSignalSpy percent(&Engine(), &CDSVersion::SignalChangePercent);
        Accept();
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateDownloading);
        // Waits for the first progress report, so that the transfer has really begun before it is
        // stopped. Cancelling earlier would not put the removal of a partial archive to the test.
        QVERIFY(QTest::qWaitFor([&] { return !percent.isEmpty(); }, kWaitMs));
        QSignalSpy stopped(&Engine(), &CDSVersion::SignalDownloadError);
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
        // The signal may already come while the click is handled. wait() only notices signals
        // emitted after it was called, so the count is looked at first.
        QVERIFY(stopped.count() > 0 || stopped.wait(kWaitMs));
        // No further archive is asked for: the engine's transfers have ended.
        QVERIFY(QTest::qWaitFor([&] { return !Engine().m_DownloadManager.isBusy(); }, kWaitMs));
        // Runs whatever the stop has posted. A next archive started from such an event would show
        // in the second isBusy check.
        testsupport::DeliverPostedEvents();
        QVERIFY(!Engine().m_DownloadManager.isBusy());
        QVERIFY(!QFile::exists(m_pFixture->Store() + "/XP11_Native.zip"));
        QCOMPARE(m_pFixture->RequestCount(m_pFixture->ArchivePath(1)), 0);
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            // No product may keep the running state once the dialog is gone, and the installed
            // data must be as it was before.
            QVERIFY(m_pModel->GetProductByIndex(i)->m_eInstallState != ProdStateInstallRun);
            QVERIFY(m_pFixture->HoldsCycle(i, kOldCycle));
        }
    }

    // Closing during the unpacking stops it: the product keeps its data, nothing is left behind.
    void closeDuringInstall()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        QVERIFY(Download());
        // The unpack is held inside its first entry until the dialog stops it.
        UnpackHold hold(Engine().m_UnpackThread);
        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        // The state changes within the click itself. The unpacking that follows runs in its own
        // thread, so the next line has to wait for it.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateInstalling);
        QVERIFY(QTest::qWaitFor([&] { return hold.IsHolding(); }, kWaitMs));
        QCOMPARE(Text(), "Install " + m_pFixture->ProductName(0));
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
        // Checked without processing any events in between: when the click returns, the unpacking
        // must already be stopped and its thread finished, not merely asked to stop.
        QVERIFY(!Engine().m_bUnpacking);
        QVERIFY(Engine().m_UnpackThread.isFinished());
        // The stopped unpack's end is delivered; nothing starts again.
        testsupport::DeliverPostedEvents();
        QVERIFY(!Engine().m_bUnpacking);
        QVERIFY(!QDir(m_pFixture->TempFolder()).exists());
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            QVERIFY(m_pFixture->HoldsCycle(i, kOldCycle));
            // A missing backup folder shows that the stop came before the product's old data was
            // touched.
            QVERIFY(!QDir(m_pFixture->BackupFolder(i)).exists());
            QVERIFY(m_pModel->GetProductByIndex(i)->m_eInstallState != ProdStateInstallRun);
        }
    }

    // Asked for a notification with no address stored: the address is asked for, checked and kept;
    // only then the request leaves, with it.
    void notificationAsksForAddress()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        QVERIFY(m_pModel->m_strEmail.isEmpty());
        QCOMPARE(m_pDialog->m_pEmailAddressLabel->text(), QString("No email address stored."));
        QStringList seen;
        // Plays the user inside the nested dialog. It runs while the click on Apply is still being
        // handled, so everything it does is complete when that click returns.
        CDialogRunner::SetHandler([&seen](QDialog* dialog) {
            auto* ask = qobject_cast<DlgEmailAddress*>(dialog);
            if (!ask)
                return int(QDialog::Rejected);
            ask->show();
            // The domain has no dot yet, so this is not a plausible address and OK has to be
            // closed. Adding ".org" completes it, and the button must open without leaving the
            // field.
            QTest::keyClicks(ask->m_pAddressEdit, "pilot+nav@example");
            seen << (ask->findChild<KvPushButton*>("okButton")->isEnabled() ? "ok offered" : "ok closed");
            QTest::keyClicks(ask->m_pAddressEdit, ".org");
            KvPushButton* ok = ask->findChild<KvPushButton*>("okButton");
            seen << (ok->isEnabled() ? "ok offered" : "ok closed");
            QTest::mouseClick(ok, Qt::LeftButton);
            // The click on OK has set the result. Passing it on tells the calling dialog whether
            // the address was accepted.
            return ask->result();
        });
        QSignalSpy answered(&Engine(), &CDSVersion::SignalTVLNLReady);
        QTest::mouseClick(m_pDialog->m_pApplyButton, Qt::LeftButton);
        QCOMPARE(seen, QStringList({"ok closed", "ok offered"}));
        QCOMPARE(m_pModel->m_strEmail, QString("pilot+nav@example.org"));
        QCOMPARE(m_pDialog->m_pEmailAddressLabel->text(), QString("Email: pilot+nav@example.org"));
        // While the request is under way Apply and Download are closed, so that neither a second
        // request nor a download can start beside it. The answer opens Apply again.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNotifySent);
        QVERIFY(!m_pDialog->m_pApplyButton->isEnabled());
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        QVERIFY(answered.wait(kWaitMs));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateNotifyAnswered);
        QVERIFY(m_pDialog->m_pApplyButton->isEnabled());
        QCOMPARE(m_pFixture->RequestCount("/registration/tvl_nl.php"), 1);
        QCOMPARE(m_pFixture->Server().subscriptions().value("pilot+nav@example.org"), true);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).text, QString("Login / Logout successful."));
        // The address is kept in the properties file.
        m_pModel->Save();
        // Reads the file itself, so the check covers saving and not just the value in memory.
        QVERIFY(m_pFixture->Program().read("bin/prop_ini.xml").contains("pilot+nav@example.org"));
    }

    // Giving no address sends nothing and changes nothing.
    void notificationWithoutAddressSendsNothing()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        int asked = 0;
        CDialogRunner::SetHandler([&asked](QDialog*) {
            ++asked;
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(m_pDialog->m_pApplyButton, Qt::LeftButton);
        QCOMPARE(asked, 1);
        // Cancelling the question must leave the dialog exactly where it was, with Apply ready for
        // another try.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateDatasetVersion::StateOffered);
        QVERIFY(m_pDialog->m_pApplyButton->isEnabled());
        // No request was started: none is under way once what was posted has run.
        testsupport::DeliverPostedEvents();
        QVERIFY(!Engine().m_DownloadManager.isBusy());
        QCOMPARE(m_pFixture->RequestCount("/registration/tvl_nl.php"), 0);
        QVERIFY(m_pModel->m_strEmail.isEmpty());
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
    }

    // A stored address is used as it is; the link beside it changes it.
    void storedAddressIsUsedAndChangeable()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Set before the dialog opens, so that its label shows the address from the start.
        m_pModel->m_strEmail = "old@example.com";
        QVERIFY(Search());
        Open();
        QCOMPARE(m_pDialog->m_pEmailAddressLabel->text(), QString("Email: old@example.com"));
        QString offered;
        CDialogRunner::SetHandler([&offered](QDialog* dialog) {
            auto* ask = qobject_cast<DlgEmailAddress*>(dialog);
            offered = ask->m_pAddressEdit->text();
            ask->m_pAddressEdit->setText("new@example.com");
            // Confirms by a direct call in place of a click on OK. The dialog's result is set the
            // same way and goes back to the caller.
            ask->ApplyOk();
            return ask->result();
        });
        QTest::mouseClick(m_pDialog->m_pChangeEmailLink, Qt::LeftButton);
        QCOMPARE(offered, QString("old@example.com"));
        QCOMPARE(m_pModel->m_strEmail, QString("new@example.com"));
        // From here on the handler only counts. With an address stored, Apply must not ask, so the
        // count has to stay 0.
        int asked = 0;
        CDialogRunner::SetHandler([&asked](QDialog*) {
            ++asked;
            return int(QDialog::Rejected);
        });
        // Unticking the box turns the request into a cancellation, which the body shows as
        // "sNews=0".
        m_pDialog->m_pEmailBox->setChecked(false);
        QSignalSpy answered(&Engine(), &CDSVersion::SignalTVLNLReady);
        QTest::mouseClick(m_pDialog->m_pApplyButton, Qt::LeftButton);
        QVERIFY(answered.wait(kWaitMs));
        QCOMPARE(asked, 0);
        const QList<VendorRequest> requests = m_pFixture->Server().requests();
        // The @ sign is sent as %40, as form encoding demands. The address must be the changed
        // one.
        QVERIFY(requests.last().baBody.contains("sEmail=new%40example.com"));
        QVERIFY(requests.last().baBody.endsWith("sNews=0"));
    }

    void plausibleAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("plain") << "pilot@example.com" << true;
        QTest::newRow("plus and dots") << "first.last+nav@mail.example.co.uk" << true;
        // Blanks at either end are tolerated, while a blank inside the address, as in a row below,
        // is refused.
        QTest::newRow("blanks around") << "  pilot@example.com " << true;
        QTest::newRow("umlaut domain") << "pilot@flugschüle.de" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at") << "pilot.example.com" << false;
        QTest::newRow("two at") << "pilot@home@example.com" << false;
        QTest::newRow("no domain dot") << "pilot@localhost" << false;
        QTest::newRow("blank inside") << "pi lot@example.com" << false;
        QTest::newRow("leading dot") << ".pilot@example.com" << false;
        QTest::newRow("double dot") << "pi..lot@example.com" << false;
        QTest::newRow("empty label") << "pilot@example..com" << false;
        QTest::newRow("hyphen edge") << "pilot@-example.com" << false;
        QTest::newRow("one-letter top") << "pilot@example.c" << false;
        QTest::newRow("numeric top") << "pilot@10.0.0.1" << false;
        QTest::newRow("line break") << "pilot@example.com\nBcc: x@y.org" << false;
        QTest::newRow("angle brackets") << "<pilot@example.com>" << false;
        // 250 letters and the 12 characters of "@example.com" make 262. That is over the usual
        // limits of 254 for an address and 64 for the part before the @ sign.
        QTest::newRow("too long") << QString(250, 'a') + "@example.com" << false;
    }

    void plausibleAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, plausible);
        QCOMPARE(DlgEmailAddress::IsPlausibleAddress(address), plausible);
    }

    // The texts follow the language while the dialog is open.
    void germanTexts()
    {
        QString why;
        QVERIFY2(StartSearchAndOpen(&why), qPrintable(why));
        if (!Application::availableLanguages().contains("de_DE"))
            QSKIP("the German catalogue is not embedded");
        Application::setLanguage("de_DE");
        // Delivers the waiting language events to all receivers now, without running the event
        // loop, so the dialog has taken over the new language when its texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString german = KvAtom::translate("ready for download.");
        Application::setLanguage("en_US");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Makes sure that the catalogue really translates this text. If it did not, the comparison
        // below would set English against English and prove nothing.
        QVERIFY(german != "ready for download.");
        Application::setLanguage("de_DE");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The message is put together from the cycle and a translated part, so the dialog has to
        // rebuild it on a change of language and may not keep the finished string.
        QCOMPARE(Text(), "1802 " + german);
        QCOMPARE(m_pDialog->m_pDownloadButton->text(), KvAtom::translate("Download"));
        Application::setLanguage("en_US");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(Text(), QString("1802 ready for download."));
    }
};

// Supplies main with a QApplication and runs the private slots of the class. The .moc include
// after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestDlgUpdateDataset)
#include "tst_dlgupdatedataset.moc"
