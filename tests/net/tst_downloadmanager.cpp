/*
 * Exercises DownloadManager over real local connections, with a VendorServer as the other end.
 * Each test gets a new application folder, server root and server from init, which also writes the
 * server's address and credential into the deploy ini. The usual path runs through download(): it
 * reads address and credential back from that ini, starts one transfer, waits for SignalFinished
 * and unpacks it into a Finished. The tests then compare that report with the files on disk, the
 * requests the server recorded and the log. Faults, ini changes and leftover part files have to be
 * in place before the transfer starts, because they decide how it runs.
 */
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

#include <QTcpServer>

#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "net/CTransferRate.h"
#include "net/DownloadManager.h"
#include "net/TextProgressBar.h"
#include "tests/support/VendorServer.h"

namespace {
// User and password joined by a colon, the form that Basic authentication encodes as a whole in
// base64. logHoldsNoSecret also lists the two halves as literals, so a change here has to be made
// there too.
const QByteArray kCredentials = "kestrovau:Pa55w0rd";
// Several tests spell out the last segment as the saved name, so renaming the archive means
// changing those literals as well.
const QString kArchivePath = "/trevolan/1801/XP11.zip";
const QString kListPath = "/trevolan/versionList.txt";
// An upper limit and not a delay: the waits return as soon as the signal or condition comes.
const int kWaitMs = 15000;

// One SignalFinished, unpacked.
struct Finished
{
    // The path of the requested URL in decoded form, so %20 shows up here as a blank.
    QString strUrlPath;
    // The target path, filled in even if no file stands there, as after a 404 or a transfer kept
    // in memory. It is empty after a user abort.
    QString strSaved;
    // Empty on success, also when the first attempt failed and the retry went through.
    QStringList errors;
    // The body in memory. For a saved file larger than st_nMaxFileOutputBytes it is empty,
    // although the file is complete.
    QByteArray baOutput;
};

// Relies on the argument order of SignalFinished. The index has to be below spy.count(), and index
// 0 is the earliest report.
Finished finishedAt(const QSignalSpy& spy, int index)
{
    const QList<QVariant> args = spy.at(index);
    return {args.at(0).toString(), args.at(1).toString(), args.at(2).toStringList(),
            args.at(3).toByteArray()};
}

// Byte i is i * 31 + seed cut to 8 bits, so seed 7 gives 7, 38, 69 and so on. As 31 is odd, the
// sequence repeats only after 256 bytes. A body joined at a wrong offset therefore shows up unless
// the shift is a multiple of 256: restarting at 0 after 30000 bytes is off by 48 positions.
QByteArray patternBytes(int size, char seed)
{
    // The memory may start with arbitrary content because the loop writes each byte before the
    // array is returned.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xff);
    return data;
}

// A file that is missing, unreadable or empty gives the same empty array. Where the difference
// matters, tests check QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
} // namespace

// Qt Test runs the private slots as tests, except init, cleanup and those ending in _data, which
// supply the rows for the test of the same name. init and cleanup surround each row, not just each
// test, so no row inherits files, requests or log lines from the one before. A new test has to be
// declared among the slots to be run.
class tst_DownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesBodyToFile();
    void keepsBodyInMemoryOnly();
    void savePathRule_data();
    void savePathRule();
    void deletesExistingFileBeforeRequest_data();
    void deletesExistingFileBeforeRequest();
    void sendsFormPostWithBasicHeader_data();
    void sendsFormPostWithBasicHeader();
    void failuresAreRetriedOnceAndReported_data();
    void failuresAreRetriedOnceAndReported();
    void httpsFailureRetryScheme_data();
    void httpsFailureRetryScheme();
    void saveFileThatCannotBeOpenedEndsAtOnce();
    void failedWriteIsReported();
    void userAbortKeepsPartialFile();
    void stopWhileIdleReportsNothing();
    void abandonedTransferNeverReports();
    void receiverMayStartNextTransferFromSignal();
    void unknownLengthKeepsLastPercent();
    void savedBodyOutputIsBounded();
    void logHoldsNoSecret();
    void notificationScriptAnswers_data();
    void notificationScriptAnswers();
    void progressBarPercent();
    void resumesPartLeftBefore_data();
    void resumesPartLeftBefore();
    void stallFailsTheTransfer_data();
    void stallFailsTheTransfer();
    void redirectIsAFailure_data();
    void redirectIsAFailure();
    void progressCountsTheWholeFile();
    void transferRatePacesReports_data();
    void transferRatePacesReports();

private:
    // The helpers below use QVERIFY and QCOMPARE, which on failure mark the test as failed but
    // return from the helper alone. The calling test carries on after that.
    void writeDeployIni(const QString& baseUrl, const QByteArray& credentials);
    void setDeployValue(const QString& key, const QString& value);
    void addFile(const QString& requestPath, const QByteArray& content);
    Finished download(DownloadManager& manager, const QString& path, bool saveToFile,
                      const QByteArray& body = QByteArray());
    QUrl dataUrl(const QString& path) const;
    QString downloadDir() const { return m_pAppDir->path() + "/downloads"; }

    std::unique_ptr<QTemporaryDir> m_pAppDir;
    std::unique_ptr<QTemporaryDir> m_pServerRoot;
    std::unique_ptr<VendorServer> m_pServer;
    // The content served under kArchivePath, kept for comparing with what was saved.
    QByteArray m_baArchive;
};

// Builds the world for one data row. The application path is switched to the new folder before the
// ini is written, and the log read by some tests lies under it too, which is why they can count
// log lines from zero.
void tst_DownloadManager::init()
{
    m_pAppDir = std::make_unique<QTemporaryDir>();
    m_pServerRoot = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pAppDir->isValid(), qPrintable(m_pAppDir->errorString()));
    QVERIFY2(m_pServerRoot->isValid(), qPrintable(m_pServerRoot->errorString()));
    Application::st_strAppPath = m_pAppDir->path();
    QVERIFY(QDir(m_pAppDir->path()).mkpath("bin"));
    QVERIFY(QDir(m_pAppDir->path()).mkpath("downloads"));

    m_pServer = std::make_unique<VendorServer>();
    QVERIFY2(m_pServer->listen(), qPrintable(m_pServer->errorString()));
    m_pServer->setRoot(m_pServerRoot->path());
    // The server demands the same credential that the ini hands to the client below. Tests that
    // want a 401 change one side alone.
    m_pServer->setCredentials(kCredentials);
    writeDeployIni(m_pServer->baseUrl().toString(), kCredentials);

    // Exactly 100000 bytes, so 1000 bytes are one percent. The ranges and sizes in the resume rows
    // are written out for this length and have to follow if it changes.
    m_baArchive = patternBytes(100 * 1000, 7);
    addFile(kArchivePath, m_baArchive);
    addFile(kListPath, "Revision: 2\n1801\n");
    // This is a static member, so it outlives each manager. Without the reset, an error from an
    // earlier test would still be there when savesBodyToFile expects 0.
    DownloadManager::stLastError = 0;
}

