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
#include <QUrl>

#include "CMyLog.h"
#include "TextProgressBar.h"

// Performs one HTTP transfer at a time for its owner and reports its end by SignalFinished.
//
// Every request is a POST with a form content type and a Basic "Authorization" header (also
// "Basic " alone for an empty credential). The answer is written to a file as it arrives, or only
// kept in memory. A failed transfer is tried once more with "https" replaced by "http". Progress
// goes to SignalChangePercent and to a text progress bar on standard output; the steps are logged
// to "Download_log.txt", never the credential or the body.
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
    // m_baPostData and m_baCredentials before; both are empty again when SignalFinished arrives.
    void DownloadFile(const QUrl& url, bool saveToFile, QString directory);

    // Whether a transfer is running.
    bool isBusy() const { return m_pReply != nullptr; }

    // The QNetworkReply::NetworkError code last reported for a transfer of any download manager;
    // 0 after every DownloadFile. Not cleared by a successful retry.
    static int stLastError;

    // The largest saved body that SignalFinished's output carries: a saved body goes only to the
    // file while it arrives; at the end a file within this size is read back into output (the
    // version lists), a larger one is not (the archives, which nobody parses) and output is empty.
    // So memory does not grow with the archive.
    static const int st_nMaxFileOutputBytes = 16 * 1024 * 1024;

signals:
    // Emitted exactly once per DownloadFile that is not abandoned, with the manager already idle:
    // urlDwnFileName the decoded URL path; dwnFileName directory + "/" + file name (empty after a
    // stop); errList empty on success; output the body (see st_nMaxFileOutputBytes).
    void SignalFinished(QString urlDwnFileName, QString dwnFileName, QStringList errList, QByteArray output);
    // The progress bar's percentage (0 to 100), on every progress report.
    void SignalChangePercent(int percent);

public slots:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished();
    void downloadReadyRead();
    // Aborts the running transfer; it ends with "User abort". Does nothing while idle.
    void stopDownloadSlot();
    void downloadError(QNetworkReply::NetworkError code);
    void slotSslErrors(const QList<QSslError>& errors);

private:
    void startFirstAttempt();
    void startRetryWithoutSsl();
    bool prepareSaveFile(bool messageWithUrl);
    void postRequest(bool connectSslErrors);
    void downloadListFinished();
    void releaseReply();
    bool isFromCurrentReply() const;
    QByteArray savedBody() const;
    QString printableUrl() const;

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

    bool m_bBodyInFile = false; // the save file of this attempt is open for the body
    bool m_bWriteFailed = false;
    QString m_strWriteError;
    QByteArray m_baChunk; // the buffer every chunk of the body is read into
};
