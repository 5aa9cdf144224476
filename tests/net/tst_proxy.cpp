#include <QDirIterator>
#include <QFile>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "core/TrevolanResources.h"
#include "net/CProxyLogin.h"
#include "net/DownloadManager.h"
#include "tests/support/ProxyServer.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"
#include "ui/CDialogRunner.h"
#include "ui/DlgProxyLogin.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
const QByteArray kCredentials = "kestrovau:Pa55w0rd";
const QByteArray kProxyLogin = "proxyuser:pr0xyPw";
const QString kListPath = "/trevolan/versionList.txt";
const QByteArray kList = "Revision: 2\n1801\n";
// A name only the proxy resolves: without the proxy the server cannot be reached at all.
const QString kServerHost = "vendor.test";
// Longer than the stall timeout of 3 seconds that init() sets, so a stalled transfer can end with
// its own error before the test gives up waiting.
const int kWaitMs = 15000;
const char* const kProxyVariables[] = {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "NO_PROXY"};

// One scripted reply to the login dialog. With bAccept false the dialog is rejected and the two
// strings are not used.
struct LoginAnswer
{
    QString strUser;
    QString strPassword;
    bool bAccept;
};
} // namespace

// Lets QList<LoginAnswer> serve as a test data column: Qt derives the metatype of a QList from
// that of its element.
Q_DECLARE_METATYPE(LoginAnswer)

// Transfers through the system's proxy (the http_proxy variables) against a proxy stand-in that
// relays to the vendor stand-in, and the proxy login the user gives in the program's own dialog.
class tst_Proxy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void transferGoesThroughTheProxy();
    void noProxyGoesAround();
    void proxyLogin_data();
    void proxyLogin();
    void loginDialog();
    void refusalShowsWhole_data();
    void refusalShowsWhole();

private:
    QStringList download(DownloadManager& manager);
    // Answers the login dialogs in turn with `answers`; counts them and notes whether each said that
    // the proxy had refused the login before.
    void answerLogins(const QList<LoginAnswer>& answers);
    bool programFolderHolds(const QByteArray& secret) const;

    std::unique_ptr<TestProgramFolder> m_pFolder;
    std::unique_ptr<QTemporaryDir> m_pRoot;
    std::unique_ptr<VendorServer> m_pServer;
    std::unique_ptr<ProxyServer> m_pProxy;
    QHash<QByteArray, QByteArray> m_SavedEnvironment;
    // Both the number of dialogs answered so far and the index of the next answer to give.
    int m_nDialogs = 0;
    // One entry for each answered dialog, in the order they were shown.
    QList<bool> m_RefusedShown;
};

void tst_Proxy::init()
{
    for (const char* name : kProxyVariables) {
        m_SavedEnvironment.insert(name, qgetenv(name));
        qunsetenv(name);
    }
    m_pFolder = std::make_unique<TestProgramFolder>();
    QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
    m_pRoot = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_pRoot->isValid(), qPrintable(m_pRoot->errorString()));
    QVERIFY(QDir(m_pRoot->path()).mkpath("trevolan"));
    QFile list(m_pRoot->path() + kListPath);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(kList);
    list.close();
    QVERIFY(QDir().mkpath(m_pFolder->filePath("downloads")));

    m_pServer = std::make_unique<VendorServer>();
    QVERIFY2(m_pServer->listen(), qPrintable(m_pServer->errorString()));
    m_pServer->setRoot(m_pRoot->path());
    m_pServer->setCredentials(kCredentials);
    m_pProxy = std::make_unique<ProxyServer>();
    QVERIFY2(m_pProxy->listen(), qPrintable(m_pProxy->errorString()));
    m_pProxy->mapHost(kServerHost);

    // The port is known only once the server listens, so the settings come after listen(). sync()
    // writes them to disk before the status is checked and before a test reads them.
    QSettings ini(CDeployConfig::FilePath(), QSettings::IniFormat);
    ini.setValue("DataServerBaseUrl", "http://" + kServerHost + ":" + QString::number(m_pServer->port()));
    ini.setValue("ServerCredentials", QString::fromLatin1(kCredentials));
    ini.setValue("StallTimeoutSeconds", "3");
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
    qputenv("http_proxy", m_pProxy->proxyUrl().toLatin1());
    // A login kept from an earlier test would be sent without a dialog, and the dialog counts the
    // tests expect would no longer hold.
    CProxyLogin::Forget();
    m_nDialogs = 0;
    m_RefusedShown.clear();
    DownloadManager::stLastError = 0;
}

void tst_Proxy::cleanup()
{
    // The handler set by answerLogins() captures this object; an empty one takes its place.
    CDialogRunner::SetHandler(CDialogRunner::Handler());
    CProxyLogin::Forget();
    // The proxy goes before the server it relays to, and the server before the folder it serves.
    m_pProxy.reset();
    m_pServer.reset();
    m_pRoot.reset();
    m_pFolder.reset();
    for (auto it = m_SavedEnvironment.constBegin(); it != m_SavedEnvironment.constEnd(); ++it) {
        // qgetenv() gives a null array for a variable that was not set and an empty, non-null one
        // for a variable set to nothing. Only the first is removed again; the second is put back
        // as empty.
        if (it.value().isNull())
            qunsetenv(it.key());
        else
            qputenv(it.key(), it.value());
    }
}

