/*
 * Drives the reset and remove-backup dialogs against product folders on disk and the real engine,
 * and checks texts, controls and the files left behind. Each test calls Start, which builds the
 * fixture and then the model that holds the engine; tests that need backups go on with
 * InstallNewCycle. Open then puts the target product into the engine, null meaning the ticked ones
 * of the list, and shows the dialog. Run presses the action button and waits for the finished
 * state and for the worker threads. The test object owns dialog, model and fixture, and cleanup
 * releases them in that order.
 */
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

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
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"

using namespace dsupdate;
using namespace widgettest;

namespace {
// The limit for each single wait, not for a whole test.
const int kWaitMs = DatasetUpdateFixture::kWaitMs;
} // namespace

// The reset and remove-backup dialogs, offscreen, on products installed by the real engine.
class TestDlgResetRemove : public QObject
{
    Q_OBJECT

private:
    // Declared in the order in which they are built. The dialog holds on to the model, and the
    // model's engine works on the fixture's folders, so they have to go in reverse order.
    std::unique_ptr<DatasetUpdateFixture> m_pFixture;
    std::unique_ptr<CDataModel> m_pModel;
    std::unique_ptr<DlgBackupOperation> m_pDialog;

    // Refers into the model, so it can be used only after Start has succeeded.
    CDSVersion& Engine() { return m_pModel->m_DSVersion; }

    // Reports failure through the result and pWhy, not through QVERIFY, because a failed QVERIFY
    // in a helper returns only from the helper and the test would run on. Callers wrap the call in
    // QVERIFY2 to print the reason.
    bool Start(QString* pWhy)
    {
        m_pFixture = std::make_unique<DatasetUpdateFixture>();
        if (!m_pFixture->Setup(pWhy))
            return false;
        m_pModel = std::make_unique<CDataModel>();
        m_pModel->Init("1.4.0.2");
        m_pModel->InitProdUpdateListForUpdateOrReset(false);
        return true;
    }

