#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "core/CMyLog.h"
#include "net/CTransferRate.h"
#include "net/TextProgressBar.h"

class QAuthenticator;
class QNetworkProxy;

// Performs one HTTP transfer at a time for its owner and reports its end by SignalFinished.
//
// Every request is a POST with a form content type and a Basic "Authorization" header (also
// "Basic " alone for an empty credential), sent through the system's proxy settings; redirects are
// never followed (a 3xx answer fails), so the credential goes to no other host. The answer is
// written to a file as it arrives, or only kept in memory. A saved body goes to the file's name +
// st_strPartSuffix and takes the file's own name only once it has arrived whole (its size checked
// against Content-Length or Content-Range), so no half file ever stands under the final name; an
// error page never goes to the file at all. A transfer that receives nothing for the deployment's
// StallTimeoutSeconds fails with "The server stopped answering".
//
// A failed transfer is tried once more: over https again for an https URL (over plain HTTP only
// when the deployment value AllowPlainHttpRetry says so), with the same URL for an http one. The
// second try continues the part the first one left, asking for the rest with a Range header, and
// starts over when the server sends the whole file instead. Progress goes to SignalChangePercent,
// to SignalProgress and to a text progress bar on standard output; the steps are logged to
// "Download_log.txt", never the credential or the body.
class DownloadManager : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DownloadManager)

public:
    explicit DownloadManager(QObject* parent = nullptr);
    ~DownloadManager() override;

    // Starts a transfer of url, abandoning a running one (which then never reports). With
    // saveToFile the body goes to directory + "/" + the URL's file name ("download" for a path
    // ending in "/"); a file of that name is deleted first in either case. The caller sets
    // m_baPostData, m_baCredentials and m_bResumePartial before; all are reset when SignalFinished
    // arrives.
    void DownloadFile(const QUrl& url, bool saveToFile, QString directory);

    // Whether a transfer is running.
    bool isBusy() const { return m_pReply != nullptr; }

    // The QNetworkReply::NetworkError code last reported for a transfer of any download manager;
    // 0 after every DownloadFile. Not cleared by a successful retry. A stalled transfer leaves
    // QNetworkReply::TimeoutError, a redirect that was not followed UnknownContentError.
    static int stLastError;

    // The largest saved body that SignalFinished's output carries: a saved body goes only to the
    // file while it arrives; at the end a file within this size is read back into output (the
    // version lists), a larger one is not (the archives, which nobody parses) and output is empty.
    // So memory does not grow with the archive.
    static const int st_nMaxFileOutputBytes = 16 * 1024 * 1024;
    // What the name of a saved body's file carries while the body arrives.
    static const QString st_strPartSuffix;
    // The text a stalled transfer fails with (translated).
    static QString StalledText();

signals:
    // Emitted exactly once per DownloadFile that is not abandoned, with the manager already idle:
    // urlDwnFileName the decoded URL path; dwnFileName directory + "/" + file name (empty after a
    // stop); errList empty on success; output the body (see st_nMaxFileOutputBytes).
    void SignalFinished(QString urlDwnFileName, QString dwnFileName, QStringList errList, QByteArray output);
    // The progress bar's percentage (0 to 100), on every progress report.
    void SignalChangePercent(int percent);
    // The bytes of the file so far (a continued part counted in), its size (-1 while unknown) and
    // the current speed in bytes per second; at most every CTransferRate::st_nReportIntervalMs.
    void SignalProgress(qint64 bytesDone, qint64 bytesTotal, qint64 bytesPerSecond);

public slots:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished();
    void downloadReadyRead();
    // Aborts the running transfer; it ends with "User abort". Does nothing while idle.
    void stopDownloadSlot();
    void downloadError(QNetworkReply::NetworkError code);
    void slotSslErrors(const QList<QSslError>& errors);

private slots:
    // Fails the attempt when nothing has arrived for the stall timeout.
    void stallCheckSlot();
    // Something arrived or left: the stall timeout starts again.
    void transferAliveSlot();
    void proxyAuthenticationSlot(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    // Hands the read buffer's bound to the running reply once it has started.
    void boundReadBufferSlot();

private:
    void startAttempt(bool bContinuePart);
    void startRetry();
    bool prepareSaveFile(bool bContinuePart);
    void postRequest();
    void inspectAnswer();
    bool acceptPartialAnswer();
    void failAttempt(const QString& problem, bool bDiscardPart);
    bool attemptFailed() const;
    bool checkReceivedSize();
    void finishSavedFile();
    void downloadListFinished();
    void releaseReply();
    bool isFromCurrentReply() const;
    QByteArray savedBody() const;
    QString printableUrl() const;
    QString partPath() const;

    QNetworkAccessManager m_NetworkManager;
    QUrl m_Url;
    QNetworkReply* m_pReply = nullptr;
    QFile m_SaveFile;
    QElapsedTimer m_TransferTimer;

public:
    // The form body of the next request; set by the caller before DownloadFile.
    QByteArray m_baPostData;
    // "user:password" for the Basic header of the next request; set by the caller before DownloadFile.
    QByteArray m_baCredentials;
    // With a saved body: a part that an earlier transfer of the same file left is continued. Only
    // for a caller that knows the part belongs to the same file (the dataset engine's staging
    // folder); set before DownloadFile.
    bool m_bResumePartial = false;

private:
    QByteArray m_baResponse;
    bool m_bSaveToFile = false;
    CMyLog m_Log;
    bool m_bRetried = false;
    TextProgressBar m_ProgressBar;
    QString m_strUrlPath;
    QString m_strSavedFileName;
    QStringList m_lstErrors;
    QString m_strDownloadDir;

    QString m_strSavePath;      // the final name of the save file
    bool m_bBodyInFile = false; // the save file of this attempt is open for the body
    bool m_bAnswerInspected = false;
    bool m_bBodyToFile = false;  // the answer's body goes to the save file (a 2xx answer)
    qint64 m_nResumeOffset = 0;  // bytes of the part this attempt continues
    qint64 m_nExpectedSize = -1; // the whole file's size as the answer gives it (-1: unknown)
    QString m_strAnswerProblem;  // why this attempt's answer is refused (redirect, size, stall)
    bool m_bStalled = false;
    bool m_bWriteFailed = false;
    QString m_strWriteError;
    bool m_bAllowPlainRetry = false;
    bool m_bProxyLoginDeclined = false;
    int m_nStallTimeoutMs = 0;
    QElapsedTimer m_LastActivity; // since anything last arrived or left
    QTimer m_StallTimer;          // looks at m_LastActivity while a transfer runs
    CTransferRate m_Rate;
    QByteArray m_baChunk; // the buffer every chunk of the body is read into
};