// Returns the error list that SignalFinished carries as its third argument, so an empty list means
// success. A transfer without an end within kWaitMs yields a list of one entry and thus counts as
// failed.
QStringList tst_Proxy::download(DownloadManager& manager)
{
    QSignalSpy finished(&manager, &DownloadManager::SignalFinished);
    manager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    manager.DownloadFile(QUrl(CDeployConfig::DataServerBaseUrl() + kListPath), true,
                         m_pFolder->filePath("downloads"));
    // The signal may already have come during DownloadFile(). wait() notices only signals emitted
    // after it is called, so the spy is looked at first.
    if (finished.isEmpty() && !finished.wait(kWaitMs))
        return QStringList("no end of the transfer");
    return finished.first().at(2).toStringList();
}

void tst_Proxy::answerLogins(const QList<LoginAnswer>& answers)
{
    // The handler runs later, during a transfer, when this function has returned; the copy of the
    // answers lives as long as the handler does.
    CDialogRunner::SetHandler([this, answers](QDialog* dialog) {
        auto* login = qobject_cast<DlgProxyLogin*>(dialog);
        // A dialog of another type, or one beyond the last answer, is rejected and leaves
        // m_nDialogs unchanged, so the index below stays in range.
        if (!login || m_nDialogs >= answers.size())
            return int(QDialog::Rejected);
        const LoginAnswer answer = answers.at(m_nDialogs++);
        m_RefusedShown.append(!login->m_pRefusedLabel->isHidden());
        if (!answer.bAccept)
            return int(QDialog::Rejected);
        login->m_pUserEdit->setText(answer.strUser);
        login->m_pPasswordEdit->setText(answer.strPassword);
        login->ApplyOk();
        // Passes on what ApplyOk() decided instead of a set Accepted, so input the dialog does not
        // take is not reported as a login.
        return login->result();
    });
}

// Compares raw bytes in the files at every depth, hidden ones included. The match is exact, so an
// encoded form of a secret has to be searched for separately. Files that cannot be opened are
// passed over.
bool tst_Proxy::programFolderHolds(const QByteArray& secret) const
{
    QDirIterator files(m_pFolder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            return true;
    }
    return false;
}

void tst_Proxy::transferGoesThroughTheProxy()
{
    DownloadManager manager;
    QCOMPARE(download(manager), QStringList());
    QCOMPARE(m_pFolder->read("downloads/versionList.txt"), kList);

    const QList<ProxyRequest> relayed = m_pProxy->requests();
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed.first().baMethod, QByteArray("POST"));
    // A client asks a proxy for the whole URL, whereas a server asked directly gets the path
    // alone. The full address here shows that the request was made as a proxy request.
    QCOMPARE(relayed.first().baTarget,
             ("http://" + kServerHost + ":" + QString::number(m_pServer->port()) + kListPath).toLatin1());
    // The data server's credential went along, to the data server.
    QCOMPARE(m_pServer->requests().size(), 1);
    QCOMPARE(m_pServer->requests().first().header("Authorization"), "Basic " + kCredentials.toBase64());
    QCOMPARE(m_nDialogs, 0);
}

void tst_Proxy::noProxyGoesAround()
{
    // http_proxy stays set from init(), so this entry alone takes the request off the proxy.
    qputenv("no_proxy", kServerHost.toLatin1());
    DownloadManager manager;
    const QStringList errors = download(manager);

    // Straight on, the name leads nowhere: the proxy saw nothing.
    QVERIFY(!errors.isEmpty());
    QCOMPARE(m_pProxy->requests().size(), 0);
    QCOMPARE(m_pServer->requests().size(), 0);
}

void tst_Proxy::proxyLogin_data()
{
    QTest::addColumn<QList<LoginAnswer>>("answers");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QList<bool>>("refusedShown");

    // The login is split at its colon, so the password must not contain one: last() would return
    // only the part behind it.
    const QString user = QString::fromLatin1(kProxyLogin.split(':').first());
    const QString password = QString::fromLatin1(kProxyLogin.split(':').last());
    QTest::newRow("right login") << QList<LoginAnswer>{{user, password, true}} << true << QList<bool>{false};
    QTest::newRow("declined: asked once, the transfer fails")
        << QList<LoginAnswer>{{QString(), QString(), false}} << false << QList<bool>{false};
    // The first dialog has no refusal behind it and the second follows the wrong password, so two
    // answers give {false, true}.
    QTest::newRow("wrong, then right") << QList<LoginAnswer>{{user, "wrong", true}, {user, password, true}}
                                       << true << QList<bool>{false, true};
}

