#include "net/CProxyLogin.h"

#include <QApplication>
#include <QAuthenticator>
#include <QNetworkProxy>

#include "ui/DlgProxyLogin.h"

QHash<QString, QPair<QString, QString>> CProxyLogin::st_Logins;

bool CProxyLogin::Answer(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    const QString name = ProxyName(proxy);
    const auto known = st_Logins.constFind(name);
    // The network layer asks again with the login it sent when the proxy refused that login.
    const bool bRefused = known != st_Logins.constEnd() && authenticator->user() == known->first &&
                          authenticator->password() == known->second;
    if (known != st_Logins.constEnd() && !bRefused) {
        authenticator->setUser(known->first);
        authenticator->setPassword(known->second);
        return true;
    }
    // Without widgets (a tool without a window) nobody can be asked.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QString user = known != st_Logins.constEnd() ? known->first : QString();
    QString password;
    if (!DlgProxyLogin::Ask(name, bRefused, &user, &password))
        return false;
    st_Logins.insert(name, qMakePair(user, password));
    authenticator->setUser(user);
    authenticator->setPassword(password);
    return true;
}

void CProxyLogin::Forget()
{
    st_Logins.clear();
}

QString CProxyLogin::ProxyName(const QNetworkProxy& proxy)
{
    return proxy.hostName() + ":" + QString::number(proxy.port());
}