// The server goes first, while the folder it serves from still exists. Resetting the two
// QTemporaryDir objects also deletes their folders from disk.
void tst_DownloadManager::cleanup()
{
    m_pServer.reset();
    m_pServerRoot.reset();
    m_pAppDir.reset();
}

// Sets address and credential together. Tests call it again to point the client elsewhere or to
// give it a credential the server refuses; an empty baseUrl plays an installation without an
// address.
void tst_DownloadManager::writeDeployIni(const QString& baseUrl, const QByteArray& credentials)
{
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue("DataServerBaseUrl", baseUrl);
    ini.setValue("ServerCredentials", QString::fromLatin1(credentials));
    // Writes to disk now. The destructor would do it as well, but then there would be no object
    // left to ask for the status.
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

// Changes one key and leaves the others in the ini as they are, so it can follow writeDeployIni.
void tst_DownloadManager::setDeployValue(const QString& key, const QString& value)
{
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue(key, value);
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

// Puts a file where the server finds it. requestPath brings its own leading slash and is given
// decoded, with a blank and not %20. Missing folders are created and an existing file is replaced;
// the QFile closes on return, which writes out the content before a request can ask for it.
void tst_DownloadManager::addFile(const QString& requestPath, const QByteArray& content)
{
    const QString path = m_pServerRoot->path() + requestPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Takes the base from the deploy ini and not from the server, so a test redirects its transfers by
// rewriting the ini. With an empty base only the path remains, a URL without a scheme.
QUrl tst_DownloadManager::dataUrl(const QString& path) const
{
    return QUrl(CDeployConfig::DataServerBaseUrl() + path);
}

// Runs one transfer with the deployed credential, as the engines do, and waits for its end.
Finished tst_DownloadManager::download(DownloadManager& manager, const QString& path, bool saveToFile,
                                       const QByteArray& body)
{
    // The spy has to be connected before the transfer starts, because some failures are reported
    // from within DownloadFile itself.
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    // Set anew for each transfer, since the manager clears the credential and the form body when
    // one ends.
    manager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    manager.m_baPostData = body;
    manager.DownloadFile(dataUrl(path), saveToFile, downloadDir());
    // wait() looks for a further emission. If the report came during DownloadFile, waiting here
    // would sit out the full 15 seconds.
    if (finished.isEmpty())
        finished.wait(kWaitMs);
    // Zero means the time ran out; more than one means that a single transfer reported twice.
    if (finished.count() != 1) {
        qWarning("expected one SignalFinished, got %d", int(finished.count()));
        return Finished();
    }
    return finishedAt(finished, 0);
}

// The plain good case: one request, and the body both in the file and in the report.
void tst_DownloadManager::savesBodyToFile()
{
    DownloadManager manager;
    const Finished result = download(manager, kArchivePath, true);

    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.strUrlPath, kArchivePath);
    QCOMPARE(result.strSaved, downloadDir() + "/XP11.zip");
    QCOMPARE(readAll(result.strSaved), m_baArchive);
    // Holds as long as the archive is no longer than st_nMaxFileOutputBytes.
    QCOMPARE(result.baOutput, m_baArchive);
    QCOMPARE(DownloadManager::stLastError, 0);
    // Credential and form body serve one transfer each. Left in place, they would go along with
    // the next request.
    QVERIFY(manager.m_baCredentials.isEmpty());
    QVERIFY(manager.m_baPostData.isEmpty());
    QVERIFY(!manager.isBusy());
    QCOMPARE(m_pServer->requests().size(), 1);
}

void tst_DownloadManager::keepsBodyInMemoryOnly()
{
    DownloadManager manager;
    const Finished result = download(manager, kListPath, false);

    QCOMPARE(result.errors, QStringList());
    // The report names the path the file would have had, although nothing was written there.
    QCOMPARE(result.strSaved, downloadDir() + "/versionList.txt");
    QCOMPARE(result.baOutput, QByteArray("Revision: 2\n1801\n"));
    QVERIFY(!QFile::exists(result.strSaved));
}

// The column served stands for two outcomes at once: the transfer succeeds, and a file exists
// under the saved name.
void tst_DownloadManager::savePathRule_data()
{
    QTest::addColumn<QString>("requestPath");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<bool>("served");

    QTest::newRow("file name of the path") << kArchivePath << "XP11.zip" << true;
    // A folder is not served (404): the name is given all the same, but no file stands under it.
    QTest::newRow("path ending in a slash") << "/trevolan/1801/"
                                            << "download" << false;
    // The request carries %20, while the name on disk and in the report has a real blank.
    QTest::newRow("encoded blank decoded") << "/trevolan/1801/My%20Set.zip"
                                           << "My Set.zip" << true;
}

void tst_DownloadManager::savePathRule()
{
    QFETCH(QString, requestPath);
    QFETCH(QString, savedName);
    QFETCH(bool, served);
    addFile("/trevolan/1801/My Set.zip", "set");

    DownloadManager manager;
    const Finished result = download(manager, requestPath, true);

    QCOMPARE(result.strSaved, downloadDir() + "/" + savedName);
    QCOMPARE(result.errors.isEmpty(), served);
    QCOMPARE(QFile::exists(result.strSaved), served);
    // Checked in the failing row too: the 404 must not leave an error page behind in a part file.
    QVERIFY(!QFile::exists(result.strSaved + DownloadManager::st_strPartSuffix));
    QCOMPARE(result.strUrlPath, QUrl(requestPath).path(QUrl::FullyDecoded));
}

void tst_DownloadManager::deletesExistingFileBeforeRequest_data()
{
    QTest::addColumn<bool>("saveToFile");
    QTest::newRow("saved to file") << true;
    QTest::newRow("kept in memory") << false;
}

// Plants an old file under the final name and looks at the disk at the moment the server answers.
void tst_DownloadManager::deletesExistingFileBeforeRequest()
{
    QFETCH(bool, saveToFile);
    const QString savePath = downloadDir() + "/versionList.txt";
    {
        // The inner scope closes the old file, so its longer content is on disk before the
        // transfer begins. Had it been overwritten in place, its tail would show behind the
        // shorter new list.
        QFile old(savePath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer version list\n1712\n1712\n1712\n");
    }
    // When the request arrives, the old file must already be gone; a saved body arrives in the part
    // file, and nothing stands under the final name until it is whole.
    bool bFinalAtRequest = true;
    // The start values, true above and false here, are the wrong ones for a saved body. If the
    // handler did not run, the checks below would fail instead of passing by accident.
    bool bPartAtRequest = false;
    connect(m_pServer.get(), &VendorServer::SignalRequestAnswered, this, [&] {
        bFinalAtRequest = QFile::exists(savePath);
        bPartAtRequest = QFile::exists(savePath + DownloadManager::st_strPartSuffix);
    });

    DownloadManager manager;
    const Finished result = download(manager, kListPath, saveToFile);

    QCOMPARE(result.errors, QStringList());
    QVERIFY(!bFinalAtRequest);
    // For a saved body the part file is already open when the request is answered; kept in memory,
    // no part file is made.
    QCOMPARE(bPartAtRequest, saveToFile);
    QVERIFY(!QFile::exists(savePath + DownloadManager::st_strPartSuffix));
    if (saveToFile)
        QCOMPARE(readAll(savePath), QByteArray("Revision: 2\n1801\n"));
    else
        QVERIFY(!QFile::exists(savePath));
}

// The third column is a whole header line including its line end, so that extra characters after
// the credential are noticed.
void tst_DownloadManager::sendsFormPostWithBasicHeader_data()
{
    QTest::addColumn<QByteArray>("credentials");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headerLine");

    QTest::newRow("deployed credential, empty body")
        << kCredentials << QByteArray()
        << QByteArray("Authorization: Basic " + kCredentials.toBase64() + "\r\n");
    // Server and client both have an empty credential here. The header is still sent, as the word
    // Basic, one blank and nothing more.
    QTest::newRow("empty credential sends Basic and a blank")
        << QByteArray() << QByteArray("http://x/registration/tvl_nl.php?sPath=1&sEmail=a%40b.de&sNews=1")
        << QByteArray("Authorization: Basic \r\n");
    // Mixes an escaped character with the two raw bytes of another one. Both have to arrive
    // exactly as given, neither encoded again nor decoded.
    QTest::newRow("form body with UTF-8")
        << kCredentials << QByteArray("a=1&b=%C3%BC&c=\xc3\xa4")
        << QByteArray("Authorization: Basic " + kCredentials.toBase64() + "\r\n");
}

// Sends one POST and compares what the server received, byte for byte where it matters.
void tst_DownloadManager::sendsFormPostWithBasicHeader()
{
    QFETCH(QByteArray, credentials);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headerLine);
    // Both ends have to change together: the server gets the credential directly, while download()
    // reads it from the ini.
    m_pServer->setCredentials(credentials);
    writeDeployIni(m_pServer->baseUrl().toString(), credentials);

    DownloadManager manager;
    const Finished result = download(manager, kListPath, true, body);
    QCOMPARE(result.errors, QStringList());

    QCOMPARE(m_pServer->requests().size(), 1);
    const VendorRequest request = m_pServer->requests().first();
    QCOMPARE(request.baMethod, QByteArray("POST"));
    QCOMPARE(request.strPath, kListPath);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded;charset=UTF-8"));
    QCOMPARE(request.baBody, body);
    // An empty body still announces a length, namely 0.
    QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
    // Searches the raw header text. The line break put in front lets a header on the first line
    // match as well, and it ties the match to the start of a line.
    QVERIFY2(("\r\n" + request.baRawHeaders).contains("\r\n" + headerLine), request.baRawHeaders.constData());
}

// In these rows faultStatus 0 and cutAfter -1 mean no such fault. faultTimes -1 applies the fault
// to each request, 1 to the first alone, which lets the retry succeed. expectedRequests counts
// what reaches the server, so it is 0 where no connection comes about.
void tst_DownloadManager::failuresAreRetriedOnceAndReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wrongCredential");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<int>("faultStatus");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<int>("faultTimes");
    QTest::addColumn<bool>("expectSuccess");
    QTest::addColumn<int>("expectedError");
    QTest::addColumn<int>("expectedRequests");

    QTest::newRow("401 wrong credential") << kArchivePath << true << false << 0 << qint64(-1) << -1 << false
                                          << int(QNetworkReply::AuthenticationRequiredError) << 2;
    QTest::newRow("404 missing archive") << "/trevolan/1801/none.zip" << false << false << 0 << qint64(-1)
                                         << -1 << false << int(QNetworkReply::ContentNotFoundError) << 2;
    QTest::newRow("500 server error") << kArchivePath << false << false << 500 << qint64(-1) << -1 << false
                                      << int(QNetworkReply::InternalServerError) << 2;
    // The cut counts in bytes of the file. The first answer ends after 40000 bytes; the retry asks
    // from byte 40000 on and gets nothing, so the part stays at 40000.
    QTest::newRow("cut mid-body") << kArchivePath << false << false << 0 << qint64(40000) << -1 << false
                                  << int(QNetworkReply::RemoteHostClosedError) << 2;
    QTest::newRow("server down") << kArchivePath << false << true << 0 << qint64(-1) << -1 << false
                                 << int(QNetworkReply::ConnectionRefusedError) << 0;
    QTest::newRow("no server address deployed") << kArchivePath << false << true << 0 << qint64(-1) << -1
                                                << false << int(QNetworkReply::ProtocolUnknownError) << 0;
    QTest::newRow("500 once, retry succeeds") << kArchivePath << false << false << 500 << qint64(-1) << 1
                                              << true << int(QNetworkReply::InternalServerError) << 2;
    // The first answer brings 1000 bytes and the retry the remaining 99000. The expected error is
    // still that of the first attempt.
    QTest::newRow("cut once, retry succeeds") << kArchivePath << false << false << 0 << qint64(1000) << 1
                                              << true << int(QNetworkReply::RemoteHostClosedError) << 2;
}

// Runs one failing transfer per row and checks four things together: the report, the number of
// attempts, what stays on disk and which range the retry asked for.
void tst_DownloadManager::failuresAreRetriedOnceAndReported()
{
    QFETCH(QString, path);
    QFETCH(bool, wrongCredential);
    QFETCH(bool, serverDown);
    QFETCH(int, faultStatus);
    QFETCH(qint64, cutAfter);
    QFETCH(int, faultTimes);
    QFETCH(bool, expectSuccess);
    QFETCH(int, expectedError);
    QFETCH(int, expectedRequests);

    // Only the client's side changes; the server keeps the credential from init and answers 401.
    if (wrongCredential)
        writeDeployIni(m_pServer->baseUrl().toString(), "kestrovau:wrongpw1");
    // Two rows share this flag, and the start of the row's name decides between them. Renaming the
    // row for the missing address would turn it into a second closed-port case.
    if (serverDown) {
        // A fresh installation has no address at all; otherwise the port is closed.
        const bool noAddress = QByteArray(QTest::currentDataTag()).startsWith("no server");
        const QString url = noAddress ? QString() : m_pServer->baseUrl().toString();
        m_pServer->close();
        writeDeployIni(url, kCredentials);
    }
    VendorFault fault;
    fault.nStatus = faultStatus;
    fault.nCutAfterBytes = cutAfter;
    fault.nTimes = faultTimes;
    if (faultStatus != 0 || cutAfter >= 0)
        m_pServer->setFault(path, fault);

    DownloadManager manager;
    const Finished result = download(manager, path, true);
    const QString savePath = downloadDir() + "/" + QFileInfo(path).fileName();

    const QString partPath = savePath + DownloadManager::st_strPartSuffix;
    QCOMPARE(result.strSaved, savePath);
    // A successful retry does not reset this value, so the last two rows expect an error code next
    // to an empty error list.
    QCOMPARE(DownloadManager::stLastError, expectedError);
    // Every row fails once, so the manager makes exactly two attempts. The network layer may send
    // one of them again by itself when the server closes before it has read the answer (the retry
    // cut at its first byte), which the server then sees as one identical request more.
    const QByteArray log = readAll(m_pAppDir->path() + "/log/Download_log.txt");
    // One line per attempt, counted in a log that belongs to this row alone.
    QCOMPARE(int(log.count("Start Download")), 2);
    // A local copy, so that a repeated request can be taken out before counting.
    QList<VendorRequest> requests = m_pServer->requests();
    if (cutAfter >= 0 && requests.size() == expectedRequests + 1 &&
        requests.last().baRawHeaders == requests.at(requests.size() - 2).baRawHeaders)
        requests.removeLast();
    QCOMPARE(requests.size(), expectedRequests);
    if (expectSuccess) {
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(readAll(savePath), m_baArchive);
        QVERIFY(!QFile::exists(partPath));
    } else {
        // Only the second failure is reported. No half file or error page stands under the final
        // name; what arrived of the body stays in the part, for a later try to continue.
        // A retry that gets nothing before the cut may be called complete by the network layer; the
        // size check then names it.
        QStringList errors = result.errors;
        if (cutAfter >= 0 && errors.size() == 2 &&
            errors.last().startsWith("Cut short: " + QString::number(cutAfter)))
            errors.removeLast();
        QCOMPARE(errors, QStringList("Failed download file " + savePath + "\n"));
        QVERIFY(!QFile::exists(savePath));
        QCOMPARE(readAll(partPath), cutAfter >= 0 ? m_baArchive.left(int(cutAfter)) : QByteArray());
        // Needed beside the content check, as an empty part file would read just like a missing
        // one. After a 401, 404 or 500 no part may exist at all.
        QCOMPARE(QFile::exists(partPath), cutAfter >= 0);
    }
    // The retry after a cut asks for the rest only.
    if (expectedRequests == 2) {
        // For the cut at 40000 this is "bytes=40000-". After a 401, 404 or 500 there is no partial
        // body to continue, so the retry carries no range.
        const QByteArray range = requests.at(1).header("Range");
        QCOMPARE(range, cutAfter >= 0 ? "bytes=" + QByteArray::number(cutAfter) + "-" : QByteArray());
        QVERIFY(!requests.at(0).hasHeader("Range"));
    }
    QVERIFY(manager.m_baCredentials.isEmpty());
    QVERIFY(manager.m_baPostData.isEmpty());
}

// An empty allowPlain means that the key is not written at all, which tests the default. Only the
// exact word "true" switches the plain retry on; "1" does not.
void tst_DownloadManager::httpsFailureRetryScheme_data()
{
    QTest::addColumn<QByteArray>("allowPlain");
    QTest::addColumn<bool>("plainRetry");
    QTest::newRow("by default again over https") << QByteArray() << false;
    QTest::newRow("switched off") << QByteArray("false") << false;
    QTest::newRow("any other value than true") << QByteArray("1") << false;
    QTest::newRow("switched on: plain HTTP") << QByteArray("true") << true;
}

void tst_DownloadManager::httpsFailureRetryScheme()
{
    QFETCH(QByteArray, allowPlain);
    QFETCH(bool, plainRetry);
    // The stand-in speaks plain HTTP only, so every TLS attempt on its port fails for real.
    QUrl httpsBase = m_pServer->baseUrl();
    // Changes the scheme and keeps host and port, so the TLS handshake lands on the plain HTTP
    // server.
    httpsBase.setScheme("https");
    writeDeployIni(httpsBase.toString(), kCredentials);
    if (!allowPlain.isEmpty())
        setDeployValue("AllowPlainHttpRetry", QString::fromLatin1(allowPlain));

    DownloadManager manager;
    const Finished result = download(manager, kListPath, true);

    // The failed first attempt leaves its error here even when the plain retry succeeds.
    QVERIFY(DownloadManager::stLastError != 0);
    const QByteArray log = readAll(m_pAppDir->path() + "/log/Download_log.txt");
    QVERIFY(log.contains("Run Download2"));
    QVERIFY(log.contains("!!!Error: Download-Error-ID="));
    QCOMPARE(log.contains("Retrying over plain HTTP"), plainRetry);
    if (plainRetry) {
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(readAll(result.strSaved), QByteArray("Revision: 2\n1801\n"));
        // The failed handshake does not count as a request, so the single one recorded is the
        // plain retry.
        QCOMPARE(m_pServer->requests().size(), 1);
        QCOMPARE(m_pServer->requests().first().header("Authorization"), "Basic " + kCredentials.toBase64());
    } else {
        // Both tries were TLS handshakes: no request, so no credential, ever went out in clear text.
        QVERIFY(!result.errors.isEmpty());
        QCOMPARE(m_pServer->requests().size(), 0);
        QVERIFY(!QFile::exists(result.strSaved));
    }
    // Without TLS support in Qt no handshake is sent and the server sees nothing to reject. With
    // it, each handshake arrives as one bad request: one if the retry was plain, two if both tries
    // used https.
    if (QSslSocket::supportsSsl())
        QCOMPARE(m_pServer->badRequestCount(), plainRetry ? 1 : 2);
}

// Drives the manager directly and not through download(), because the test has to see that the
// report is already there when DownloadFile returns.
void tst_DownloadManager::saveFileThatCannotBeOpenedEndsAtOnce()
{
    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    const QString missingDir = m_pAppDir->path() + "/no/such/folder";
    manager.m_baCredentials = kCredentials;
    manager.DownloadFile(dataUrl(kListPath), true, missingDir);

    // No event loop has run since the call, so the signal was emitted inside DownloadFile.
    QCOMPARE(finished.count(), 1);
    const Finished result = finishedAt(finished, 0);
    QCOMPARE(result.errors.size(), 1);
    const QString expectedStart = "Problem opening save file " + missingDir +
                                  "/versionList.txt for download " +
                                  dataUrl(kListPath).toString(QUrl::FullyEncoded) + "\n";
    // Compares the start only; the text after the line break is left open.
    QVERIFY2(result.errors.first().startsWith(expectedStart), qPrintable(result.errors.first()));
    QVERIFY(!manager.isBusy());
    QVERIFY(manager.m_baCredentials.isEmpty());
    // The wait has to run out. It also lets the event loop turn, so a late retry or a stray
    // request would show up here and in the count below.
    QVERIFY(!finished.wait(200));
    QCOMPARE(m_pServer->requests().size(), 0);
}

// Lowers the limit for the whole process, so it also holds for other files written meanwhile. The
// archive was written in init, before the limit.
void tst_DownloadManager::failedWriteIsReported()
{
    // A file size limit makes the writes fail as a full disk would, also for root.
    struct rlimit oldLimit;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // By default this signal ends the process when a write exceeds the limit. Ignored, the write
    // fails with an error instead, which is what the manager has to report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Copies the hard limit along and lowers the soft one alone; a process may raise its soft
    // limit again up to the hard one without special rights.
    struct rlimit limit = oldLimit;
    // 32768 bytes, well below the 100000 of the archive, so the writing breaks off partway.
    limit.rlim_cur = 32 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);

    DownloadManager manager;
    const Finished result = download(manager, kArchivePath, true);

    // Restored before the first check on the result, because a failing check returns at once and
    // would leave the limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.errors.isEmpty());
    // The write problem may stand at any place in the list, so all entries are searched.
    bool writeProblem = false;
    for (const QString& error : result.errors)
        writeProblem = writeProblem || error.startsWith("Problem writing save file " + result.strSaved);
    QVERIFY2(writeProblem, qPrintable(result.errors.join('|')));
    QCOMPARE(m_pServer->requests().size(), 2);
}

