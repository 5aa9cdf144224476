#include "tests/support/VendorServerConnection.h"

#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

namespace {
const int kMaxHeadBytes = 64 * 1024;
const qint64 kMaxRequestBody = 16 * 1024 * 1024;
const qint64 kFileChunkBytes = 256 * 1024;
// The socket's own buffer is kept about this full, so a large file never sits in memory.
const qint64 kWriteHighWater = 1024 * 1024;
const int kMaxMethodLength = 16;
} // namespace

VendorServerConnection::VendorServerConnection(QTcpSocket* socket, VendorServer* server)
    : QObject(server), m_pSocket(socket), m_pServer(server)
{
    m_pSocket->setParent(this);
    m_ChunkTimer.setSingleShot(true);
    connect(m_pSocket, &QTcpSocket::readyRead, this, &VendorServerConnection::readSlot);
    connect(m_pSocket, &QTcpSocket::bytesWritten, this, &VendorServerConnection::bytesWrittenSlot);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &VendorServerConnection::disconnectedSlot);
    connect(&m_ChunkTimer, &QTimer::timeout, this, &VendorServerConnection::chunkTimerSlot);
    if (m_pSocket->bytesAvailable() > 0)
        readSlot();
}

VendorServerConnection::~VendorServerConnection() = default;

void VendorServerConnection::readSlot()
{
    m_baInput += m_pSocket->readAll();
    if (m_eState == EState::ReadingHead || m_eState == EState::ReadingBody)
        processInput();
}

void VendorServerConnection::bytesWrittenSlot()
{
    if (m_eState == EState::Sending && m_Response.fault.nChunkDelayMs <= 0)
        pumpBody();
}

void VendorServerConnection::chunkTimerSlot()
{
    if (m_eState == EState::Sending)
        pumpBody();
}

void VendorServerConnection::disconnectedSlot()
{
    m_ChunkTimer.stop();
    m_pBodyFile.reset();
    m_eState = EState::Closing;
    deleteLater();
}

// Reads as many complete requests from the input as there are, answering each in turn; an answer
// that is still being sent holds the rest of the input back until it is done.
void VendorServerConnection::processInput()
{
    while (m_eState == EState::ReadingHead || m_eState == EState::ReadingBody) {
        if (m_eState == EState::ReadingHead) {
            // Blank lines between requests are allowed.
            while (m_baInput.startsWith("\r\n") || m_baInput.startsWith("\n"))
                m_baInput.remove(0, m_baInput.startsWith("\r\n") ? 2 : 1);
            if (!looksLikeHttp()) {
                // Not HTTP at all (a TLS handshake, for instance): there will never be a head to wait for.
                if (m_pServer)
                    m_pServer->noteBadRequest();
                refuse(400);
                return;
            }
            if (!readHead())
                return;
        }
        if (m_baInput.size() < m_nBodyExpected)
            return;
        m_Request.baBody = m_baInput.left(int(m_nBodyExpected));
        m_baInput.remove(0, int(m_nBodyExpected));
        if (!m_pServer) {
            refuse(503);
            return;
        }
        sendResponse(m_pServer->answer(m_Request));
    }
}

// Whether the input so far can be the start of an HTTP request line ("METHOD SP ...").
bool VendorServerConnection::looksLikeHttp() const
{
    const int scanned = std::min(int(m_baInput.size()), kMaxMethodLength + 1);
    for (int i = 0; i < scanned; ++i) {
        const char c = m_baInput.at(i);
        if (c == ' ')
            return i > 0;
        if (c < 'A' || c > 'Z')
            return false;
    }
    return scanned <= kMaxMethodLength;
}

// Takes a complete head from the input; false while it is incomplete or when it was refused.
bool VendorServerConnection::readHead()
{
    int end = m_baInput.indexOf("\r\n\r\n");
    int separator = 4;
    const int bareEnd = m_baInput.indexOf("\n\n");
    if (bareEnd >= 0 && (end < 0 || bareEnd < end)) {
        end = bareEnd;
        separator = 2;
    }
    if (end < 0) {
        if (m_baInput.size() > kMaxHeadBytes)
            refuse(431);
        return false;
    }
    const QByteArray head = m_baInput.left(end + separator / 2);
    m_baInput.remove(0, end + separator);
    if (!parseHead(head)) {
        if (m_pServer)
            m_pServer->noteBadRequest();
        refuse(400);
        return false;
    }
    if (m_Request.hasHeader("Transfer-Encoding")) {
        refuse(501);
        return false;
    }
    m_nBodyExpected = 0;
    if (m_Request.hasHeader("Content-Length")) {
        bool ok = false;
        m_nBodyExpected = m_Request.header("Content-Length").toLongLong(&ok);
        if (!ok || m_nBodyExpected < 0) {
            refuse(400);
            return false;
        }
        if (m_nBodyExpected > kMaxRequestBody) {
            refuse(413);
            return false;
        }
    }
    m_eState = EState::ReadingBody;
    return true;
}

