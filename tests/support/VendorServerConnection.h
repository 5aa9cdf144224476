#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "tests/support/VendorServer.h"

class QTcpSocket;

// One client connection of the VendorServer: reads HTTP/1.1 requests (with keep-alive), asks the
// server for each answer and sends it, streaming file bodies in chunks as the socket drains and
// carrying out the answer's transport faults (cut, stall, slow body, no length header).
//
// Owns its socket and deletes itself when the connection closes.
class VendorServerConnection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(VendorServerConnection)

public:
    // Takes over the socket (it becomes a child of this object).
    VendorServerConnection(QTcpSocket* socket, VendorServer* server);
    ~VendorServerConnection() override;

private:
    enum class EState
    {
        ReadingHead,
        ReadingBody,
        Sending,
        Stalled,
        Closing
    };

    void readSlot();
    void bytesWrittenSlot();
    void chunkTimerSlot();
    void disconnectedSlot();

    void processInput();
    bool looksLikeHttp() const;
    bool readHead();
    bool parseHead(const QByteArray& head);
    void sendResponse(const VendorResponse& response);
    QByteArray responseHead(const VendorResponse& response) const;
    bool clientWantsClose() const;
    void pumpBody();
    bool writeNextChunk(qint64 maxBytes);
    void endBody();
    void refuse(int status);

    QTcpSocket* m_pSocket;
    QPointer<VendorServer> m_pServer;
    EState m_eState = EState::ReadingHead;
    QByteArray m_baInput;
    VendorRequest m_Request;
    qint64 m_nBodyExpected = 0;

    VendorResponse m_Response;
    std::unique_ptr<QFile> m_pBodyFile;
    QByteArray m_baChunk;
    qint64 m_nBodySent = 0;
    qint64 m_nBodyLimit = 0;
    bool m_bCloseAfter = false;
    bool m_bStallAfter = false; // the body stops short and the connection stays open
    QTimer m_ChunkTimer;
};