// Stops a transfer in the middle and checks that it ends at once, is not retried and leaves what
// had arrived.
void tst_DownloadManager::userAbortKeepsPartialFile()
{
    VendorFault slow;
    // At 1024 bytes every 20 ms the archive takes about 98 chunks, or two seconds, which leaves
    // time to stop it halfway.
    slow.nChunkDelayMs = 20;
    slow.nChunkBytes = 1024;
    m_pServer->setFault(kArchivePath, slow);

    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    QSignalSpy percent(&manager, &DownloadManager::SignalChangePercent);
    manager.m_baCredentials = kCredentials;
    manager.DownloadFile(dataUrl(kArchivePath), true, downloadDir());
    // Waiting for some percentages makes sure that part of the body has come in; otherwise the
    // checks on a non-empty output could fail.
    QTRY_VERIFY_WITH_TIMEOUT(percent.count() >= 3, kWaitMs);

    manager.stopDownloadSlot();

    // Checked without a wait: stopDownloadSlot reports before it returns.
    QCOMPARE(finished.count(), 1);
    const Finished result = finishedAt(finished, 0);
    QCOMPARE(result.errors, QStringList("User abort"));
    // Unlike a failed transfer, an aborted one names no saved file.
    QCOMPARE(result.strSaved, QString());
    QCOMPARE(result.strUrlPath, kArchivePath);
    QVERIFY(!result.baOutput.isEmpty());
    QVERIFY(result.baOutput.size() < m_baArchive.size());
    QVERIFY(m_baArchive.startsWith(result.baOutput));
    // The partly written file stays, closed, under its part name, holding what had arrived.
    QCOMPARE(readAll(downloadDir() + "/XP11.zip" + DownloadManager::st_strPartSuffix), result.baOutput);
    QVERIFY(!QFile::exists(downloadDir() + "/XP11.zip"));
    QVERIFY(!manager.isBusy());
    // Ending the connection must not bring a second report or start the retry that a network
    // failure would get.
    QVERIFY(!finished.wait(300));
    QCOMPARE(m_pServer->requests().size(), 1);
}

