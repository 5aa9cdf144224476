/*
 * Runs the engine's search and download against a local HTTP server and checks the requests, the
 * signals, the product states, the logs and the files left on disk. A search must come first: it
 * fetches the version list into the download folder and so decides which cycle a run fetches. A
 * run collects archives in a staging folder and moves finished ones to the store. The tests inject
 * server faults between these steps to see what is kept, resumed or reported. The last test lets
 * the data model start a search by itself.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "model/CProductList.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"
#include "ui/CDialogRunner.h"

namespace {
// User and password joined by a colon, the form that Basic authentication encodes. The server and
// the deploy settings get the same pair, so requests pass unless a test changes one side.
const QByteArray kCredentials = "kestrovau:Pa55w0rd";
const QByteArray kServerList = "Revision: 1\n1802\n";
const QString kListPath = "/trevolan/versionList.txt";
// An upper bound only: the waits end as soon as their signal or condition arrives.
const int kWaitMs = 20000;
// The cut and stall positions are fractions of this size: half is 100000 and a quarter is 50000
// bytes.
const int kArchiveBytes = 200 * 1000;

// Byte i is (i * 31 + seed) modulo 256, so seed 1 starts 1, 32, 63 and seed 3 starts 3, 34, 65.
// Different seeds make archives that cannot be confused, and a part joined at a wrong place shows
// in the comparison. The pattern repeats every 256 bytes.
QByteArray patternBytes(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xff);
    return data;
}

// The cycle is fixed to 1802, the version in kServerList, so FF_A320 gives
// /trevolan/1802/FF_A320.zip. The same path serves to publish a file, to set a fault and to count
// requests.
QString archivePath(const QString& dataset)
{
    return "/trevolan/1802/" + dataset + ".zip";
}

QString successLine(const QString& dataset)
{
    return " + " + KvAtom::translate("Download success") + " " + dataset + "\r\n";
}

// The same form that WriteResult gives an error line, with the texts translated as the engine
// translates them.
QString failureLine(const QString& dataset)
{
    return KvAtom::translate("Error") + ": " + KvAtom::translate("Download failed") + " " + dataset + "\r\n";
}
} // namespace

// The dataset engine's search and download run against the vendor stand-in on 127.0.0.1, and the data
// model's start sequence reaching it.
class tst_DSVersionDownload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchReadsOfferedVersion();
    void searchReadsServerList_data();
    void searchReadsServerList();
    void searchFailure_data();
    void searchFailure();

    void sameDatasetDownloadedOnce();
    void failedArchiveThenGoodOne_data();
    void failedArchiveThenGoodOne();
    void everyProductFailed_data();
    void everyProductFailed();
    void stopDuringSecondOfThree();
    void storeKeptOrClearedByVersion_data();
    void storeKeptOrClearedByVersion();
    void noVersionKnownKeepsStore();
    void failedRunKeepsStore_data();
    void failedRunKeepsStore();
    void partialRunOffersTheCycleAgain();

    void dataModelStartSequence_data();
    void dataModelStartSequence();

private:
    void writeDeployIni(const QString& baseUrl, const QByteArray& credentials);
    // Changes one key and leaves the server address and the credentials that init wrote.
    void setDeployValue(const QString& key, const QString& value);
    // A store holding cycle 1801 with two archives, as an earlier run left it.
    void layOldStore();
    void serve(const QString& requestPath, const QByteArray& content);
    CProduct* addProduct(const QString& name, const QString& dataset, bool selected);
    bool search();
    // Runs the download and returns "ready", "error" or "none" (no end signal within the bound).
    QString runDownload();
    int requestCount(const QString& path) const;
    QString storeFile(const QString& name) const { return m_pEngine->m_strDatasetDir + "/" + name; }
    // Archives grow here under their name plus ".part" until they are complete, so a half file is
    // never seen in the store.
    QString stagingFile(const QString& name) const { return m_pEngine->m_Staging.Dir() + "/" + name; }
    QByteArray readFile(const QString& path) const;
    // The name of a log that holds the credential (empty when none does).
    QString logHoldingCredential() const;

    std::unique_ptr<TestProgramFolder> m_pFolder;
    std::unique_ptr<QTemporaryDir> m_pRoot;
    std::unique_ptr<VendorServer> m_pServer;
    std::unique_ptr<CProductList> m_pProducts;
    std::unique_ptr<CDSVersion> m_pEngine;
};

void tst_DSVersionDownload::init()
{
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    m_pRoot = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pRoot->isValid(), qPrintable(m_pRoot->errorString()));

    m_pServer = std::make_unique<VendorServer>();
    QVERIFY2(m_pServer->listen(), qPrintable(m_pServer->errorString()));
    m_pServer->setRoot(m_pRoot->path());
    m_pServer->setCredentials(kCredentials);
    // Written after listen(), because the address has to name the port the server is really
    // listening on.
    writeDeployIni(m_pServer->baseUrl().toString(), kCredentials);

    serve(kListPath, kServerList);
    const QStringList datasets{"XP11_Native", "XP10_Native", "FF_A320"};
    // The seeds follow the order of the list: XP11_Native has 1, XP10_Native 2 and FF_A320 3.
    // Later comparisons use these numbers.
    for (int i = 0; i < datasets.size(); ++i)
        serve(archivePath(datasets.at(i)), patternBytes(kArchiveBytes, char(i + 1)));

    CMessageBox::SetRecording(true);
    m_pProducts = std::make_unique<CProductList>();
    m_pEngine = std::make_unique<CDSVersion>();
    m_pEngine->Init("test");
    // The engine gets a bare pointer; the list stays owned by m_pProducts and has to outlive the
    // engine.
    m_pEngine->m_pProductList = m_pProducts.get();
}

void tst_DSVersionDownload::cleanup()
{
    // The engine goes first, because it holds a pointer to the product list and may still have a
    // transfer open to the server. The folders go last, after everything that writes to them.
    m_pEngine.reset();
    m_pProducts.reset();
    m_pServer.reset();
    m_pRoot.reset();
    m_pFolder.reset();
    CMessageBox::SetRecording(false);
    // Recording and the dialog handler are shared by the whole process. Clearing the handler here
    // also covers a test that returned early with its own handler still set.
    CDialogRunner::SetHandler(CDialogRunner::Handler());
}

void tst_DSVersionDownload::writeDeployIni(const QString& baseUrl, const QByteArray& credentials)
{
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue("DataServerBaseUrl", baseUrl);
    ini.setValue("ServerCredentials", QString::fromLatin1(credentials));
    // sync() writes the file at once, so the status tells whether the write worked and the engine
    // can read the new values.
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

void tst_DSVersionDownload::setDeployValue(const QString& key, const QString& value)
{
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue(key, value);
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

void tst_DSVersionDownload::layOldStore()
{
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", "Revision: 1\n1801\n"));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/XP11_Native.zip", "the 1801 XP11 archive"));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/FF_A320.zip", "the 1801 A320 archive"));
}

// Publishing a path again replaces its content, which lets a test change the list between two
// searches. A failing check in this helper marks the test as failed but returns to the caller,
// which goes on.
void tst_DSVersionDownload::serve(const QString& requestPath, const QByteArray& content)
{
    const QString path = m_pRoot->path() + requestPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), qint64(content.size()));
}

CProduct* tst_DSVersionDownload::addProduct(const QString& name, const QString& dataset, bool selected)
{
    CProduct* product = m_pProducts->Add(name);
    product->m_strDataset = dataset;
    // The tick decides whether a run fetches the product's archive, unless the engine has a single
    // selected product.
    product->m_bUpdate = selected;
    return product;
}

// True means that exactly one end signal came, not that a version was found: a failed search
// returns true as well. The spy is set before the start so that an early signal is not missed.
bool tst_DSVersionDownload::search()
{
    QSignalSpy finished(m_pEngine.get(), &CDSVersion::SignalCheckHighVersionFinished);
    m_pEngine->SearchForNewVersion(true);
    return finished.wait(kWaitMs) && finished.count() == 1;
}

// The condition is tested before any waiting, so a run that ends inside DownloadNewDSVersion is
// noticed too. Two end signals also give "none", so a run that ends twice fails the tests.
QString tst_DSVersionDownload::runDownload()
{
    QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalDownloadDataSetReady);
    QSignalSpy error(m_pEngine.get(), &CDSVersion::SignalDownloadDataSetError);
    m_pEngine->DownloadNewDSVersion();
    const bool ended = QTest::qWaitFor([&] { return !ready.isEmpty() || !error.isEmpty(); }, kWaitMs);
    if (!ended || ready.count() + error.count() != 1)
        return "none";
    return ready.isEmpty() ? "error" : "ready";
}

// Counts every request for the path whatever its outcome, so a retry counts as a second one.
int tst_DSVersionDownload::requestCount(const QString& path) const
{
    int count = 0;
    for (const VendorRequest& request : m_pServer->requests())
        count += request.strPath == path ? 1 : 0;
    return count;
}

QString tst_DSVersionDownload::logHoldingCredential() const
{
    const QDir logs(m_pFolder->filePath("log"));
    for (const QString& name : logs.entryList(QDir::Files)) {
        const QByteArray log = readFile(logs.filePath(name));
        // Looks for the password in plain text and for the whole pair in Base64, the form in which
        // it goes into the Authorization header.
        if (log.contains("Pa55w0rd") || log.contains(kCredentials.toBase64()))
            return name;
    }
    return QString();
}

// A file that cannot be opened gives the same empty result as an empty file, so a missing file
// fails any comparison with real content.
QByteArray tst_DSVersionDownload::readFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void tst_DSVersionDownload::searchReadsOfferedVersion()
{
    QSignalSpy changed(m_pEngine.get(), &CDSVersion::SignalChangeNewVersion);
    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    QVERIFY(search());

    QCOMPARE(m_pEngine->m_strServerVersion, QString("1802"));
    QCOMPARE(m_pEngine->m_strNewRevision, QString("1"));
    QVERIFY(m_pEngine->NewDSVersionAvailable());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("1802"));
    QCOMPARE(errors.count(), 0);
    // The list lies in the download folder after a search. The store's own list is not changed
    // before a download run.
    QCOMPARE(readFile(m_pEngine->m_strDownloadDir + "/versionList.txt"), kServerList);
    QVERIFY(m_pEngine->m_bManualSearch);

    const QList<VendorRequest> requests = m_pServer->requests();
    // A search fetches the list and nothing else.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).baMethod, QByteArray("POST"));
    QCOMPARE(requests.at(0).strPath, kListPath);
    QCOMPARE(requests.at(0).nStatus, 200);
    QCOMPARE(requests.at(0).header("Content-Type"),
             QByteArray("application/x-www-form-urlencoded;charset=UTF-8"));
    QCOMPARE(requests.at(0).header("Authorization"), "Basic " + kCredentials.toBase64());
    // The list is asked for with POST, yet the body is empty.
    QVERIFY(requests.at(0).baBody.isEmpty());

    // The credential is a secret: no log of the program holds it.
    QCOMPARE(logHoldingCredential(), QString());
}

void tst_DSVersionDownload::searchReadsServerList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("revision");

    // Taken: the version and revision read.
    QTest::newRow("version and revision") << QByteArray("Revision: 4\n1805\n") << "1805"
                                          << "4";
    QTest::newRow("words around the cycle") << QByteArray("AIRAC 1805 (Rev)\n") << "AIRAC 1805 (Rev)"
                                            << "1";
    // Builds a list of exactly the permitted size. The loop ends with at most 100 bytes to go, one
    // line of '#' fills up to 6 bytes before the limit, and "\n1805\n" is those 6 bytes. Adding a
    // single blank for the next case would not change what is parsed, so only the size can refuse
    // it.
    QByteArray full;
    while (full.size() < CDSVersion::st_nMaxVersionListBytes - 100)
        full += "# padding line of a long version list ................................\n";
    full += QByteArray(CDSVersion::st_nMaxVersionListBytes - 6 - full.size(), '#') + "\n1805\n";
    QTest::newRow("exactly 64 KiB") << full << "1805"
                                    << "1";

    // An empty list offers nothing.
    QTest::newRow("empty") << QByteArray() << ""
                           << "1";

    // Refused (an empty version): nothing of the list is taken.
    QTest::newRow("one byte over 64 KiB") << full + " "
                                          << ""
                                          << "";
    // The end of this list is valid by itself, so the row shows that size alone leads to the
    // refusal.
    QByteArray big;
    while (big.size() < 4 * 1024 * 1024)
        big += "# navigation data cycle list, padding line of some length .....................\n";
    QTest::newRow("several MB") << big + "Revision: 4\n1805\n"
                                << ""
                                << "";
    QTest::newRow("a 5 MB line") << "Revision: 4\n" + QByteArray(5 * 1024 * 1024, '1') + "\n"
                                 << ""
                                 << "";
    // Reading ends at the first NUL, so 1999 is never seen, and what stands before it holds no
    // cycle.
    QTest::newRow("garbage up to NUL") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(4, '\0') + "1999\n"
                                       << ""
                                       << "";
    QTest::newRow("error page served as 200") << QByteArray("<html><body>Maintenance</body></html>\n") << ""
                                              << "";
    QTest::newRow("random bytes") << QByteArray("\xde\xad\xbe\xef\x01\x02 1805 \x7f\x80\n") << ""
                                  << "";
    // The cycle has to be a group of exactly four digits: 180 is too short and 18051 too long.
    QTest::newRow("three digits") << QByteArray("180\n") << ""
                                  << "";
    QTest::newRow("five digits") << QByteArray("18051\n") << ""
                                 << "";
    // From here on the line does contain 1805 and is refused for something else: a slash, a
    // backslash, its length or a character outside ASCII. The long one has 33 characters, one more
    // than permitted.
    QTest::newRow("a path") << QByteArray("../1805\n") << ""
                            << "";
    QTest::newRow("a backslash") << QByteArray("..\\1805\n") << ""
                                 << "";
    QTest::newRow("over 32 characters") << QByteArray("Cycle 1805 of the navigation data\n") << ""
                                        << "";
    QTest::newRow("not ASCII") << QByteArray("Zyklus 1805 \xfc\n") << ""
                               << "";
}

void tst_DSVersionDownload::searchReadsServerList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, version);
    QFETCH(QString, revision);
    // An empty version means "not accepted", and it means "refused" only if the list had content.
    // The empty list is therefore neither: it offers nothing but is no error.
    const bool accepted = !version.isEmpty();
    const bool refused = !accepted && !list.isEmpty();

    layOldStore();
    // Measured after the store is laid and before the search, so the difference below is what the
    // search itself logged.
    const qint64 logBefore = QFileInfo(m_pFolder->filePath("log/log_dsupdate.txt")).size();
    serve(kListPath, list);
    QSignalSpy changed(m_pEngine.get(), &CDSVersion::SignalChangeNewVersion);
    QVERIFY(search());
    QCOMPARE(m_pEngine->m_strServerVersion, version);
    QCOMPARE(m_pEngine->m_strNewRevision, revision);
    QCOMPARE(m_pEngine->NewDSVersionAvailable(), accepted);
    QCOMPARE(m_pEngine->m_bVersionListRefused, refused);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    const QByteArray log = m_pFolder->read("log/log_dsupdate.txt");
    QCOMPARE(log.contains("!!ERROR The server's version list is refused"), refused);
    // Whatever the list held, the log grew by a few lines only.
    QVERIFY(QFileInfo(m_pFolder->filePath("log/log_dsupdate.txt")).size() - logBefore < 4096);
    if (accepted)
        return;

    // A refused list is gone, and a run started now fetches nothing and leaves the store as it was.
    QCOMPARE(QFile::exists(m_pEngine->m_strDownloadDir + "/versionList.txt"), !refused);
    addProduct("XP11", "XP11_Native", true);
    m_pServer->clearRequests();
    // With no version known the run still ends as "ready", only without a single request.
    QCOMPARE(runDownload(), QString("ready"));
    QVERIFY(m_pServer->requests().isEmpty());
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/versionList.txt"), QByteArray("Revision: 1\n1801\n"));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/XP11_Native.zip"), QByteArray("the 1801 XP11 archive"));
}

void tst_DSVersionDownload::searchFailure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("server down") << "down";
    QTest::newRow("401 wrong credential") << "401";
    QTest::newRow("404 no list") << "404";
    QTest::newRow("500") << "500";
    QTest::newRow("body cut mid-way") << "cut";
    QTest::newRow("302 with a body") << "302";
    QTest::newRow("five bytes, then silence") << "stall";
    QTest::newRow("refused list") << "refused";
}

void tst_DSVersionDownload::searchFailure()
{
    QFETCH(QString, fault);

    // A good search first: a failed one keeps what it read.
    QVERIFY(search());
    QCOMPARE(m_pEngine->m_strNewVersion, QString("1802"));

    // Valid if read to the end, so 1999 or revision 9 in the engine would show that a failed
    // transfer was used. The 8000 blanks in front make sure that a cut after 1000 bytes or a stall
    // after 5 leaves no text at all.
    serve(kListPath, QByteArray(8000, ' ') + "\nRevision: 9\n1999\n");
    if (fault == "down") {
        m_pServer->close();
    } else if (fault == "401") {
        // Only the engine's side changes. The server still expects the first pair and so answers
        // 401.
        writeDeployIni(m_pServer->baseUrl().toString(), "kestrovau:wrong");
    } else if (fault == "404") {
        QVERIFY(QFile::remove(m_pRoot->path() + kListPath));
    } else if (fault == "500") {
        VendorFault status;
        status.nStatus = 500;
        m_pServer->setFault(kListPath, status);
    } else if (fault == "302") {
        VendorFault redirect;
        redirect.nStatus = 302;
        redirect.baLocation = "http://127.0.0.1:9/trevolan/versionList.txt";
        m_pServer->setFault(kListPath, redirect);
    } else if (fault == "stall") {
        // Half a second keeps the test short, as it has to sit out the whole timeout.
        setDeployValue("StallTimeoutSeconds", "0.5");
        VendorFault stall;
        stall.nStallAfterBytes = 5;
        m_pServer->setFault(kListPath, stall);
    } else if (fault == "refused") {
        serve(kListPath, "<html>Service unavailable</html>\n");
    } else {
        VendorFault cut;
        cut.nCutAfterBytes = 1000;
        m_pServer->setFault(kListPath, cut);
    }

    // The error comes first; the end of the search follows from the event loop, after the slot.
    int finishedAtError = -1;
    QSignalSpy finished(m_pEngine.get(), &CDSVersion::SignalCheckHighVersionFinished);
    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    connect(m_pEngine.get(), &CDSVersion::SignalDownloadError, this,
            [&]() { finishedAtError = finished.count(); });
    // With false this counts as an automatic search, which is what m_bManualSearch shows below.
    m_pEngine->SearchForNewVersion(false);
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(finished.count(), 1);
    // A refused list came over a good transfer: no transfer error, the refusal says it.
    const bool refused = fault == "refused";
    QCOMPARE(errors.count(), refused ? 0 : 1);
    QCOMPARE(finishedAtError, refused ? -1 : 0);
    QCOMPARE(m_pEngine->m_bVersionListRefused, refused);

    QVERIFY(!m_pEngine->NewDSVersionAvailable());
    // A failed search empties the server version, and with it the offer, but leaves the new
    // version and revision of the last good search. Code that asks whether something is on offer
    // must not go by m_strNewVersion.
    QVERIFY(m_pEngine->m_strServerVersion.isEmpty());
    QCOMPARE(m_pEngine->m_strNewVersion, QString("1802"));
    QCOMPARE(m_pEngine->m_strNewRevision, QString("1"));
    QVERIFY(!m_pEngine->m_bManualSearch);
    QVERIFY2(!QFile::exists(m_pEngine->m_strDownloadDir + "/versionList.txt"), "failed list left behind");
    // The last error is static and so outlives the single transfer. It is 0 for the refused list
    // because that transfer itself succeeded.
    QCOMPARE(DownloadManager::stLastError != 0, !refused);
    if (fault == "stall")
        QCOMPARE(DownloadManager::stLastError, int(QNetworkReply::TimeoutError));
    QCOMPARE(logHoldingCredential(), QString());
}

void tst_DSVersionDownload::sameDatasetDownloadedOnce()
{
    CProduct* first = addProduct("A XP11", "XP11_Native", true);
    CProduct* second = addProduct("B XP11 too", "XP11_Native", true);
    CProduct* unselected = addProduct("C XP10", "XP10_Native", false);
    // Leftovers of an earlier run. The new run has to clear both, which is checked at the end.
    first->m_strError = "old error";
    first->m_bResetOrUpdate = true;
    QVERIFY(search());

    QSignalSpy turned(m_pEngine.get(), &CDSVersion::SignalDownloadDataset);
    QSignalSpy progress(m_pEngine.get(), &CDSVersion::SignalDownloadProgress);
    QCOMPARE(runDownload(), QString("ready"));
    QVERIFY(!progress.isEmpty());
    // The second argument of the progress signal is the archive's total size, here 200000.
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(kArchiveBytes));

    // Two products share the dataset: one request, one turn signal and one result line serve both,
    // and both change state.
    QCOMPARE(requestCount(archivePath("XP11_Native")), 1);
    QCOMPARE(requestCount(archivePath("XP10_Native")), 0);
    QCOMPARE(turned.count(), 1);
    QCOMPARE(turned.at(0).at(0).toString(), QString("XP11_Native"));
    QCOMPARE(m_pEngine->m_strResult, successLine("XP11_Native"));
    QCOMPARE(m_pEngine->m_nResultErrors, 0);
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    QCOMPARE(readFile(storeFile("versionList.txt")), kServerList);
    // The list has left the download folder and now stands in the store next to the archive it
    // describes.
    QVERIFY(!QFile::exists(m_pEngine->m_strDownloadDir + "/versionList.txt"));
    QCOMPARE(first->m_eInstallState, ProdStateInstallRun);
    QCOMPARE(second->m_eInstallState, ProdStateInstallRun);
    // A product without a tick is neither fetched nor given a new state.
    QCOMPARE(unselected->m_eInstallState, ProdStateNotInstalled);
    QVERIFY(first->m_strError.isEmpty());
    QVERIFY(!first->m_bResetOrUpdate);
    QCOMPARE(m_pEngine->GetLocalDatasetList(), QStringList{"XP11_Native.zip"});
}

void tst_DSVersionDownload::failedArchiveThenGoodOne_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("401") << "401";
    QTest::newRow("404") << "404";
    QTest::newRow("500") << "500";
    QTest::newRow("body cut mid-way") << "cut";
    QTest::newRow("302 with a body") << "302";
    QTest::newRow("five bytes, then silence") << "stall";
}

void tst_DSVersionDownload::failedArchiveThenGoodOne()
{
    QFETCH(QString, fault);

    CProduct* failing = addProduct("A320", "FF_A320", true);
    CProduct* good = addProduct("XP11", "XP11_Native", true);
    QVERIFY(search());

    const QString badPath = archivePath("FF_A320");
    if (fault == "404") {
        // The 404 comes from a file that is really missing; the other faults are set on the
        // server.
        QVERIFY(QFile::remove(m_pRoot->path() + badPath));
    } else {
        VendorFault injected;
        if (fault == "cut") {
            // The body ends after 100000 of 200000 bytes, so the file that arrived is clearly too
            // short.
            injected.nCutAfterBytes = kArchiveBytes / 2;
        } else if (fault == "stall") {
            setDeployValue("StallTimeoutSeconds", "0.5");
            injected.nStallAfterBytes = 5;
        } else {
            // The row's text is the status itself: "401" becomes 401.
            injected.nStatus = fault.toInt();
        }
        m_pServer->setFault(badPath, injected);
    }

    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    // One archive that arrives is enough for "ready". The failed one shows only in the result
    // text, the error count and its product's state.
    QCOMPARE(runDownload(), QString("ready"));

    QCOMPARE(m_pEngine->m_strResult, failureLine("FF_A320") + successLine("XP11_Native"));
    QCOMPARE(m_pEngine->m_nResultErrors, 1);
    // One error signal for two requests: a first failure that is tried again is not signalled.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(requestCount(badPath), 2); // the retry of the download manager
    QVERIFY2(!QFile::exists(storeFile("FF_A320.zip")), "partial or error page left in the store");
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    QCOMPARE(failing->m_eInstallState, ProdStateInstallError);
    QCOMPARE(failing->m_strError,
             KvAtom::translate("Download failed!") + " " + KvAtom::translate("Dataset: ") + "FF_A320");
    QCOMPARE(good->m_eInstallState, ProdStateInstallRun);
    QVERIFY(good->m_strError.isEmpty());
}

void tst_DSVersionDownload::everyProductFailed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("singleTarget");
    QTest::newRow("all archives missing") << "404" << false;
    QTest::newRow("server gone after the search") << "down" << false;
    QTest::newRow("single target, not ticked") << "404" << true;
}

void tst_DSVersionDownload::everyProductFailed()
{
    QFETCH(QString, fault);
    QFETCH(bool, singleTarget);

    // In the single-target row no product is ticked, and m_pSelProduct alone decides what is
    // fetched. The second product must then stay untouched.
    CProduct* first = addProduct("A320", "FF_A320", !singleTarget);
    CProduct* second = addProduct("XP10", "XP10_Native", !singleTarget);
    if (singleTarget)
        m_pEngine->m_pSelProduct = first;
    QVERIFY(search());
    if (fault == "down") {
        m_pServer->close();
    } else {
        QVERIFY(QFile::remove(m_pRoot->path() + archivePath("FF_A320")));
        QVERIFY(QFile::remove(m_pRoot->path() + archivePath("XP10_Native")));
    }

    // The run ends with "error" only when no archive arrived at all; compare the test above, where
    // one of two was enough.
    QCOMPARE(runDownload(), QString("error"));
    QCOMPARE(first->m_eInstallState, ProdStateInstallError);
    QVERIFY(!first->m_strError.isEmpty());
    if (singleTarget) {
        QCOMPARE(m_pEngine->m_strResult, failureLine("FF_A320"));
        QCOMPARE(second->m_eInstallState, ProdStateNotInstalled);
    } else {
        QCOMPARE(m_pEngine->m_strResult, failureLine("FF_A320") + failureLine("XP10_Native"));
        QCOMPARE(second->m_eInstallState, ProdStateInstallError);
    }
    QVERIFY(m_pEngine->GetLocalDatasetList().isEmpty());
}

void tst_DSVersionDownload::stopDuringSecondOfThree()
{
    addProduct("1 XP11", "XP11_Native", true);
    addProduct("2 A320", "FF_A320", true);
    addProduct("3 XP10", "XP10_Native", true);
    QVERIFY(search());

    // The second archive trickles in, so the stop surely comes while it is in transfer.
    VendorFault slow;
    // 200000 bytes in steps of 4096 make 49 steps, which at 100 ms each take close to five
    // seconds.
    slow.nChunkDelayMs = 100;
    slow.nChunkBytes = 4096;
    m_pServer->setFault(archivePath("FF_A320"), slow);

    QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalDownloadDataSetReady);
    QSignalSpy error(m_pEngine.get(), &CDSVersion::SignalDownloadDataSetError);
    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    m_pEngine->DownloadNewDSVersion();
    // Waits until the part file has bytes in it, because the later resume needs something to
    // continue from.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(stagingFile("FF_A320.zip.part")).size() > 0, kWaitMs);
    // While it arrives, no part of it stands in the store or under its final name.
    QVERIFY(!QFile::exists(storeFile("FF_A320.zip")));
    QVERIFY(!QFile::exists(stagingFile("FF_A320.zip")));

    m_pEngine->StopDownload();
    // Checked straight after the call, without turning the event loop: StopDownload signals the
    // error and frees the download manager before it returns.
    QCOMPARE(errors.count(), 1);
    QVERIFY(!m_pEngine->m_DownloadManager.isBusy());
    // A stopped run sends neither end signal, so a caller must not wait for one after
    // StopDownload. This is also why runDownload is not used here.
    QCOMPARE(ready.count(), 0);
    QCOMPARE(error.count(), 0);
    // The stopped archive gets no line, neither success nor failure.
    QCOMPARE(m_pEngine->m_strResult, successLine("XP11_Native"));
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    QVERIFY2(!QFile::exists(storeFile("FF_A320.zip")), "a stopped archive stays in the store");
    QCOMPARE(requestCount(archivePath("XP10_Native")), 0);
    QCOMPARE(m_pEngine->GetLocalDatasetList(), QStringList{"XP11_Native.zip"});
    // The store already has the new list, because the first archive had arrived before the stop.
    QCOMPARE(readFile(storeFile("versionList.txt")), kServerList);
    const qint64 partBytes = QFileInfo(stagingFile("FF_A320.zip.part")).size();
    QVERIFY(partBytes > 0);

    // Nothing goes on afterwards, and a new run works again, continuing the stopped archive.
    QCoreApplication::processEvents();
    // The events were processed first, so a queued end signal would have been counted by now.
    QCOMPARE(ready.count() + error.count(), 0);
    m_pServer->clearFaults();
    // From here on only the second run's requests are on record.
    m_pServer->clearRequests();
    QCOMPARE(runDownload(), QString("ready"));
    QCOMPARE(m_pEngine->GetLocalDatasetList(),
             (QStringList{"FF_A320.zip", "XP10_Native.zip", "XP11_Native.zip"}));
    QCOMPARE(readFile(storeFile("FF_A320.zip")), patternBytes(kArchiveBytes, 3));
    for (const VendorRequest& request : m_pServer->requests()) {
        const bool stopped = request.strPath == archivePath("FF_A320");
        // Only the stopped archive is resumed. With 8192 bytes on disk the header would be
        // "bytes=8192-", open at the end; requests for the other archives carry no Range header.
        QCOMPARE(request.header("Range"),
                 stopped ? "bytes=" + QByteArray::number(partBytes) + "-" : QByteArray());
    }
}

void tst_DSVersionDownload::storeKeptOrClearedByVersion_data()
{
    QTest::addColumn<QByteArray>("storeList");
    QTest::addColumn<bool>("kept");
    QTest::newRow("same version and revision") << QByteArray("Revision: 1\n\n1802\n\n") << true;
    // A list without a revision line counts as revision 1, the same as the server's, so the store
    // is kept.
    QTest::newRow("same cycle, no revision line (revision 1)") << QByteArray("1802\n") << true;
    QTest::newRow("other revision") << QByteArray("Revision: 2\n1802\n") << false;
    QTest::newRow("other cycle") << QByteArray("Revision: 1\n1801\n") << false;
    QTest::newRow("no list in the store") << QByteArray() << false;
}

void tst_DSVersionDownload::storeKeptOrClearedByVersion()
{
    QFETCH(QByteArray, storeList);
    QFETCH(bool, kept);

    if (!storeList.isEmpty())
        QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", storeList));
    // No product asks for this archive, so it shows whether the store was cleared. The "stale" one
    // below is replaced in either case, since a run fetches a ticked product's archive anew.
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/Other.zip", "older archive"));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/XP11_Native.zip", "stale"));
    addProduct("XP11", "XP11_Native", true);
    QVERIFY(search());
    QCOMPARE(runDownload(), QString("ready"));

    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    QCOMPARE(QFile::exists(storeFile("Other.zip")), kept);
    // A kept store also keeps its own list byte for byte, even where it is spaced differently from
    // the server's.
    QCOMPARE(readFile(storeFile("versionList.txt")), kept ? storeList : kServerList);
}

void tst_DSVersionDownload::noVersionKnownKeepsStore()
{
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", "Revision: 1\n1801\n"));
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/XP11_Native.zip", "the user's 1801 archive"));
    addProduct("XP11", "XP11_Native", true);
    QVERIFY(search()); // 1802 offered and remembered
    QVERIFY(QFile::remove(m_pRoot->path() + kListPath));
    QVERIFY(search()); // this one fails: no version known for the run
    QVERIFY(!m_pEngine->NewDSVersionAvailable());

    m_pServer->clearRequests();
    QCOMPARE(runDownload(), QString("ready"));
    QVERIFY(m_pServer->requests().isEmpty());
    QVERIFY(m_pEngine->m_strResult.isEmpty());
    // The version remembered from the first search was not used: the older archive and its list
    // are as the user left them.
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), QByteArray("the user's 1801 archive"));
    QCOMPARE(readFile(storeFile("versionList.txt")), QByteArray("Revision: 1\n1801\n"));
}

void tst_DSVersionDownload::failedRunKeepsStore_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("connection cut") << "cut";
    QTest::newRow("500") << "500";
    QTest::newRow("stall") << "stall";
    QTest::newRow("server gone after the search") << "down";
}

void tst_DSVersionDownload::failedRunKeepsStore()
{
    QFETCH(QString, fault);

    layOldStore();
    addProduct("XP11", "XP11_Native", true);
    addProduct("A320", "FF_A320", true);
    QVERIFY(search());
    const int cutAt = kArchiveBytes / 4;
    if (fault == "down") {
        m_pServer->close();
    } else {
        // Needed for the stall only and harmless for the other two faults, which end without
        // waiting for it.
        setDeployValue("StallTimeoutSeconds", "0.5");
        VendorFault injected;
        if (fault == "cut")
            injected.nCutAfterBytes = cutAt;
        else if (fault == "stall")
            injected.nStallAfterBytes = cutAt;
        else
            injected.nStatus = 500;
        m_pServer->setFault(archivePath("XP11_Native"), injected);
        m_pServer->setFault(archivePath("FF_A320"), injected);
    }

    QSignalSpy errors(m_pEngine.get(), &CDSVersion::SignalDownloadError);
    QCOMPARE(runDownload(), QString("error"));
    // One error for each archive, although each was tried twice.
    QCOMPARE(errors.count(), 2);
    QCOMPARE(m_pEngine->m_nResultErrors, 2);

    // The store is exactly as it was: the old cycle's list and archives, nothing half.
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/versionList.txt"), QByteArray("Revision: 1\n1801\n"));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/XP11_Native.zip"), QByteArray("the 1801 XP11 archive"));
    QCOMPARE(m_pFolder->read("downloads/TrevolanCycle/FF_A320.zip"), QByteArray("the 1801 A320 archive"));
    // Three files are the list and the two archives, so nothing extra was left in the store.
    QCOMPARE(QDir(m_pEngine->m_strDatasetDir).entryList(QDir::Files).size(), 3);
    // So the next search still offers the new cycle.
    QVERIFY(m_pEngine->CheckNewVersionRevision());
    QCOMPARE(logHoldingCredential(), QString());
    // A cut at a byte of the file leaves the retry nothing more; a stall sends as much again.
    const bool partKept = fault == "cut" || fault == "stall";
    // For the cut, the first try leaves 50000 bytes, and the retry asks from there and gets
    // nothing. For the stall, the retry brings another 50000, which makes 100000. After a 500 no
    // part is kept, and a missing file has size 0.
    const qint64 partBytes = fault == "cut" ? cutAt : (fault == "stall" ? 2 * cutAt : 0);
    QCOMPARE(QFileInfo(stagingFile("XP11_Native.zip.part")).size(), partBytes);
    if (fault == "down")
        return;

    // The next run continues what arrived and then replaces the store as a whole.
    m_pServer->clearFaults();
    m_pServer->clearRequests();
    QCOMPARE(runDownload(), QString("ready"));
    // The first request belongs to the first product added, XP11, whose part was measured above.
    QCOMPARE(m_pServer->requests().first().header("Range"),
             partKept ? "bytes=" + QByteArray::number(partBytes) + "-" : QByteArray());
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    QCOMPARE(readFile(storeFile("FF_A320.zip")), patternBytes(kArchiveBytes, 3));
    QCOMPARE(readFile(storeFile("versionList.txt")), kServerList);
    QCOMPARE(QDir(m_pEngine->m_strDatasetDir).entryList(QDir::Files).size(), 3);
    QVERIFY(!m_pEngine->CheckNewVersionRevision());
    // The store is exchanged as a whole, and neither folder used beside it for the exchange may
    // remain.
    QVERIFY(!QFile::exists(m_pEngine->m_strDatasetDir + ".new"));
    QVERIFY(!QFile::exists(m_pEngine->m_strDatasetDir + ".old"));
}

void tst_DSVersionDownload::partialRunOffersTheCycleAgain()
{
    layOldStore();
    // A third archive of the old cycle that no product here asks for. Its absence afterwards shows
    // that the store was cleared and not just partly overwritten.
    QVERIFY(m_pFolder->write("downloads/TrevolanCycle/XP10_Native.zip", "the 1801 XP10 archive"));
    addProduct("XP11", "XP11_Native", true);
    addProduct("A320", "FF_A320", true);
    QVERIFY(search());
    QVERIFY(QFile::remove(m_pRoot->path() + archivePath("FF_A320")));

    QCOMPARE(runDownload(), QString("ready"));
    // The store has moved to 1802 with what arrived; no archive of 1801 stays among them.
    QCOMPARE(readFile(storeFile("versionList.txt")), kServerList);
    QCOMPARE(m_pEngine->GetLocalDatasetList(), QStringList{"XP11_Native.zip"});
    QCOMPARE(readFile(storeFile("XP11_Native.zip")), patternBytes(kArchiveBytes, 1));
    // The cycle is the store's now, but a ticked product's archive is missing: it is offered again.
    QVERIFY(m_pEngine->CheckNewVersionRevision());
    QVERIFY(m_pFolder->read("log/log_dsupdate.txt").contains("# The store lacks FF_A320.zip"));

    serve(archivePath("FF_A320"), patternBytes(kArchiveBytes, 3));
    // The store already has the server's cycle, so this run adds the missing archive and does not
    // clear what is there.
    QCOMPARE(runDownload(), QString("ready"));
    QCOMPARE(m_pEngine->GetLocalDatasetList(), (QStringList{"FF_A320.zip", "XP11_Native.zip"}));
    QVERIFY(!m_pEngine->CheckNewVersionRevision());
    // An unticked product's archive is nobody's need.
    addProduct("XP10", "XP10_Native", false);
    QVERIFY(!m_pEngine->CheckNewVersionRevision());
}

void tst_DSVersionDownload::dataModelStartSequence_data()
{
    QTest::addColumn<QByteArray>("dsAutoUpdate");
    QTest::addColumn<QByteArray>("storeList");
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("automatic, new cycle offered") << QByteArray("1") << QByteArray() << true << true;
    // The store holds the very list the server offers, so the automatic search finds no difference
    // and no dialog follows.
    QTest::newRow("automatic, store up to date") << QByteArray("1") << kServerList << true << false;
    QTest::newRow("switched off") << QByteArray("0") << QByteArray() << false << false;
}

void tst_DSVersionDownload::dataModelStartSequence()
{
    QFETCH(QByteArray, dsAutoUpdate);
    QFETCH(QByteArray, storeList);
    QFETCH(bool, searched);
    QFETCH(bool, dialog);

    // Uses the product list that ships with the program. The build has to define
    // TREVOLAN_SOURCE_DIR for it.
    QFile shipped(QStringLiteral(TREVOLAN_SOURCE_DIR) + "/dist/bin/base_ini.xml");
    QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.errorString()));
    QVERIFY(m_pFolder->write("bin/base_ini.xml", shipped.readAll()));
    // Sets the dataset switch from the row and turns the other automatic update off.
    QVERIFY(
        m_pFolder->write("bin/prop_ini.xml", "<data><App><DSAutoUpdate>" + dsAutoUpdate +
                                                 "</DSAutoUpdate><TrevolanAutoUpdate>0</TrevolanAutoUpdate>"
                                                 "</App></data>"));
    if (!storeList.isEmpty())
        QVERIFY(m_pFolder->write("downloads/TrevolanCycle/versionList.txt", storeList));
    m_pServer->clearRequests();

    int dialogs = 0;
    // Takes the place of the user: it counts each dialog and rejects it at once, so the test does
    // not stop at an open window. It refers to a local variable and so must be removed before the
    // function returns.
    CDialogRunner::SetHandler([&dialogs](QDialog*) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // The model has an engine of its own; the one made by init stays idle in this test.
    CDataModel model;
    QSignalSpy finished(&model.m_DSVersion, &CDSVersion::SignalCheckHighVersionFinished);
    model.Init("test");
    QVERIFY(model.GetProductListSize() > 0);
    QVERIFY(QFileInfo(m_pFolder->filePath("downloads/TrevolanCycle")).isDir());
    // With automatic search on, the transfer has already started when Init returns; switched off,
    // there is none.
    QCOMPARE(model.m_DSVersion.m_DownloadManager.isBusy(), searched);
    if (searched) {
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(requestCount(kListPath), 1);
        QVERIFY(!model.m_DSVersion.m_bManualSearch);
        for (int i = 0; i < model.GetProductListSize(); ++i) {
            // The version found is passed on to every product of the model and not just to the
            // ticked ones.
            QCOMPARE(model.GetProductByIndex(i)->m_strNewCycle, QString("1802"));
            QCOMPARE(model.GetProductByIndex(i)->m_strNewRevision, QString("1"));
        }
    }
    // The dialog is opened from the event loop, so pending events have to run before the log and
    // the count are read.
    QCoreApplication::processEvents();
    const QByteArray log = m_pFolder->read("log/log_datamodel.txt");
    QVERIFY(log.contains("InitDSVersion"));
    QCOMPARE(log.contains("Show dlgUpdateDatasetVersion"), dialog);
    QCOMPARE(dialogs, dialog ? 1 : 0);
    if (!searched)
        QCOMPARE(m_pServer->requests().size(), 0);

    // The user's search always leads to the dialog.
    finished.clear();
    model.RunUpdateAddOnDatasets(nullptr);
    QVERIFY(finished.wait(kWaitMs));
    QVERIFY(model.m_DSVersion.m_bManualSearch);
    // A null product means that no single target is chosen.
    QVERIFY(model.m_DSVersion.m_pSelProduct == nullptr);
    QVERIFY(m_pFolder->read("log/log_datamodel.txt").contains("Show dlgUpdateDatasetVersion"));
    // One dialog more than before in every row, even where the store is up to date or the
    // automatic search is off.
    QCOMPARE(dialogs, dialog ? 2 : 1);
    CDialogRunner::SetHandler(CDialogRunner::Handler());
}

// The model creates QDialog objects, which need a QApplication, so the variant without a GUI would
// not do here.
QTEST_MAIN(tst_DSVersionDownload)
#include "tst_dsversiondownload.moc"
