#include "net/DownloadManager.h"

#include <QAuthenticator>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkRequest>

#include <algorithm>
#include <cstdio>

#include "core/CDeployConfig.h"
#include "core/KvAtom.h"
#include "net/CProxyLogin.h"

namespace {
const char kFormContentType[] = "application/x-www-form-urlencoded;charset=UTF-8";
const char kUserAbort[] = "User abort";
const char kFailedDownload[] = "Failed download file ";
const char kProblemOpening[] = "Problem opening save file ";
const char kProblemWriting[] = "Problem writing save file ";
const char kStalled[] = "The server stopped answering";
// Bytes taken from the reply per read: as much as it may hold.
const int kChunkBytes = 64 * 1024;
// What the network layer may hold of a body that has not been read yet; beyond it, it stops
// reading from the socket, so a body arriving faster than the disk takes it does not pile up.
// Larger bounds bring no speed on a fast line, only memory.
const qint64 kReplyBufferBytes = 64 * 1024;
// The most of an error page (or a redirect's body) kept for the owner; it never goes to the file.
const int kMaxErrorBodyBytes = 64 * 1024;
const int kRangeNotSatisfiable = 416;
// The bounds of the pace at which a transfer is checked for a stall.
const int kMinStallCheckMs = 50;
const int kMaxStallCheckMs = 1000;

void printOut(const QByteArray& text)
{
    fputs(text.constData(), stdout);
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

// "bytes first-last/size" (size may be "*") of an answer to a request for the rest of a file from
// `first` on: true with the whole file's size when the range is exactly that rest (a size of "*"
// taken as the byte after `last`).
bool parseRestRange(const QByteArray& text, qint64 first, qint64* size)
{
    const QByteArray prefix = "bytes ";
    const int dash = text.indexOf('-');
    const int slash = text.indexOf('/');
    if (!text.startsWith(prefix) || dash < 0 || slash < dash)
        return false;
    bool okFirst = false;
    bool okLast = false;
    const qint64 named = text.mid(prefix.size(), dash - prefix.size()).trimmed().toLongLong(&okFirst);
    const qint64 last = text.mid(dash + 1, slash - dash - 1).trimmed().toLongLong(&okLast);
    if (!okFirst || !okLast || named != first || last < first)
        return false;
    const QByteArray total = text.mid(slash + 1).trimmed();
    bool okSize = total == "*";
    *size = okSize ? last + 1 : total.toLongLong(&okSize);
    return okSize && *size == last + 1;
}
} // namespace

int DownloadManager::stLastError = 0;
const QString DownloadManager::st_strPartSuffix = QStringLiteral(".part");

DownloadManager::DownloadManager(QObject* parent) : QObject(parent)
{
    m_Log.m_strFileName = "Download_log.txt";
    m_Log.WriteString("Init", true);
    // The system's proxy settings decide the way out (on Linux http_proxy, https_proxy, no_proxy).
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // No redirect is followed (Qt 6 would follow them unless told not to, Qt 5 does not).
    m_NetworkManager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&m_NetworkManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &DownloadManager::proxyAuthenticationSlot);
    connect(&m_StallTimer, &QTimer::timeout, this, &DownloadManager::stallCheckSlot);
}

DownloadManager::~DownloadManager()
{
    releaseReply();
}

QString DownloadManager::StalledText()
{
    return KvAtom::translate(kStalled);
}

void DownloadManager::DownloadFile(const QUrl& url, bool saveToFile, QString directory)
{
    stLastError = 0;
    m_bSaveToFile = saveToFile;
    m_Url = url;
    m_strUrlPath = url.path(QUrl::FullyDecoded);
    m_strDownloadDir = directory;
    m_nStallTimeoutMs = CDeployConfig::StallTimeoutMs();
    // Looked at a few times within the timeout, so a stall ends soon after it is one.
    m_StallTimer.setInterval(qBound(kMinStallCheckMs, m_nStallTimeoutMs / 4, kMaxStallCheckMs));
    m_bAllowPlainRetry = CDeployConfig::AllowPlainHttpRetry();
    m_bProxyLoginDeclined = false;

    m_Log.WriteString("Download File");
    m_bRetried = false;
    if (m_pReply) {
        // A transfer still runs: it is abandoned and never reports.
        releaseReply();
        m_ProgressBar.clear();
    }
    startAttempt(m_bResumePartial);
}