// With no transfer running there is nothing to end, so a stop must not make up a report.
void tst_DownloadManager::stopWhileIdleReportsNothing()
{
    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    manager.stopDownloadSlot();
    QCOMPARE(finished.count(), 0);
}

// Starting a transfer while another runs replaces the first one silently. The receiver hears about
// the second alone.
void tst_DownloadManager::abandonedTransferNeverReports()
{
    VendorFault slow;
    slow.nChunkDelayMs = 20;
    slow.nChunkBytes = 1024;
    m_pServer->setFault(kArchivePath, slow);

    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    QSignalSpy percent(&manager, &DownloadManager::SignalChangePercent);
    manager.m_baCredentials = kCredentials;
    manager.DownloadFile(dataUrl(kArchivePath), true, downloadDir());
    QTRY_VERIFY_WITH_TIMEOUT(percent.count() >= 2, kWaitMs);

    manager.m_baCredentials = kCredentials;
    manager.DownloadFile(dataUrl(kListPath), true, downloadDir());
    // The first wait takes the list's report; the second has to run out, which shows that the
    // archive sends none afterwards.
    QVERIFY(finished.wait(kWaitMs));
    QVERIFY(!finished.wait(300));

    QCOMPARE(finished.count(), 1);
    const Finished result = finishedAt(finished, 0);
    QCOMPARE(result.strUrlPath, kListPath);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.baOutput, QByteArray("Revision: 2\n1801\n"));
    // The abandoned archive was asked for once: no retry of it.
    QCOMPARE(m_pServer->requests().size(), 2);
}

