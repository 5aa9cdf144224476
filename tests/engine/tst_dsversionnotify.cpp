/*
 * Drives CDSVersion through its e-mail notification request against a local VendorServer and
 * compares both ends: the request as received, and the flag, message box and log left behind. Each
 * test gets a fresh folder, server and engine from init(), with the engine's settings written to
 * the ini file before it is created. The tests then go through notify(), which sends the wish and
 * waits for the ready signal. Replies and faults must be set on the server before that call. Cases
 * cover address encoding, reply parsing, an HTTP error and a request made during another transfer.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/CDeployConfig.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"

namespace {
// The part after the colon is repeated as a literal in the log check of requestAsReceived();
// change both together, or that check passes without testing anything.
const QByteArray kCredentials = "kestrovau:Pa55w0rd";
const QString kToken = "4711";
const QString kScriptPath = "/registration/tvl_nl.php";
// Upper limit, not a delay: waiting ends as soon as the signal arrives.
const int kWaitMs = 20000;
} // namespace

// The new-version e-mail notification against the vendor stand-in: the request as the server receives
// it, and the handling of its reply.
class tst_DSVersionNotify : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every data row too, so request lists and flags
    // never carry over from one row to the next.
    void init();
    void cleanup();

    void requestAsReceived_data();
    void requestAsReceived();
    void reply_data();
    void reply();
    void failedTransferIsAFailure();
    void busyEngineDoesNotAbandonItsTransfer();

private:
    // Sends the wish and waits for SignalTVLNLReady; false when it did not come once.
    bool notify(const QString& email, bool enable);
    QString baseUrl() const { return m_pServer->baseUrl().toString(); }

    std::unique_ptr<TestProgramFolder> m_pFolder;
    std::unique_ptr<VendorServer> m_pServer;
    std::unique_ptr<CDSVersion> m_pEngine;
};

void tst_DSVersionNotify::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    m_pServer = std::make_unique<VendorServer>();
    QVERIFY2(m_pServer->listen(), qPrintable(m_pServer->errorString()));
    m_pServer->setCredentials(kCredentials);
    m_pServer->setNotifyToken(kToken);

    // This object lives until init() returns, so without the explicit sync() the values might not
    // be on disk yet when the engine is set up below.
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue("DataServerBaseUrl", baseUrl());
    ini.setValue("ServerCredentials", QString::fromLatin1(kCredentials));
    ini.setValue("NotifyRequestToken", kToken);
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);

    CMessageBox::SetRecording(true);
    m_pEngine = std::make_unique<CDSVersion>();
    m_pEngine->Init("test");
}

void tst_DSVersionNotify::cleanup()
{
    // Reverse order of init(). Without these resets, the next init() would replace folder and
    // server while the old engine still existed.
    m_pEngine.reset();
    m_pServer.reset();
    m_pFolder.reset();
    CMessageBox::SetRecording(false);
}

bool tst_DSVersionNotify::notify(const QString& email, bool enable)
{
    // The spy must exist before the call, so that a signal emitted inside
    // ChangeEmailNotification() is counted.
    QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalTVLNLReady);
    if (!m_pEngine->ChangeEmailNotification(email, enable))
        return false;
    // wait() reacts only to a new emission; calling it after the signal has come would use up the
    // whole timeout.
    if (ready.isEmpty())
        ready.wait(kWaitMs);
    // Rejects a timeout (0) as well as a doubled signal (2), which is why the result of wait() can
    // be ignored.
    return ready.count() == 1;
}

void tst_DSVersionNotify::requestAsReceived_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("encoded"); // sEmail as the body carries it
    QTest::newRow("plain") << "pilot@example.com"
                           << "pilot%40example.com";
    // A bare plus decodes to a space in form data, so it has to travel as %2B.
    QTest::newRow("at and plus") << "first.last+nav@example.com"
                                 << "first.last%2Bnav%40example.com";
    // Only the @ is escaped here; the letters outside ASCII are expected as raw UTF-8 bytes.
    QTest::newRow("non-ASCII letters")
        << QString::fromUtf8("jörg.müller@exämple.de") << QString::fromUtf8("jörg.müller%40exämple.de");
    // Unescaped, & and = would split the field. The percent sign must be escaped exactly once: c%d
    // becomes c%25d, while a second pass would turn %26 into %2526.
    QTest::newRow("form delimiters") << "a&b=c%d#e@x.org"
                                     << "a%26b%3Dc%25d%23e%40x.org";
}

void tst_DSVersionNotify::requestAsReceived()
{
    QFETCH(QString, email);
    QFETCH(QString, encoded);

    QVERIFY(notify(email, true));

    const QList<VendorRequest> requests = m_pServer->requests();
    QCOMPARE(requests.size(), 1);
    const VendorRequest& request = requests.at(0);
    QCOMPARE(request.baMethod, QByteArray("POST"));
    QCOMPARE(request.baTarget, kScriptPath.toUtf8()); // the request URL carries no query
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded;charset=UTF-8"));
    QCOMPARE(request.header("Authorization"), "Basic " + kCredentials.toBase64());
    // The body is the complete URL with its query, not just the form fields: base URL, then
    // /registration/tvl_nl.php?sPath=4711&sEmail=pilot%40example.com&sNews=1 for the first row.
    const QString body = baseUrl() + kScriptPath + "?sPath=" + kToken + "&sEmail=" + encoded + "&sNews=1";
    QCOMPARE(request.baBody, body.toUtf8());

    // The server decodes the address intact and keeps the subscription.
    QCOMPARE(m_pServer->subscriptions().value(email, false), true);
    // A single entry shows that the address was not also stored under a second, mangled key.
    QCOMPARE(m_pServer->subscriptions().size(), 1);
    QVERIFY(m_pEngine->m_bEmailNotification);
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, KvAtom::translate("Info"));
    QCOMPARE(boxes.at(0).text,
             KvAtom::translate("Login / Logout") + " " + KvAtom::translate("successful") + ".");
    QCOMPARE(boxes.at(0).icon, QMessageBox::NoIcon);

    // Withdrawing the wish sends "0" and the setting follows the server's answer.
    QVERIFY(notify(email, false));
    QCOMPARE(m_pServer->requests().size(), 2);
    QVERIFY(m_pServer->requests().at(1).baBody.endsWith("&sNews=0"));
    // The default is the opposite of the expected value, so a missing entry fails instead of
    // passing as unsubscribed.
    QCOMPARE(m_pServer->subscriptions().value(email, true), false);
    QVERIFY(!m_pEngine->m_bEmailNotification);
    const QByteArray log = m_pFolder->read("log/log_dsupdate.txt");
    QVERIFY(!log.contains("Pa55w0rd"));
    // The address is written masked, and what the box told the user is there too.
    QVERIFY2(!log.contains(email.toUtf8()) && log.contains("news=0 " + email.left(1).toUtf8() + "***@"),
             log.constData());
    QVERIFY(log.contains(("#SHOWN " + boxes.at(0).text).toLatin1()));
}

void tst_DSVersionNotify::reply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("flagBefore");
    // The two results are separate: success depends on the value before </actRet>, the flag on the
    // one before </sNews>. In the rows that fail, flagAfter equals flagBefore.
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("flagAfter");

    QTest::newRow("six lines, subscribed")
        << QByteArray("<actRet>\n1\n</actRet>\n<sNews>\n1\n</sNews>\n") << false << true << true;
    // The opening tags are optional; a value is recognised by the closing tag on the line after
    // it.
    QTest::newRow("four lines, unsubscribed")
        << QByteArray("1\n</actRet>\n0\n</sNews>\n") << true << true << false;
    QTest::newRow("CR LF and blanks")
        << QByteArray(" 1 \r\n </actRet> \r\n 1\r\n</sNews>\r\n") << false << true << true;
    // Success without an sNews value counts as unsubscribed, so the flag drops from true to false.
    QTest::newRow("accepted without sNews") << QByteArray("1\n</actRet>\n") << true << true << false;
    // The sNews value of 1 must be ignored once actRet is 0.
    QTest::newRow("refused") << QByteArray("0\n</actRet>\n1\n</sNews>\n") << false << false << false;
    QTest::newRow("no tags") << QByteArray("Thank you!\n") << true << false << true;
    QTest::newRow("empty reply") << QByteArray("") << true << false << true;
    // No line precedes the tag, so there is no value to read and the reply counts as failed.
    QTest::newRow("closing tag on the first line only")
        << QByteArray("</actRet>\n") << false << false << false;
    QTest::newRow("actRet 01 reads as 1")
        << QByteArray("01\n</actRet>\n1\n</sNews>\n") << false << true << true;
}

void tst_DSVersionNotify::reply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, flagBefore);
    QFETCH(bool, success);
    QFETCH(bool, flagAfter);

    m_pServer->setNotifyReply(reply);
    m_pEngine->m_bEmailNotification = flagBefore;
    // Every row asks for true, yet "four lines, unsubscribed" ends with false: the reply decides,
    // not the wish. The ready signal is expected for failed replies as well.
    QVERIFY(notify("pilot@example.com", true));
    QCOMPARE(m_pEngine->m_bEmailNotification, flagAfter);

    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    const QString outcome = KvAtom::translate(success ? "successful" : "failed");
    QCOMPARE(boxes.at(0).text, KvAtom::translate("Login / Logout") + " " + outcome + ".");
    QCOMPARE(boxes.at(0).icon, success ? QMessageBox::NoIcon : QMessageBox::Critical);
    const QByteArray log = m_pFolder->read("log/log_dsupdate.txt");
    QVERIFY(log.contains(success ? "TVL_EMAIL_SUCCESS" : "TVL_EMAIL_FAILED"));
}

void tst_DSVersionNotify::failedTransferIsAFailure()
{
    VendorFault status;
    status.nStatus = 500;
    m_pServer->setFault(kScriptPath, status);
    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    QVERIFY(notify("pilot@example.com", false));
    QCOMPARE(errors.count(), 1);
    // The wish was false, so a failed withdrawal must leave the flag set. The test relies on it
    // being true after init().
    QVERIFY(m_pEngine->m_bEmailNotification);
    const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
    QCOMPARE(boxes.at(0).text, KvAtom::translate("Login / Logout") + " " + KvAtom::translate("failed") + ".");
    QVERIFY(!QFile::exists(m_pEngine->m_strDownloadDir + "/tvl_nl.php"));
}

void tst_DSVersionNotify::busyEngineDoesNotAbandonItsTransfer()
{
    // A slow version list keeps the engine's transfer running while the user applies the wish.
    QTemporaryDir root;
    QVERIFY2(root.isValid(), qPrintable(root.errorString()));
    QVERIFY(QDir(root.path()).mkpath("trevolan"));
    QFile list(root.path() + "/trevolan/versionList.txt");
    QVERIFY(list.open(QIODevice::WriteOnly));
    // 61440 blanks plus 6 bytes make 16 chunks of at most 4096 bytes, roughly 0.3 s at 20 ms each.
    // The version stands at the very end, so only a complete transfer yields 1802.
    list.write(QByteArray(60 * 1024, ' ') + "\n1802\n");
    list.close();
    m_pServer->setRoot(root.path());
    VendorFault slow;
    slow.nChunkDelayMs = 20;
    slow.nChunkBytes = 4096;
    m_pServer->setFault("/trevolan/versionList.txt", slow);

    QSignalSpy finished(m_pEngine.get(), &CDSVersion::SignalCheckHighVersionFinished);
    m_pEngine->SearchForNewVersion(true);
    // Proves the overlap; without a running transfer the rest would test nothing.
    QVERIFY(m_pEngine->m_DownloadManager.isBusy());
    QVERIFY(notify("pilot@example.com", true));
    QCOMPARE(CMessageBox::TakeRecords().size(), 1);
    QVERIFY(m_pEngine->m_bEmailNotification);

    // Only an emission from here on counts, so the list must outlast notify(). Keep its size and
    // delay large enough for that.
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(m_pEngine->m_strServerVersion, QString("1802"));
    // The wish ended with its signal and one box, but no request for the script may have reached
    // the server.
    for (const VendorRequest& request : m_pServer->requests())
        QVERIFY(request.strPath != kScriptPath);
}

// Runs without a GUI application object, so real message boxes could not be shown; the tests
// depend on the recording switched on in init().
QTEST_GUILESS_MAIN(tst_DSVersionNotify)
#include "tst_dsversionnotify.moc"
