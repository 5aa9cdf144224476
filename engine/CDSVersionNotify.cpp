// The new-version e-mail notification: the request to the server's script and its reply.
#include "engine/CDSVersion.h"

#include <QUrl>
#include <QUrlQuery>

#include "core/CDeployConfig.h"
#include "core/CMessageBox.h"
#include "core/CSecretMask.h"

namespace {
const QString kRegistrationFolder = QStringLiteral("/registration/");
const QString kTagAccepted = QStringLiteral("actRet");
const QString kTagNews = QStringLiteral("sNews");

// A query value percent-encoded first, so that "&", "=", "+", "%" and "#" stay part of the value.
QString QueryValue(const QString& text)
{
    // The encoded bytes are plain ASCII, so fromLatin1 loses nothing; "a+b" becomes "a%2Bb".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

// True says only that the wish was handled, even when no request went out; the outcome arrives
// through TvlPhpReturn and SignalTVLNLReady. The log gets the masked address.
bool CDSVersion::ChangeEmailNotification(const QString& email, bool enable)
{
    const QString wish = enable ? QStringLiteral("1") : QStringLiteral("0");
    m_Log.WriteString("news=" + wish + " " + CSecretMask::MaskEmail(email));
    ChangeEmailNotificationPHP(email, wish);
    return true;
}

// Builds the body as the whole script URL with its query, not the query alone.
QByteArray CDSVersion::NotifyRequestBody(const QString& email, const QString& wish) const
{
    QUrl url(CDeployConfig::DataServerBaseUrl() + kRegistrationFolder + m_strNotifyScript);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sPath"), QueryValue(CDeployConfig::NotifyRequestToken()));
    query.addQueryItem(QStringLiteral("sEmail"), QueryValue(email));
    query.addQueryItem(QStringLiteral("sNews"), QueryValue(wish));
    url.setQuery(query);
    return url.toString().toUtf8();
}

void CDSVersion::ChangeEmailNotificationPHP(const QString& email, const QString& wish)
{
    // A new request would abandon the running transfer, whose flow would then never end: the wish is
    // answered as not accepted instead.
    if (m_DownloadManager.isBusy()) {
        m_Log.WriteString("!!WARNING a transfer is running, the notification request is not sent");
        // An empty reply holds no accepted tag, so this takes the failure branch and still emits
        // SignalTVLNLReady.
        TvlPhpReturn(QByteArray(), false);
        return;
    }
    const QUrl url(CDeployConfig::DataServerBaseUrl() + kRegistrationFolder + m_strNotifyScript);
    // The manager is shared with the file downloads, so credentials and body are set before each
    // start; RequestToFile clears the body again.
    m_DownloadManager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    m_DownloadManager.m_baPostData = NotifyRequestBody(email, wish);
    m_DownloadManager.DownloadFile(url, false, m_strDownloadDir);
}

// Works on whole lines: the value is the line just before the first closing tag. "<actRet>", "1",
// "</actRet>" on three lines give "1"; all on one line give an empty string.
QString CDSVersion::ReadCheckReturnValue(const QStringList& lines, const QString& tag)
{
    const QString closing = "</" + tag + ">";
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == closing)
            return lines.at(i - 1).trimmed();
    }
    return QString();
}

// Runs for failed transfers too, as downloadFinishedSlot passes on whatever output came.
void CDSVersion::TvlPhpReturn(const QByteArray& reply, bool flag)
{
    Q_UNUSED(flag)
    const QStringList lines = ListLines(reply);
    const QString accepted = ReadCheckReturnValue(lines, kTagAccepted);
    const QString news = ReadCheckReturnValue(lines, kTagNews);
    m_Log.WriteString(accepted);
    m_Log.WriteString(news);

    QString text = translate("Login / Logout") + " ";
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool isNumber = false;
    // toInt must run before isNumber is read, which the left-to-right && ensures.
    if (accepted.toInt(&isNumber, 10) == 1 && isNumber) {
        m_Log.WriteString("TVL_EMAIL_SUCCESS");
        // Set only on acceptance, so a refusal keeps the previous state; an accepted reply without
        // a news value switches it off.
        m_bEmailNotification = news == QLatin1String("1");
        text += translate("successful");
    } else {
        m_Log.WriteString("TVL_EMAIL_FAILED");
        icon = QMessageBox::Critical;
        text += translate("failed");
    }
    text += ".";
    m_Log.WriteString("#SHOWN " + text);
    CMessageBox::Show(nullptr, icon, translate("Info"), text);
    emit SignalTVLNLReady();
}
