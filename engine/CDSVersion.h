#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "archive/CUnpackThread.h"
#include "core/CMyLog.h"
#include "core/KvAtom.h"
#include "engine/CDatasetStaging.h"
#include "engine/CFlowLoop.h"
#include "engine/CProductRun.h"
#include "engine/CStorePackThread.h"
#include "engine/FileCopyThread.h"
#include "engine/FileRemoveBackupThread.h"
#include "engine/FileResetThread.h"
#include "model/ETVLProductInstallState.h"
#include "net/DownloadManager.h"

class CProduct;
class CProductList;

// The dataset update engine: finds out which data set version the vendor's server offers, downloads
// that version's archives into the local store, unpacks and installs them into the products (with
// backups), restores and removes backups, packs the store into an archive and sends the new-version
// e-mail notification. Every flow is a chain of asynchronous steps on the GUI thread; each step
// starts one transfer, process or worker and the next one runs from its finished signal. The product
// flows (install, reset, remove backup) share one skeleton, CProductRun, each with a small policy;
// the download run walks its data sets with the same loop, CFlowLoop.
//
// Folders under the program folder: "downloads" (the server's version list as last fetched),
// "downloads/TrevolanCycle" (the local store: one archive per data set of one version and that
// version's list) and "downloads/temp" (one unpacked archive while it is installed).
//
// The flows live in one source file each: CDSVersion.cpp (versions, result log),
// CDSVersionDownload.cpp, CDSVersionInstall.cpp, CDSVersionBackupFlows.cpp (reset and remove
// backup), CDSVersionBackupArchive.cpp and CDSVersionNotify.cpp.
class CDSVersion : public QObject, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(CDSVersion)

