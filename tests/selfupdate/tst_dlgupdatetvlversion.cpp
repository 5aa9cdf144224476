/*
 * Drives the program update dialog through search, download, unpacking, signature check and
 * hand-over, using the real engine against a local server and substitute tools. A test usually
 * calls Open, then Download, then clicks the install button, and compares the dialog's state and
 * text, the recorded message boxes and the files the substitute opener and verifier leave behind.
 * Where the flow could end in the program quitting, or nearly gets there, the click runs inside
 * RunApplicationLoop, whose exit code tells a quit (0) from a flow that stopped short
 * (kStillRunning). Fixture, engine and dialog are built in that order and torn down in reverse.
 */
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "net/DownloadManager.h"
#include "platform/CArchiveUtility.h"
#include "selfupdate/CTVLVersion.h"
#include "selfupdate/dlgUpdateTVLVersion.h"
#include "tests/selfupdate/SelfUpdateFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/UnpackHold.h"
#include "tests/support/ZipFixtures.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

using widgettest::Usable;

namespace {
const int kWaitMs = SelfUpdateFixture::kWaitMs;
const char* const kTitle = "Trevolan Update";
} // namespace

// The program update dialog, offscreen, against the vendor stand-in, with its message boxes recorded.
class tst_DlgUpdateTVLVersion : public QObject
{
    Q_OBJECT

private:
    // The declaration order matters: members are destroyed last to first, so the dialog goes
    // before the engine it points to, and the engine before the server and folders it works on.
    std::unique_ptr<SelfUpdateFixture> m_pFixture;
    std::unique_ptr<CTVLVersion> m_pEngine;
    std::unique_ptr<dlgUpdateTVLVersion> m_pDialog;

    // Fixture, engine at 1.4.0.2, the server offering `serverVersion` (with its archive), a search by
    // the user, then the dialog as the model opens it.
    bool Open(const QByteArray& serverVersion, QString* pWhy, bool bArchive = true)
    {
        // Setup has to succeed before the engine is made: it starts the server, writes its address
        // to bin/deploy.ini and puts the substitute tools on the search path.
        m_pFixture = std::make_unique<SelfUpdateFixture>();
        if (!m_pFixture->Setup(pWhy))
            return false;
        // The version is written without dots, so "1410" yields mac_version.txt with 1410 and
        // KV_TREVOLAN_V1410_MAC.zip. With bArchive false nothing is packed; the search needs only
        // the version file, and the test can lay its own archive on the server before it clicks
        // Download.
        if (!m_pFixture->WriteVersionFile(serverVersion + "\n") ||
            (bArchive && !m_pFixture->BuildArchive(QString::fromUtf8(serverVersion)))) {
            *pWhy = "server files";
            return false;
        }
        m_pEngine = std::make_unique<CTVLVersion>();
        m_pEngine->Init("1.4.0.2");
        return SearchAndOpen(pWhy);
    }

    bool SearchAndOpen(QString* pWhy)
    {
        // The wait counts emissions that come after it starts, so the signal has to arrive through
        // the event loop. It is expected for a failed fetch too: serverUnreachableSaysSo passes
        // through here with the server closed and still needs true.
        QSignalSpy fetched(m_pEngine.get(), &CTVLVersion::SignalDownloadVersionTXTFinish);
        m_pEngine->SearchForNewVersion(false);
        if (!fetched.wait(kWaitMs)) {
            *pWhy = "version file";
            return false;
        }
        // The dialog is made once the search has ended, so its first state already reflects the
        // result. That is why tests can compare state and text right after this returns, without
        // waiting.
        m_pDialog = std::make_unique<dlgUpdateTVLVersion>();
        m_pDialog->Init(nullptr, kTitle, m_pEngine.get());
        m_pDialog->show();
        return true;
    }

    QString Text() const { return m_pDialog->m_pMessageLabel->text(); }