// Starts the second transfer from inside the report of the first. This works only if the manager
// has finished its own tidying before it emits.
void tst_DownloadManager::receiverMayStartNextTransferFromSignal()
{
    DownloadManager manager;
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    bool idleInFirst = false;
    connect(&manager, &DownloadManager::SignalFinished, this, [&](QString urlPath) {
        // The archive's own report comes through here too. Without this return it would start the
        // archive again, and so on without end.
        if (urlPath != kListPath)
            return;
        // Read before the next DownloadFile, which makes the manager busy again.
        idleInFirst =
            !manager.isBusy() && manager.m_baCredentials.isEmpty() && manager.m_baPostData.isEmpty();
        manager.m_baCredentials = kCredentials;
        manager.DownloadFile(dataUrl(kArchivePath), true, downloadDir());
    });
    manager.m_baCredentials = kCredentials;
    manager.DownloadFile(dataUrl(kListPath), true, downloadDir());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWaitMs);

    QVERIFY(idleInFirst);
    QCOMPARE(finishedAt(finished, 0).errors, QStringList());
    const Finished second = finishedAt(finished, 1);
    QCOMPARE(second.strUrlPath, kArchivePath);
    QCOMPARE(second.errors, QStringList());
    QCOMPARE(readAll(second.strSaved), m_baArchive);
    QCOMPARE(m_pServer->requests().size(), 2);
    // If the manager cleared the credential after emitting, it would wipe the one just set, and
    // this header would be wrong.
    QCOMPARE(m_pServer->requests().at(1).header("Authorization"), "Basic " + kCredentials.toBase64());
}

