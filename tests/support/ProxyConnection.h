#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "tests/support/ProxyServer.h"

class QTcpSocket;

// One client connection of the ProxyServer: reads a request, lets the server record and admit it,
// and either answers it at once (a refusal, after which the client may send the next request on
// the same connection) or relays it to its server and pipes the answer back until that server
// closes. Deletes itself when the client goes.
class ProxyConnection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ProxyConnection)

public:
    ProxyConnection(QTcpSocket* client, ProxyServer* server);
    ~ProxyConnection() override;

private:
    void clientReadSlot();
    void upstreamConnectedSlot();
    void upstreamReadSlot();
    void upstreamClosedSlot();

    bool takeRequest();
    // Opens the connection to the mapped server (this machine) at `port`.
    void relay(quint16 port);

    QTcpSocket* m_pClient;
    QTcpSocket* m_pUpstream = nullptr;
    QPointer<ProxyServer> m_pServer;
    QByteArray m_baInput;
    ProxyRequest m_Request;
    QByteArray m_baPath; // the target's path and query, for the relayed request line
    QByteArray m_baBody;
    QByteArray m_baVersion; // "HTTP/1.1"
};
