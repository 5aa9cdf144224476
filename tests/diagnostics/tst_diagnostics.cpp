// The diagnostics report tells the support what it needs and nothing secret: the masking of e-mail
// addresses, the removal of the deployed secrets, and a report on a loaded model whose settings,
// deployment values and logs hold known secrets.
#include <QtTest>

#include <memory>

#include "core/CSecretMask.h"
#include "diagnostics/CDiagnosticsReport.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "model/CXPlaneInstallList.h"
#include "tests/support/ModelFileSupport.h"
#include "tests/support/TestProgramFolder.h"

namespace {
// The blank and the ampersand make the percent-encoded form differ from the plain text, and Base64
// gives a third form, so cutting out the plain text alone would not be enough.
const QByteArray kCredentials = "pilot:Ge heim&42";
const QString kPassword = QStringLiteral("zqrtvwx");
const QString kToken = QStringLiteral("8163");
const QString kEmail = QStringLiteral("dora.pilot@example.com");
} // namespace

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void maskEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("masked");
        QTest::newRow("plain") << "dora@example.com"
                               << "d***@example.com";
        // The mask is three asterisks whatever the length of the local part, so dora and d give
        // the same result.
        QTest::newRow("one letter") << "d@example.com"
                                    << "d***@example.com";
        QTest::newRow("no local part") << "@example.com"
                                       << "***@example.com";
        // Without an at sign there is no domain to show, so the whole text is replaced.
        QTest::newRow("no address") << "dora"
                                    << "***";
    }

    void maskEmail()
    {
        QFETCH(QString, address);
        QFETCH(QString, masked);
        QCOMPARE(CSecretMask::MaskEmail(address), masked);
    }

    void everyAddressInATextIsMasked()
    {
        // The comma after the first address and the full stop after the second belong to the
        // sentence and must survive the masking.
        QCOMPARE(CSecretMask::MaskEmailsIn("news=1 dora.pilot@example.com, cc a+b@mail.example.org."),
                 QString("news=1 d***@example.com, cc a***@mail.example.org."));
        // An at sign with blanks on both sides is no address, so the text stays as it is.
        QCOMPARE(CSecretMask::MaskEmailsIn("no address @ here"), QString("no address @ here"));
    }

    void secretsAreCutOutLongestFirst()
    {
        // The list names pass before user:pass on purpose. Cut in that order, the first part would
        // become user:*** and give the user name away; longest first turns it into ***. The
        // two-letter ab stays, although it is in the list.
        QCOMPARE(CSecretMask::Redact("user:pass then pass then ab", {"pass", "user:pass", "ab"}),
                 QString("*** then *** then ab"));
    }

    // Fills a program folder with known secrets in the settings, the deployment values and an old
    // log, then checks the report both ways: for the parts it must contain and for every form of
    // the secrets it must not.
    void reportHoldsNoSecret()
    {
        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        QVERIFY(folder.write("bin/deploy.ini", "DataServerBaseUrl=http://127.0.0.1:9\nServerCredentials=\"" +
                                                   kCredentials +
                                                   "\"\nDatasetArchivePassword=" + kPassword.toUtf8() +
                                                   "\nNotifyRequestToken=" + kToken.toUtf8() + "\n"));
        const QString sim = folder.filePath("sim");
        // Gives the simulator folder the content with which the report is to call it valid. The
        // folder of X-Plane 10 and the second one in the installer's list are to be reported as
        // not valid.
        QVERIFY(QDir().mkpath(sim + "/X-Plane.app"));
        QVERIFY(folder.write(modelfiles::kBase,
                             "<data><categories><name>X-Plane 11</name><path>" + sim.toUtf8() +
                                 "</path><name>X-Plane 10</name><path>/nowhere</path></categories>"
                                 "<datasets><name>XP11_Native</name></datasets><products>"
                                 "<name>Alpha</name><dataset>XP11_Native</dataset>"
                                 "<product_path>$SimPath/Custom Data</product_path>"
                                 "<install_path>$SimPath/Custom Data</install_path>"
                                 "<cycle_info_path>$SimPath/Custom Data</cycle_info_path>"
                                 "<category>X-Plane 11</category></products></data>"));
        QVERIFY(folder.write(modelfiles::kProp, "<data><kvnav_account><Email>" + kEmail.toUtf8() +
                                                    "</Email></kvnav_account></data>"));
        // The cycle and the revision written here must turn up in the report as 1801 R. 3, read
        // from the product's $SimPath folder.
        QVERIFY(folder.write("sim/Custom Data/cycle_info.txt",
                             "AIRAC cycle    : 1801\r\nRevision       : 3\r\n"));
        // Logs that an older version wrote with the secrets in the clear, and the Basic header.
        QVERIFY(folder.write("log/previous/log_dsupdate.txt",
                             "\r\n10:00:00  --  news=1 " + kEmail.toUtf8() + "\r\n10:00:01  --  unzip -P " +
                                 kPassword.toUtf8() + "\r\n10:00:02  --  Authorization: Basic " +
                                 kCredentials.toBase64() + "\r\n10:00:03  --  sPath=" + kToken.toUtf8() +
                                 "&sEmail=" + QUrl::toPercentEncoding(kEmail)));

        // X-Plane's installer lists the simulator and a folder that is gone.
        QVERIFY(folder.write(QDir(folder.path()).relativeFilePath(CXPlaneInstallList::ListPath(11)),
                             sim.toUtf8() + "/\r\n/gone/X-Plane 11/\r\n"));

        // Created only now, when the files are in place, since readFiles loads them from the
        // program folder.
        std::unique_ptr<CDataModel> model = std::make_unique<CDataModel>();
        modelfiles::readFiles(*model);
        // The path still holds the $SimPath variable; the report must show it resolved to the
        // simulator folder.
        model->GetProductByName("Alpha")->InitNewProdPath("$SimPath/Custom Data");
        const QString report = CDiagnosticsReport(model.get()).Text();

        // These parts keep the check for secrets meaningful, since an empty report would pass that
        // one as well. log_datamodel.txt was not written by the test, so it has to come from
        // loading the model. The list paths ended with a slash, which the report leaves out.
        for (const QString& part :
             {QString("Program folder: ") + folder.path(),
              QString("Data folder: ") + folder.path() + " (portable)",
              QString("X-Plane 11: ") + sim + " (valid)", QString("X-Plane 10: /nowhere (not valid)"),
              QString("installed: 1801 R. 3"),
              "listed by X-Plane's installer in " +
                  QDir::toNativeSeparators(CXPlaneInstallList::ListPath(11)) + ": " + sim +
                  " (valid), /gone/X-Plane 11 (not valid)",
              "listed by X-Plane's installer in " +
                  QDir::toNativeSeparators(CXPlaneInstallList::ListPath(10)) + ": (none)",
              QString("install folder: ") + sim + "/Custom Data", QString("E-mail address: d***@example.com"),
              QString("news=1 d***@example.com"), QString("Server credential: set"),
              QString("log/log_datamodel.txt"), QString("log/previous/log_dsupdate.txt"),
              QString(" free of ")})
            QVERIFY2(report.contains(part), qPrintable(part + "\n" + report));
        // The password half of the credentials and the local part of the address are looked for on
        // their own too, because a report could drop the full text and still show a piece of it.
        for (const QString& secret :
             {QString::fromUtf8(kCredentials), QString("Ge heim&42"),
              QString::fromLatin1(kCredentials.toBase64()),
              QString::fromLatin1(QUrl::toPercentEncoding("Ge heim&42")), kPassword, kToken, kEmail,
              QString("dora.pilot"), QString::fromLatin1(QUrl::toPercentEncoding(kEmail))})
            QVERIFY2(!report.contains(secret), qPrintable("the report holds " + secret + "\n" + report));
    }

    void sizesForPeople_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(512) << "512 bytes";
        // The unit is 1024 bytes: 1536 / 1024 = 1.5. Sizes in plain bytes, as in the row above,
        // carry no decimal.
        QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
        // The qint64 comes first so that the whole product is computed in 64 bits; 12 * 1024 *
        // 1024 * 1024 does not fit into a 32-bit int.
        QTest::newRow("gigabytes") << qint64(12) * 1024 * 1024 * 1024 << "12.0 GB";
    }

    void sizesForPeople()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CDiagnosticsReport::SizeText(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
