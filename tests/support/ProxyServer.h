#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;

// One request as the proxy received it.
struct ProxyRequest
{
    QByteArray baMethod;                          // "POST", "CONNECT", ...
    QByteArray baTarget;                          // as sent: the absolute URL (or host:port for CONNECT)
    QList<QPair<QByteArray, QByteArray>> headers; // name and value (value trimmed), in order
    int nStatus = 0; // what the proxy answered itself (407, 502, ...); 0 when it relayed

    // The value of the first header of that name (case-insensitive); null when absent.
    QByteArray header(const QByteArray& name) const;
};

// A stand-in for an HTTP proxy on 127.0.0.1. It takes requests in absolute form ("POST
// http://host:port/path HTTP/1.1"), resolves host names through its own table only (so a test can
// name a server that nothing but the proxy reaches; the network layer never sends loopback hosts
// through a proxy), relays each request to that server and its answer back byte for byte, and
// records every request. It may require a Basic login, answering 407 without one. Tunnels
// (CONNECT) are refused with 501.
class ProxyServer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ProxyServer)

public:
    explicit ProxyServer(QObject* parent = nullptr);
    ~ProxyServer() override;

    // Starts listening on 127.0.0.1, any free port. False (with errorString()) when that fails.
    bool listen();
    QString errorString() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", as the http_proxy variable names a proxy.
    QString proxyUrl() const;

    // Requests for `hostName` go to 127.0.0.1 (at the port they name).
    void mapHost(const QString& hostName);
    // Requires "Proxy-Authorization: Basic <Base64 of user:password>" from now on.
    void setLogin(const QByteArray& userColonPassword);

    // Every request so far, in arrival order.
    QList<ProxyRequest> requests() const { return m_Requests; }

    // Used by the connections: records a request and decides what becomes of it. Returns the status
    // to answer with at once (0: relay it to 127.0.0.1).
    int admit(const ProxyRequest& request, const QString& host);
    // The answer head for a refused request.
    static QByteArray refusal(int status);

private:
    void acceptConnectionsSlot();

    QTcpServer* m_pTcpServer;
    QList<QString> m_MappedHosts;
    QByteArray m_baLogin;
    QList<ProxyRequest> m_Requests;
};