    // Cycle 1802 downloaded and installed into every product by the engine, with backups.
    bool InstallNewCycle(QString* pWhy)
    {
        // A dialog opened during the search is turned down at once, so that none waits for input.
        CDialogRunner::SetHandler(CDialogRunner::RejectAtOnce);
        // The spy is set up before the call so that no signal is missed. QSignalSpy::wait succeeds
        // only if a signal arrives while it waits, so each of the three steps has to report from
        // the event loop and not from inside the call.
        QSignalSpy searched(&Engine(), &CDSVersion::SignalCheckHighVersionFinished);
        Engine().SearchForNewVersion(true);
        const bool found = searched.wait(kWaitMs);
        // Removed before the result is checked, so that the early return cannot leave it in force.
        CDialogRunner::SetHandler(nullptr);
        if (!found) {
            *pWhy = "search";
            return false;
        }
        // No single product is chosen and the whole list is handed over, so download and install
        // cover every product.
        Engine().m_pSelProduct = nullptr;
        Engine().m_pProductList = &m_pModel->m_ProductList;
        QSignalSpy downloaded(&Engine(), &CDSVersion::SignalDownloadDataSetReady);
        Engine().DownloadNewDSVersion();
        if (!downloaded.wait(kWaitMs)) {
            *pWhy = "download";
            return false;
        }
        QSignalSpy installed(&Engine(), &CDSVersion::SignalInstallReady);
        Engine().InstallProducts();
        // The ready signal can arrive while the copy thread is still ending. Waiting for the
        // thread as well keeps a reset from starting beside it.
        if (!installed.wait(kWaitMs) || !Engine().m_FileCopyThread.wait(kWaitMs)) {
            *pWhy = "install";
            return false;
        }
        // Checks the files themselves, so that a broken install is reported here by product and
        // not later as a fault of the dialog.
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            if (!m_pFixture->HoldsCycle(i, kNewCycle) || !QDir(m_pFixture->BackupFolder(i)).exists()) {
                *pWhy = "installed state of " + m_pFixture->ProductName(i);
                return false;
            }
        }
        return true;
    }

    template <class Dialog> void Open(CProduct* single, const char* title)
    {
        // Set before the dialog is built and initialised, because the dialog takes its target from
        // the engine: a product gives the title form, null the list form.
        Engine().m_pSelProduct = single;
        m_pDialog = std::make_unique<Dialog>();
        m_pDialog->Init(m_pModel.get(), title);
        m_pDialog->show();
    }

    QString Text() const { return m_pDialog->m_pMessageLabel->text(); }
    // Looked up by object name on each call. The dialog keeps ownership, and the result is null if
    // no button has that name.
    KvPushButton* OkButton() const { return m_pDialog->findChild<KvPushButton*>("okButton"); }
    KvPushButton* CancelButton() const { return m_pDialog->findChild<KvPushButton*>("cancelButton"); }

    // Presses the action button and waits for the finished state.
    bool Run(int running, int finished)
    {
        QTest::mouseClick(m_pDialog->m_pActionButton, Qt::LeftButton);
        // A short run may already be finished when the click returns, so both states are accepted.
        // Any other state means that the click started nothing, and the test fails now instead of
        // after the full wait.
        if (m_pDialog->m_nState != running && m_pDialog->m_nState != finished)
            return false;
        // The finished state can be reached while the worker thread is still ending, so the
        // threads are waited for too before files are checked or objects destroyed.
        return QTest::qWaitFor([&] { return m_pDialog->m_nState == finished; }, kWaitMs) && WorkersIdle();
    }

    // Waits for both threads whichever dialog is open. QThread::wait returns true at once for a
    // thread that was never started, so the unused one costs no time.
    bool WorkersIdle()
    {
        return Engine().m_FileResetThread.wait(kWaitMs) && Engine().m_FileRemoveBackupThread.wait(kWaitMs);
    }

    // The finished state's controls: the action gone, the bar full, only Ok left.
    void VerifyFinishedControls()
    {
        // A failed check marks the test as failed but returns only from this helper, so the caller
        // still carries on.
        QVERIFY(!m_pDialog->m_pActionButton->isVisible());
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 100);
        QCOMPARE(m_pDialog->m_pProgressBar->value(), 100);
        QVERIFY(Usable(OkButton()));
        QVERIFY(!CancelButton()->isEnabled());
    }

