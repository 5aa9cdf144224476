#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

#include "core/CMyLog.h"
#include "engine/CFileProblem.h"

class CProduct;

// Moves the files of one unpacked data set into every install target of one product, on its own
// thread. A file it replaces goes into the backup folder "TVL_" + data set + "_back" beside it
// (one generation; the empty folder "_V_" + cycle + "_R_" + revision inside records what was
// replaced), so that a reset can bring it back. Symbolic links of the data set are neither installed
// nor followed. One instance is reused for every product: Init, start(), then read the results after
// SignalFinished.
//
// An install with backup that is interrupted (the program killed, Stop, a file that failed) loses
// nothing: every backup folder it makes carries the empty folder "_INSTALL_RUNNING_" + a token of the
// run until the install is complete, the product's cycle file is put in place after every other
// file, and the original cycle file is in the backup before the first original is. The next install
// that finds the mark continues with the same backup folders and never replaces a file the backup
// already holds, so the backup keeps the originals of the interrupted install.
class FileCopyThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileCopyThread)

public:
    explicit FileCopyThread(QObject* parent = nullptr);
    ~FileCopyThread() override;

    // True when an install of `product` with backup began and did not finish: a backup folder of one
    // of its resolved install targets still carries the run's mark. The next install must then be
    // one with backup that continues it.
    static bool HasUnfinishedInstall(const CProduct& product);

    // Prepares one run on the GUI thread, before start(): reads the product's installed cycle (for
    // the backup marker) and clears the results. `sourcePath` is consumed by the run.
    void Init(CProduct* product, const QString& sourcePath, bool createBackup);
    // Asks a running worker to stop; it finishes the folder in progress and then ends as usual.
    // Safe to call from any thread.
    virtual void terminated();

    // Moves the data set into every resolved install target; returns m_bFileWritten.
    bool MoveProductFiles();
    // Moves the part `subPath` of the data set into `realPath`; false when that part does not exist
    // (or is a symbolic link).
    bool MoveProductFilesSub(const QString& realPath, const QString& subPath);
    // Walks `src` breadth-first and puts each of its files into the same place under `dst`, stopping
    // before the next folder when a stop was asked.
    void copyFolder(const QString& src, const QString& dst);
    // Returns the backup folder of `dir` for this run, with its version marker and the run's mark:
    // made fresh the first time the run enters `dir` (the previous generation goes), or kept when it
    // belongs to the unfinished install this run continues. Also returned when it could not be made.
    QString GetBackupDirPath(const QString& dir);
    // The guarded recursive delete of a folder (never follows links, never takes a plain file).
    bool removeDir(const QString& path);

    // The result the engine reads after SignalFinished: false means the product's install failed.
    // True when the run is complete and nothing failed: at least one file was installed and every
    // file of the data set that was reached is in place. A run ended by a stop counts what it did.
    bool Succeeded() const { return m_bFileWritten && !m_bFailed && !m_bInterrupted; }

    // Results, valid from SignalFinished until the next Init ----------------------------------------

    // At least one file was moved in during this run.
    bool m_bFileWritten = false;
    // Stop request; cleared when run() starts, set by terminated().
    std::atomic<bool> m_bTerminated{false};
    // Replaced files go to backup folders.
    bool m_bCreateBackup = true;
    // The product being installed (not owned).
    CProduct* m_pProduct = nullptr;
    // log_fcopy.txt
    CMyLog m_Log;
    // Root folder of the unpacked data set.
    QString m_strSourcePath;
    // "TVL_" + data set + "_back"
    QString m_strBackupDirName;
    // "_V_" + installed cycle ("unknown" when none) + "_R_" + installed revision
    QString m_strVersionDirName;
    // Running total of the sizes of the files handled in this run, measured before each move.
    quint64 m_nBytesWritten = 0;
    // The product had no installed cycle when Init ran.
    bool m_bUnknownCycle = false;
    // The cycle and revision of the product's cycle.json when Init ran and it had no cycle_info.txt;
    // the backup gets a cycle_info.txt naming them. Empty otherwise.
    QString m_strJsonCycle;
    QString m_strJsonRevision;
    // At least one replaced file went into a backup folder during this run.
    bool m_bBackupDone = false;
    // At least one file of the data set could not be put in place (its target is unchanged, or its
    // old file is kept in the backup); m_FailedFiles names them.
    bool m_bFailed = false;
    // The target paths that could not be installed, in walk order.
    QStringList m_FailedFiles;
    // What went wrong, in walk order: why each file could not be installed (the cycle file held
    // back for the others is not a problem of its own), folders that could not be entered.
    QVector<CFileProblem> m_Problems;
    // This run continues an unfinished install with backup.
    bool m_bResume = false;
    // The moves made in this run: an old file into its backup folder, a new file into place.
    int m_nMoves = 0;
    // The run was cut off by the fault injection of the interruption tests.
    bool m_bInterrupted = false;