void DownloadManager::startAttempt(bool bContinuePart)
{
    if (!prepareSaveFile(bContinuePart))
        return;
    postRequest();
    printOut("Downloading " + printableUrl().toLocal8Bit() + "...\n");
    m_TransferTimer.start();
    m_Rate.Start(0);
    m_LastActivity.start();
    m_StallTimer.start();
    m_Log.WriteString(m_nResumeOffset > 0
                          ? "Start Download, continuing at byte " + QString::number(m_nResumeOffset)
                          : QString("Start Download"));
}

void DownloadManager::startRetry()
{
    m_bRetried = true;
    if (m_Url.scheme() == QLatin1String("https")) {
        if (m_bAllowPlainRetry) {
            m_Url.setScheme("http");
            m_Log.WriteString("!!WARNING Retrying over plain HTTP (AllowPlainHttpRetry): the credential "
                              "travels unencrypted");
        } else {
            m_Log.WriteString("Retrying over https");
        }
    }
    releaseReply();
    startAttempt(true);
    m_baCredentials.clear();
    m_baPostData.clear();
}

// Names the save file after the current URL and deletes a file of that name. When the body is
// saved, opens its part file: continued (for `bContinuePart`, when one is there) or new. On failure
// the transfer ends at once with the problem and the file's error text in the error list.
bool DownloadManager::prepareSaveFile(bool bContinuePart)
{
    if (m_SaveFile.isOpen())
        m_SaveFile.close();
    m_bWriteFailed = false;
    m_strWriteError.clear();
    m_baResponse = QByteArray();
    m_bBodyInFile = false;
    m_bAnswerInspected = false;
    m_bBodyToFile = false;
    m_nResumeOffset = 0;
    m_nExpectedSize = -1;
    m_strAnswerProblem.clear();
    m_bStalled = false;

    const QString path = m_Url.path(QUrl::FullyDecoded);
    QString fileName = path.mid(path.lastIndexOf('/') + 1);
    if (fileName.isEmpty())
        fileName = "download";
    m_strSavePath = m_strDownloadDir + "/" + fileName;
    // A link of that name goes too (it is never written through).
    const QFileInfo existing(m_strSavePath);
    if (existing.exists() || existing.isSymLink())
        QFile::remove(m_strSavePath);
    m_SaveFile.setFileName(m_strSavePath);
    if (!m_bSaveToFile)
        return true;

    const QFileInfo part(partPath());
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (bContinuePart && part.isFile() && !part.isSymLink() && part.size() > 0) {
        m_nResumeOffset = part.size();
        mode |= QIODevice::Append;
    } else {
        if (part.exists() || part.isSymLink())
            QFile::remove(part.filePath());
        mode |= QIODevice::Truncate;
    }
    // Unbuffered: each chunk goes straight to the file, and a failed write is seen at once.
    m_SaveFile.setFileName(part.filePath());
    if (!m_SaveFile.open(mode)) {
        m_lstErrors.append(kProblemOpening + m_strSavePath + " for download " + printableUrl() + "\n" +
                           m_SaveFile.errorString());
        m_nResumeOffset = 0;
        downloadListFinished();
        return false;
    }
    m_bBodyInFile = true;
    return true;
}

void DownloadManager::postRequest()
{
    QNetworkRequest request(m_Url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
    request.setRawHeader("Authorization", "Basic " + m_baCredentials.toBase64());
    // A redirect is an answer like any other: the credential never follows it to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (m_bSaveToFile) {
        // The file gets the bytes as the server holds them, so sizes and ranges count the same bytes.
        request.setRawHeader("Accept-Encoding", "identity");
        if (m_nResumeOffset > 0)
            request.setRawHeader("Range", "bytes=" + QByteArray::number(m_nResumeOffset) + "-");
    }

    m_pReply = m_NetworkManager.post(request, m_baPostData);
    // The bound must reach the network thread, which learns of it only once the reply has really
    // started (from the event loop, for a request with a body): set now, it would be lost there and
    // the body would pile up in memory as fast as the network brings it.
    m_pReply->setReadBufferSize(kReplyBufferBytes);
    QMetaObject::invokeMethod(this, &DownloadManager::boundReadBufferSlot, Qt::QueuedConnection);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &DownloadManager::downloadProgress);
    connect(m_pReply, &QNetworkReply::finished, this, &DownloadManager::downloadFinished);
    connect(m_pReply, &QNetworkReply::readyRead, this, &DownloadManager::downloadReadyRead);
    connect(m_pReply, &QNetworkReply::errorOccurred, this, &DownloadManager::downloadError);
    connect(m_pReply, &QNetworkReply::sslErrors, this, &DownloadManager::slotSslErrors);
    connect(m_pReply, &QNetworkReply::uploadProgress, this, &DownloadManager::transferAliveSlot);
    connect(m_pReply, &QNetworkReply::metaDataChanged, this, &DownloadManager::transferAliveSlot);
}