    // Clicks Download and waits for the downloaded state.
    bool Download()
    {
        // The click has to put the dialog into StateDownloading before it returns; otherwise the
        // wait below would see the old state, end at once and report failure. Waiting for that
        // state to be left, rather than for StateDownloaded, lets a failed download return false
        // immediately instead of after the full 20 seconds.
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        return QTest::qWaitFor(
                   [this] { return m_pDialog->m_nState != dlgUpdateTVLVersion::StateDownloading; },
                   kWaitMs) &&
               m_pDialog->m_nState == dlgUpdateTVLVersion::StateDownloaded;
    }

private slots:
    void initTestCase()
    {
        // The translations are read from ":/lang", a path inside the resources, so the resources
        // have to be registered first.
        RegisterTrevolanResources();
        Application::loadTranslations(QDir(":/lang"), "en_US");
    }

    void init() { CMessageBox::SetRecording(true); }

    void cleanup()
    {
        // Runs after a failed test as well, so nothing here may rely on how far the test got;
        // resetting an empty pointer does nothing.
        m_pDialog.reset();
        m_pEngine.reset();
        // Destroying the fixture restores PATH. This has to happen before the next test builds its
        // own: the constructor saves the current PATH and looks up zip on it, and after
        // UseOnlyToolsPath it would save the narrowed path and find no zip.
        m_pFixture.reset();
        CMessageBox::SetRecording(false);
        // closingDuringSignatureCheckCallsItOff can end in German, while the other tests compare
        // English texts.
        Application::setLanguage("en_US");
    }