public:
    // Members at their initial values; starts a new "log_dsupdate.txt" with "Init", connects the
    // download manager and the three workers to the engine's slots and sets up the flows' skeletons.
    explicit CDSVersion(QObject* parent = nullptr);
    ~CDSVersion() override;

    // Asks every running worker to stop, waits until each has ended and forgets the product targets,
    // so that the products may be destroyed. Called before the product list is emptied.
    void WaitForWorkers();

    // Versions -------------------------------------------------------------------------------------

    // Keeps the program version and creates the download folders. Called once before the first search.
    void Init(const QString& version);
    // Sets m_strDownloadDir and m_strDatasetDir and creates them when missing.
    void InitDownloadDirectory();
    // Reads the store's version list into m_strLocalVersion / m_strLocalRevision; returns the version
    // (empty when the store holds no readable list; the revision then keeps its previous value).
    QString InitLocalVersion();
    // Whether the server's last offered version or revision differs from the store's (no ordering).
    bool CheckNewVersionRevision();
    // The ASCII digits of `text`, in order.
    static QString cutDig(const QString& text);
    // Takes a version read from the server; announces its digits when there are any.
    void InitNewDSVersion(const QString& version);
    // Reads a server version list into m_strServerVersion and m_strNewRevision.
    void TrevolanCheckHighVersion(const QByteArray& text);
    // The current search has read a version.
    bool NewDSVersionAvailable() const;
    // The "*.zip" files of the store (case-sensitive extension), in plain listing order.
    QStringList GetLocalDatasetList() const;
    // Total size of all files below `folder`, at any depth; 0 for a missing folder.
    static qint64 GetDirectoryByteSize(const QString& folder);
    // Whether the text after the last "." of `name` is exactly "zip".
    static bool CheckZipExtension(const QString& name);

    // The version list format: the last non-empty trimmed line (empty when there is none).
    static QString ParseListVersion(const QByteArray& text);
    // The version list format: the value of the first "Revision:" line, "1" when there is none.
    static QString ParseListRevision(const QByteArray& text);
    // The largest version list taken; a longer one is refused.
    static const int st_nMaxVersionListBytes = 64 * 1024;
    // Whether a version line can be a version: printable ASCII, at most 32 characters, no "/" or
    // "\", and the four digits of a cycle (its digits, in order, are exactly four).
    static bool IsPlausibleVersion(const QString& version);

    // Search and download run ---------------------------------------------------------------------

    // Starts a search; `manual` is true when the user asked for it. Always ends with
    // SignalCheckHighVersionFinished (posted through the event loop).
    void SearchForNewVersion(bool manual);
    // Requests the server's version list into m_strDownloadDir.
    void DownloadVersionListTxt();
    // Starts the download run over m_pProductList (or m_pSelProduct alone). Ends with
    // SignalDownloadDataSetReady or SignalDownloadDataSetError, or (stopped) SignalDownloadError only.
    void DownloadNewDSVersion();
    // The run's step to the next data set.
    void DownloadNextDataset();
    // Requests the archive of data set `name`; false (nothing requested) without a version or name.
    bool DownloadDataset(const QString& name);
    // Puts the archives that arrived whole into the store (replacing the store as a whole when it
    // holds another version + revision than the one offered); the end of every run, also a stopped one.
    void CommitDownloadRun();
    // True when the run failed as a whole: every selected product (or the single one) has an error.
    bool CheckDownloadError();
    // Marks every selected product of the current data set as failed.
    void SetProdDownloadError();
    // Stops the run after the running transfer, which ends with "User abort".
    void StopDownload();

    // Install (unpack and copy) -------------------------------------------------------------------

    // Starts the install flow over m_pProductList (or m_pSelProduct); false without a product list.
    bool InstallProducts();
    // The install flow's step to the next product.
    void UnzipNextProduct();
    // Prepares the temporary folder and starts unpacking the product's archive; `error` receives a
    // log text on failure.
    bool UnzippDataset(CProduct* product, QString& error);
    // Starts unpacking `archive` into `targetDir` on the unpack thread (the flag has no effect); its
    // end continues in UnpackFinishedSlot.
    bool StartUnzip(const QString& archive, const QString& targetDir, bool flag);
    // Makes m_strTempDir an empty folder.
    void CreateTempInstallDirectory();
    // Whether the files the install replaces are backed up, by the versions involved (the store's,
    // the installed and the backed-up one); the setting m_bCreateBackupFiles comes on top.
    bool IsBackupNeeded(CProduct* product);
    // Stops the install flow (a running unpack stops within one chunk) and settles the product states.
    void StopInstall();
    // Asks the copy worker to stop; deletes the temporary folder at once when none runs.
    void StopFileCopyThred();
    // Settles the product states after a stopped flow and announces the version again.
    void SetFinishedStateProducts();
    // The recursive delete of a folder; true when it is gone (or was never there).
    bool removeDir(const QString& folder);

    // Result log ----------------------------------------------------------------------------------

    // Appends one line (" + " text, or translate("Error") + ": " text, ended by CR LF) and emits
    // SignalWriteResult with the whole log.
    void WriteResult(const QString& text, bool error);
    // Empties the result log and its error count.
    void ResetResult();
    // The same as ResetResult.
    void Clear();

    // Reset ---------------------------------------------------------------------------------------

    // Starts the reset flow over `productList` (or m_pSelProduct).
    void Reset(CProductList* productList);
    // The reset flow's step to the next product.
    void ResetNextProduct();
    // The reset flow for m_pSelProduct alone.
    void ResetSelProduct();
    // Stops the reset flow.
    void StopReset();

    // Remove backup -------------------------------------------------------------------------------

    // Starts the remove-backup flow over `productList` (or m_pSelProduct).
    void RemoveBackup(CProductList* productList);
    // The remove-backup flow's step to the next product.
    void RemoveBackupNextProduct();
    // The remove-backup flow for m_pSelProduct alone.
    void RemoveBackupSelProduct();
    // Stops the remove-backup flow.
    void StopRemoveBackup();

    // Local backup archive ------------------------------------------------------------------------

    // Packs the store into `archive` (a name without any "." gets ".zip"); an existing file there is
    // replaced once the new archive is complete. Always true; the end comes as
    // SignalZipBackProcessFinished.
    bool CreateBackup(const QString& archive);
    // Starts packing the store into `archive` on the pack worker (a pack still running is stopped
    // first and reports nothing).
    bool StartZipBackup(const QString& archive);
    // Unpacks `archive` into the store; false (nothing started) when it does not exist.
    bool LoadBackup(const QString& archive);
    // Starts unpacking `archive` on the backup's unpack thread; SignalUnZipBackProcessFinished follows.
    bool LoadZipBackup(const QString& archive);
    // Stops a running pack (it reports its end as failed, leaving no archive) and a running unpack.
    void StopZipBackProcess();

    // E-mail notification -------------------------------------------------------------------------

    // Sends the wish ("1" when `enable`, else "0") for `email` to the server; always true.
    bool ChangeEmailNotification(const QString& email, bool enable);
    // Builds and sends the notification request.
    void ChangeEmailNotificationPHP(const QString& email, const QString& wish);
    // The form body of the notification request: the script URL with the query sPath, sEmail, sNews.
    QByteArray NotifyRequestBody(const QString& email, const QString& wish) const;
    // The value standing on the line before the first closing tag "</tag>" (not on the first
    // line), trimmed; empty when there is none.
    static QString ReadCheckReturnValue(const QStringList& lines, const QString& tag);
    // Handles the notification reply: sets m_bEmailNotification on an accepted answer, shows the
    // outcome and emits SignalTVLNLReady (the flag has no effect).
    void TvlPhpReturn(const QByteArray& reply, bool flag);

    // Members -------------------------------------------------------------------------------------

    // File name of the e-mail notification script on the server.
    QString m_strNotifyScript = "tvl_nl.php";
    // The single target product of a flow (not owned); null means all products of m_pProductList.
    CProduct* m_pSelProduct = nullptr;
    FileCopyThread m_FileCopyThread;
    FileResetThread m_FileResetThread;
    FileRemoveBackupThread m_FileRemoveBackupThread;
    // Packs the store into the backup archive.
    CStorePackThread m_StorePackThread;
    // The program version given to Init.
    QString m_strVersion;
    // The version line and revision last read from a server list.
    QString m_strNewVersion;
    QString m_strNewRevision;
    // The version and revision of the local store (InitLocalVersion).
    QString m_strLocalVersion;
    QString m_strLocalRevision;
    // The digits of m_strNewVersion.
    QString m_strDigVersion;
    DownloadManager m_DownloadManager;
    // P/downloads and P/downloads/TrevolanCycle.
    QString m_strDownloadDir;
    QString m_strDatasetDir;
    // The result log of the current run and its number of error lines.
    QString m_strResult;
    int m_nResultErrors = 0;
    // File name of the version list, on the server and locally.
    QString m_strVersionListFile = "versionList.txt";
    // The version line read by the current search (emptied when a search starts); also the server
    // folder of the archives.
    QString m_strServerVersion;
    // File name of the archive being downloaded.
    QString m_strZipFileName;
    // The server's version list as the current search read it, and whether that search refused it.
    QByteArray m_baServerList;
    bool m_bVersionListRefused = false;
    // The folder the run's archives arrive in (P/downloads/staging) before they go to the store.
    CDatasetStaging m_Staging;
    // Names of the data sets to download.
    QStringList m_DatasetList;
    // Settings (read and written by the data model and the dialogs).
    bool m_bLocalVersion = false;
    bool m_bManualSearch = true;
    bool m_bOverwriteAccept = false;
    bool m_bCreateBackupFiles = true;
    bool m_bEmailNotification = true;
    // Positions of the flows, each kept by its skeleton below.
    int m_nInstallIndex = -1;
    int m_nDownloadIndex = -1;
    int m_nResetIndex = -1;
    int m_nRemoveBackupIndex = -1;
    // The product list the flows run over (not owned): the data model's m_ProductList.
    CProductList* m_pProductList = nullptr;
    CMyLog m_Log;
    // Unpacks the archive of the product being installed; m_bUnpacking while its end is awaited.
    CUnpackThread m_UnpackThread;
    bool m_bUnpacking = false;
    // P/downloads/temp while a product is installed.
    QString m_strTempDir;
    // The run of m_StorePackThread whose end the page waits for; 0 while none.
    int m_nStorePackRun = 0;
    // Unpacks a backup archive being loaded; m_bLoadingBackup while its end is awaited.
    CUnpackThread m_BackupUnpackThread;
    bool m_bLoadingBackup = false;
    // Size of the unpacked data set being installed.
    qint64 m_nBytesToWrite = -1;