// Looks at the answer once its head is there: a redirect fails the attempt; only a 2xx body goes to
// the file; a 206 must continue the part exactly where it ends, and a 200 to a Range request starts
// the part over. Sets the size the file must reach. May give the attempt up (see failAttempt).
void DownloadManager::inspectAnswer()
{
    if (m_bAnswerInspected || !m_pReply)
        return;
    m_bAnswerInspected = true;
    const int status = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status)) {
        m_strAnswerProblem = "Redirect not followed (HTTP " + QString::number(status) + ")";
        stLastError = QNetworkReply::UnknownContentError;
        m_Log.WriteString("!!!Error: " + m_strAnswerProblem);
    }
    m_bBodyToFile = m_bBodyInFile && status >= 200 && status < 300;
    if (status == kRangeNotSatisfiable && m_nResumeOffset > 0) {
        // The part is as long as the file or longer: it is no part of this file, the retry starts over.
        m_Log.WriteString("# The server has no rest for the part, it goes");
        m_SaveFile.close();
        m_SaveFile.remove();
        m_bBodyInFile = false;
    }
    if (!m_bBodyToFile)
        return;
    if (status == 206) {
        acceptPartialAnswer();
        return;
    }
    if (m_nResumeOffset > 0) {
        m_Log.WriteString("# The server sent the whole file, starting over");
        m_SaveFile.resize(0);
        m_nResumeOffset = 0;
    }
    bool ok = false;
    const qint64 length = m_pReply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length >= 0)
        m_nExpectedSize = length;
}

// A 206 answer: true when its Content-Range is the rest of the file from where the part ends;
// otherwise the attempt is given up and the part, which can no longer be trusted, goes.
bool DownloadManager::acceptPartialAnswer()
{
    const QByteArray range = m_pReply->rawHeader("Content-Range");
    qint64 size = -1;
    if (!parseRestRange(range, m_nResumeOffset, &size)) {
        failAttempt("Wrong part of the file (Content-Range \"" + QString::fromLatin1(range.left(80)) +
                        "\" for a part of " + QString::number(m_nResumeOffset) + " bytes)",
                    true);
        return false;
    }
    m_nExpectedSize = size;
    return true;
}

// Gives the current attempt up for `problem`: the reply is aborted, which finishes it at once (and
// may start the retry), so the caller must not touch the old reply afterwards. `bDiscardPart`
// deletes the part file, whose bytes are of no use to a later try.
void DownloadManager::failAttempt(const QString& problem, bool bDiscardPart)
{
    m_strAnswerProblem = problem;
    m_Log.WriteString("!!!Error: " + problem);
    m_bBodyToFile = false;
    if (bDiscardPart && m_bBodyInFile) {
        m_SaveFile.close();
        m_SaveFile.remove();
        m_bBodyInFile = false;
    }
    if (m_pReply && m_pReply->isRunning())
        m_pReply->abort();
}

bool DownloadManager::attemptFailed() const
{
    return m_pReply->error() != QNetworkReply::NoError || m_bWriteFailed || !m_strAnswerProblem.isEmpty();
}

// Whether the file reached the size the answer named (or named none). A file that fell short was
// cut off, though the network layer may call the answer complete: what arrived is good and stays
// for the retry to continue. A longer one is no copy of the file and is deleted.
bool DownloadManager::checkReceivedSize()
{
    const qint64 size = m_SaveFile.size();
    if (!m_bBodyToFile || m_nExpectedSize < 0 || size == m_nExpectedSize)
        return true;
    m_strAnswerProblem = (size < m_nExpectedSize ? "Cut short: " : "Size mismatch: ") +
                         QString::number(size) + " bytes received, " + QString::number(m_nExpectedSize) +
                         " expected";
    m_Log.WriteString("!!!Error: " + m_strAnswerProblem);
    if (size > m_nExpectedSize) {
        m_SaveFile.close();
        m_SaveFile.remove();
        m_bBodyInFile = false;
        m_bBodyToFile = false;
    }
    return false;
}

