#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/CMyLog.h"
#include "archive/CUnpackThread.h"
#include "core/KvAtom.h"
#include "net/DownloadManager.h"
#include "platform/CSignatureCheckThread.h"

// The program's own update: fetches the one-line version file from the program download server,
// tells whether a newer program exists, downloads the program archive, unpacks it into the download
// folder (inside the program, keeping modes and the links inside each bundle; on macOS with `ditto`,
// which keeps what a signed bundle needs) and hands over to the updater bundle that came in it, after which
// the program quits. The data model owns exactly one; the program update dialog drives download and
// installation.
//
// The server address comes from the deployment values (UpdateServerBaseUrl); nothing from the server
// is trusted: the version text must be plain letters and digits before it names a file, a bundle with
// a symbolic link out of itself is refused (the links a real bundle holds inside itself are kept), and
// both bundles must pass the code-signature check before anything is started.
class CTVLVersion : public QObject, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(CTVLVersion)

public:
    explicit CTVLVersion(QObject* parent = nullptr);
    ~CTVLVersion() override;

    // Stores the running version, prepares the download folder (its plain files and the "update" and
    // "tvl_au.app" folders are removed) and connects the download manager. Called once.
    void Init(const QString& version);
    // Fetches the version file; bAuto tells a search at program start from one started by the user.
    // SignalDownloadVersionTXTFinish follows in every case.
    void SearchForNewVersion(bool bAuto);
    // True when both versions are known and the server's compares greater, byte by byte.
    bool NewTVLVersionAvailable() const;
    // True when the update dialog should open: always after a search by the user, otherwise only when
    // a newer version exists.
    bool ShowTVLDownloadDlg() const;
    // Starts the archive download; SignalNewTVLVersionDownloaded or SignalDownloadError follows.
    void DownloadNewTVLVersion();
    // Aborts a running download.
    void StopDownload();
    // Starts unpacking the downloaded archive; SignalUnzipNewVersionFinished follows. False (after an
    // error box listing what is missing) when the archive or the archive utility is missing, and
    // then nothing follows.
    bool InstallTrevolan();
    // Ends a running unpacking and calls a running signature check off; neither reports its end then.
    void StopInstall();

    // downloads/<program archive>.
    QString GetNewTVLVersionZipFilePath() const;
    // downloads/<new program bundle>.
    QString GetNewTVLVersionInstFilePath() const;
    // downloads/tvl_au.app, the updater bundle.
    QString GetUpdaterFilePath() const;

    // Deletes a folder with all it holds, through the guarded delete. True when it is gone or was
    // never there.
    static bool removeDir(const QString& dir);
    // Moves the files of src, folder by folder, into the same places below dst, replacing files of
    // the same name; files keep their modes. Symbolic links whose target is relative and stays inside
    // src are moved as links (they point to the same place below dst); other links and names beginning
    // with a dot are left behind, and no link in dst is written through. True when every file and
    // kept link was moved.
    bool moveDirCentents(const QString& src, const QString& dst);
    // True when every bundle unpacked into `folder` (each folder at its top) keeps its links inside
    // itself and no link stands at the top; otherwise false with the offending link in *pProblem.
    static bool CheckUnpackedBundles(const QString& folder, QString* pProblem);
    // "1402" -> "1.4.0.2": a dot between every two characters.
    static QString DisplayVersion(const QString& version);
    // True when a version text may name files and URLs: 1 to 32 ASCII letters and digits.
    static bool IsUsableVersionText(const QString& version);

    QString m_strVersion;
    QString m_strNewVersion;
    QString m_strError;
    DownloadManager m_DownloadManager;
    // The unpacking by the system's tool (macOS).
    QProcess* m_pProcess = nullptr;
    // The unpacking inside the program (elsewhere); m_bUnpacking while its end is awaited.
    CUnpackThread m_UnpackThread;
    bool m_bUnpacking = false;
    QString m_strVersionFile;
    QString m_strZipFileName;
    QString m_strInstFileName;
    QString m_strUnzipDirName;
    QString m_strDownloadDir;
    bool m_bAutoSearch = false;
    CMyLog m_Log;
    // Set once the updater has been opened and the event loop told to end: nothing new may start then.
    bool m_bHandedOver = false;
    // The last unpacking was refused (after an error box): a bundle held a link out of itself.
    bool m_bUnpackRefused = false;
    // Checks the bundles' code signatures off the GUI thread before the hand-over.
    CSignatureCheckThread m_SignatureCheck;

signals:
    void SignalDownloadVersionTXTFinish();
    void SignalNewTVLVersionDownloaded();
    void SignalNewTVLVersionStarted();
    void SignalDownloadError();
    void SignalChangePercent(int percent);
    void SignalStopDownload();
    void SignalUnzipNewVersionFinished();
    // The code signatures of the updater and the new program bundle are being checked.
    void SignalSignatureCheckStarted();
    // The hand-over has ended: with true the updater is open and the event loop told to end; with
    // false a bundle failed its signature check or the updater could not be opened (after an error
    // box), and the program keeps running.
    void SignalHandOverFinished(bool bHandedOver);

public slots:
    void downloadFinishedSlot(QString urlDwnFileName, QString dwnFileName, QStringList errList,
                              QByteArray output);
    void ChangePercentSlot(int percent);
    void unzipProdRrocessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus);
    // Starts the check of the code signatures of the updater and the new program bundle, off the GUI
    // thread (SignalSignatureCheckStarted); when both pass, the updater is opened and the event loop
    // ended with 0. A failed check or an updater that cannot be opened is shown in an error box, and
    // the program keeps running. SignalHandOverFinished follows in every case but a stop.
    void StartInstallFileSlot();

private:
    void InitDownloadDirectory();
    void InitNewTVLVersion(const QString& path);
    void ClearNewVersion();
    QString ServerFileUrl(const QString& fileName) const;
    QString StagingDir() const;
    void unzipProcessErrorSlot(QProcess::ProcessError error);
    // Cleans the unpacking folder up and announces the end of the unpacking.
    void FinishUnzip();
    // Starts unpacking `zip` into the staging folder on the unpack thread; false (after an error
    // box) when the folder cannot be made.
    bool StartUnpackInProcess(const QString& zip);
    // Stops a running unpack thread and waits for its end; it reports nothing then.
    void DiscardUnpack();
    // The unpack thread has ended.
    void UnpackFinishedSlot(int nRun);
    // The update is unpacked whole: its bundles are checked and moved into the download folder.
    void MoveUnpackedUpdate();
    // Refuses the unpacked update for a link out of its bundle (`problem` names it), after a box.
    void RefuseUnpackedUpdate(const QString& problem);
    void DiscardProcess();
    // Moves the links of the folder `from` (below `root`) into `to`, as moveDirCentents does.
    bool MoveLinks(const QString& root, const QString& from, const QString& to);
    // The signature check has ended: hands over when both bundles passed.
    void SignatureCheckFinishedSlot();
    // Opens the updater and ends the event loop; false (after an error box) when it cannot be opened.
    bool OpenUpdater(const QString& updater);
};