signals:
    void SignalDownloadError();
    void SignalChangePercent(int percent);
    void SignalCheckHighVersionFinished();
    void SignalStopDownload();
    void SignalDownloadDataSetReady();
    void SignalDownloadDataSetError();
    void SignalUnzippProduct(QString strName);
    void SignalInstallReady();
    void SignalDownloadDataset(QString strDataSet);
    void SignalResetProduct(QString strName);
    void SignalResetReady();
    void SignalRemoveBackupProduct(QString strName);
    void SignalRemoveBackupReady();
    void SignalWriteResult(QString strResult);
    void SignalChangeNewVersion(QString strDigVersion);
    void SignalBeginCopyThead(quint64 nBytesToWritten);
    void SignalFileWritten(quint64 bytesWritten);
    void SignalTVLNLReady();
    void SignalZipBackProcessFinished(bool ok);
    void SignalUnZipBackProcessFinished(bool ok);
    // Relay of the download manager's progress of the archive in transfer.
    void SignalDownloadProgress(qint64 bytesDone, qint64 bytesTotal, qint64 bytesPerSecond);

public slots:
    // The end of every transfer of the engine, dispatched by the saved file's name.
    void downloadFinishedSlot(QString urlDwnFileName, QString dwnFileName, QStringList errList,
                              QByteArray output);
    // Relays the download manager's percentage.
    void ChangePercentSlot(int percent);
    // The unpack thread has ended: a product unpacked whole goes to the copy worker, any other
    // outcome fails it and the flow goes on.
    void UnpackFinishedSlot(int nRun);
    void FileCopyThreadFinishedSlot();
    // Relays the copy worker's byte count.
    void FileWrittenSlot(quint64 bytesWritten);
    void FileResetThreadFinishedSlot();
    void FileRemoveBackupThreadFinishedSlot();
    // The end of the pack run numbered `run`; the end of a run that was replaced is ignored.
    void StorePackThreadFinishedSlot(int run);
    // The backup archive has been unpacked (or not) into the staging folder.
    void BackupUnpackFinishedSlot(int nRun);

