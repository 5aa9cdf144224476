/*
 * Relays HTTP requests from one client socket to a server on this machine. Bytes collect in one
 * buffer until takeRequest can cut out a whole request, which the ProxyServer then records and
 * judges. A refused request is answered on the spot and the loop goes on to the next one, while an
 * admitted one opens the upstream socket and ends the parsing for good. From then on the slots
 * only copy the answer back, and the close travels from upstream to client to this object.
 */
#include "tests/support/ProxyConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace {
// Headers meant for the proxy, or about this connection: not passed on.
bool isHopHeader(const QByteArray& name)
{
    // Compared in lower case, so new entries must be written in lower case too.
    static const QList<QByteArray> hop = {"proxy-authorization", "proxy-connection", "connection",
                                          "keep-alive"};
    return hop.contains(name.toLower());
}
} // namespace

ProxyConnection::ProxyConnection(QTcpSocket* client, ProxyServer* server)
    : QObject(server), m_pClient(client), m_pServer(server)
{
    // Takes the socket over from the QTcpServer, so that it is destroyed together with this
    // object.
    m_pClient->setParent(this);
    connect(m_pClient, &QTcpSocket::readyRead, this, &ProxyConnection::clientReadSlot);
    connect(m_pClient, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes that came in before the connect above have already had their readyRead, so they are
    // read here instead of waiting for more.
    if (m_pClient->bytesAvailable() > 0)
        clientReadSlot();
}

ProxyConnection::~ProxyConnection() = default;

void ProxyConnection::clientReadSlot()
{
    m_baInput += m_pClient->readAll();
    // Once a request is relayed, the connection belongs to its answer.
    while (!m_pUpstream && m_pServer && takeRequest()) {
        const QUrl target = QUrl::fromEncoded(m_Request.baTarget);
        const int status = m_pServer->admit(m_Request, target.host());
        if (status != 0) {
            // The refused request has already left the buffer, so a client that repeats it with a
            // login after a 407 is served by a later pass or call.
            m_pClient->write(ProxyServer::refusal(status));
            continue;
        }
        m_baPath = target.path(QUrl::FullyEncoded).toLatin1();
        if (m_baPath.isEmpty())
            m_baPath = "/";
        if (target.hasQuery())
            m_baPath += "?" + target.query(QUrl::FullyEncoded).toLatin1();
        relay(quint16(target.port(80)));
    }
}

// Takes one complete request (head and Content-Length body) from the input; false while it is
// incomplete.
bool ProxyConnection::takeRequest()
{
    // The body starts 4 bytes after `end`. With `end` at 100 and a Content-Length of 20, 124 bytes
    // must be there; exactly those are removed, and the start of a following request stays in the
    // buffer.
    const int end = m_baInput.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = m_baInput.left(end).split('\n');
    ProxyRequest request;
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    if (parts.size() != 3)
        return false;
    request.baMethod = parts.at(0);
    request.baTarget = parts.at(1);
    m_baVersion = parts.at(2);
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        // Splitting at "\n" leaves the "\r" on each line; trimming removes it.
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Without the header this is 0, and the request ends with its head.
    length = request.header("Content-Length").toLongLong();
    if (m_baInput.size() < end + 4 + length)
        return false;
    m_baBody = m_baInput.mid(end + 4, int(length));
    m_baInput.remove(0, end + 4 + int(length));
    m_Request = request;
    return true;
}

void ProxyConnection::relay(quint16 port)
{
    m_pUpstream = new QTcpSocket(this);
    connect(m_pUpstream, &QTcpSocket::connected, this, &ProxyConnection::upstreamConnectedSlot);
    connect(m_pUpstream, &QTcpSocket::readyRead, this, &ProxyConnection::upstreamReadSlot);
    connect(m_pUpstream, &QTcpSocket::disconnected, this, &ProxyConnection::upstreamClosedSlot);
    connect(m_pUpstream, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A close by the server also brings disconnected, which upstreamClosedSlot handles after
        // passing on the last bytes. A failure such as a refused connection never was connected,
        // so the client is let go here.
        if (error != QAbstractSocket::RemoteHostClosedError)
            m_pClient->disconnectFromHost();
    });
    // Every mapped host is this machine.
    m_pUpstream->connectToHost(QHostAddress::LocalHost, port);
}

void ProxyConnection::upstreamConnectedSlot()
{
    QByteArray head = m_Request.baMethod + ' ' + m_baPath + ' ' + m_baVersion + "\r\n";
    for (const auto& header : m_Request.headers) {
        if (!isHopHeader(header.first))
            head += header.first + ": " + header.second + "\r\n";
    }
    // One answer per relayed request: the server closes after it, and so does the proxy.
    head += "Connection: close\r\n\r\n";
    m_pUpstream->write(head + m_baBody);
}

void ProxyConnection::upstreamReadSlot()
{
    m_pClient->write(m_pUpstream->readAll());
}

void ProxyConnection::upstreamClosedSlot()
{
    // Passes on what is still unread before closing; disconnectFromHost itself waits until the
    // pending bytes are written.
    upstreamReadSlot();
    m_pClient->disconnectFromHost();
}