signals:
    // The run has ended (delivered queued to the engine).
    void SignalFinished();
    // After every file: the running byte total.
    void SignalFileWritten(quint64 bytesWritten);

protected:
    void run() override;

private:
    // The new cycle file, held back until every other file of the product is in place.
    struct CHeldBackFile
    {
        QString strSource;
        QString strTarget;
        QString strBackup;
        bool bBackupReady = false;
    };

    void ReadInterruptionSeam();
    void PrepareRun();
    void FindDatasetCycleFile();
    void FinishRun();
    bool IsFlightFactorA320() const;
    void RefreshSecondNavDatabase(const QString& dst);
    bool PrepareDestination(const QString& folder, const QString& root);
    bool IsBackupFolderReady(const QString& backup);
    bool InstallEntry(const QString& sourceFolder, const QString& targetFolder, const QString& name,
                      const QString& backup, bool backupReady);
    bool InstallFile(const QString& sourceFile, const QString& targetFile, const QString& backup,
                     bool backupReady);
    bool ReplaceWithBackup(const QString& sourceFile, const QString& targetFile, const QString& backup);
    bool KeepInBackup(const QString& file, const QString& kept);
    bool PlaceFile(const QString& sourceFile, const QString& targetFile, QString* error);
    void SecureCycleFileInBackup();
    void HoldBackCycleFile();
    void PlaceHeldBackCycleFile();
    void LeaveBackupFolder(const QString& backup);
    bool HoldsOnlyMarkers(const QString& backup) const;
    bool AfterMove();
    bool HasLinkBelow(const QString& root, const QString& subPath) const;
    void RecordFailure(const QString& target, const QString& reason, const QString& note = QString());

    // The mark of this run's backup folders, "_INSTALL_RUNNING_" + token.
    QString m_strRunMark;
    // The backup folders of this run: true for one made fresh, false for one kept from the
    // unfinished install it continues.
    QHash<QString, bool> m_PreparedBackups;
    // The backup folders of the install targets' own folders, which carry the product's mark.
    QStringList m_TargetBackups;
    // Fresh backup folders left before the first file was backed up; they go at the end when they
    // received nothing.
    QStringList m_UnusedBackups;
    // The product's resolved cycle info folder and its cycle file.
    QString m_strCycleFolder;
    QString m_strCycleFile;
    // The data set brings a new cycle file for the product's cycle info folder.
    bool m_bDatasetHasCycleFile = false;
    // The product's cycle info folder is one of the folders this install writes into.
    bool m_bCycleFolderInstalled = false;
    // The original cycle file (or the "unknown" marker) is in the backup.
    bool m_bCycleSecured = false;
    CHeldBackFile m_HeldBackCycleFile;
    // Fault injection: after how many moves the run is cut off (0: never), and whether it raises
    // SIGKILL instead of stopping at once.
    int m_nInterruptAfterMoves = 0;
    bool m_bInterruptKills = false;
};