void DownloadManager::downloadReadyRead()
{
    if (!m_pReply || !isFromCurrentReply() || !m_pReply->isOpen())
        return;
    QNetworkReply* reply = m_pReply;
    inspectAnswer();
    if (m_pReply != reply || !m_pReply->isOpen())
        return; // this attempt was given up
    m_LastActivity.restart();
    if (m_baChunk.size() != kChunkBytes)
        m_baChunk.resize(kChunkBytes);
    // Chunks go through one reused buffer, so a large body costs no allocation per chunk.
    while (m_pReply->bytesAvailable() > 0) {
        const qint64 count = m_pReply->read(m_baChunk.data(), m_baChunk.size());
        if (count <= 0)
            return;
        if (!m_bSaveToFile) {
            m_baResponse.append(m_baChunk.constData(), int(count));
        } else if (!m_bBodyToFile) {
            // An error page or a redirect's body: kept for the owner, never in the file.
            const int room = kMaxErrorBodyBytes - m_baResponse.size();
            m_baResponse.append(m_baChunk.constData(), int(std::min<qint64>(count, std::max(room, 0))));
        } else if (!m_bWriteFailed && m_SaveFile.write(m_baChunk.constData(), count) != count) {
            // A full disk must not end as a good archive: the attempt fails.
            m_bWriteFailed = true;
            m_strWriteError = m_SaveFile.errorString();
            if (m_pReply->isRunning())
                m_pReply->abort(); // finishes the reply; nothing of this call may run after it
            return;
        }
    }
}

// The body of a transfer saved to a file, for SignalFinished: read back from the file (the part,
// while it has not taken its final name) when it is at most st_nMaxFileOutputBytes, else empty; an
// error page, which never went to the file, from memory.
QByteArray DownloadManager::savedBody() const
{
    if (!m_bBodyToFile && !QFileInfo::exists(m_strSavePath))
        return m_baResponse;
    const QString path = QFileInfo::exists(m_strSavePath) ? m_strSavePath : partPath();
    if (QFileInfo(path).size() > st_nMaxFileOutputBytes)
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(st_nMaxFileOutputBytes);
}

void DownloadManager::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!m_pReply || !isFromCurrentReply())
        return;
    QNetworkReply* reply = m_pReply;
    inspectAnswer();
    if (m_pReply != reply)
        return;
    m_LastActivity.restart();
    // A continued part counts in: the bar and the display show the whole file.
    const qint64 done = m_nResumeOffset + bytesReceived;
    const qint64 total =
        m_nExpectedSize >= 0 ? m_nExpectedSize : (bytesTotal > 0 ? m_nResumeOffset + bytesTotal : -1);
    m_ProgressBar.setStatus(done, total);

    double speed = bytesReceived * 1000.0 / std::max<qint64>(m_TransferTimer.elapsed(), 1);
    QString unit;
    if (speed < 1024) {
        unit = "bytes/sec";
    } else if (speed < 1024 * 1024) {
        speed /= 1024;
        unit = "kB/s";
    } else {
        speed /= 1024 * 1024;
        unit = "MB/s";
    }
    m_ProgressBar.setMessage(QString("%1 %2").arg(speed, 3, 'f', 1).arg(unit));
    m_ProgressBar.update();

    const int percent = m_ProgressBar.percent();
    printOut("Progress percent " + QByteArray::number(percent) + ". \n");
    emit SignalChangePercent(percent);
    if (m_Rate.Sample(bytesReceived, m_TransferTimer.elapsed()))
        emit SignalProgress(done, total, m_Rate.BytesPerSecond());
}

void DownloadManager::downloadError(QNetworkReply::NetworkError code)
{
    if (!isFromCurrentReply())
        return;
    // An attempt given up for a reason of its own (a stall, a wrong part) keeps that reason.
    if (code == QNetworkReply::OperationCanceledError && !m_strAnswerProblem.isEmpty())
        return;
    stLastError = code;
    m_Log.WriteString(QString::asprintf("!!!Error: Download-Error-ID=%d", int(code)));
}

void DownloadManager::slotSslErrors(const QList<QSslError>& errors)
{
    if (!isFromCurrentReply())
        return;
    for (int i = 0; i < errors.size(); ++i)
        m_Log.WriteString("!!!Error: SSL-Error");
}

void DownloadManager::stallCheckSlot()
{
    if (!m_pReply || m_LastActivity.elapsed() < m_nStallTimeoutMs)
        return;
    m_bStalled = true;
    stLastError = QNetworkReply::TimeoutError;
    // What arrived before the silence is good: the retry continues it.
    failAttempt(QString(kStalled) + " (nothing received for " + QString::number(m_nStallTimeoutMs / 1000.0) +
                    " s)",
                false);
}

void DownloadManager::boundReadBufferSlot()
{
    if (m_pReply)
        m_pReply->setReadBufferSize(kReplyBufferBytes);
}

void DownloadManager::transferAliveSlot()
{
    if (m_pReply && isFromCurrentReply())
        m_LastActivity.restart();
}

