#include "DownloadManager.h"

#include <QFileInfo>
#include <QNetworkRequest>

#include <algorithm>
#include <cstdio>

namespace {
const char kFormContentType[] = "application/x-www-form-urlencoded;charset=UTF-8";
const char kUserAbort[] = "User abort";
const char kFailedDownload[] = "Failed download file ";
const char kProblemOpening[] = "Problem opening save file ";
const char kProblemWriting[] = "Problem writing save file ";
// Bytes taken from the reply per read.
const int kChunkBytes = 256 * 1024;
// What the network layer may hold of a body that has not been read yet; beyond it, it stops
// reading from the socket, so a body arriving faster than the disk takes it does not pile up.
const qint64 kReplyBufferBytes = 1024 * 1024;

void printOut(const QByteArray& text)
{
    fputs(text.constData(), stdout);
}
} // namespace

int DownloadManager::stLastError = 0;

DownloadManager::DownloadManager(QObject* parent) : QObject(parent)
{
    m_Log.m_strFileName = "Download_log.txt";
    m_Log.WriteString("Init", true);
}

DownloadManager::~DownloadManager()
{
    releaseReply();
}

void DownloadManager::DownloadFile(const QUrl& url, bool saveToFile, QString directory)
{
    stLastError = 0;
    m_bSaveToFile = saveToFile;
    m_Url = url;
    m_strUrlPath = url.path(QUrl::FullyDecoded);
    m_strDownloadDir = directory;

    m_Log.WriteString("Download File");
    m_bRetried = false;
    startFirstAttempt();
}

void DownloadManager::startFirstAttempt()
{
    if (m_pReply) {
        // A transfer still runs: it is abandoned and never reports.
        releaseReply();
        m_ProgressBar.clear();
    }
    if (!prepareSaveFile(true))
        return;
    postRequest(true);
    printOut("Downloading " + printableUrl().toLocal8Bit() + "...\n");
    m_TransferTimer.start();
    m_Log.WriteString("Start Download");
}

void DownloadManager::startRetryWithoutSsl()
{
    m_bRetried = true;
    QByteArray text = m_Url.toEncoded();
    text.replace("https", "http");
    m_Url = QUrl::fromEncoded(text);

    releaseReply();
    if (!prepareSaveFile(false))
        return;
    postRequest(false);
    m_baCredentials.clear();
    m_baPostData.clear();
    printOut("Downloading " + printableUrl().toLocal8Bit() + "...\n");
    m_TransferTimer.start();
    m_Log.WriteString("Start Download");
}

// Names the save file after the current URL, deletes a file of that name and, when the body is
// saved, opens it. On failure the transfer ends at once with the problem (naming the URL when
// messageWithUrl) and the file's error text in the error list.
bool DownloadManager::prepareSaveFile(bool messageWithUrl)
{
    if (m_SaveFile.isOpen())
        m_SaveFile.close();
    m_bWriteFailed = false;
    m_strWriteError.clear();
    m_baResponse = QByteArray();
    m_bBodyInFile = false;

    const QString path = m_Url.path(QUrl::FullyDecoded);
    QString fileName = path.mid(path.lastIndexOf('/') + 1);
    if (fileName.isEmpty())
        fileName = "download";
    const QString savePath = m_strDownloadDir + "/" + fileName;
    // A link of that name goes too (it is never written through).
    const QFileInfo existing(savePath);
    if (existing.exists() || existing.isSymLink())
        QFile::remove(savePath);
    m_SaveFile.setFileName(savePath);

    // Unbuffered: each chunk goes straight to the file, and a failed write is seen at once.
    if (m_bSaveToFile && !m_SaveFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString url = messageWithUrl ? printableUrl() : QString();
        m_lstErrors.append(kProblemOpening + savePath + " for download " + url + "\n" +
                           m_SaveFile.errorString());
        downloadListFinished();
        return false;
    }
    m_bBodyInFile = m_bSaveToFile;
    return true;
}

