/*
 * Plays the vendor's web server from a folder on disk, with a login, a notification script and
 * faults a test can plant per path. Each accepted socket gets a VendorServerConnection, and answer
 * turns one parsed request into a response description: status, headers, and either a ready body
 * or a file path with offset and size. It checks method, login, fault, script and file in that
 * order, then records the request with its final status. Subscriptions, faults and the request
 * list live in the server, so they outlast the single connection.
 */
#include "tests/support/VendorServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

#include "tests/support/VendorServerConnection.h"

namespace {
// Decodes one application/x-www-form-urlencoded item the way a form-reading server script does:
// "+" is a blank, "%XX" a byte, and the bytes are UTF-8.
QString formDecode(QByteArray text)
{
    // Must come before the percent decoding, or an encoded plus would become a blank as well:
    // "a%2Bb+c" gives "a+b c".
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// The query items of a notification body: the script URL, "?", and key=value items joined by "&".
QHash<QString, QString> notifyItems(const QByteArray& body)
{
    QHash<QString, QString> items;
    const int question = body.indexOf('?');
    // A body without "?" is read as query items from its first byte.
    const QByteArray query = question >= 0 ? body.mid(question + 1) : body;
    const QList<QByteArray> pairs = query.split('&');
    for (const QByteArray& pair : pairs) {
        const int equals = pair.indexOf('=');
        // Skips items without "=" and items with an empty key.
        if (equals <= 0)
            continue;
        const QString key = formDecode(pair.left(equals));
        // The first of several items with the same key counts.
        if (!items.contains(key))
            items.insert(key, formDecode(pair.mid(equals + 1)));
    }
    return items;
}

// A plausible address: one "@" with text on both sides and no blank or control character.
bool plausibleEmail(const QString& email)
{
    const int at = email.indexOf('@');
    // Covers no "@" (-1), one at the start (0), a second one and one at the end. "a@b" passes with
    // its "@" at 1 of 3 characters; "a@" fails because 1 is its last index.
    if (at <= 0 || at != email.lastIndexOf('@') || at == email.size() - 1)
        return false;
    for (const QChar c : email) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QByteArray contentTypeFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "txt")
        return "text/plain";
    if (suffix == "zip")
        return "application/zip";
    if (suffix == "html" || suffix == "htm")
        return "text/html";
    return "application/octet-stream";
}
} // namespace

QByteArray VendorRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

// Tells a header that was sent with an empty value from one that was not sent, which header()
// alone leaves open to callers that only look at the text.
bool VendorRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

VendorServer::VendorServer(QObject* parent) : QObject(parent), m_pTcpServer(new QTcpServer(this))
{
    connect(m_pTcpServer, &QTcpServer::newConnection, this, &VendorServer::acceptConnectionsSlot);
}

VendorServer::~VendorServer() = default;

bool VendorServer::listen(const QHostAddress& address, quint16 port)
{
    return m_pTcpServer->listen(address, port);
}

void VendorServer::close()
{
    // Listening stops first, so no new connection can join while the open ones are torn down.
    m_pTcpServer->close();
    const QList<VendorServerConnection*> connections = findChildren<VendorServerConnection*>();
    // Deleted at once instead of through the event loop, so the connections are gone when close
    // returns. findChildren returned a list of its own, which the deletions do not disturb.
    for (VendorServerConnection* connection : connections)
        delete connection;
}

bool VendorServer::isListening() const
{
    return m_pTcpServer->isListening();
}

QString VendorServer::errorString() const
{
    return m_pTcpServer->errorString();
}

quint16 VendorServer::port() const
{
    return m_pTcpServer->serverPort();
}

QUrl VendorServer::baseUrl() const
{
    QHostAddress host = m_pTcpServer->serverAddress();
    // A server bound to every interface reports a wildcard address, which is no useful target for
    // a client; loopback reaches it.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 || host == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHost;
    QUrl url;
    url.setScheme("http");
    url.setHost(host.toString());
    url.setPort(port());
    return url;
}

void VendorServer::setRoot(const QString& dir)
{
    // Absolute, so a later change of the working directory does not move the root, and cleaned,
    // because localPath appends "/" and the request's parts to it.
    m_strRoot = QDir::cleanPath(QDir(dir).absolutePath());
}

QString VendorServer::root() const
{
    return m_strRoot;
}

void VendorServer::setCredentials(const QByteArray& credentials)
{
    // A flag of its own, because an empty credential is still one that must be presented.
    m_bCheckCredentials = true;
    m_baCredentials = credentials;
}

void VendorServer::clearCredentials()
{
    m_bCheckCredentials = false;
    m_baCredentials.clear();
}

void VendorServer::setNotifyScript(const QString& path)
{
    m_strNotifyScript = path;
}

void VendorServer::setNotifyToken(const QString& token)
{
    m_strNotifyToken = token;
}