private slots:
    void initTestCase() { StartInEnglishRecordingBoxes(); }

    void init() { CMessageBox::TakeRecords(); }

    // Runs after failed tests too. The handler goes first, since it may refer to locals of a test
    // that has ended; then the dialog before the model it was given, and the model before the
    // fixture.
    void cleanup()
    {
        CDialogRunner::SetHandler(nullptr);
        m_pDialog.reset();
        m_pModel.reset();
        m_pFixture.reset();
    }

    // Each dialog is opened both ways: for one product, as from its row, and for the ticked
    // products, as from the tool row.
    void modes_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("single");
        QTest::newRow("reset, tool row") << true << false;
        QTest::newRow("reset, product row") << true << true;
        QTest::newRow("remove backup, tool row") << false << false;
        QTest::newRow("remove backup, product row") << false << true;
    }

    // From a row the dialog names its product; from the tool row it lists exactly the ticked ones,
    // and the fold-outs give the former height back.
    void modes()
    {
        QFETCH(bool, reset);
        QFETCH(bool, single);
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        // Unticked so that the list of ticked products differs from the list of all: only products
        // 1 and 2 may appear in it.
        m_pModel->GetProductByIndex(0)->m_bUpdate = false;
        CProduct* product = single ? m_pModel->GetProductByIndex(1) : nullptr;
        if (reset)
            Open<DlgResetDataset>(product, "Product-Dataset Reset");
        else
            Open<DlgRemoveBackup>(product, "Product-Dataset RemoveBackup");

        QCOMPARE(m_pDialog->windowTitle(), QString(reset ? "Reset datasets" : "Remove backup cycle files"));
        // The two blanks after "Remove backup" belong to the expected text.
        QCOMPARE(m_pDialog->m_pActionButton->text(), QString(reset ? "Reset" : "Remove backup  "));
        QCOMPARE(m_pDialog->m_nState, DlgBackupOperation::StateBuilt);
        QVERIFY(Text().isEmpty());
        // Title and list button exclude each other: one product is named directly, several are
        // behind the fold-out.
        QCOMPARE(m_pDialog->m_pProductTitle->isVisible(), single);
        QCOMPARE(m_pDialog->m_pShowListButton->isVisible(), !single);
        if (single)
            QCOMPARE(m_pDialog->m_pProductTitle->text(), m_pFixture->ProductName(1));

        // The size before any fold-out opens, and the one to return to at the end.
        const QSize size = m_pDialog->size();
        if (!single) {
            QTest::mouseClick(m_pDialog->m_pShowListButton, Qt::LeftButton);
            // The list takes the height its lines need, and the dialog grows by it.
            QCOMPARE(m_pDialog->height(), size.height() + m_pDialog->m_pProductListArea->height());
            QVERIFY(widgettest::ShowsWholeText(m_pDialog->m_pProductListArea));
            // Each name stands on its own line with two blanks before it and "\r\n" after it, the
            // last line included. Product 0 is missing because it was unticked above.
            QCOMPARE(m_pDialog->m_pProductListLabel->text(),
                     "  " + m_pFixture->ProductName(1) + "\r\n  " + m_pFixture->ProductName(2) + "\r\n");
        }
        QTest::mouseClick(m_pDialog->m_pShowResultButton, Qt::LeftButton);
        QVERIFY(m_pDialog->m_pResultArea->isVisible());
        QVERIFY(m_pDialog->height() > size.height());
        // The list opened first and is also closed first, while the result area is still open. The
        // former size must come back although the areas are not closed in reverse order.
        if (!single)
            QTest::mouseClick(m_pDialog->m_pHideListButton, Qt::LeftButton);
        QTest::mouseClick(m_pDialog->m_pHideResultButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->size(), size);
    }

    // A reset brings the data of before the install back in every ticked product.
    void resetBringsOldDataBack()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY2(InstallNewCycle(&why), qPrintable(why));
        Open<DlgResetDataset>(nullptr, "Product-Dataset Reset");
        // Set up before the run to count the products the engine announces: one signal for each,
        // no repeats.
        QSignalSpy products(&Engine(), &CDSVersion::SignalResetProduct);
        QVERIFY(Run(DlgResetDataset::StateRunning, DlgResetDataset::StateFinished));
        QCOMPARE(products.count(), m_pFixture->ProductCount());
        QCOMPARE(Text(), QString("Reset completed."));
        QVERIFY(!IsRed(m_pDialog->m_pMessageLabel));
        VerifyFinishedControls();
        QString expected;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            // The lines must follow the order of the product list. They name cycle 1801, release
            // 1, which is the data from the backup and not the installed cycle 1802.
            expected += " + Reset success " + m_pFixture->ProductName(i) + " ( V. 1801 R. 1 ) \r\n";
            QVERIFY2(m_pFixture->HoldsRestoredData(i), qPrintable(m_pFixture->ProductName(i)));
        }
        QCOMPARE(m_pDialog->m_pResultLabel->text(), expected);
        QTest::mouseClick(OkButton(), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
    }

    // Nothing to bring back: each product counts as an error, and the count shows in red.
    void resetWithoutBackupsCountsErrors()
    {
        // InstallNewCycle is left out on purpose: without an install there are no backups. The run
        // still has to reach its finished state with the same controls as a successful one.
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        Open<DlgResetDataset>(nullptr, "Product-Dataset Reset");
        QVERIFY(Run(DlgResetDataset::StateRunning, DlgResetDataset::StateFinished));
        // One error for each of the three products. The blank after the bracket belongs to the
        // expected text.
        QCOMPARE(Text(), QString("Reset completed. Error (3) "));
        QVERIFY(IsRed(m_pDialog->m_pMessageLabel));
        VerifyFinishedControls();
        QString expected;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            expected += "Error: no backup found for " + m_pFixture->ProductName(i) + "\r\n";
            // A product without a backup must keep the data it has.
            QVERIFY(m_pFixture->HoldsCycle(i, kOldCycle));
        }
        QCOMPARE(m_pDialog->m_pResultLabel->text(), expected);
    }

    // A row's reset works on its product alone.
    void resetSingleProduct()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY2(InstallNewCycle(&why), qPrintable(why));
        Open<DlgResetDataset>(m_pModel->GetProductByIndex(2), "Product-Dataset Reset");
        QVERIFY(Run(DlgResetDataset::StateRunning, DlgResetDataset::StateFinished));
        QCOMPARE(Text(), QString("Reset completed."));
        QVERIFY(m_pFixture->HoldsRestoredData(2));
        // Products 0 and 1 have backups as well, so a reset that ignored the chosen product would
        // bring their old cycle back and fail here.
        QVERIFY(m_pFixture->HoldsCycle(0, kNewCycle));
        QVERIFY(m_pFixture->HoldsCycle(1, kNewCycle));
    }

    // Remove backup deletes the backup folders; the installed data stays.
    void removeBackupDeletesBackups()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY2(InstallNewCycle(&why), qPrintable(why));
        Open<DlgRemoveBackup>(nullptr, "Product-Dataset RemoveBackup");
        // The states are passed in because each dialog class defines its own running and finished
        // values.
        QVERIFY(Run(DlgRemoveBackup::StateRunning, DlgRemoveBackup::StateFinished));
        QCOMPARE(Text(), QString("Remove backup files completed."));
        QVERIFY(!IsRed(m_pDialog->m_pMessageLabel));
        VerifyFinishedControls();
        QString expected;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            expected += " + Remove backup success " + m_pFixture->ProductName(i) + "\r\n";
            // Both halves matter: the backup folder must be gone, and the installed cycle must
            // still be the new one, which tells this run apart from a reset.
            QVERIFY(!QDir(m_pFixture->BackupFolder(i)).exists());
            QVERIFY(m_pFixture->HoldsCycle(i, kNewCycle));
        }
        QCOMPARE(m_pDialog->m_pResultLabel->text(), expected);
    }

    void runningTexts_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("remove backup") << false;
    }

    // While the run goes on: the busy bar, the action closed, the product named.
    void runningTexts()
    {
        QFETCH(bool, reset);
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        if (reset)
            Open<DlgResetDataset>(nullptr, "Product-Dataset Reset");
        else
            Open<DlgRemoveBackup>(nullptr, "Product-Dataset RemoveBackup");
        // The state is set by hand and no worker starts, so the dialog stays in its running state
        // while it is checked.
        m_pDialog->SetState(reset ? int(DlgResetDataset::StateRunning) : int(DlgRemoveBackup::StateRunning));
        QCOMPARE(Text(), QString(reset ? "Run reset..." : "Run RemoveBackup."));
        // A maximum of 0, with the minimum also at 0, makes QProgressBar show its busy indicator.
        // The finished state sets the maximum back to 100.
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 0);
        QVERIFY(!m_pDialog->m_pActionButton->isEnabled());
        QVERIFY(Usable(CancelButton()));
        // The signal is emitted by hand in place of the worker. The text is compared right after
        // it without running the event loop, so the dialog has to react within the emit.
        if (reset)
            emit Engine().SignalResetProduct("Bravo A320");
        else
            emit Engine().SignalRemoveBackupProduct("Bravo A320");
        QCOMPARE(Text(), QString(reset ? "Reset Bravo A320" : "Remove backup Bravo A320"));
    }

    void cancelStopsTheRun_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("remove backup") << false;
    }

    // Cancel while the worker runs: the dialog closes, the run ends without its finish, the states
    // are settled on what the files are.
    void cancelStopsTheRun()
    {
        QFETCH(bool, reset);
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QVERIFY2(InstallNewCycle(&why), qPrintable(why));
        if (reset)
            Open<DlgResetDataset>(nullptr, "Product-Dataset Reset");
        else
            Open<DlgRemoveBackup>(nullptr, "Product-Dataset RemoveBackup");
        // Only one of the two signals belongs to the dialog of the row. Watching both lets one sum
        // serve both rows.
        QSignalSpy resetReady(&Engine(), &CDSVersion::SignalResetReady);
        QSignalSpy removeReady(&Engine(), &CDSVersion::SignalRemoveBackupReady);
        QTest::mouseClick(m_pDialog->m_pActionButton, Qt::LeftButton);
        // Cancel follows the action directly, so that the run is stopped during its first product
        // at the latest.
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
        // The threads have to end before the posted events are delivered below. Otherwise the
        // worker's last message might not be queued yet, and the check for a missing finish would
        // prove nothing.
        QVERIFY(WorkersIdle());
        // The worker's end, queued to the engine, is delivered: it must not finish the run.
        testsupport::DeliverPostedEvents();
        QCOMPARE(resetReady.count() + removeReady.count(), 0);
        // The state a product has during the run of this dialog. None may keep it after the stop,
        // or it would look busy for good.
        const ETVLProductInstallState running = reset ? ProdStateResetRun : ProdStateRemoveBackupRun;
        for (int i = 0; i < m_pFixture->ProductCount(); ++i) {
            QVERIFY(m_pModel->GetProductByIndex(i)->m_eInstallState != running);
            // The first product may have been handled before the stop; none after it was.
            if (i > 0) {
                QVERIFY(m_pFixture->HoldsCycle(i, kNewCycle));
                QVERIFY(QDir(m_pFixture->BackupFolder(i)).exists());
            }
        }
    }

    // The model's operations open the real dialogs with the target set.
    void modelOpensTheDialogs()
    {
        QString why;
        QVERIFY2(Start(&why), qPrintable(why));
        QStringList opened;
        // Looks at each dialog and rejects it, so that no reset or removal starts. Both classes
        // derive from DlgBackupOperation, so one cast serves for both.
        CDialogRunner::SetHandler([&opened](QDialog* dialog) {
            auto* operation = qobject_cast<DlgBackupOperation*>(dialog);
            // The title's own hidden flag tells the two forms apart, whether or not the dialog
            // itself is on screen.
            opened << QString(dialog->metaObject()->className()) + ":" + dialog->windowTitle() + ":" +
                          (operation->m_pProductTitle->isHidden() ? "list"
                                                                  : operation->m_pProductTitle->text());
            return int(QDialog::Rejected);
        });
        // The calls for one product come first and those for the list after them. The "list"
        // entries therefore also show that the product chosen before does not stay selected.
        CProduct* bravo = m_pModel->GetProductByIndex(1);
        m_pModel->RunReset(bravo);
        m_pModel->RunRemoveBackup(bravo);
        m_pModel->CallResetDataSetDlg();
        m_pModel->CallRemoveBackupDlg();
        QCOMPARE(opened, QStringList({"DlgResetDataset:Reset datasets:Bravo A320",
                                      "DlgRemoveBackup:Remove backup cycle files:Bravo A320",
                                      "DlgResetDataset:Reset datasets:list",
                                      "DlgRemoveBackup:Remove backup cycle files:list"}));
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
    }
};

// As with any Q_OBJECT class declared in a .cpp file, the moc code is included below, after the
// class it refers to.
QTEST_MAIN(TestDlgResetRemove)
#include "tst_dlgresetremove.moc"
