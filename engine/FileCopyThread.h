#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "CMyLog.h"

class CProduct;

// Moves the files of one unpacked data set into every install target of one product, on its own
// thread. A file it replaces goes into the backup folder "TVL_" + data set + "_back" beside it
// (one generation; the empty folder "_V_" + cycle + "_R_" + revision inside records what was
// replaced), so that a reset can bring it back. Symbolic links of the data set are neither installed
// nor followed. One instance is reused for every product: Init, start(), then read the results after
// SignalFinished.
class FileCopyThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(FileCopyThread)

public:
    explicit FileCopyThread(QObject* parent = nullptr);
    ~FileCopyThread() override;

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
    // Makes a fresh backup folder with its version marker in `dir` (deleting the previous
    // generation) and returns its path, also when it could not be made.
    QString GetBackupDirPath(const QString& dir);
    // The guarded recursive delete of a folder (never follows links, never takes a plain file).
    bool removeDir(const QString& path);

    // The result the engine reads after SignalFinished: false means the product's install failed.
    // True when the run is complete and nothing failed: at least one file was installed and every
    // file of the data set that was reached is in place. A run ended by a stop counts what it did.
    bool Succeeded() const { return m_bFileWritten && !m_bFailed; }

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
    // At least one replaced file went into a backup folder during this run.
    bool m_bBackupDone = false;
    // At least one file of the data set could not be put in place (its target is unchanged, or its
    // old file is kept in the backup); m_FailedFiles names them.
    bool m_bFailed = false;
    // The target paths that could not be installed, in walk order.
    QStringList m_FailedFiles;

signals:
    // The run has ended (delivered queued to the engine).
    void SignalFinished();
    // After every file: the running byte total.
    void SignalFileWritten(quint64 bytesWritten);

protected:
    void run() override;

private:
    bool IsFlightFactorA320() const;
    void RefreshSecondNavDatabase(const QString& dst);
    bool PrepareDestination(const QString& folder, const QString& root);
    bool IsBackupFolderReady(const QString& backup);
    bool InstallFile(const QString& sourceFile, const QString& targetFile, const QString& backup,
                     bool backupReady);
    bool ReplaceWithBackup(const QString& sourceFile, const QString& targetFile, const QString& backup);
    bool HasLinkBelow(const QString& root, const QString& subPath) const;
    void RecordFailure(const QString& target, const QString& reason);
};