private:
    // What the end of a reset or backup removal writes: its log entry, the failure and success texts
    // (translated), whether the success line names the cycle now installed, and the files to name in
    // the log when the run failed (none for the backup removal).
    struct BackupRunEnd
    {
        QString strFinishedLog;
        QString strFailed;
        QString strSucceeded;
        bool bNameCycle;
        const QStringList* pUnmovedFiles;
    };

    // download run (CDSVersionDownload.cpp)
    // The run's step at data set `index`: announces and requests it; false when it could not.
    bool DownloadStep(int index);
    // The end of the run: the store takes what arrived, then the ready or the error signal.
    void FinishDownloadRun();

    // install flow (CDSVersionInstall.cpp)
    // The install flow's policy: an unticked product of the list is "not installed", a ticked one
    // "install run"; its step unpacks the product's archive, whose end goes on to the copy worker.
    CProductRun::Policy InstallRunPolicy();
    // Marks the product failed with the install-failed line, which ends in " - " + `detail` when one
    // is given; `logText` goes to the log when given.
    void FailInstall(CProduct* product, const QString& logText, const QString& detail = QString());
    // The folders an install of `product` writes into: the temporary folder and its resolved targets.
    QStringList InstallFolders(const CProduct* product) const;
    // A result line with what went wrong appended: `line` + " - " + `detail` (just `line` without one).
    static QString WithDetail(const QString& line, const QString& detail);
    // Stops a running unpack of the install flow and waits for its end (the engine goes away).
    void DiscardUnpack();
    // The result-line detail of an unpack that did not succeed: the problem it found.
    static QString UnpackFailureDetail(const CUnpackThread& unpack);
    // The end of a product's successful copy: states, remove-file list and the success lines.
    void FinishInstalledProduct(CProduct* product);

    // reset and remove-backup flows (CDSVersionBackupFlows.cpp)
    // The policy both share: every ticked product shows `eRunState` from the start, the product is
    // checked by CheckBackupWork, announced by `announce`, logged with `listLog` (over the update
    // list) or `singleLog` (the selected product) and handed to `worker`; `ready` ends the flow.
    CProductRun::Policy BackupRunPolicy(CBackupFolderThread& worker, ETVLProductInstallState eRunState,
                                        const QString& listLog, const QString& singleLog,
                                        void (CDSVersion::*announce)(QString), void (CDSVersion::*ready)());
    // Checks a product before its reset or backup removal; false (with its states and result lines
    // written) when there is nothing to do. `bListMode`: the run over the update list.
    bool CheckBackupWork(CProduct* product, bool bListMode);
    // The end of the worker's run for the product `run` is at: its outcome as result lines, then the
    // next product; after a stop only the states are settled.
    void FinishBackupProduct(CProductRun& run, CBackupFolderThread& worker, const BackupRunEnd& end);

    // Sets the credential and an empty body on the download manager and requests `url` into a file;
    // `bResume` continues a part of it left in `directory`.
    void RequestToFile(const QString& url, const QString& directory, bool bResume = false);
    // Refuses the list the search fetched: logged with `reason`; no version is taken from it.
    void RefuseVersionList(const QString& reason);
    // Whether the store, at the offered version, lacks the archive of a ticked product.
    bool StoreLacksNeededArchive();
    // Marks every selected product of `dataset` as failed.
    void SetDatasetDownloadError(const QString& dataset);
    // The version list text: Latin-1 up to the first NUL, split at LF.
    static QStringList ListLines(const QByteArray& text);

    // The flows' skeletons over the product list (or the selected product) and the data sets, each
    // on its index member above.
    CProductRun m_InstallRun;
    CProductRun m_ResetRun;
    CProductRun m_RemoveBackupRun;
    CFlowLoop m_DownloadLoop;
};