// The first transfer has a known size and leaves the percentage at 100. The second, without a
// length, has to start from 0 again and stay there.
void tst_DownloadManager::unknownLengthKeepsLastPercent()
{
    DownloadManager manager;
    QSignalSpy percent(&manager, &DownloadManager::SignalChangePercent);
    QCOMPARE(download(manager, kArchivePath, true).errors, QStringList());
    QVERIFY(!percent.isEmpty());
    QCOMPARE(percent.last().first().toInt(), 100);

    VendorFault noLength;
    noLength.bNoContentLength = true;
    // Slow enough for several progress reports (the network layer spaces them out).
    noLength.nChunkDelayMs = 40;
    noLength.nChunkBytes = 10000;
    m_pServer->setFault(kArchivePath, noLength);
    // Drops the reports of the first transfer, so the counts below concern the second alone.
    percent.clear();
    const Finished result = download(manager, kArchivePath, true);

    QCOMPARE(result.errors, QStringList());
    QCOMPARE(readAll(result.strSaved), m_baArchive);
    // While the size is unknown the percentage stays at 0 (the network layer reports the size it
    // found once the body is complete, in its last report).
    QVERIFY(percent.count() >= 3);
    // Leaves out the last report. As the percentage had stood at 100 before, the zeros also show
    // that it is reset for a new transfer.
    for (int i = 0; i < percent.count() - 1; ++i)
        QCOMPARE(percent.at(i).first().toInt(), 0);
}

// The limit itself still counts as within bounds: a saved body of exactly that size is reported
// whole, one byte more gives an empty output.
void tst_DownloadManager::savedBodyOutputIsBounded()
{
    const int limit = DownloadManager::st_nMaxFileOutputBytes;
    addFile("/trevolan/at_limit.txt", patternBytes(limit, 1));
    addFile("/trevolan/over_limit.zip", patternBytes(limit + 1, 2));

    DownloadManager manager;
    const Finished atLimit = download(manager, "/trevolan/at_limit.txt", true);
    QCOMPARE(atLimit.errors, QStringList());
    QCOMPARE(atLimit.baOutput.size(), limit);
    QVERIFY(atLimit.baOutput == patternBytes(limit, 1));

    const Finished overLimit = download(manager, "/trevolan/over_limit.zip", true);
    QCOMPARE(overLimit.errors, QStringList());
    QVERIFY(overLimit.baOutput.isEmpty());
    // The bound concerns the report; the file on disk has all its bytes.
    QCOMPARE(QFileInfo(overLimit.strSaved).size(), qint64(limit + 1));

    // Kept in memory only, the body is carried whole whatever its size.
    const Finished inMemory = download(manager, "/trevolan/over_limit.zip", false);
    QCOMPARE(inMemory.baOutput.size(), limit + 1);
}

// Runs a success, a failure and a form post, so that their different log lines all come under the
// search.
void tst_DownloadManager::logHoldsNoSecret()
{
    const QByteArray body = "http://x/registration/tvl_nl.php?sPath=4711&sEmail=pilot%40example.com&sNews=1";
    {
        // The scope destroys the manager before the log is read, so lines written during its
        // destruction would be searched too.
        DownloadManager manager;
        QCOMPARE(download(manager, kListPath, true).errors, QStringList());
        QVERIFY(!download(manager, "/trevolan/missing.zip", true).errors.isEmpty());
        // The outcome does not matter here, only what the transfer writes to the log.
        download(manager, "/registration/tvl_nl.php", false, body);
    }
    const QByteArray log = readAll(m_pAppDir->path() + "/log/Download_log.txt");
    QVERIFY(log.startsWith("\r\n"));
    QVERIFY(log.mid(2, 20).contains("  --  Init"));
    QVERIFY(log.contains("Start Download"));
    QVERIFY(log.contains("downloadListFinished"));
    // Looks for the credential whole, in its halves and in base64, and for a piece of the mail
    // address in the posted body. A new kind of secret in a request belongs in this list.
    for (const QByteArray& secret : {kCredentials, QByteArray("Pa55w0rd"), kCredentials.toBase64(),
                                     QByteArray("kestrovau"), QByteArray("pilot")})
        QVERIFY2(!log.contains(secret), secret.constData());
}

// In form encoding a bare plus means a blank. Hence a%2Bb arrives as a+b and is accepted, while
// a+b arrives as "a b" and is refused.
void tst_DownloadManager::notificationScriptAnswers_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("subscribed");

    QTest::newRow("accepted subscription")
        << QByteArray("sPath=4711&sEmail=a%2Bb%40example.com&sNews=1")
        << QByteArray("<actRet>\n1\n</actRet>\n<sNews>\n1\n</sNews>\n") << true;
    QTest::newRow("wrong token") << QByteArray("sPath=1234&sEmail=a%2Bb%40example.com&sNews=1")
                                 << QByteArray("<actRet>\n0\n</actRet>\n<sNews>\n0\n</sNews>\n") << false;
    QTest::newRow("unencoded plus reads as a blank")
        << QByteArray("sPath=4711&sEmail=a+b%40example.com&sNews=1")
        << QByteArray("<actRet>\n0\n</actRet>\n<sNews>\n0\n</sNews>\n") << false;
}

void tst_DownloadManager::notificationScriptAnswers()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, reply);
    QFETCH(bool, subscribed);
    m_pServer->setNotifyToken("4711");

    DownloadManager manager;
    const QString script = "/registration/tvl_nl.php";
    // The posted body is the script's full address, a question mark and the query, all in one; the
    // request itself goes to the bare path.
    const QByteArray body = dataUrl(script).toEncoded() + "?" + query;
    const Finished result = download(manager, script, false, body);

    // A refusal is still a successful transfer. It can be told from the answer's text alone.
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.baOutput, reply);
    // The key is the decoded address. An address that was not entered reads as false, the same as
    // one not subscribed.
    QCOMPARE(m_pServer->subscriptions().value("a+b@example.com", false), subscribed);
}

// Each percentage is read after setStatus and update: 3 of 4 gives 75, 1 of 3 gives 33. clear()
// needs no update to bring it back to 0.
void tst_DownloadManager::progressBarPercent()
{
    TextProgressBar bar;
    bar.setStatus(3, 4);
    bar.update();
    QCOMPARE(bar.percent(), 75);
    bar.setStatus(1, 3);
    bar.update();
    QCOMPARE(bar.percent(), 33);
    bar.setStatus(500, -1); // unknown total: the last percentage stays
    bar.update();
    QCOMPARE(bar.percent(), 33);
    bar.clear();
    QCOMPARE(bar.percent(), 0);
}

