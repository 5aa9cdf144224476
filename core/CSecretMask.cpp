/*
 * Masks e-mail addresses by their shape and deployed secrets by their value. DeploySecrets
 * collects the values from the deployment file on each call, and Redact replaces whatever list it
 * is given, so a caller passes the one to the other. The e-mail functions need no such list.
 */
#include "core/CSecretMask.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include "core/CDeployConfig.h"

namespace {
const QString kHidden = QStringLiteral("***");
const int kShortestRedacted = 3;

void addWithEncodings(QStringList& secrets, const QString& secret)
{
    if (secret.isEmpty())
        return;
    // The percent-encoded form is the one a URL would carry. It equals the plain one when nothing
    // needs encoding; DeploySecrets drops such duplicates.
    secrets << secret << QString::fromLatin1(QUrl::toPercentEncoding(secret));
}
} // namespace

QString CSecretMask::MaskEmail(const QString& address)
{
    const int at = address.indexOf('@');
    if (at < 0)
        return kHidden;
    // qMin covers an address that starts with "@": nothing precedes the mask then, and
    // "@example.com" becomes "***@example.com".
    return address.left(qMin(at, 1)) + kHidden + address.mid(at);
}

QString CSecretMask::MaskEmailsIn(const QString& text)
{
    static const QRegularExpression kAddress(
        QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+"));
    QString result;
    int done = 0;
    QRegularExpressionMatchIterator matches = kAddress.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.mid(done, match.capturedStart() - done) + MaskEmail(match.captured());
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

QStringList CSecretMask::DeploySecrets()
{
    QStringList secrets;
    const QString credentials = CDeployConfig::ServerCredentials();
    addWithEncodings(secrets, credentials);
    if (!credentials.isEmpty()) {
        secrets << QString::fromLatin1(credentials.toUtf8().toBase64());
        // Splits at the first colon, so a password may hold more of them: "ab:c:d" gives "ab" and
        // "c:d".
        const int colon = credentials.indexOf(':');
        if (colon >= 0) {
            addWithEncodings(secrets, credentials.left(colon));
            addWithEncodings(secrets, credentials.mid(colon + 1));
        }
    }
    addWithEncodings(secrets, CDeployConfig::DatasetArchivePassword());
    addWithEncodings(secrets, CDeployConfig::NotifyRequestToken());
    secrets.removeDuplicates();
    return secrets;
}

QString CSecretMask::Redact(const QString& text, const QStringList& secrets)
{
    // The longest first, so that a secret holding another one goes as a whole.
    QStringList ordered = secrets;
    // With "abc" replaced before "abcdef", the text "abcdef" would become "***def" and the longer
    // secret would no longer match.
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString result = text;
    for (const QString& secret : qAsConst(ordered)) {
        if (secret.size() >= kShortestRedacted)
            result.replace(secret, kHidden);
    }
    return result;
}
