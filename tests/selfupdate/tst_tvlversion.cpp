#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "net/DownloadManager.h"
#include "platform/CArchiveUtility.h"
#include "platform/CBundleTree.h"
#include "selfupdate/CTVLVersion.h"
#include "tests/selfupdate/SelfUpdateFixture.h"
#include "tests/support/EventSupport.h"
#include "tests/support/UnpackHold.h"
#include "tests/support/ZipFixtures.h"

namespace {
const int kWaitMs = SelfUpdateFixture::kWaitMs;

// QFileInfo::exists() follows links, so a link whose target is gone counts as missing. The
// isSymLink() half catches that case, so a check that nothing was left behind also notices a
// dangling link.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Every entry below `root`, links not followed, sorted: its path, its kind and what makes it itself (a
// link's target text; a file's permissions and content).
QStringList TreeListing(const QString& root)
{
    // Two trees compare equal only if paths, kinds, link texts, permissions and bytes all agree.
    // Paths are relative to the root, so a tree can be compared with its copy in another folder.
    QStringList listing;
    // QDir::System is what makes broken links show up on Unix, and QDir::Hidden brings in dot
    // names. FollowSymlinks is left out, so a link to a folder is listed as one entry and not
    // entered.
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString relative = QDir(root).relativeFilePath(path);
        // The link test has to come first: isDir() looks through a link, so a link to a folder
        // would otherwise be listed as a real folder and a bundle whose links were replaced by
        // copies would still match.
        if (info.isSymLink())
            listing << relative + " link " + CBundleTree::LinkTarget(path);
        else if (info.isDir())
            listing << relative + " folder";
        else
            listing << relative + " file " + QString::number(int(info.permissions()), 8) + " " +
                           QString::fromLatin1(SelfUpdateFixture::ReadFile(path).toHex());
    }
    // QDirIterator promises no order, so two equal trees could be listed differently without the
    // sort.
    listing.sort();
    return listing;
}
} // namespace

// Each test function owns its state through the two pointers below. A function whose name ends in
// _data fills the table for the function of the same name, which then runs once per row, with
// init() before and cleanup() after each run.
class tst_TVLVersion : public QObject
{
    Q_OBJECT

private:
    // Declared before the engine, so that if the object is destroyed with both set, the engine
    // goes first and the folders and server it uses outlive it.
    std::unique_ptr<SelfUpdateFixture> m_pFixture;
    std::unique_ptr<CTVLVersion> m_pEngine;

    // A fresh fixture and an engine running `version`, initialised.
    bool Start(const QString& version, QString* pWhy)
    {
        // An engine from an earlier call must go before its fixture is replaced, the same order as
        // in cleanup().
        m_pEngine.reset();
        m_pFixture = std::make_unique<SelfUpdateFixture>();
        if (!m_pFixture->Setup(pWhy))
            return false;
        m_pEngine = std::make_unique<CTVLVersion>();
        // Init comes after Setup because it already works on the fixture's folders: it cleans the
        // download folder, or creates it when missing.
        m_pEngine->Init(version);
        return true;
    }

    // Runs a search and waits for its end.
    bool Search(bool bAuto)
    {
        // The spy exists before the search starts, so no end can be missed. wait() looks only for
        // a signal that arrives after it is called, and the count of 1 then rejects a search that
        // reports its end twice. A failed search emits the same signal, so true means ended, not
        // succeeded.
        QSignalSpy finished(m_pEngine.get(), &CTVLVersion::SignalDownloadVersionTXTFinish);
        m_pEngine->SearchForNewVersion(bAuto);
        return finished.wait(kWaitMs) && finished.count() == 1;
    }