void VendorServer::setNotifyReply(const QByteArray& reply)
{
    // A non-null reply, even an empty one, replaces the computed answer and also keeps requests
    // from changing subscriptions. A null one brings the computed answer back.
    m_baNotifyReply = reply;
}

QHash<QString, bool> VendorServer::subscriptions() const
{
    return m_Subscriptions;
}

void VendorServer::setFault(const QString& path, const VendorFault& fault)
{
    // Replaces an earlier fault for the same path, including what was left of its count.
    m_Faults.insert(path, fault);
}

void VendorServer::clearFault(const QString& path)
{
    m_Faults.remove(path);
}

void VendorServer::clearFaults()
{
    m_Faults.clear();
}

QList<VendorRequest> VendorServer::requests() const
{
    return m_Requests;
}

void VendorServer::clearRequests()
{
    m_Requests.clear();
    m_nBadRequests = 0;
}

int VendorServer::badRequestCount() const
{
    return m_nBadRequests;
}

void VendorServer::noteBadRequest()
{
    ++m_nBadRequests;
}

void VendorServer::acceptConnectionsSlot()
{
    while (QTcpSocket* socket = m_pTcpServer->nextPendingConnection())
        new VendorServerConnection(socket, this);
}

// Decides the whole response for one request and writes the status back into `request`, so that
// the record and the signal carry it.
VendorResponse VendorServer::answer(VendorRequest& request)
{
    VendorResponse response;
    const QByteArray& method = request.baMethod;
    VendorFault fault;
    if (method != "GET" && method != "POST" && method != "HEAD") {
        response = statusResponse(405);
        response.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD, POST")));
    } else if (!credentialAccepted(request)) {
        response = statusResponse(401);
        // Names the scheme, so that an HTTP client knows it may repeat the request with a Basic
        // login.
        response.extraHeaders.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Trevolan\"")));
    } else if (takeFault(request.strPath, &fault) && fault.nStatus != 0) {
        response = statusResponse(fault.nStatus);
    } else if (request.strPath == m_strNotifyScript) {
        response = notifyAnswer(request);
    } else {
        response = fileAnswer(request, !fault.bIgnoreRange);
    }
    // Only a partial answer gets the planted range; it replaces the true one that fileAnswer has
    // set.
    if (response.nStatus == 206 && !fault.baContentRange.isEmpty())
        setHeader(&response, "Content-Range", fault.baContentRange);
    if (!fault.baLocation.isEmpty())
        setHeader(&response, "Location", fault.baLocation);
    response.fault = fault;
    response.bHeadOnly = method == "HEAD";
    request.nStatus = response.nStatus;
    // Recorded before the signal, so a handler already finds this request in requests().
    m_Requests.append(request);
    emit SignalRequestAnswered(request);
    return response;
}

bool VendorServer::credentialAccepted(const VendorRequest& request) const
{
    if (!m_bCheckCredentials)
        return true;
    if (!request.hasHeader("Authorization"))
        return false;
    // Header values are read without surrounding blanks, so "Basic " for an empty credential is "Basic".
    const QByteArray expected = ("Basic " + m_baCredentials.toBase64()).trimmed();
    return request.header("Authorization") == expected;
}

bool VendorServer::takeFault(const QString& path, VendorFault* fault)
{
    // Keyed by the exact request path, without any normalising.
    auto it = m_Faults.find(path);
    if (it == m_Faults.end())
        return false;
    *fault = it.value();
    // With nTimes 2 the first call leaves 1, the second reaches 0 and removes the entry, and the
    // third finds nothing. A count of 0 from the start is never decremented, so such a fault stays
    // until it is cleared. The copy above has to come first, since erase invalidates the iterator.
    if (it->nTimes > 0 && --it->nTimes == 0)
        m_Faults.erase(it);
    return true;
}

// Answers like the vendor's notification script: actRet 1 when the request carried the token, a
// plausible address and a wish of "0" or "1" (which then becomes the address's state); sNews the
// address's state afterwards. Each value stands on its own line between its tags.
VendorResponse VendorServer::notifyAnswer(const VendorRequest& request)
{
    VendorResponse response;
    response.baContentType = "text/plain; charset=UTF-8";
    if (!m_baNotifyReply.isNull()) {
        response.baBody = m_baNotifyReply;
    } else {
        const QHash<QString, QString> items = notifyItems(request.baBody);
        const QString email = items.value("sEmail");
        const QString wish = items.value("sNews");
        // With no token set, any request passes this check.
        const bool tokenOk = m_strNotifyToken.isEmpty() || items.value("sPath") == m_strNotifyToken;
        const bool accepted = tokenOk && plausibleEmail(email) && (wish == "0" || wish == "1");
        if (accepted)
            m_Subscriptions.insert(email, wish == "1");
        // Read after the possible change, and also for a refused request: an address subscribed
        // earlier that sends the wish "2" gets actRet 0 and sNews 1. An unknown address counts as
        // not subscribed.
        const bool subscribed = m_Subscriptions.value(email, false);
        response.baBody = QByteArray("<actRet>\n") + (accepted ? "1" : "0") + "\n</actRet>\n<sNews>\n" +
                          (subscribed ? "1" : "0") + "\n</sNews>\n";
    }
    response.nBodySize = response.baBody.size();
    return response;
}

