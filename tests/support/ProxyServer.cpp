/*
 * Accepts loopback connections and gives each its own ProxyConnection, which comes back to admit
 * for every request it has read. The verdict and the record are made in that one place, so the
 * request list holds refused and relayed requests alike. A status other than 0 is turned into a
 * complete reply by refusal.
 */
#include "tests/support/ProxyServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "tests/support/ProxyConnection.h"
#include "tests/support/VendorServer.h"

QByteArray ProxyRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

ProxyServer::ProxyServer(QObject* parent) : QObject(parent), m_pTcpServer(new QTcpServer(this))
{
    connect(m_pTcpServer, &QTcpServer::newConnection, this, &ProxyServer::acceptConnectionsSlot);
}

ProxyServer::~ProxyServer() = default;

bool ProxyServer::listen()
{
    // Port 0 lets the system pick a free port, so port() and proxyUrl() are of use only after this
    // succeeded.
    return m_pTcpServer->listen(QHostAddress::LocalHost, 0);
}

QString ProxyServer::errorString() const
{
    return m_pTcpServer->errorString();
}

quint16 ProxyServer::port() const
{
    return m_pTcpServer->serverPort();
}

QString ProxyServer::proxyUrl() const
{
    return "http://127.0.0.1:" + QString::number(port());
}

void ProxyServer::mapHost(const QString& hostName)
{
    m_MappedHosts.append(hostName.toLower());
}

void ProxyServer::setLogin(const QByteArray& userColonPassword)
{
    m_baLogin = userColonPassword;
}

int ProxyServer::admit(const ProxyRequest& request, const QString& host)
{
    // The first matching rule decides: a CONNECT gets 501 even without a login, and an unknown
    // host shows up as 502 only once the login is right.
    ProxyRequest recorded = request;
    if (request.baMethod == "CONNECT")
        recorded.nStatus = 501;
    else if (!m_baLogin.isEmpty() && request.header("Proxy-Authorization") != "Basic " + m_baLogin.toBase64())
        recorded.nStatus = 407;
    else if (!m_MappedHosts.contains(host.toLower()))
        recorded.nStatus = 502;
    m_Requests.append(recorded);
    return recorded.nStatus;
}

QByteArray ProxyServer::refusal(int status)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + VendorServer::reasonPhrase(status) + "\r\n";
    if (status == 407)
        head += "Proxy-Authenticate: Basic realm=\"Test proxy\"\r\n";
    // The explicit zero length tells the client that the reply is over, so it can send its next
    // request on the same connection.
    return head + "Content-Length: 0\r\n\r\n";
}

void ProxyServer::acceptConnectionsSlot()
{
    while (QTcpSocket* socket = m_pTcpServer->nextPendingConnection())
        new ProxyConnection(socket, this);
}