    void layoutAndFirstState()
    {
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QCOMPARE(m_pDialog->size(), QSize(420, 180));
        QCOMPARE(m_pDialog->windowTitle(), QString(kTitle));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateNewVersion);
        QCOMPARE(Text(), QString("Version 1.4.1.0 ready for download."));
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
        QCOMPARE(m_pDialog->m_pDownloadButton->text(), QString("Download"));
        QVERIFY(m_pDialog->m_pDownloadButton->minimumWidth() >= 180);
        QVERIFY(!m_pDialog->m_pInstallButton->isVisible());
        QVERIFY(!m_pDialog->m_pProgressBar->isVisible());
        QVERIFY(!m_pDialog->findChild<KvPushButton*>("okButton")->isVisible());
    }

    void nothingNewOffersNoAction()
    {
        QString why;
        QVERIFY2(Open("1402", &why, false), qPrintable(why));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateNothingNew);
        QCOMPARE(Text(), QString("There are no new updates available."));
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        QVERIFY(!Usable(m_pDialog->m_pInstallButton));

        // The open dialog has to translate its present message again on a language change. The
        // comparison is retried because the new text may arrive only once events are processed.
        Application::setLanguage("de_DE");
        QTRY_COMPARE(Text(), QString::fromUtf8("Es sind keine neuen Updates verfügbar."));
        Application::setLanguage("en_US");
        QTRY_COMPARE(Text(), QString("There are no new updates available."));

        // The spy is in place before the click, so a count of 1 shows that closing is announced
        // exactly once.
        QSignalSpy closed(m_pDialog.get(), &DlgBase::SignalClose);
        QTest::mouseClick(m_pDialog->findChild<KvPushButton*>("cancelButton"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_pDialog->isVisible());
    }

    void serverUnreachableSaysSo()
    {
        m_pFixture = std::make_unique<SelfUpdateFixture>();
        QString why;
        QVERIFY2(m_pFixture->Setup(&why), qPrintable(why));
        // The server is closed after Setup, not left out: bin/deploy.ini then holds a well-formed
        // address at which nothing listens. Open cannot be used here, as it would search while the
        // server still answers.
        m_pFixture->m_Server.close();
        m_pEngine = std::make_unique<CTVLVersion>();
        m_pEngine->Init("1.4.0.2");
        QVERIFY2(SearchAndOpen(&why), qPrintable(why));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateNotFetched);
        QCOMPARE(Text(), QString("Failed to connect to Kestrova-Server."));
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
    }

    void downloadUnpackAndHandOver()
    {
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        // Compared without waiting: the click itself has to switch state, show the bar and disable
        // the button, so that a second click cannot start another download.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateDownloading);
        QCOMPARE(Text(), QString("Run download..."));
        QVERIFY(m_pDialog->m_pProgressBar->isVisible());
        QVERIFY(!m_pDialog->m_pDownloadButton->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->m_nState, 5, kWaitMs);
        QCOMPARE(Text(), QString("Version 1.4.1.0 downloaded."));
        QVERIFY(!m_pDialog->m_pDownloadButton->isVisible());
        QVERIFY(Usable(m_pDialog->m_pInstallButton));
        QCOMPARE(m_pDialog->m_pInstallButton->text(), QString("Run update now"));

        // The click unpacks; the present bundle leads to the signature check and the hand-over
        // without another click. The check runs off the GUI thread: its state shows meanwhile.
        QStringList textsWhileChecking;
        // The text is captured at the moment the check starts, since it cannot be read from
        // outside while the loop runs. The single entry expected below also shows that the check
        // was started once.
        connect(m_pEngine.get(), &CTVLVersion::SignalSignatureCheckStarted, m_pDialog.get(),
                [this, &textsWhileChecking] { textsWhileChecking << Text(); });
        // A successful hand-over makes the program quit, which needs a running application loop to
        // end. The exit code 0 is that quit; a hand-over that hangs would give kTimedOut.
        const int rc = SelfUpdateFixture::RunApplicationLoop(
            [this] { QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton); });
        QCOMPARE(rc, 0);
        QCOMPARE(textsWhileChecking, QStringList{"Checking the signature…"});
        // Success does not move the dialog on: it keeps the checking state and its busy bar while
        // the program is ending.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateCheckingSignature);
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 0);
        QVERIFY(!m_pDialog->m_pInstallButton->isEnabled());
        // The opener is a separate process and may write its record after the loop has ended,
        // hence the retries. The record holds the argument count first, so "1" followed by the
        // updater's path means it was given that path and nothing else.
        QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->OpenerRecord(),
                                  (QStringList{"1", m_pEngine->GetUpdaterFilePath()}), kWaitMs);
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    void unpackingShowsBusyState()
    {
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QVERIFY(Download());
        // The unpacking is held inside its first entry until it is stopped.
        UnpackHold hold(m_pEngine->m_UnpackThread);
        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateUnpacking);
        QCOMPARE(Text(), QString("Unpacking the update..."));
        // A maximum of 0, with the minimum also 0, turns a QProgressBar into a busy indicator
        // without a percentage.
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 0);
        QVERIFY(!m_pDialog->m_pInstallButton->isEnabled());
        // Makes sure the thread really is in the middle of its work, so that closing below
        // interrupts an unpacking and not a thread yet to start.
        QTRY_VERIFY_WITH_TIMEOUT(hold.IsHolding(), kWaitMs);

        // Closing stops the unpacking; no box and no state change follow.
        QTest::mouseClick(m_pDialog->findChild<KvPushButton*>("cancelButton"), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
        // Checked with no wait in between: closing returns only after the unpacking thread has
        // ended.
        QVERIFY(m_pEngine->m_UnpackThread.isFinished());
        // Whatever the thread queued before it ended is delivered here. Without this step a late
        // message box or state change would go unnoticed and the two checks below would prove
        // nothing.
        testsupport::DeliverPostedEvents();
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateUnpacking);
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    void failedDownloadLeavesDownloadUsable()
    {
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        VendorFault fault;
        fault.nStatus = 404;
        fault.nTimes = 2; // the first attempt and its retry
        // The fault is set after Open, so the version search has succeeded and only the archive
        // request is refused.
        m_pFixture->SetServerFault("KV_TREVOLAN_V1410_MAC.zip", fault);

        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->m_nState, 6, kWaitMs);
        QCOMPARE(Text(), QString("Failed to connect to Kestrova-Server."));
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
        QVERIFY(!m_pDialog->m_pInstallButton->isVisible());

        // The fault is used up: the second try succeeds.
        QVERIFY(Download());
        QVERIFY(Usable(m_pDialog->m_pInstallButton));
    }

    void missingBundleAfterUnpacking()
    {
        QString why;
        QVERIFY2(Open("1410", &why, false), qPrintable(why));
        ArchiveLayout layout;
        // The archive keeps the updater bundle and lacks the program bundle: it unpacks without
        // error, but the path the engine expects does not exist afterwards.
        layout.bProgramBundle = false;
        QVERIFY(m_pFixture->BuildArchive("1410", layout));
        QVERIFY(Download());

        // The loop guards against the wrong outcome: had the program quit after all, the code
        // would be 0. EndIfStillRunning leaves a quit already asked for untouched and otherwise
        // ends the loop with kStillRunning.
        const int rc = SelfUpdateFixture::RunApplicationLoop([this] {
            QObject::connect(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished, m_pDialog.get(),
                             [] { SelfUpdateFixture::EndIfStillRunning(); });
            QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        });
        QCOMPARE(rc, int(SelfUpdateFixture::kStillRunning));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateUnpacked);
        QVERIFY(!m_pDialog->m_pInstallButton->isEnabled());
        // Back from the busy indicator (maximum 0) to an ordinary percentage bar.
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 100);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QString("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.first().text,
                 "Installation-File not found." + m_pEngine->GetNewTVLVersionInstFilePath());
        // Neither record exists or has content, so the flow stopped before the signature check and
        // nothing was opened.
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
        QVERIFY(m_pFixture->VerifierRecord().isEmpty());
    }

    void refusedBundleShowsOnlyTheRefusal()
    {
        QString why;
        QVERIFY2(Open("1410", &why, false), qPrintable(why));
        ArchiveLayout layout;
        // Puts the link Contents/Frameworks/extra -> /etc into the program bundle. The archive is
        // packed with -y, which stores the link itself and not the files behind it, so the link
        // reaches the unpacking side.
        layout.strBundleLinkTarget = "/etc";
        QVERIFY(m_pFixture->BuildArchive("1410", layout));
        QVERIFY(Download());

        const int rc = SelfUpdateFixture::RunApplicationLoop([this] {
            QObject::connect(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished, m_pDialog.get(),
                             [] { SelfUpdateFixture::EndIfStillRunning(); });
            QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        });
        QCOMPARE(rc, int(SelfUpdateFixture::kStillRunning));
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateUnpacked);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        // One box exactly: the refusal must not be followed by the missing file message that an
        // absent bundle otherwise brings.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.startsWith("The program update was refused"),
                 qPrintable(boxes.first().text));
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
        QVERIFY(m_pFixture->VerifierRecord().isEmpty());
    }

    void failingUnpackEndsWithTheMissingFileMessage_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::newRow("not a zip archive") << QByteArray(4000, 'z');
        // "climbing" is a marker, not archive content: the test replaces it with a raw zip it
        // writes itself. The row above is served as it stands.
        QTest::newRow("an entry climbing out") << QByteArray("climbing");
    }

    void failingUnpackEndsWithTheMissingFileMessage()
    {
        QFETCH(QByteArray, archive);
        QString why;
        QVERIFY2(Open("1410", &why, false), qPrintable(why));
        const QString served = m_pFixture->ServerFile("KV_TREVOLAN_V1410_MAC.zip");
        if (archive == "climbing") {
            zipfixture::RawEntry entry;
            // One folder down and three up ends two levels above the folder being unpacked into.
            // BuildArchive packs real folders from disk, so an entry with such a name is written
            // directly.
            entry.name = "KV_TREVOLAN_V1410_MAC/../../../escaped.txt";
            entry.data = "out";
            QVERIFY(zipfixture::WriteRawZip(served, {entry}));
        } else {
            QVERIFY(m_pFixture->WriteServerFile("KV_TREVOLAN_V1410_MAC.zip", archive));
        }
        // The download has to succeed for both rows: the content is first judged when it is
        // unpacked, which is the step under test.
        QVERIFY(Download());

        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->m_nState, 8, kWaitMs);
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 100);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
                 "Installation-File not found." + m_pEngine->GetNewTVLVersionInstFilePath());
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
        QVERIFY(!QFileInfo::exists(m_pFixture->m_Program.filePath("escaped.txt")));
        QVERIFY(!QFileInfo::exists(m_pFixture->m_Program.filePath("downloads/escaped.txt")));
    }

    void failedSignatureCheckStartsNothing()
    {
        QString why;
        QVERIFY2(Open("1410", &why, false), qPrintable(why));
        ArchiveLayout layout;
        // The updater bundle's Contents/signature now says "Someone Else", and the substitute
        // verifier prints that line. It differs from the SigningIdentity "Kestrova Test" in
        // bin/deploy.ini, while the program bundle still matches.
        layout.strUpdaterIdentity = "Someone Else";
        QVERIFY(m_pFixture->BuildArchive("1410", layout));
        QVERIFY(Download());

        const int rc = SelfUpdateFixture::RunApplicationLoop([this] {
            // Unpacking succeeds here, so the loop has to run on until the hand-over reports its
            // end; stopping at the unpack signal would miss the outcome of the check.
            QObject::connect(m_pEngine.get(), &CTVLVersion::SignalHandOverFinished, m_pDialog.get(),
                             [] { SelfUpdateFixture::EndIfStillRunning(); });
            QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        });
        QCOMPARE(rc, int(SelfUpdateFixture::kStillRunning));
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        // The box names the updater bundle, the one with the foreign identity, and not the program
        // bundle.
        QVERIFY(boxes.first().text.endsWith(m_pEngine->GetUpdaterFilePath()));
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
        QVERIFY(m_pDialog->isVisible());
        // Back in the unpacked state: no text, nothing more to click.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateUnpacked);
        QCOMPARE(Text(), QString());
        QVERIFY(!m_pDialog->m_pInstallButton->isEnabled());
    }

    void closingDuringSignatureCheckCallsItOff_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("checkingText");
        QTest::newRow("English") << "en_US"
                                 << "Checking the signature…";
        QTest::newRow("German") << "de_DE"
                                << "Die Signatur wird geprüft…";
    }

    void closingDuringSignatureCheckCallsItOff()
    {
        QFETCH(QString, language);
        QFETCH(QString, checkingText);
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QVERIFY(Download());
        // Switched only after the download, so the checking text is the one compared in the chosen
        // language; the steps before it do not depend on it.
        Application::setLanguage(language);
        // A verifier that takes longer than any wait here.
        const QString started = m_pFixture->m_WorkDir.path() + "/verifier-started";
        // The script replaces the verifier at the path bin/deploy.ini already names, so the
        // settings stay as they are. It first creates the marker file, then exec turns the shell
        // itself into sleep, so ending that one process leaves no child behind. WriteTool returns
        // an empty path when writing fails.
        QVERIFY(!m_pFixture
                     ->WriteTool("verify-signature",
                                 "#!/bin/sh\n: > '" + started.toUtf8() + "'\nexec sleep 600\n")
                     .isEmpty());

        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        // Retried because the click starts the unpacking first; the check follows without another
        // click.
        QTRY_COMPARE_WITH_TIMEOUT(m_pDialog->m_nState, dlgUpdateTVLVersion::StateCheckingSignature, kWaitMs);
        QCOMPARE(Text(), checkingText);
        QCOMPARE(m_pDialog->m_pProgressBar->maximum(), 0);
        QVERIFY(!m_pDialog->m_pInstallButton->isEnabled());
        // The window answers while the verifier runs.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), kWaitMs);
        QVERIFY(m_pEngine->m_SignatureCheck.isRunning());

        // Closing calls the check off: the verifier is ended, nothing is opened, no box follows.
        QSignalSpy handedOver(m_pEngine.get(), &CTVLVersion::SignalHandOverFinished);
        QTest::mouseClick(m_pDialog->findChild<KvPushButton*>("cancelButton"), Qt::LeftButton);
        QVERIFY(!m_pDialog->isVisible());
        // The verifier would sleep 600 seconds and this waits 20 at most, so success means it was
        // ended early.
        QVERIFY(m_pEngine->m_SignatureCheck.wait(kWaitMs));
        // The check's end, queued to the engine, is delivered now.
        QCoreApplication::sendPostedEvents(m_pEngine.get(), QEvent::MetaCall);
        QVERIFY(m_pEngine->m_SignatureCheck.m_bStopped);
        QCOMPARE(handedOver.count(), 0);
        QVERIFY(!m_pEngine->m_bHandedOver);
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    void missingArchiveAtInstall()
    {
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QVERIFY(Download());
        // The archive disappears between download and install, so the dialog still offers the
        // install button for a file that is gone.
        QVERIFY(QFile::remove(m_pEngine->GetNewTVLVersionZipFilePath()));

        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        // Read straight after the click with no wait: the missing archive is reported before any
        // unpacking thread would have to finish.
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
                 "Installation-File not found." + m_pEngine->GetNewTVLVersionZipFilePath());
        // Not left busy: a new download can fetch the archive again.
        QCOMPARE(m_pDialog->m_nState, dlgUpdateTVLVersion::StateDownloadFailed);
        QVERIFY(Usable(m_pDialog->m_pDownloadButton));
    }

    void unpackingNeedsNoToolOnThePath()
    {
        if (!CArchiveUtility::UnpacksInProcess())
            QSKIP("this platform unpacks the update with its own tool");
        QString why;
        QVERIFY2(Open("1410", &why), qPrintable(why));
        QVERIFY(Download());
        // No unzip, no zip: only the substitute tools are on the path.
        m_pFixture->UseOnlyToolsPath();
        QVERIFY(QStandardPaths::findExecutable("unzip").isEmpty());

        // Looked at the moment it is unpacked; the hand-over that would follow is called off.
        bool bUnpacked = false;
        QSignalSpy finished(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        // The slot runs within the same emission that ends the spy's wait, so bUnpacked is set
        // before the wait returns. Testing for an executable file, not just an existing one, shows
        // that the permissions set in BuildArchive survived packing and unpacking.
        QObject::connect(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished, m_pEngine.get(), [&] {
            bUnpacked = QFileInfo(m_pEngine->GetNewTVLVersionInstFilePath() + "/Contents/MacOS/Trevolan")
                            .isExecutable();
            // Without this the signature check would go on to the opener and ask the program to
            // quit.
            m_pEngine->StopInstall();
        });
        QTest::mouseClick(m_pDialog->m_pInstallButton, Qt::LeftButton);
        QVERIFY(finished.wait(kWaitMs));
        QVERIFY(bUnpacked);
        QVERIFY(CMessageBox::Records().isEmpty());
        QVERIFY(!QFileInfo::exists(m_pFixture->OpenerRecordPath()));
    }

    void closingDuringDownloadStopsIt()
    {
        QString why;
        QVERIFY2(Open("1410", &why, false), qPrintable(why));
        // Takes the place of the real archive under the same name. 2 MiB in 4 KiB pieces are 512
        // pieces, and at 50 ms apart they need about 25 seconds, longer than the 20 second waits
        // here, so the transfer cannot finish by itself before the dialog is closed.
        QVERIFY(m_pFixture->ServeSlowArchive("1410"));

        QSignalSpy percent(m_pEngine.get(), &CTVLVersion::SignalChangePercent);
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        QTest::mouseClick(m_pDialog->m_pDownloadButton, Qt::LeftButton);
        // The first progress report shows that data is flowing, so closing interrupts a transfer
        // and not a request still waiting for its answer.
        QVERIFY(percent.wait(kWaitMs));
        QVERIFY(m_pEngine->m_DownloadManager.isBusy());

        m_pDialog->findChild<QWidget*>()->setFocus();
        // Escape has to stop the work just as the cancel button does in the other closing tests.
        QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
        QVERIFY(!m_pDialog->isVisible());
        // No events are processed in between, so closing itself has to have stopped the transfer.
        QVERIFY(!m_pEngine->m_DownloadManager.isBusy());
        // The aborted transfer's end is delivered: it must not count as downloaded.
        testsupport::DeliverPostedEvents();
        QCOMPARE(downloaded.count(), 0);
        // The aborted transfer must leave nothing under the archive's final name, where a later
        // install would take it for a complete download.
        QVERIFY(!QFileInfo::exists(m_pEngine->GetNewTVLVersionZipFilePath()));
    }
};

// Creates the application object and calls the tests directly, without an event loop around them.
// That is what lets RunApplicationLoop start the application's own loop inside a test.
QTEST_MAIN(tst_DlgUpdateTVLVersion)
#include "tst_dlgupdatetvlversion.moc"