void DownloadManager::proxyAuthenticationSlot(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    // The user may take their time over the login: that is no stall.
    m_StallTimer.stop();
    m_Log.WriteString("# The proxy asks for a login");
    if (!m_bProxyLoginDeclined)
        m_bProxyLoginDeclined = !CProxyLogin::Answer(proxy, authenticator);
    m_LastActivity.restart();
    if (m_pReply)
        m_StallTimer.start();
}

void DownloadManager::downloadFinished()
{
    if (!m_pReply || !isFromCurrentReply())
        return;
    QNetworkReply* reply = m_pReply;
    downloadReadyRead(); // what is still buffered belongs to the body
    inspectAnswer();     // an answer without a body has not been looked at yet
    if (m_pReply != reply)
        return;
    m_StallTimer.stop();

    bool failed = attemptFailed() || !checkReceivedSize();
    if (failed && !m_bRetried) {
        startRetry();
        m_Log.WriteString("Run Download2");
        return;
    }

    m_Log.WriteString("downloadFinished");
    m_strSavedFileName = m_strSavePath;
    m_Log.WriteString("Download finished");
    m_Log.WriteString(m_strSavedFileName);
    printOut("Download finished.\n");
    m_ProgressBar.clear();
    if (m_SaveFile.isOpen())
        m_SaveFile.close();
    if (!failed)
        finishSavedFile();
    failed = failed || m_bWriteFailed;

    if (!failed) {
        printOut("Succeeded.\n");
    } else {
        const QString message = kFailedDownload + m_strSavedFileName + "\n";
        m_lstErrors.append(message);
        m_Log.WriteString(message);
        if (m_bWriteFailed)
            m_lstErrors.append(kProblemWriting + m_strSavedFileName + "\n" + m_strWriteError);
        if (m_bStalled)
            m_lstErrors.append(StalledText());
        else if (!m_strAnswerProblem.isEmpty())
            m_lstErrors.append(m_strAnswerProblem);
        // An empty part holds nothing to continue.
        if (m_bBodyInFile && m_SaveFile.size() == 0)
            m_SaveFile.remove();
    }
    releaseReply();
    downloadListFinished();
}

// The body has arrived whole: its part file takes the save file's name.
void DownloadManager::finishSavedFile()
{
    if (!m_bBodyToFile)
        return;
    QFile::remove(m_strSavePath);
    if (!QFile::rename(partPath(), m_strSavePath)) {
        m_bWriteFailed = true;
        m_strWriteError = "cannot rename " + partPath() + ": " + m_SaveFile.errorString();
    }
}

// End of a transfer: the manager is made idle before SignalFinished, so a receiver may start the
// next transfer from its slot.
void DownloadManager::downloadListFinished()
{
    const QString urlPath = m_strUrlPath;
    const QString savedFileName = m_strSavedFileName;
    const QStringList errors = m_lstErrors;
    if (m_SaveFile.isOpen())
        m_SaveFile.close();
    const QByteArray output = m_bSaveToFile ? savedBody() : m_baResponse;

    m_strSavedFileName.clear();
    m_lstErrors.clear();
    m_Url.clear();
    m_baResponse = QByteArray();
    m_baPostData.clear();
    m_baCredentials.clear();
    m_bResumePartial = false;
    releaseReply();

    emit SignalFinished(urlPath, savedFileName, errors, output);
    m_Log.WriteString("downloadListFinished");
}

void DownloadManager::stopDownloadSlot()
{
    m_Log.WriteString("stopDownloadSlot");
    fflush(stdout);
    if (!m_pReply)
        return; // nothing runs: there is no transfer to report as stopped
    m_ProgressBar.clear();
    m_lstErrors.append(kUserAbort);
    downloadListFinished();
}

// Closes and forgets the current reply; it is disconnected first, so none of its late signals
// (also those its own abort emits) reaches the manager.
void DownloadManager::releaseReply()
{
    m_StallTimer.stop();
    if (!m_pReply)
        return;
    QNetworkReply* reply = m_pReply;
    m_pReply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

// Slots run for the current reply only; a direct call (no sender) counts as for the current one.
bool DownloadManager::isFromCurrentReply() const
{
    const QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    return !reply || reply == m_pReply;
}

// The URL as printed and put into messages: encoded, without any user name or password.
QString DownloadManager::printableUrl() const
{
    return QString::fromLatin1(m_Url.toEncoded(QUrl::RemoveUserInfo));
}

QString DownloadManager::partPath() const
{
    return m_strSavePath + st_strPartSuffix;
}