// Parses the request line and the header lines; false when they are not HTTP.
bool VendorServerConnection::parseHead(const QByteArray& head)
{
    m_Request = VendorRequest();
    const int lineEnd = head.indexOf('\n');
    const QByteArray requestLine = head.left(lineEnd).trimmed();
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1."))
        return false;
    m_Request.baMethod = parts.at(0);
    m_Request.baTarget = parts.at(1);
    m_Request.baVersion = parts.at(2);
    const QUrl target = QUrl::fromEncoded(m_Request.baTarget);
    if (!target.isValid())
        return false;
    m_Request.strPath = target.path(QUrl::FullyDecoded);

    m_Request.baRawHeaders = head.mid(lineEnd + 1);
    const QList<QByteArray> lines = m_Request.baRawHeaders.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        m_Request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

bool VendorServerConnection::clientWantsClose() const
{
    const QByteArray connection = m_Request.header("Connection").toLower();
    if (m_Request.baVersion == "HTTP/1.0")
        return !connection.contains("keep-alive");
    return connection.contains("close");
}

void VendorServerConnection::sendResponse(const VendorResponse& response)
{
    m_Response = response;
    m_eState = EState::Sending;
    m_nBodySent = 0;
    m_bCloseAfter = response.bClose || response.fault.bNoContentLength || clientWantsClose();
    m_nBodyLimit = response.bHeadOnly ? 0 : response.nBodySize;
    m_bStallAfter = false;
    // The cut names a byte of the file: a ranged answer starting beyond it sends nothing.
    const qint64 cut = response.fault.nCutAfterBytes;
    if (cut >= 0 && cut - response.nBodyOffset < m_nBodyLimit) {
        m_nBodyLimit = std::max<qint64>(0, cut - response.nBodyOffset);
        m_bCloseAfter = true;
    }
    const qint64 stall = response.fault.nStallAfterBytes;
    if (stall >= 0 && stall < m_nBodyLimit) {
        m_nBodyLimit = stall;
        m_bStallAfter = true;
    }
    if (!response.strFilePath.isEmpty() && m_nBodyLimit > 0) {
        m_pBodyFile = std::make_unique<QFile>(response.strFilePath);
        if (!m_pBodyFile->open(QIODevice::ReadOnly) || !m_pBodyFile->seek(response.nBodyOffset)) {
            m_pBodyFile.reset();
            m_pSocket->abort();
            return;
        }
    }
    m_pSocket->write(responseHead(response));
    pumpBody();
}

QByteArray VendorServerConnection::responseHead(const VendorResponse& response) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.nStatus) + ' ' +
                      VendorServer::reasonPhrase(response.nStatus) + "\r\n";
    head += "Server: trevolan-vendorsim\r\n";
    head += "Content-Type: " + response.baContentType + "\r\n";
    if (!response.fault.bNoContentLength)
        head += "Content-Length: " + QByteArray::number(response.nBodySize) + "\r\n";
    for (const auto& header : response.extraHeaders)
        head += header.first + ": " + header.second + "\r\n";
    head += m_bCloseAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

// Sends body bytes while the socket's buffer has room (or one chunk per tick of a slow body).
void VendorServerConnection::pumpBody()
{
    const int delay = m_Response.fault.nChunkDelayMs;
    if (delay > 0) {
        if (m_nBodySent < m_nBodyLimit && !writeNextChunk(std::max(1, m_Response.fault.nChunkBytes)))
            return;
        if (m_nBodySent < m_nBodyLimit) {
            m_ChunkTimer.start(delay);
            return;
        }
    } else {
        while (m_nBodySent < m_nBodyLimit && m_pSocket->bytesToWrite() < kWriteHighWater) {
            if (!writeNextChunk(kFileChunkBytes))
                return;
        }
        if (m_nBodySent < m_nBodyLimit)
            return; // bytesWritten brings us back
    }
    endBody();
}

// Writes up to maxBytes of the body; false when the connection was given up.
bool VendorServerConnection::writeNextChunk(qint64 maxBytes)
{
    const qint64 count = std::min(maxBytes, m_nBodyLimit - m_nBodySent);
    if (m_pBodyFile) {
        if (m_baChunk.size() < count)
            m_baChunk.resize(int(count));
        const qint64 read = m_pBodyFile->read(m_baChunk.data(), count);
        if (read <= 0) {
            // The file shrank under us: the length promised can no longer be kept.
            m_pSocket->abort();
            return false;
        }
        m_pSocket->write(m_baChunk.constData(), read);
        m_nBodySent += read;
    } else {
        m_pSocket->write(m_Response.baBody.constData() + m_Response.nBodyOffset + m_nBodySent, count);
        m_nBodySent += count;
    }
    return true;
}

void VendorServerConnection::endBody()
{
    m_pBodyFile.reset();
    m_Response = VendorResponse();
    if (m_bStallAfter) {
        // Silence: nothing more is sent or read until the client gives up and closes.
        m_eState = EState::Stalled;
        return;
    }
    if (m_bCloseAfter) {
        m_eState = EState::Closing;
        m_pSocket->disconnectFromHost(); // after what is still buffered has gone out
        return;
    }
    m_eState = EState::ReadingHead;
    // A request that arrived while this answer was sent is read from the event loop, not from here.
    if (!m_baInput.isEmpty())
        QMetaObject::invokeMethod(this, &VendorServerConnection::processInput, Qt::QueuedConnection);
}

// Answers with a bare status and closes: the rest of the input cannot be trusted.
void VendorServerConnection::refuse(int status)
{
    VendorResponse response = VendorServer::statusResponse(status);
    response.bClose = true;
    m_baInput.clear();
    sendResponse(response);
}