// Describes the answer without reading the file: the response carries path, offset and size for
// whoever sends it. `bHonourRange` false gives the whole file with the default status even when a
// range was asked for.
VendorResponse VendorServer::fileAnswer(const VendorRequest& request, bool bHonourRange) const
{
    const QString path = localPath(request.strPath);
    const QFileInfo info(path);
    // Folders end here as well; there is no index page or listing.
    if (path.isEmpty() || !info.isFile())
        return statusResponse(404);
    // Opened only to find out whether it can be read, so that an unreadable file becomes a 403
    // before any head is sent.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return statusResponse(403);
    VendorResponse response;
    response.baContentType = contentTypeFor(path);
    response.strFilePath = path;
    response.nBodySize = info.size();
    qint64 first = 0;
    qint64 last = 0;
    if (bHonourRange && parseRange(request.header("Range"), info.size(), &first, &last)) {
        if (first >= info.size()) {
            response = statusResponse(416);
            setHeader(&response, "Content-Range", "bytes */" + QByteArray::number(info.size()));
            return response;
        }
        response.nStatus = 206;
        response.nBodyOffset = first;
        // Both ends are inclusive: "bytes=200-299" of 1000 bytes gives offset 200, size 100 and
        // "bytes 200-299/1000".
        response.nBodySize = last - first + 1;
        setHeader(&response, "Content-Range",
                  "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
                      QByteArray::number(info.size()));
    }
    return response;
}

// One range "bytes=N-" or "bytes=N-M" of a file of `size` bytes: its first and last byte (the last
// clamped to the file). False for anything else (no header, several ranges, a suffix range), which
// is answered with the whole file.
bool VendorServer::parseRange(const QByteArray& header, qint64 size, qint64* first, qint64* last)
{
    const QByteArray prefix = "bytes=";
    if (!header.startsWith(prefix) || header.contains(','))
        return false;
    const QByteArray spec = header.mid(prefix.size()).trimmed();
    const int dash = spec.indexOf('-');
    // No dash gives -1, and a suffix range such as "bytes=-500" has its dash at 0.
    if (dash <= 0)
        return false;
    bool ok = false;
    *first = spec.left(dash).toLongLong(&ok);
    if (!ok || *first < 0)
        return false;
    const QByteArray end = spec.mid(dash + 1);
    *last = size - 1;
    // An open end keeps the last byte of the file set above; an end before the start makes the
    // whole header count as unusable.
    if (!end.isEmpty()) {
        const qint64 asked = end.toLongLong(&ok);
        if (!ok || asked < *first)
            return false;
        *last = std::min(asked, size - 1);
    }
    return true;
}

// Replaces a header of that name in any letter case, so a planted value takes the place of the
// computed one instead of being sent beside it.
void VendorServer::setHeader(VendorResponse* response, const QByteArray& name, const QByteArray& value)
{
    for (auto& header : response->extraHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    response->extraHeaders.append(qMakePair(name, value));
}

// The file a request path names inside the root; empty when it names none (no root, a relative
// path, or a "." or ".." part that could climb out of the root).
QString VendorServer::localPath(const QString& requestPath) const
{
    if (m_strRoot.isEmpty() || !requestPath.startsWith('/'))
        return QString();
    // Empty parts are dropped, so "/a//b/" names the same file as "/a/b", and "/" alone names the
    // root folder, which fileAnswer answers with 404.
    const QStringList parts = requestPath.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // A backslash separates folders on Windows and would hide a ".." from the split at "/". A
        // null character could cut the name short in system calls.
        if (part == "." || part == ".." || part.contains('\\') || part.contains(QChar(0)))
            return QString();
    }
    return m_strRoot + "/" + parts.join('/');
}

VendorResponse VendorServer::statusResponse(int status)
{
    VendorResponse response;
    response.nStatus = status;
    response.baContentType = "text/html; charset=ISO-8859-1";
    if (status < 200 || status == 204 || status == 304)
        return response; // these never carry a body
    const QByteArray text = QByteArray::number(status) + ' ' + reasonPhrase(status);
    response.baBody =
        "<html><head><title>" + text + "</title></head><body><h1>" + text + "</h1></body></html>\n";
    response.nBodySize = response.baBody.size();
    return response;
}

// Shared with ProxyServer::refusal, so the proxy's codes 407, 501 and 502 belong here too. An
// unlisted code gets a neutral word, which keeps the status line complete.
QByteArray VendorServer::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 407:
        return "Proxy Authentication Required";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}
