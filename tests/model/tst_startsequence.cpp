/*
 * Starts a CDataModel against a local server and checks which version files it requests, and in
 * what order, for the four combinations of the two auto-update settings. The settings come from a
 * generated catalogue, and deploy.ini points both base addresses at the server. All files must be
 * written before Init. The work goes on after Init returns, so the results are awaited in the log
 * and in the server's request list.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "model/CDataModel.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"

namespace {
// Each path serves as the request path and, appended to the server root, as the file to create, so
// the leading slash is needed.
const QString kProgramVersionPath = "/downloads/trevolan/mac_version.txt";
const QString kVersionListPath = "/trevolan/versionList.txt";

QByteArray catalogue(bool bTrevolanAuto, bool bDatasetAuto)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data><App>") +
           "<Version>1.4.0.2</Version>" + "<TrevolanAutoUpdate>" + (bTrevolanAuto ? "1" : "0") +
           "</TrevolanAutoUpdate>" + "<DSAutoUpdate>" + (bDatasetAuto ? "1" : "0") + "</DSAutoUpdate>" +
           "</App></data>\n";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile does not create missing folders, so the parents are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write also counts as failure, since the number of bytes written is compared.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int countEntries(const QByteArray& log, const QByteArray& text)
{
    // Including the separator counts only entries that begin with the text, not those that mention
    // it later on.
    return log.count("  --  " + text);
}
} // namespace

// The model's start sequence: the program's own check first, then the data set check, each only
// when its setting asks for it.
class TestStartSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CMessageBox::SetRecording(true); }

    void checksRunInOrder_data()
    {
        QTest::addColumn<bool>("trevolanAuto");
        QTest::addColumn<bool>("datasetAuto");
        QTest::addColumn<QStringList>("expectedPaths");
        QTest::newRow("both") << true << true << QStringList({kProgramVersionPath, kVersionListPath});
        QTest::newRow("program only") << true << false << QStringList({kProgramVersionPath});
        QTest::newRow("datasets only") << false << true << QStringList({kVersionListPath});
        QTest::newRow("neither") << false << false << QStringList();
    }

    void checksRunInOrder()
    {
        QFETCH(bool, trevolanAuto);
        QFETCH(bool, datasetAuto);
        QFETCH(QStringList, expectedPaths);

        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QTemporaryDir serverRoot;
        QVERIFY2(serverRoot.isValid(), qPrintable(serverRoot.errorString()));
        VendorServer server;
        server.setRoot(serverRoot.path());
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        // An older program on the server and the data set version the store already holds: neither
        // check has anything to offer, so no dialog opens and the sequence runs to its end by itself.
        QVERIFY(writeFile(serverRoot.path() + kProgramVersionPath, "1300"));
        QVERIFY(writeFile(serverRoot.path() + kVersionListPath, "Revision: 1\n1801\n"));
        // Same content as the server's list, so the data set check finds nothing newer.
        QVERIFY(folder.write("downloads/TrevolanCycle/versionList.txt", "Revision: 1\n1801\n"));

        const QByteArray base = server.baseUrl().toString().toUtf8();
        QVERIFY(folder.write("bin/deploy.ini", "DataServerBaseUrl=" + base + "\nUpdateServerBaseUrl=" + base + "\n"));
        QVERIFY(folder.write("bin/base_ini.xml", catalogue(trevolanAuto, datasetAuto)));

        CDataModel model;
        // Attached before Init so that no early signal is missed.
        QSignalSpy programCheckHandled(&model, &CDataModel::SignalDownloadVersionFinished);
        model.Init(Application::st_strVersion);

        // This entry is awaited in every row, even when nothing is requested, and marks the end of
        // the sequence. Without it the "neither" row would pass at once, as zero requests already
        // match. The macro runs the event loop while it waits, which lets the downloads proceed.
        QTRY_VERIFY_WITH_TIMEOUT(folder.read("log/log_datamodel.txt").contains("  --  InitDSVersion"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), expectedPaths.size(), 10000);
        QStringList paths;
        for (const VendorRequest& request : server.requests())
            paths << request.strPath;
        QCOMPARE(paths, expectedPaths);
        QCOMPARE(programCheckHandled.count(), trevolanAuto ? 1 : 0);
        // Ties the client's log to the server's view: one download entry per request.
        QCOMPARE(countEntries(folder.read("log/Download_log.txt"), "Download File"), expectedPaths.size());
        QVERIFY(CMessageBox::TakeRecords().isEmpty());
    }
};

QTEST_MAIN(TestStartSequence)
#include "tst_startsequence.moc"