void DownloadManager::postRequest(bool connectSslErrors)
{
    QNetworkRequest request(m_Url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
    request.setRawHeader("Authorization", "Basic " + m_baCredentials.toBase64());

    m_pReply = m_NetworkManager.post(request, m_baPostData);
    m_pReply->setReadBufferSize(kReplyBufferBytes);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &DownloadManager::downloadProgress);
    connect(m_pReply, &QNetworkReply::finished, this, &DownloadManager::downloadFinished);
    connect(m_pReply, &QNetworkReply::readyRead, this, &DownloadManager::downloadReadyRead);
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    connect(m_pReply, &QNetworkReply::errorOccurred, this, &DownloadManager::downloadError);
#else
    connect(m_pReply, QOverload<QNetworkReply::NetworkError>::of(&QNetworkReply::error), this,
            &DownloadManager::downloadError);
#endif
    if (connectSslErrors)
        connect(m_pReply, &QNetworkReply::sslErrors, this, &DownloadManager::slotSslErrors);
}

void DownloadManager::downloadReadyRead()
{
    if (!m_pReply || !isFromCurrentReply() || !m_pReply->isOpen())
        return;
    if (m_baChunk.size() != kChunkBytes)
        m_baChunk.resize(kChunkBytes);
    // Chunks go through one reused buffer, so a large body costs no allocation per chunk.
    while (m_pReply->bytesAvailable() > 0) {
        const qint64 count = m_pReply->read(m_baChunk.data(), m_baChunk.size());
        if (count <= 0)
            return;
        if (!m_bSaveToFile)
            m_baResponse.append(m_baChunk.constData(), int(count));
        else if (m_SaveFile.isOpen() && !m_bWriteFailed &&
                 m_SaveFile.write(m_baChunk.constData(), count) != count) {
            // A full disk must not end as a good archive: the attempt fails.
            m_bWriteFailed = true;
            m_strWriteError = m_SaveFile.errorString();
            if (m_pReply->isRunning())
                m_pReply->abort(); // finishes the reply; nothing of this call may run after it
            return;
        }
    }
}

// The body of a transfer saved to a file, for SignalFinished: read back from the file when it is
// at most st_nMaxFileOutputBytes, else empty. Nothing of a saved body is held in memory meanwhile.
QByteArray DownloadManager::savedBody() const
{
    if (!m_bBodyInFile || QFileInfo(m_SaveFile.fileName()).size() > st_nMaxFileOutputBytes)
        return QByteArray();
    QFile file(m_SaveFile.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(st_nMaxFileOutputBytes);
}

void DownloadManager::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!isFromCurrentReply())
        return;
    m_ProgressBar.setStatus(bytesReceived, bytesTotal);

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
}

void DownloadManager::downloadError(QNetworkReply::NetworkError code)
{
    if (!isFromCurrentReply())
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

void DownloadManager::downloadFinished()
{
    if (!m_pReply || !isFromCurrentReply())
        return;
    downloadReadyRead(); // what is still buffered belongs to the body
    if (!m_pReply)
        return;

    const bool failed = m_pReply->error() != QNetworkReply::NoError || m_bWriteFailed;
    if (failed && !m_bRetried) {
        startRetryWithoutSsl();
        m_Log.WriteString("Run Download2");
        return;
    }

    m_Log.WriteString("downloadFinished");
    m_strSavedFileName = m_SaveFile.fileName();
    m_Log.WriteString("Download finished");
    m_Log.WriteString(m_strSavedFileName);
    printOut("Download finished.\n");
    m_ProgressBar.clear();
    if (m_SaveFile.isOpen())
        m_SaveFile.close();

    if (m_pReply->isOpen()) {
        if (m_pReply->error() == QNetworkReply::NoError) {
            printOut("Succeeded.\n");
        } else {
            const QString message = kFailedDownload + m_strSavedFileName + "\n";
            m_lstErrors.append(message);
            m_Log.WriteString(message);
        }
    }
    if (m_bWriteFailed)
        m_lstErrors.append(kProblemWriting + m_strSavedFileName + "\n" + m_strWriteError);
    releaseReply();
    downloadListFinished();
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
    if (m_SaveFile.isOpen())
        m_SaveFile.close();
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