    // Search, download and unpack version `version` (its archive laid with `layout`).
    bool Unpack(const QString& version, const ArchiveLayout& layout, QString* pWhy)
    {
        // The version file and the archive must agree on the version: the engine derives the
        // archive's name from the text it reads, so "1500" leads it to KV_TREVOLAN_V1500_MAC.zip.
        if (!m_pFixture->WriteVersionFile(version.toUtf8() + "\n") ||
            !m_pFixture->BuildArchive(version, layout)) {
            *pWhy = "server files";
            return false;
        }
        // The search is what gives the engine the file names for the download, so it can't be
        // skipped even though the version is known here.
        if (!Search(false)) {
            *pWhy = "search";
            return false;
        }
        // Only the success signal is watched. A failed download raises SignalDownloadError
        // instead, so it shows up here as a timeout and the reason "download".
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        m_pEngine->DownloadNewTVLVersion();
        if (!downloaded.wait(kWaitMs)) {
            *pWhy = "download";
            return false;
        }
        QSignalSpy unpacked(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        // InstallTrevolan() returns false when it can't start, and then no end is waited for. A
        // true result of this helper says only that the unpacking ended: a refused archive ends
        // the same way, so callers check m_bUnpackRefused or the files.
        if (!m_pEngine->InstallTrevolan() || !unpacked.wait(kWaitMs)) {
            *pWhy = "unpacking";
            return false;
        }
        return true;
    }

private slots:
    // Recording collects message boxes as data instead of showing them, which this program needs
    // because it runs without a GUI application. Tests then assert on the title, icon and text.
    void init() { CMessageBox::SetRecording(true); }

    void cleanup()
    {
        // The engine is destroyed while its server and folders still exist. This also runs after a
        // failed check, so the next row starts clean.
        m_pEngine.reset();
        m_pFixture.reset();
        CMessageBox::SetRecording(false);
    }

    void versionFileIsCompared_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("bundle");

        QTest::newRow("1402 and a line break") << QByteArray("1402\n") << "1.4.0.2"
                                               << "1.4.0.2" << false << "KV_TREVOLAN_V1402_MAC.zip"
                                               << "KV_TREVOLAN_V1402.app";
        // An older version on the server still fills in the display and file names; only the newer
        // flag stays false.
        QTest::newRow("older") << QByteArray("1399") << "1.4.0.2"
                               << "1.3.9.9" << false << "KV_TREVOLAN_V1399_MAC.zip"
                               << "KV_TREVOLAN_V1399.app";
        QTest::newRow("newer") << QByteArray("1410\r\n") << "1.4.0.2"
                               << "1.4.1.0" << true << "KV_TREVOLAN_V1410_MAC.zip"
                               << "KV_TREVOLAN_V1410.app";
        QTest::newRow("empty file") << QByteArray() << "1.4.0.2" << QString() << false << QString()
                                    << QString();
        // With no running version to compare against, the server's version is still parsed and
        // named, but nothing counts as newer.
        QTest::newRow("empty running version")
            << QByteArray("1410") << QString() << "1.4.1.0" << false << "KV_TREVOLAN_V1410_MAC.zip"
            << "KV_TREVOLAN_V1410.app";
        // The length is passed explicitly because the text holds a NUL: 2 spaces, 4 digits, the
        // NUL and 4 digits make 11. Leading spaces are dropped and everything from the NUL on is
        // ignored, leaving 1410.
        QTest::newRow("text ends at NUL") << QByteArray("  1410\0"
                                                        "9999",
                                                        11)
                                          << "1.4.0.2"
                                          << "1.4.1.0" << true << "KV_TREVOLAN_V1410_MAC.zip"
                                          << "KV_TREVOLAN_V1410.app";
        QTest::newRow("one character") << QByteArray("2") << "1.4.0.2"
                                       << "2" << true << "KV_TREVOLAN_V2_MAC.zip"
                                       << "KV_TREVOLAN_V2.app";
        // The version text becomes part of file names, so anything that could form a path has to
        // be rejected before a name is built from it.
        QTest::newRow("path in the version")
            << QByteArray("../../../x") << "1.4.0.2" << QString() << false << QString() << QString();
        QTest::newRow("html page") << QByteArray("<html>9</html>") << "1.4.0.2" << QString() << false
                                   << QString() << QString();
        // The bound of 64 KiB holds for the whole file, not only for what is read of it.
        QTest::newRow("64 KiB with the version")
            << QByteArray("1410") + QByteArray(64 * 1024 - 4, '\n') << "1.4.0.2"
            << "1.4.1.0" << true << "KV_TREVOLAN_V1410_MAC.zip"
            << "KV_TREVOLAN_V1410.app";
        // 4 digits and 65533 line breaks make 65537 bytes, one over the bound, and the whole file
        // is rejected although its first 4 bytes are a valid version. The row above has 65532 line
        // breaks and lands exactly on 65536, which is accepted.
        QTest::newRow("one byte over 64 KiB") << QByteArray("1410") + QByteArray(64 * 1024 - 3, '\n')
                                              << "1.4.0.2" << QString() << false << QString() << QString();
    }

