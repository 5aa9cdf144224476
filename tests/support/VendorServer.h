#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;

// One request as the server received it.
struct VendorRequest
{
    QByteArray baMethod;     // "GET", "POST", ...
    QByteArray baTarget;     // the request target as sent, still encoded
    QString strPath;         // the target's path, fully decoded
    QByteArray baVersion;    // "HTTP/1.1"
    QByteArray baRawHeaders; // the header lines exactly as received, each ending in CR LF
    QList<QPair<QByteArray, QByteArray>> headers; // name and value (value trimmed), in order
    QByteArray baBody;
    int nStatus = 0; // the status the server answered with

    // The value of the first header of that name (case-insensitive); null when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// A fault the server injects into its answers for one path.
struct VendorFault
{
    int nStatus = 0; // answer with this status and a short HTML page as its body (0: normal answer)
    // Close the connection once the body has reached this byte of the file (-1: never); for a whole
    // file that is after this many body bytes, for the rest asked for by a Range after fewer.
    qint64 nCutAfterBytes = -1;
    // Send this many body bytes, then nothing more, keeping the connection open (-1: never).
    qint64 nStallAfterBytes = -1;
    int nChunkDelayMs = 0;         // pause between body chunks (0: as fast as the socket takes them)
    int nChunkBytes = 16 * 1024;   // size of the body chunks when nChunkDelayMs is set
    bool bNoContentLength = false; // no length header: the body ends when the connection closes
    bool bIgnoreRange = false;     // answer a Range request with the whole file (200), as many scripts do
    QByteArray baContentRange;     // a 206 answer names this Content-Range instead of the true one
    QByteArray baLocation;         // a Location header, for a redirect status
    int nTimes = -1;               // number of requests the fault applies to (-1: every request)
};

// What the server decided to send for one request; carried out by the connection.
struct VendorResponse
{
    int nStatus = 200;
    QByteArray baContentType = "application/octet-stream";
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    QByteArray baBody;      // the body when it is small and in memory
    QString strFilePath;    // otherwise the file streamed as the body
    qint64 nBodyOffset = 0; // where in the file (or baBody) the body starts: a Range answer's first byte
    qint64 nBodySize = 0;   // the body's full length
    bool bHeadOnly = false;
    bool bClose = false; // close the connection after the answer
    VendorFault fault;
};

// A stand-in for the vendor's data and program download servers: a small HTTP/1.1 server on
// QTcpServer that serves a folder tree for GET, POST and HEAD, checks the Basic credential, answers
// the e-mail notification script, records every request and injects faults per path. A file is
// served in part (206) for a request with one "Range: bytes=N-" or "bytes=N-M", unless the fault
// says to ignore it.
//
// Files are streamed from disk in chunks, so archives of any size are served without being loaded.
// Runs on the thread that created it; answers are produced by that thread's event loop.
class VendorServer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(VendorServer)

public:
    explicit VendorServer(QObject* parent = nullptr);
    ~VendorServer() override;

    // Starts listening; port 0 picks a free port. False (with errorString()) when that fails.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    // Stops accepting connections; open connections are dropped.
    void close();
    bool isListening() const;
    QString errorString() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", without a trailing "/".
    QUrl baseUrl() const;

    // The folder whose tree is served; request path "/a/b.zip" is <dir>/a/b.zip.
    void setRoot(const QString& dir);
    QString root() const;

    // Requires the header "Authorization: Basic <Base64 of credentials>" on every request; others get
    // 401. An empty credential requires "Basic" with nothing after it, as the program sends for an
    // empty credential. Until this is called (or after clearCredentials) no header is checked, as on
    // the program download server.
    void setCredentials(const QByteArray& credentials);
    void clearCredentials();

    // The e-mail notification script's path ("/registration/tvl_nl.php" until changed).
    void setNotifyScript(const QString& path);
    // The four-digit token a notification request must carry in sPath; empty accepts any token.
    void setNotifyToken(const QString& token);
    // Replaces the script's answer by these bytes (null restores the normal answer).
    void setNotifyReply(const QByteArray& reply);
    // The subscription state per e-mail address, as the accepted notification requests left it.
    QHash<QString, bool> subscriptions() const;

    // Injects a fault into the answers for one decoded path (replacing an earlier one).
    void setFault(const QString& path, const VendorFault& fault);
    void clearFault(const QString& path);
    void clearFaults();

    // Every complete request so far, in arrival order, with the status it was answered with.
    QList<VendorRequest> requests() const;
    void clearRequests();
    // Requests that could not be read as HTTP (for instance a TLS handshake); answered 400.
    int badRequestCount() const;

    // Decides the answer to a request and records it; used by the connections.
    VendorResponse answer(VendorRequest& request);
    // Counts a request that could not be read as HTTP.
    void noteBadRequest();

    // An answer that carries only a status, with a short HTML page as its body.
    static VendorResponse statusResponse(int status);
    // The reason phrase of a status ("Not Found" for 404).
    static QByteArray reasonPhrase(int status);
    // Sets a header of the answer, replacing one of the same name.
    static void setHeader(VendorResponse* response, const QByteArray& name, const QByteArray& value);
    // Reads a single range of a file of `size` bytes; false when the header asks for none (or for
    // more than one), so the whole file is sent.
    static bool parseRange(const QByteArray& header, qint64 size, qint64* first, qint64* last);

signals:
    // A request was read and answered (request.nStatus holds the status).
    void SignalRequestAnswered(const VendorRequest& request);

private:
    void acceptConnectionsSlot();
    bool credentialAccepted(const VendorRequest& request) const;
    bool takeFault(const QString& path, VendorFault* fault);
    VendorResponse notifyAnswer(const VendorRequest& request);
    VendorResponse fileAnswer(const VendorRequest& request, bool bHonourRange) const;
    QString localPath(const QString& requestPath) const;

    QTcpServer* m_pTcpServer;
    QString m_strRoot;
    bool m_bCheckCredentials = false;
    QByteArray m_baCredentials;
    QString m_strNotifyScript = "/registration/tvl_nl.php";
    QString m_strNotifyToken;
    QByteArray m_baNotifyReply;
    QHash<QString, bool> m_Subscriptions;
    QHash<QString, VendorFault> m_Faults;
    QList<VendorRequest> m_Requests;
    int m_nBadRequests = 0;
};