void tst_Proxy::proxyLogin()
{
    QFETCH(QList<LoginAnswer>, answers);
    QFETCH(bool, success);
    QFETCH(QList<bool>, refusedShown);
    m_pProxy->setLogin(kProxyLogin);
    answerLogins(answers);

    {
        // The block ends this manager before the second transfer, which can then take the login
        // only from what is kept outside a manager.
        DownloadManager manager;
        const QStringList errors = download(manager);
        QCOMPARE(errors.isEmpty(), success);
        QCOMPARE(m_nDialogs, answers.size());
        QCOMPARE(m_RefusedShown, refusedShown);
        if (!success)
            QCOMPARE(DownloadManager::stLastError, int(QNetworkReply::ProxyAuthenticationRequiredError));
    }
    if (success) {
        // The last request is the one that counts: those before it came without a login or with a
        // wrong one and were refused.
        QCOMPARE(m_pProxy->requests().last().header("Proxy-Authorization"),
                 "Basic " + kProxyLogin.toBase64());
        // The login is kept for the run: another transfer (of another manager) asks nobody.
        DownloadManager other;
        QCOMPARE(download(other), QStringList());
        QCOMPARE(m_nDialogs, answers.size());
        // The proxy's login stayed with the proxy.
        for (const VendorRequest& request : m_pServer->requests())
            QVERIFY(!request.hasHeader("Proxy-Authorization"));
    }
    // Never written anywhere: not in a log, not in the settings.
    QVERIFY(!programFolderHolds("pr0xyPw"));
    // Basic authentication sends user and password joined and encoded as Base64, so a header
    // written to a log would show this form and not the plain password.
    QVERIFY(!programFolderHolds(kProxyLogin.toBase64()));
}

void tst_Proxy::loginDialog()
{
    DlgProxyLogin dialog;
    dialog.Init("proxy.example.com:3128", false, QString());
    auto* ok = dialog.findChild<KvPushButton*>("okButton");
    QVERIFY(ok);
    QVERIFY(dialog.m_pPromptLabel->text().contains("proxy.example.com:3128"));
    QCOMPARE(dialog.m_pPasswordEdit->echoMode(), QLineEdit::Password);
    // isHidden() gives the label's own state. isVisible() would be of no use here, as it is false
    // for the children of a dialog that was never shown.
    QVERIFY(dialog.m_pRefusedLabel->isHidden());
    // Ok waits for a user name.
    QVERIFY(!ok->isEnabled());
    dialog.m_pUserEdit->setText("  ");
    QVERIFY(!ok->isEnabled());
    dialog.m_pUserEdit->setText(" pilot ");
    QVERIFY(ok->isEnabled());
    // The name is trimmed, " pilot " becoming "pilot", but the password keeps its blanks, since
    // they may belong to it.
    dialog.m_pPasswordEdit->setText(" secret with blanks ");
    dialog.ApplyOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strUser, QString("pilot"));
    QCOMPARE(dialog.m_strPassword, QString(" secret with blanks "));

    // Asked again after a refusal: it says so and offers the user name given before.
    DlgProxyLogin again;
    again.Init("proxy.example.com:3128", true, "pilot");
    QVERIFY(!again.m_pRefusedLabel->isHidden());
    QCOMPARE(again.m_pUserEdit->text(), QString("pilot"));
    QVERIFY(again.findChild<KvPushButton*>("okButton")->isEnabled());
}

void tst_Proxy::refusalShowsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
}

void tst_Proxy::refusalShowsWhole()
{
    QFETCH(QString, language);
    RegisterTrevolanResources();
    // The translations come from the resources registered just before, and must be loaded before
    // the dialog is built so that the translated text is what gets measured.
    Application::loadTranslations(QDir(":/lang"), language);
    DlgProxyLogin dialog;
    dialog.Init("proxy.example.com:3128", true, "pilot");
    dialog.show();
    // The layout gives the widgets their real sizes only when the dialog is shown; measured
    // earlier, the numbers below would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The refusal gets the height its wrapped lines need, below the password field and inside the
    // dialog's content.
    const KvMessageLabel* refused = dialog.m_pRefusedLabel;
    const QString where = refused->text() + " at " + QString::number(refused->width()) + " x " +
                          QString::number(refused->height());
    QVERIFY2(refused->height() >= refused->heightForWidth(refused->width()), qPrintable(where));
    QVERIFY2(refused->y() > dialog.m_pPasswordEdit->geometry().bottom(), qPrintable(where));
    // bottom() is y + height - 1, hence the strict comparison: a label at y 100 with height 40 has
    // its bottom at 139 and just fits a parent 140 high.
    QVERIFY2(refused->geometry().bottom() < refused->parentWidget()->height(), qPrintable(where));
    // The language belongs to the whole application and would carry over into what runs next.
    Application::setLanguage("en_US");
}

QTEST_MAIN(tst_Proxy)
#include "tst_proxy.moc"