    void versionFileIsCompared()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, running);
        QString why;
        QVERIFY2(Start(running, &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile(file));

        QVERIFY(Search(true));
        QFETCH(QString, display);
        QFETCH(bool, newer);
        QFETCH(QString, archive);
        QFETCH(QString, bundle);
        QCOMPARE(m_pEngine->m_strNewVersion, display);
        QCOMPARE(m_pEngine->NewTVLVersionAvailable(), newer);
        QCOMPARE(m_pEngine->m_strZipFileName, archive);
        QCOMPARE(m_pEngine->m_strInstFileName, bundle);
        // Holds for the rejected rows as well: content that is no version isn't reported as an
        // error, it just yields no version.
        QVERIFY(m_pEngine->m_strError.isEmpty());
        QVERIFY2(!exists(m_pFixture->DownloadFile("mac_version.txt")),
                 "the version file is deleted once read");
        // The program download server gets no credential.
        const QList<VendorRequest> requests = m_pFixture->m_Server.requests();
        // A search fetches the version file and nothing else; the archive waits for an explicit
        // download, even when a newer version was found.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().strPath, QString("/downloads/trevolan/mac_version.txt"));
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Basic"));
    }

    // An automatic search asks for the dialog only when something newer was found, so it stays
    // silent on errors. A search started by the user wants it in every row, since the user is
    // waiting for an answer. Status 0 means the server answers normally.
    void dialogIsWanted_data()
    {
        QTest::addColumn<bool>("bAuto");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wanted");

        QTest::newRow("automatic, nothing newer") << true << QByteArray("1402") << 0 << false;
        QTest::newRow("automatic, newer") << true << QByteArray("1500") << 0 << true;
        QTest::newRow("by the user, nothing newer") << false << QByteArray("1402") << 0 << true;
        // The file itself would announce a newer version, so a dialog here would mean that the
        // failed answer had been used.
        QTest::newRow("automatic, server error") << true << QByteArray("1500") << 404 << false;
        QTest::newRow("by the user, server error") << false << QByteArray("1500") << 500 << true;
    }

    void dialogIsWanted()
    {
        QFETCH(bool, bAuto);
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(bool, wanted);
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile(file));
        if (status != 0) {
            VendorFault fault;
            fault.nStatus = status;
            m_pFixture->SetServerFault("mac_version.txt", fault);
        }

        // Passes for the error rows too, because a server error still ends the search with the
        // finish signal.
        QVERIFY(Search(bAuto));
        QCOMPARE(m_pEngine->ShowTVLDownloadDlg(), wanted);
        if (status != 0) {
            // The error page is not read as a version.
            QVERIFY(!m_pEngine->m_strError.isEmpty());
            QVERIFY(m_pEngine->m_strNewVersion.isEmpty());
            QVERIFY(!m_pEngine->NewTVLVersionAvailable());
            QVERIFY(DownloadManager::stLastError != 0);
            QVERIFY(!exists(m_pFixture->DownloadFile("mac_version.txt")));
        }
    }

    // The fixture is built by hand instead of through Start(), because the old files have to be in
    // place before Init runs.
    void downloadFolderIsCleanedAtStart()
    {
        auto fixture = std::make_unique<SelfUpdateFixture>();
        QString why;
        QVERIFY2(fixture->Setup(&why), qPrintable(why));
        const QStringList plain{"KV_TREVOLAN_V1300_MAC.zip", "mac_version.txt", ".hidden"};
        for (const QString& name : plain)
            QVERIFY(SelfUpdateFixture::WriteFile(fixture->DownloadFile(name), "x"));
        QVERIFY(
            SelfUpdateFixture::WriteFile(fixture->DownloadFile("update/KV_TREVOLAN_V1300_MAC/a/b.txt"), "x"));
        QVERIFY(SelfUpdateFixture::WriteFile(fixture->DownloadFile("tvl_au.app/Contents/MacOS/tvl_au"), "x"));
        QVERIFY(SelfUpdateFixture::WriteFile(fixture->DownloadFile("KV_TREVOLAN_V1300.app/Contents/x"), "x"));
        QVERIFY(SelfUpdateFixture::WriteFile(fixture->DownloadFile("TrevolanCycle/1801/XP11.zip"), "x"));

        // Declared after the fixture, so it is destroyed before the folders it works on.
        CTVLVersion engine;
        engine.Init("1.4.0.2");

        for (const QString& name : plain)
            QVERIFY2(!exists(fixture->DownloadFile(name)), qPrintable(name));
        // Cleaning takes whole folders for the unpacking folder and the updater bundle, nested
        // content included.
        QVERIFY(!exists(fixture->DownloadFile("update")));
        QVERIFY(!exists(fixture->DownloadFile("tvl_au.app")));
        // A program bundle from an earlier update and the folder of other downloads survive, so
        // the cleaning must not turn into emptying the whole folder.
        QVERIFY(QFileInfo(fixture->DownloadFile("KV_TREVOLAN_V1300.app/Contents/x")).isFile());
        QVERIFY(QFileInfo(fixture->DownloadFile("TrevolanCycle/1801/XP11.zip")).isFile());
        QCOMPARE(engine.m_strDownloadDir, fixture->m_Program.filePath("downloads"));
    }

    void downloadFolderIsCreatedWhenMissing()
    {
        auto fixture = std::make_unique<SelfUpdateFixture>();
        QString why;
        QVERIFY2(fixture->Setup(&why), qPrintable(why));
        // Proves the starting point: without this check the test would pass even if the fixture
        // had made the folder itself.
        QVERIFY(!exists(fixture->DownloadFile(QString())));
        CTVLVersion engine;
        engine.Init("1.4.0.2");
        QVERIFY(QFileInfo(fixture->m_Program.filePath("downloads")).isDir());
    }

    // Source and target overlap on purpose: top.txt and a/b/deep.txt exist on both sides and must
    // be replaced, while keep.txt exists only in the target and must survive.
    void folderContentsAreMoved()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        const QString src = m_pFixture->m_WorkDir.path() + "/src";
        const QString dst = m_pFixture->m_WorkDir.path() + "/dst";
        const QString outside = m_pFixture->m_WorkDir.path() + "/outside";
        QVERIFY(SelfUpdateFixture::WriteFile(src + "/top.txt", "new top"));
        QVERIFY(SelfUpdateFixture::WriteFile(src + "/a/b/deep.txt", "new deep"));
        QVERIFY(SelfUpdateFixture::WriteFile(src + "/a/.hidden", "hidden"));
        QVERIFY(SelfUpdateFixture::WriteFile(dst + "/top.txt", "old top"));
        QVERIFY(SelfUpdateFixture::WriteFile(dst + "/a/b/deep.txt", "old deep"));
        QVERIFY(SelfUpdateFixture::WriteFile(dst + "/keep.txt", "kept"));
        QVERIFY(SelfUpdateFixture::WriteFile(outside + "/secret.txt", "user file"));
        // Two links lead out of the source, one to a folder and one to a file, and must not be
        // carried over. The next two stay inside: from src/a, b/deep.txt is src/a/b/deep.txt, and
        // from src/a/b, ../../top.txt is src/top.txt.
        QVERIFY(QFile::link(outside, src + "/linkdir"));
        QVERIFY(QFile::link(outside + "/secret.txt", src + "/a/linkfile"));
        QVERIFY(QFile::link("b/deep.txt", src + "/a/inside"));
        QVERIFY(QFile::link("../../top.txt", src + "/a/b/up"));

        QVERIFY(m_pEngine->moveDirCentents(src, dst));

        QCOMPARE(SelfUpdateFixture::ReadFile(dst + "/top.txt"), QByteArray("new top"));
        QCOMPARE(SelfUpdateFixture::ReadFile(dst + "/a/b/deep.txt"), QByteArray("new deep"));
        QCOMPARE(SelfUpdateFixture::ReadFile(dst + "/keep.txt"), QByteArray("kept"));
        QVERIFY(!exists(src + "/top.txt"));
        QVERIFY(!exists(src + "/a/b/deep.txt"));
        QVERIFY2(!exists(dst + "/a/.hidden"), "names beginning with a dot stay behind");
        QVERIFY2(!exists(dst + "/linkdir") && !exists(dst + "/a/linkfile"), "links out of src stay behind");
        // The link text arrives unchanged, so a relative link now resolves within the target:
        // dst/a/b/up leads to dst/top.txt and reads the new content, not the source's.
        QCOMPARE(CBundleTree::LinkTarget(dst + "/a/inside"), QString("b/deep.txt"));
        QCOMPARE(CBundleTree::LinkTarget(dst + "/a/b/up"), QString("../../top.txt"));
        QCOMPARE(SelfUpdateFixture::ReadFile(dst + "/a/b/up"), QByteArray("new top"));
        QCOMPARE(SelfUpdateFixture::ReadFile(outside + "/secret.txt"), QByteArray("user file"));
        // Files leave the source but its folders stay, so the caller has to remove the emptied
        // tree, as the next step does.
        QVERIFY(QFileInfo(src + "/a/b").isDir());

        // The source still holds linkdir, which leads to the outside folder. Removal must delete
        // the link and not descend through it, which the unharmed file below shows.
        QVERIFY(CTVLVersion::removeDir(src));
        QVERIFY(!exists(src));
        QCOMPARE(SelfUpdateFixture::ReadFile(outside + "/secret.txt"), QByteArray("user file"));
        // Removing a folder that is already gone counts as success, so cleanup code can call it
        // without checking first.
        QVERIFY(CTVLVersion::removeDir(src));
    }

    void downloadUnpackAndHandOver()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        ArchiveLayout layout;
        layout.bStaleExtraAtTop = true;
        // Left by an earlier unpacking: replaced by exactly what the archive holds.
        QVERIFY(SelfUpdateFixture::WriteFile(m_pFixture->DownloadFile("tvl_au.app/Contents/extra"), "old"));
        // The old tvl_au.app was planted after Init, since Init would have deleted it. What clears
        // it away is therefore the unpacking.
        QVERIFY2(Unpack("1500", layout, &why), qPrintable(why));

        const QString bundle = m_pEngine->GetNewTVLVersionInstFilePath();
        const QString updater = m_pEngine->GetUpdaterFilePath();
        QCOMPARE(bundle, m_pFixture->DownloadFile("KV_TREVOLAN_V1500.app"));
        QCOMPARE(updater, m_pFixture->DownloadFile("tvl_au.app"));
        QCOMPARE(SelfUpdateFixture::ReadFile(bundle + "/Contents/Resources/readme.txt"),
                 QByteArray("version 1500\n"));
        QVERIFY(QFileInfo(updater + "/Contents/MacOS/tvl_au").isFile());
        QVERIFY(!exists(updater + "/Contents/extra"));
        QVERIFY2(!exists(m_pFixture->DownloadFile("update")), "the unpacking folder is removed");
        QVERIFY2(!exists(m_pFixture->DownloadFile("KV_TREVOLAN_V1500_MAC")),
                 "nothing else of the archive stays");
        // The search has already deleted the downloaded version file, so one found here would have
        // come out of the archive.
        QVERIFY2(!exists(m_pFixture->DownloadFile("mac_version.txt")), "only the archive's folder is taken");
        QVERIFY(!exists(m_pFixture->DownloadFile(".hidden_note")));

        const int rc = SelfUpdateFixture::RunHandOver(m_pEngine.get());
        // 0 means the program was told to quit so that the updater can take over; the failure
        // tests expect kStillRunning instead.
        QCOMPARE(rc, 0);
        QVERIFY(m_pEngine->m_bHandedOver);
        // Both bundles are verified, the updater first. That order decides which bundle an error
        // message names when neither can be verified.
        QCOMPARE(m_pFixture->VerifierRecord(), (QStringList{updater, bundle}));
        // Polled rather than compared once, because the opener is a separate process and may write
        // its record after the hand-over has returned.
        QTRY_COMPARE_WITH_TIMEOUT(m_pFixture->OpenerRecord(), (QStringList{"1", updater}), kWaitMs);
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    // The last column is the bundle the error must name. The updater is checked first, so a
    // verifier or identity problem that affects both bundles names tvl_au.app; only a program
    // bundle with the wrong identity gets as far as the second check.
    void failedSignatureStartsNothing_data()
    {
        QTest::addColumn<QString>("programIdentity");
        QTest::addColumn<QString>("updaterIdentity");
        QTest::addColumn<QByteArray>("deploy");
        QTest::addColumn<QString>("failing");

        const QByteArray none;
        QTest::newRow("updater signed by another identity") << "Kestrova Test"
                                                            << "Someone Else" << none << "tvl_au.app";
        QTest::newRow("program signed by another identity")
            << "Someone Else"
            << "Kestrova Test" << none << "KV_TREVOLAN_V1500.app";
        QTest::newRow("updater not signed") << "Kestrova Test" << QString() << none << "tvl_au.app";
        QTest::newRow("no verifier") << "Kestrova Test"
                                     << "Kestrova Test" << QByteArray("SigningIdentity=Kestrova Test\n")
                                     << "tvl_au.app";
        QTest::newRow("no identity of our own")
            << "Kestrova Test"
            << "Kestrova Test" << QByteArray("SignatureVerifier=@verifier@\n") << "tvl_au.app";
        QTest::newRow("verifier crashes")
            << "Kestrova Test"
            << "Kestrova Test" << QByteArray("SignatureVerifier=@crash@\nSigningIdentity=Kestrova Test\n")
            << "tvl_au.app";
        QTest::newRow("verifier missing")
            << "Kestrova Test"
            << "Kestrova Test"
            << QByteArray("SignatureVerifier=/nonexistent/verify\nSigningIdentity=Kestrova Test\n")
            << "tvl_au.app";
    }

    void failedSignatureStartsNothing()
    {
        QFETCH(QString, programIdentity);
        QFETCH(QString, updaterIdentity);
        QFETCH(QByteArray, deploy);
        QFETCH(QString, failing);
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        ArchiveLayout layout;
        layout.strProgramIdentity = programIdentity;
        layout.strUpdaterIdentity = updaterIdentity;
        QVERIFY2(Unpack("1500", layout, &why), qPrintable(why));
        // The settings are replaced between unpacking and hand-over, so the hand-over has to work
        // with what they say then. Rows without settings of their own keep the fixture's working
        // ones and fail on the identities alone.
        if (!deploy.isEmpty()) {
            // The script kills itself with a signal, so it ends without an exit code. That must
            // count as a failed verification, just like a verifier that can't be started.
            const QString crash = m_pFixture->WriteTool("crashing-verifier", "#!/bin/sh\nkill -SEGV $$\n");
            // The tables can't hold these paths, because the fixture's folder is only known once
            // the test runs.
            deploy.replace("@verifier@", m_pFixture->VerifierPath().toUtf8());
            deploy.replace("@crash@", crash.toUtf8());
            QVERIFY(m_pFixture->WriteDeploy(deploy, false));
        }

        const int rc = SelfUpdateFixture::RunHandOver(m_pEngine.get());
        QCOMPARE(rc, int(SelfUpdateFixture::kStillRunning));
        QVERIFY(!m_pEngine->m_bHandedOver);
        QVERIFY2(!exists(m_pFixture->OpenerRecordPath()), "nothing is opened");
        // Exactly one box: the hand-over stops at the first bundle that fails instead of reporting
        // both.
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QString("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QVERIFY2(boxes.first().text.endsWith(m_pFixture->DownloadFile(failing)),
                 qPrintable(boxes.first().text));
    }

    void openerMissingKeepsRunning()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY2(Unpack("1500", ArchiveLayout(), &why), qPrintable(why));
        // Deleting the fixture's tool isn't enough, as the system may have one of the same name;
        // cutting the search path down hides that one too. Both come after unpacking, which may
        // need tools from the full path.
        QFile::remove(m_pFixture->m_ToolsDir.path() + "/" + CSystemOpener::ToolName());
        m_pFixture->UseOnlyToolsPath();

        const int rc = SelfUpdateFixture::RunHandOver(m_pEngine.get());
        QCOMPARE(rc, int(SelfUpdateFixture::kStillRunning));
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.endsWith(m_pEngine->GetUpdaterFilePath()));
    }

    void realBundleArrivesIntact()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        ArchiveLayout layout;
        layout.bFramework = true;
        QVERIFY2(Unpack("1500", layout, &why), qPrintable(why));
        QVERIFY(CMessageBox::Records().isEmpty());
        QVERIFY(!m_pEngine->m_bUnpackRefused);

        // The unpacked bundles are compared with the tree the archive was built from, so a lost
        // permission bit or a link turned into a copy shows up as a difference.
        const QString source = m_pFixture->ArchiveSource("1500");
        for (const QString bundle : {"KV_TREVOLAN_V1500.app", "tvl_au.app"}) {
            const QStringList expected = TreeListing(source + "/" + bundle);
            // Two empty listings would also be equal, so a wrong source path could make the
            // comparison pass without checking anything.
            QVERIFY(expected.size() > 3);
            QCOMPARE(TreeListing(m_pFixture->DownloadFile(bundle)), expected);
        }
        const QString framework =
            m_pFixture->DownloadFile("KV_TREVOLAN_V1500.app/Contents/Frameworks/QtCore.framework");
        QVERIFY(QFileInfo(framework + "/QtCore").isSymLink());
        // isExecutable() follows the link, so this needs both an intact link and a target that
        // kept its permission.
        QVERIFY2(QFileInfo(framework + "/QtCore").isExecutable(), "the link leads to the executable");
        QVERIFY(
            QFileInfo(m_pEngine->GetNewTVLVersionInstFilePath() + "/Contents/MacOS/Trevolan").isExecutable());
    }

    // A link counts as outside as soon as it leaves its own bundle. That includes the updater
    // bundle from the same archive, a target that doesn't exist, and a link that lies next to the
    // bundles instead of in one.
    void linkOutOfTheBundleRefusesTheUpdate_data()
    {
        QTest::addColumn<QString>("bundleLink");
        QTest::addColumn<QString>("topLink");
        QTest::newRow("absolute link in the bundle") << "@outside@" << QString();
        QTest::newRow("relative link out of the bundle") << "../../../../../user" << QString();
        QTest::newRow("relative link into the other bundle") << "../../../tvl_au.app/Contents" << QString();
        QTest::newRow("link to nothing") << "missing/file" << QString();
        QTest::newRow("link beside the bundles") << QString() << "@outside@";
    }

    void linkOutOfTheBundleRefusesTheUpdate()
    {
        QFETCH(QString, bundleLink);
        QFETCH(QString, topLink);
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        const QString outside = m_pFixture->m_WorkDir.path() + "/user";
        QVERIFY(SelfUpdateFixture::WriteFile(outside + "/document.txt", "mine"));
        ArchiveLayout layout;
        layout.bFramework = true;
        // The absolute target depends on the temporary folder, so the table carries a placeholder
        // that is filled in here.
        layout.strBundleLinkTarget = bundleLink.replace("@outside@", outside);
        layout.strSymlinkTarget = topLink.replace("@outside@", outside);
        // Succeeds although the update is refused: a refusal ends the unpacking with the usual
        // signal, and the difference lies in the flag and the message box.
        QVERIFY2(Unpack("1500", layout, &why), qPrintable(why));

        QVERIFY(m_pEngine->m_bUnpackRefused);
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QString("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QVERIFY2(boxes.first().text.startsWith("The program update was refused: it holds a link that points "
                                               "outside its bundle.\n"),
                 qPrintable(boxes.first().text));
        // Nothing of the update is in place, so nothing can be started; the user's files are untouched.
        QVERIFY(!exists(m_pEngine->GetNewTVLVersionInstFilePath()));
        QVERIFY(!exists(m_pEngine->GetUpdaterFilePath()));
        QVERIFY(!exists(m_pFixture->DownloadFile("update")));
        QVERIFY(!exists(m_pFixture->DownloadFile("outside")));
        QCOMPARE(SelfUpdateFixture::ReadFile(outside + "/document.txt"), QByteArray("mine"));
        QVERIFY(m_pFixture->VerifierRecord().isEmpty());
        QVERIFY(!exists(m_pFixture->OpenerRecordPath()));
    }

    void unpackFailureEndsTheUnpacking_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("archive is corrupt") << "corrupt";
        QTest::newRow("a flipped byte") << "flipped byte";
        QTest::newRow("two entries of one name") << "duplicate";
    }

    // The zip files are written entry by entry instead of through BuildArchive, which gives
    // control over names and bytes. The version file is correct in each row, so search and
    // download succeed and only the unpacking can fail.
    void unpackFailureEndsTheUnpacking()
    {
        QFETCH(QString, fault);
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        const QString served = m_pFixture->ServerFile("KV_TREVOLAN_V1500_MAC.zip");
        zipfixture::RawEntry program;
        program.name = "KV_TREVOLAN_V1500_MAC/KV_TREVOLAN_V1500.app/Contents/MacOS/Trevolan";
        program.data = "#!/bin/sh\necho new program, long enough to be damaged\n";
        if (fault == "corrupt") {
            // 4000 equal bytes hold no zip structure at all, so it is already opening the archive
            // that fails.
            QVERIFY(m_pFixture->WriteServerFile("KV_TREVOLAN_V1500_MAC.zip", QByteArray(4000, 'z')));
        } else if (fault == "duplicate") {
            // The same entry twice would make the result depend on which copy is written last, so
            // the archive must be turned down.
            QVERIFY(zipfixture::WriteRawZip(served, {program, program}));
        } else {
            QVERIFY(zipfixture::WriteRawZip(served, {program}));
            QFile file(served);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // One letter changes from l to L and the length stays the same, so the zip structure
            // remains readable and only the entry's checksum can reveal the damage.
            const int spot = int(bytes.indexOf("long enough"));
            bytes[spot] = 'L';
            // readAll() left the position at the end of the file; without the seek the damaged
            // copy would be appended instead of written over the original.
            QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        }
        QVERIFY(Search(false));
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        m_pEngine->DownloadNewTVLVersion();
        QVERIFY(downloaded.wait(kWaitMs));

        QSignalSpy unpacked(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        QVERIFY(m_pEngine->InstallTrevolan());
        QVERIFY(unpacked.wait(kWaitMs));
        // A second end would be on its way by now.
        testsupport::DeliverPostedEvents();
        QCOMPARE(unpacked.count(), 1);
        QVERIFY(!exists(m_pEngine->GetNewTVLVersionInstFilePath()));
        QVERIFY(!exists(m_pFixture->DownloadFile("update")));
        // Unlike a refused link, a damaged archive raises no message box here; the missing bundle
        // is the only sign.
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    void halfMovedUpdateIsNotLeftInPlace()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        QVERIFY(m_pFixture->BuildArchive("1500"));
        QVERIFY(Search(false));
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        m_pEngine->DownloadNewTVLVersion();
        QVERIFY(downloaded.wait(kWaitMs));

        QSignalSpy unpacked(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        QVERIFY(m_pEngine->InstallTrevolan());
        // Unpacked, its end not yet handled: a file now stands where a folder of the bundle goes.
        QVERIFY(m_pEngine->m_UnpackThread.wait(kWaitMs));
        const QString bundle = m_pEngine->GetNewTVLVersionInstFilePath();
        QVERIFY(QDir().mkpath(bundle));
        QVERIFY(SelfUpdateFixture::WriteFile(bundle + "/Contents", "in the way"));
        // This wait runs the event loop: the engine now handles the end, tries to move the bundles
        // and hits the file named Contents. It must still report an end.
        QVERIFY(unpacked.wait(kWaitMs));
        // A failed move takes back everything, the blocked bundle as well as the updater, so no
        // mix of old and new files can be started.
        QVERIFY(!exists(bundle));
        QVERIFY(!exists(m_pEngine->GetUpdaterFilePath()));
    }

    void missingArchiveOrUtilityBlocksUnpacking()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        // Only the search runs, so the engine knows the archive's name but the archive was never
        // downloaded.
        QVERIFY(Search(false));
        m_pFixture->UseOnlyToolsPath();

        QSignalSpy unpacked(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        QVERIFY(!m_pEngine->InstallTrevolan());
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QString("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        // Where the program unpacks by itself no tool is missing, however bare the path.
        const QString utility =
            CArchiveUtility::IsPresent() ? QString() : "\nMissing file " + CArchiveUtility::MissingPath();
        // One box lists everything that is missing, one line per file: always the archive, and the
        // unpacking utility too when the program depends on one.
        QCOMPARE(boxes.first().text, "Missing file " + m_pEngine->GetNewTVLVersionZipFilePath() + utility);
        // No end may follow a start that was refused; 200 ms is the time given to a signal that
        // must not come.
        QVERIFY(!unpacked.wait(200));
    }

    // The two columns exclude each other: -1 cuts nothing, and status 0 leaves the answer's status
    // alone. In the second row the transfer starts normally and breaks after 1000 bytes, so a
    // partial file has to be cleaned up.
    void failedArchiveDownloadIsAnError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("cutAfter");
        QTest::newRow("not found") << 404 << qint64(-1);
        QTest::newRow("connection cut") << 0 << qint64(1000);
    }

    void failedArchiveDownloadIsAnError()
    {
        QFETCH(int, status);
        QFETCH(qint64, cutAfter);
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        QVERIFY(m_pFixture->BuildArchive("1500"));
        QVERIFY(Search(false));
        VendorFault fault;
        fault.nStatus = status;
        fault.nCutAfterBytes = cutAfter;
        // The fault applies to the archive's name only and is set after the search, which must
        // succeed first.
        m_pFixture->SetServerFault("KV_TREVOLAN_V1500_MAC.zip", fault);

        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        QSignalSpy failed(m_pEngine.get(), &CTVLVersion::SignalDownloadError);
        m_pEngine->DownloadNewTVLVersion();
        QVERIFY(failed.wait(kWaitMs));
        QCOMPARE(downloaded.count(), 0);
        QVERIFY(!m_pEngine->m_strError.isEmpty());
        QVERIFY2(!exists(m_pEngine->GetNewTVLVersionZipFilePath()), "no part of a failed archive stays");
    }

    void stoppedDownloadIsAnError()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        QVERIFY(m_pFixture->BuildArchive("1500"));
        QVERIFY(Search(false));
        QVERIFY(m_pFixture->ServeSlowArchive("1500"));

        QSignalSpy percent(m_pEngine.get(), &CTVLVersion::SignalChangePercent);
        QSignalSpy failed(m_pEngine.get(), &CTVLVersion::SignalDownloadError);
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        m_pEngine->DownloadNewTVLVersion();
        // The first progress signal proves that the transfer is running, and the slow server keeps
        // it from finishing before the stop.
        QVERIFY(percent.wait(kWaitMs));
        m_pEngine->StopDownload();
        // The error may be emitted inside StopDownload() or later. Polling the count covers both,
        // whereas wait() would miss one that had already arrived.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
        QVERIFY(!m_pEngine->m_DownloadManager.isBusy());
        QVERIFY(m_pEngine->m_strError.contains("User abort"));
        QCOMPARE(downloaded.count(), 0);
        QVERIFY(!exists(m_pEngine->GetNewTVLVersionZipFilePath()));
    }

    void stoppedUnpackingReportsNothing()
    {
        QString why;
        QVERIFY2(Start("1.4.0.2", &why), qPrintable(why));
        QVERIFY(m_pFixture->WriteVersionFile("1500"));
        QVERIFY(m_pFixture->BuildArchive("1500"));
        QVERIFY(Search(false));
        QSignalSpy downloaded(m_pEngine.get(), &CTVLVersion::SignalNewTVLVersionDownloaded);
        m_pEngine->DownloadNewTVLVersion();
        QVERIFY(downloaded.wait(kWaitMs));
        // The unpacking is held inside its first entry until it is stopped.
        UnpackHold hold(m_pEngine->m_UnpackThread);

        QSignalSpy unpacked(m_pEngine.get(), &CTVLVersion::SignalUnzipNewVersionFinished);
        QVERIFY(m_pEngine->InstallTrevolan());
        // Stopping makes sense only once the thread is really inside an entry; earlier, the test
        // could pass without interrupting anything.
        QTRY_VERIFY_WITH_TIMEOUT(hold.IsHolding(), kWaitMs);
        m_pEngine->StopInstall();
        QVERIFY(!m_pEngine->m_bUnpacking);
        // StopInstall() returns only after the thread has ended, so nothing writes to the folders
        // any more when the checks below look at them.
        QVERIFY(m_pEngine->m_UnpackThread.isFinished());
        // Its end is delivered and reports nothing.
        testsupport::DeliverPostedEvents();
        QCOMPARE(unpacked.count(), 0);
        QVERIFY(!exists(m_pEngine->GetNewTVLVersionInstFilePath()));
        // Nothing half unpacked is left behind.
        QVERIFY(!exists(CFolderLayout::ProgramUpdateFolder()));
    }
};

// Supplies a QCoreApplication, whose event loop the network transfers, queued signals and spies
// depend on, and needs no display. The generated moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TVLVersion)
#include "tst_tvlversion.moc"