// An empty contentRange leaves the server's own header in place. The two altered ones fit in one
// respect and not in the other: the first has the right size but starts at 0, the second starts at
// 30000 but names a size of 150000.
void tst_DownloadManager::resumesPartLeftBefore_data()
{
    QTest::addColumn<int>("partBytes");
    QTest::addColumn<bool>("resume");
    QTest::addColumn<bool>("ignoreRange");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<QByteArray>("firstRange");
    QTest::addColumn<int>("requests");

    const QByteArray from30k = "bytes=30000-";
    QTest::newRow("206 continues the part") << 30000 << true << false << QByteArray() << from30k << 1;
    QTest::newRow("200 to the range starts over") << 30000 << true << true << QByteArray() << from30k << 1;
    // A part the server does not continue exactly is thrown away; the retry starts over.
    QTest::newRow("206 naming another start")
        << 30000 << true << false << QByteArray("bytes 0-69999/100000") << from30k << 2;
    QTest::newRow("206 naming another size")
        << 30000 << true << false << QByteArray("bytes 30000-99999/150000") << from30k << 2;
    // The last byte has the number 99999, so a request from 100000 on has nothing to give and gets
    // a 416.
    QTest::newRow("part as long as the file (416)")
        << 100000 << true << false << QByteArray() << QByteArray("bytes=100000-") << 2;
    QTest::newRow("no part, no range") << 0 << true << false << QByteArray() << QByteArray() << 1;
    QTest::newRow("not asked to resume: the old part goes")
        << 30000 << false << false << QByteArray() << QByteArray() << 1;
}

// Leaves a part file as an earlier run would and checks that the result is the exact archive in
// each row, whichever way the manager got there.
void tst_DownloadManager::resumesPartLeftBefore()
{
    QFETCH(int, partBytes);
    QFETCH(bool, resume);
    QFETCH(bool, ignoreRange);
    QFETCH(QByteArray, contentRange);
    QFETCH(QByteArray, firstRange);
    QFETCH(int, requests);

    const QString savePath = downloadDir() + "/XP11.zip";
    const QString partPath = savePath + DownloadManager::st_strPartSuffix;
    if (partBytes > 0) {
        QFile part(partPath);
        QVERIFY(part.open(QIODevice::WriteOnly));
        // The part holds the file's start; a part started over would not.
        QCOMPARE(part.write(m_baArchive.left(partBytes)), qint64(partBytes));
    }
    VendorFault fault;
    // The server then sends the whole file with a 200. Added to the old part that would make
    // 130000 bytes, so the manager has to start the file over.
    fault.bIgnoreRange = ignoreRange;
    fault.baContentRange = contentRange;
    m_pServer->setFault(kArchivePath, fault);

    DownloadManager manager;
    manager.m_bResumePartial = resume;
    const Finished result = download(manager, kArchivePath, true);

    QCOMPARE(result.errors, QStringList());
    QCOMPARE(readAll(savePath), m_baArchive);
    QVERIFY(!QFile::exists(partPath));
    // Like the credential, the wish to resume holds for one transfer and has to be set again for
    // the next.
    QVERIFY(!manager.m_bResumePartial);
    const QList<VendorRequest> sent = m_pServer->requests();
    QCOMPARE(sent.size(), requests);
    QCOMPARE(sent.first().header("Range"), firstRange);
    // The status the server gave to the first request: 200 without a range or with the range
    // ignored, 206 for a part shorter than the file, 416 for one as long as it.
    QCOMPARE(sent.first().nStatus,
             firstRange.isEmpty() || ignoreRange ? 200 : (partBytes < 100000 ? 206 : 416));
    if (requests == 2) {
        // Once the part is thrown away the retry asks for the whole file.
        QVERIFY(!sent.at(1).hasHeader("Range"));
        QCOMPARE(sent.at(1).nStatus, 200);
    }
}

void tst_DownloadManager::stallFailsTheTransfer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expectSuccess");
    QTest::newRow("five bytes, then silence") << "stall" << false;
    QTest::newRow("a server that never answers") << "silent" << false;
    QTest::newRow("slow but steady") << "slow" << true;
}

// Shortens the timeout to 0.6 s and checks that it measures silence between data, not the length
// of the whole transfer.
void tst_DownloadManager::stallFailsTheTransfer()
{
    QFETCH(QString, kind);
    QFETCH(bool, expectSuccess);
    setDeployValue("StallTimeoutSeconds", "0.6");

    // A server that takes the connection and never says a word.
    QTcpServer silent;
    if (kind == "silent") {
        // Without a port given, the system picks a free one, which is why the address is written
        // after listening starts.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        writeDeployIni("http://127.0.0.1:" + QString::number(silent.serverPort()), kCredentials);
        setDeployValue("StallTimeoutSeconds", "0.6");
    }
    VendorFault fault;
    if (kind == "stall") {
        fault.nStallAfterBytes = 5;
    } else if (kind == "slow") {
        // A chunk each 0.3 s: never 0.6 s without data, though the whole takes over a second.
        fault.nChunkDelayMs = 300;
        // The 100000 bytes make four chunks.
        fault.nChunkBytes = 25000;
    }
    m_pServer->setFault(kArchivePath, fault);

    QElapsedTimer timer;
    timer.start();
    DownloadManager manager;
    const Finished result = download(manager, kArchivePath, true);
    const QString savePath = downloadDir() + "/XP11.zip";

    if (expectSuccess) {
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(readAll(savePath), m_baArchive);
        return;
    }
    // The general failure comes first and the reason second; both belong to the second try, as the
    // first is not reported.
    QCOMPARE(result.errors,
             QStringList({"Failed download file " + savePath + "\n", DownloadManager::StalledText()}));
    QCOMPARE(DownloadManager::stLastError, int(QNetworkReply::TimeoutError));
    QVERIFY(!QFile::exists(savePath));
    // Two tries of the timeout each, not the 30 s of the default.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    const QByteArray log = readAll(m_pAppDir->path() + "/log/Download_log.txt");
    QVERIFY(log.contains("The server stopped answering"));
    // In the silent row the transfers go to the other server, so this one has no requests to look
    // at.
    if (kind == "stall") {
        // The retry asked for the rest after the five bytes it had, and got five more.
        QCOMPARE(m_pServer->requests().size(), 2);
        QCOMPARE(m_pServer->requests().at(1).header("Range"), QByteArray("bytes=5-"));
        // The stall counts the bytes of each answer, unlike the cut, which counts from the start
        // of the file. Two answers of five bytes each leave ten in the part.
        QCOMPARE(readAll(savePath + DownloadManager::st_strPartSuffix), m_baArchive.left(10));
    }
}

