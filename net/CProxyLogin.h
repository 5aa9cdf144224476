#pragma once

#include <QHash>
#include <QPair>
#include <QString>

class QAuthenticator;
class QNetworkProxy;

// The logins the user gives for proxies that ask for one. They are kept in memory for the rest of
// the run, shared by every download manager, and never written anywhere (no log, no settings file).
class CProxyLogin
{
public:
    // Fills `authenticator` for `proxy`: with the login given earlier in this run, or, when there is
    // none or the proxy has just refused it, with one the user types into the proxy login dialog now.
    // Returns false (the authenticator left as it was, so the request fails) when the user declines
    // or there is no window to ask in.
    static bool Answer(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    // Forgets every login kept (a new run starts with none).
    static void Forget();

private:
    static QString ProxyName(const QNetworkProxy& proxy);

    // User name and password by proxy ("host:port").
    static QHash<QString, QPair<QString, QString>> st_Logins;
};