void tst_DownloadManager::redirectIsAFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("saveToFile");
    QTest::addColumn<bool>("toOtherServer");
    QTest::newRow("302 with a body, saved") << 302 << true << true;
    QTest::newRow("301, kept in memory") << 301 << false << true;
    QTest::newRow("307, saved") << 307 << true << true;
    // Qt 6 on its own would follow these: the same host and scheme, or a permanent POST redirect.
    QTest::newRow("302 to the same server, saved") << 302 << true << false;
    QTest::newRow("308 to the same server, kept in memory") << 308 << false << false;
}

// A redirect has to end as a failure: retried once at the same address, with its target left
// alone.
void tst_DownloadManager::redirectIsAFailure()
{
    QFETCH(int, status);
    QFETCH(bool, saveToFile);
    QFETCH(bool, toOtherServer);
    // The redirect points at another server, which must never see the credential, or at another
    // file of the same server, which is not asked for either.
    VendorServer other;
    QVERIFY2(other.listen(), qPrintable(other.errorString()));
    // The list exists on the other server as well, so a request there would point at a real file.
    other.setRoot(m_pServerRoot->path());
    VendorFault fault;
    fault.nStatus = status;
    fault.baLocation = toOtherServer ? other.baseUrl().toEncoded() + kListPath.toUtf8()
                                     : m_pServer->baseUrl().toEncoded() + kArchivePath.toUtf8();
    m_pServer->setFault(kListPath, fault);

    DownloadManager manager;
    const Finished result = download(manager, kListPath, saveToFile);

    QVERIFY(!result.errors.isEmpty());
    QCOMPARE(result.errors.first(), "Failed download file " + downloadDir() + "/versionList.txt\n");
    QCOMPARE(result.errors.last(), "Redirect not followed (HTTP " + QString::number(status) + ")");
    QCOMPARE(DownloadManager::stLastError, int(QNetworkReply::UnknownContentError));
    QCOMPARE(other.requests().size(), 0);
    // The retry goes to the original path again, which the loop below confirms.
    QCOMPARE(m_pServer->requests().size(), 2);
    for (const VendorRequest& request : m_pServer->requests())
        QCOMPARE(request.strPath, kListPath);
    QVERIFY(!QFile::exists(downloadDir() + "/versionList.txt"));
    // The redirect's page must not be kept as the start of the file, or a later resume would
    // continue from it.
    QVERIFY(!QFile::exists(downloadDir() + "/versionList.txt" + DownloadManager::st_strPartSuffix));
    // The page came along for the owner, not as the list.
    QVERIFY(result.baOutput.contains("<html>"));
}

// Resumes from 40000 of 100000 bytes. Amount, total and percentage have to refer to the whole file
// and not to the 60000 bytes still missing.
void tst_DownloadManager::progressCountsTheWholeFile()
{
    const QString partPath = downloadDir() + "/XP11.zip" + DownloadManager::st_strPartSuffix;
    {
        QFile part(partPath);
        QVERIFY(part.open(QIODevice::WriteOnly));
        QCOMPARE(part.write(m_baArchive.left(40000)), qint64(40000));
    }
    VendorFault slow;
    slow.nChunkDelayMs = 100;
    // The missing 60000 bytes come in six chunks 100 ms apart, enough for a percentage with each
    // chunk but fewer paced reports.
    slow.nChunkBytes = 10000;
    m_pServer->setFault(kArchivePath, slow);

    DownloadManager manager;
    QSignalSpy progress(&manager, &DownloadManager::SignalProgress);
    QSignalSpy percent(&manager, &DownloadManager::SignalChangePercent);
    manager.m_bResumePartial = true;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(download(manager, kArchivePath, true).errors, QStringList());
    // Taken right after the transfer, as it sets the number of reports allowed. The first report
    // is due at once, so the bound lies above the plain quotient.
    const qint64 elapsed = timer.elapsed();

    QVERIFY(!progress.isEmpty());
    // Reported no more often than the pace allows, although the percentage came with every chunk.
    QVERIFY2(progress.count() <= elapsed / CTransferRate::st_nReportIntervalMs + 2,
             qPrintable(QString("%1 reports in %2 ms").arg(progress.count()).arg(elapsed)));
    QVERIFY(percent.count() > progress.count());
    qint64 previous = 0;
    for (const QList<QVariant>& report : progress) {
        const qint64 done = report.at(0).toLongLong();
        // More than 40000 from the first report on, because the bytes of the old part are counted
        // in.
        QVERIFY(done > 40000 && done <= m_baArchive.size());
        QVERIFY(done >= previous);
        previous = done;
        QCOMPARE(report.at(1).toLongLong(), qint64(m_baArchive.size()));
        QVERIFY(report.at(2).toLongLong() >= 0);
    }
    // Counted over the rest alone, the first chunk would give about 16 percent.
    QVERIFY(percent.first().first().toInt() >= 40);
    QCOMPARE(percent.last().first().toInt(), 100);
}

// Times are milliseconds since Start, and bytes are running totals, not amounts per sample.
void tst_DownloadManager::transferRatePacesReports_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<qint64>>("bytes");
    QTest::addColumn<QList<bool>>("due");
    QTest::addColumn<qint64>("speed");

    QTest::newRow("first sample is due")
        << QList<qint64>{500} << QList<qint64>{500000} << QList<bool>{true} << qint64(1000000);
    // After the report at 100 ms the next is due at 350, so 349 is still too early. Both measured
    // stretches run at 10000 B/s: 1000 bytes in 100 ms, then 2500 in 250 ms.
    QTest::newRow("samples within the interval are not")
        << QList<qint64>{100, 200, 300, 349, 350} << QList<qint64>{1000, 2000, 3000, 3490, 3500}
        << QList<bool>{true, false, false, false, true} << qint64(10000);
    // 1000 B/s, then an interval at 3000 B/s: the speed moves towards it, not all the way.
    QTest::newRow("speed is smoothed")
        << QList<qint64>{1000, 2000} << QList<qint64>{1000, 4000} << QList<bool>{true, true} << qint64(1600);
}

// Passes the clock in as numbers, so the test needs no real waiting. The samples have to go in
// order, since each answer depends on the last one that was due.
void tst_DownloadManager::transferRatePacesReports()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QList<qint64>, bytes);
    QFETCH(QList<bool>, due);
    QFETCH(qint64, speed);

    CTransferRate rate;
    rate.Start(0);
    QCOMPARE(rate.BytesPerSecond(), qint64(0));
    for (int i = 0; i < times.size(); ++i)
        QCOMPARE(rate.Sample(bytes.at(i), times.at(i)), due.at(i));
    // In the smoothed row the first interval gives 1000 and the second measures 3000. The result
    // of 1600 means that three tenths of the difference are taken over.
    QCOMPARE(rate.BytesPerSecond(), speed);
}

// Supplies a main() with an event loop but no GUI, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_DownloadManager)
#include "tst_downloadmanager.moc"
