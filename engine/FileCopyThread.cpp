#include "engine/FileCopyThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QQueue>

#include <csignal>

#include "core/CFolderLayout.h"
#include "engine/CFileMove.h"
#include "engine/CInstallMark.h"
#include "model/CDirListing.h"
#include "model/CProduct.h"

namespace {
// The aircraft that reads a second copy of its navigation database, and its X-Plane 12 twin.
const QStringList kFlightFactorA320Names = {QStringLiteral("FlightFactor A320"),
                                            QStringLiteral("FlightFactor A320 XP12")};
const QString kCycleFileName = CFolderLayout::CycleInfoFileName();
const QString kVersionMarkerPrefix = QStringLiteral("_V_");

// Fault injection for the interruption tests: the run is cut off right after this many moves, by
// stopping at once as if the program had died there, or with "kill" in the second variable by
// raising SIGKILL. Unset, nothing happens.
const char* const kInterruptAfterMovesVariable = "TREVOLAN_COPY_INTERRUPT_AFTER_MOVES";
const char* const kInterruptModeVariable = "TREVOLAN_COPY_INTERRUPT";

// Reasons a product's failure line shows (translated there).
const char* const kNoBackupFolder =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "no backup folder could be made, the file was not replaced");
const char* const kFolderIsLink = QT_TRANSLATE_NOOP("TrevolanMainWindow", "a symbolic link, not entered");
const char* const kFileInTheWay =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "a file of that name is in the way");
const char* const kNameNotUtf8 = QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is not valid UTF-8");
// Logged only.
const char* const kCycleHeldBack = "not put in place, the install is incomplete";
const char* const kInterrupted = QT_TRANSLATE_NOOP("TrevolanMainWindow", "the install was interrupted");

// A cycle or revision text becomes part of a folder name; it must stay one name.
QString asFolderNamePart(QString text)
{
    return text.replace('/', '_').replace('\\', '_');
}

bool isSameFolder(const QString& left, const QString& right)
{
    return QDir::cleanPath(left) == QDir::cleanPath(right);
}
} // namespace

FileCopyThread::FileCopyThread(QObject* parent) : QThread(parent)
{
    m_Log.m_strFileName = "log_fcopy.txt";
    m_Log.WriteString("Init", true);
}

FileCopyThread::~FileCopyThread()
{
    terminated();
    wait();
}

bool FileCopyThread::HasUnfinishedInstall(const CProduct& product)
{
    return !CInstallMark::FindForProduct(product).isEmpty();
}

void FileCopyThread::Init(CProduct* product, const QString& sourcePath, bool createBackup)
{
    m_bFileWritten = false;
    m_pProduct = product;
    m_nBytesWritten = 0;
    m_bBackupDone = false;
    m_bFailed = false;
    m_FailedFiles.clear();
    m_Problems.clear();
    m_nMoves = 0;
    m_bInterrupted = false;
    m_PreparedBackups.clear();
    m_TargetBackups.clear();
    m_UnusedBackups.clear();
    m_bDatasetHasCycleFile = false;
    m_bCycleFolderInstalled = false;
    m_bCycleSecured = false;
    m_HeldBackCycleFile = CHeldBackFile();
    // Cleared here rather than in run(): a stop asked right after start() must not be lost.
    m_bTerminated = false;
    m_strBackupDirName = CInstallMark::BackupFolderName(*product);

    QString cycle = product->GetCycleVersion();
    QString revision = product->m_strRevision;
    m_bUnknownCycle = cycle.isEmpty();
    m_strJsonCycle = product->m_bCycleFromJson ? cycle : QString();
    m_strJsonRevision = product->m_bCycleFromJson ? revision : QString();
    const QString cycleFolder = product->m_strRealCycleInfoPath;
    m_strCycleFolder = cycleFolder.isEmpty() ? QString() : QDir::cleanPath(cycleFolder);
    m_strCycleFile = m_strCycleFolder.isEmpty() ? QString() : m_strCycleFolder + "/" + kCycleFileName;

    m_bCreateBackup = createBackup;
    m_strSourcePath = sourcePath;
    m_strRunMark = createBackup ? CInstallMark::FindForProduct(*product) : QString();
    m_bResume = !m_strRunMark.isEmpty();
    if (m_bResume) {
        // The backup records the version that the unfinished install replaced.
        const QString backCycle = product->GetBackCycleVersion();
        if (!backCycle.isEmpty()) {
            cycle = backCycle;
            revision = product->m_strBackRevision;
        }
    } else if (createBackup) {
        m_strRunMark = CInstallMark::NewMark();
    }
    if (cycle.isEmpty())
        cycle = "unknown";
    m_strVersionDirName = kVersionMarkerPrefix + asFolderNamePart(cycle) + "_R_" + asFolderNamePart(revision);
    ReadInterruptionSeam();
}

void FileCopyThread::ReadInterruptionSeam()
{
    m_nInterruptAfterMoves = qEnvironmentVariableIntValue(kInterruptAfterMovesVariable);
    m_bInterruptKills = qgetenv(kInterruptModeVariable) == "kill";
}

void FileCopyThread::terminated()
{
    m_bTerminated = true;
}

void FileCopyThread::run()
{
    if (m_bResume)
        m_Log.WriteString("#continuing an unfinished install, its backup is kept (" + m_strRunMark + ")");
    MoveProductFiles();
    if (!m_bInterrupted && !m_bTerminated) {
        if (m_bFailed && !m_HeldBackCycleFile.strSource.isEmpty())
            HoldBackCycleFile();
        else
            PlaceHeldBackCycleFile();
        if (!m_bFailed && !m_bInterrupted)
            FinishRun();
    }
    if (m_bFailed)
        m_Log.WriteString("!!ERROR " + QString::number(m_FailedFiles.size()) + " file(s) not installed");
    emit SignalFinished();
}

bool FileCopyThread::MoveProductFiles()
{
    PrepareRun();
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        if (m_bInterrupted)
            break;
        m_Log.WriteString(target.m_strRealPath);
        if (target.m_strRealPath.isEmpty()) {
            m_Log.WriteString("!!ERROR not find install_path -");
            m_Log.WriteString(target.m_strInstallPath);
            continue;
        }
        MoveProductFilesSub(target.m_strRealPath, target.m_strSubPath);
    }
    return m_bFileWritten;
}

bool FileCopyThread::MoveProductFilesSub(const QString& realPath, const QString& subPath)
{
    const QString source = m_strSourcePath + subPath;
    if (HasLinkBelow(m_strSourcePath, subPath)) {
        m_Log.WriteString("!!WARNING symbolic link in the data set not followed: " + source);
        return false;
    }
    if (!QDir(source).exists())
        return false;
    copyFolder(source, realPath);
    return true;
}

void FileCopyThread::PrepareRun()
{
    FindDatasetCycleFile();
    if (!m_bCreateBackup)
        return;
    // Before the first move the backup folder of every install target carries the run's mark, so
    // that the next install sees an interruption at any moment.
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        const QString& real = target.m_strRealPath;
        if (real.isEmpty() || HasLinkBelow(m_strSourcePath, target.m_strSubPath) ||
            !QDir(m_strSourcePath + target.m_strSubPath).exists())
            continue;
        if (CFileMove::Exists(real) && !QFileInfo(real).isDir())
            continue; // the walk reports the file in the way
        const QString backup = GetBackupDirPath(real);
        if (!m_TargetBackups.contains(backup))
            m_TargetBackups << backup;
    }
}

void FileCopyThread::FindDatasetCycleFile()
{
    if (m_strCycleFolder.isEmpty())
        return;
    for (const CInstallPath& target : qAsConst(m_pProduct->m_InstallPaths)) {
        if (target.m_strRealPath.isEmpty() || !QDir(m_strSourcePath + target.m_strSubPath).exists())
            continue;
        const QString real = QDir::cleanPath(target.m_strRealPath);
        QString below;
        if (m_strCycleFolder.startsWith(real + "/"))
            below = m_strCycleFolder.mid(real.size());
        else if (m_strCycleFolder != real)
            continue;
        m_bCycleFolderInstalled = true;
        const QFileInfo source(m_strSourcePath + target.m_strSubPath + below + "/" + kCycleFileName);
        m_bDatasetHasCycleFile = source.isFile() && !source.isSymLink();
        return;
    }
}

void FileCopyThread::FinishRun()
{
    if (!m_bCreateBackup)
        return;
    // The marks of the install targets' backup folders go first: from then on the install counts as
    // complete, and the next one starts a new backup generation.
    for (const QString& backup : qAsConst(m_TargetBackups))
        QDir().rmdir(backup + "/" + m_strRunMark);
    QStringList unused = m_UnusedBackups;
    for (auto it = m_PreparedBackups.cbegin(); it != m_PreparedBackups.cend(); ++it) {
        QDir().rmdir(it.key() + "/" + m_strRunMark);
        // A kept one that never received a file is of no use either.
        if (!it.value())
            unused << it.key();
    }
    for (const QString& backup : qAsConst(unused)) {
        if (HoldsOnlyMarkers(backup))
            removeDir(backup);
    }
}

void FileCopyThread::copyFolder(const QString& src, const QString& dst)
{
    QQueue<QPair<QString, QString>> queue;
    queue.enqueue(qMakePair(src, dst));
    while (!queue.isEmpty() && !m_bTerminated && !m_bInterrupted) {
        const QPair<QString, QString> pair = queue.dequeue();
        const QString& s = pair.first;
        const QString& d = pair.second;
        if (!PrepareDestination(d, dst))
            continue;

        QString backup;
        bool backupReady = false;
        if (m_bCreateBackup) {
            backup = GetBackupDirPath(d);
            backupReady = IsBackupFolderReady(backup);
            if (IsFlightFactorA320())
                RefreshSecondNavDatabase(dst);
        }
        if (!QDir(s).exists() || m_bInterrupted)
            continue;
        QString error;
        if (!CFileMove::MakeFolder(d, &error)) {
            RecordFailure(d, error, "the folder cannot be created");
            continue;
        }
        if (const int leftovers = CFileMove::RemoveLeftoverTemporaries(d))
            m_Log.WriteString("#" + QString::number(leftovers) +
                              " incomplete copies of an interrupted install removed in " + d);

        QVector<CDirListing::Entry> entries;
        if (!CDirListing::List(s, &entries, &error)) {
            RecordFailure(d, error, "the data set's folder cannot be read: " + s);
            continue;
        }
        QStringList subFolders;
        for (const CDirListing::Entry& entry : qAsConst(entries)) {
            // Hidden entries are not installed; links are never installed or followed.
            if (entry.IsHidden())
                continue;
            if (!entry.bDecodable) {
                RecordFailure(d + "/" + CDirListing::Printable(entry.name), kNameNotUtf8);
                continue;
            }
            if (entry.eType == CDirListing::TypeLink) {
                m_Log.WriteString("!!WARNING symbolic link not installed: " + s + "/" + entry.strName);
            } else if (entry.eType == CDirListing::TypeFolder) {
                subFolders << entry.strName;
            } else if (entry.eType != CDirListing::TypeFile) {
                m_Log.WriteString("!!WARNING not a regular file, not installed: " + s + "/" + entry.strName);
            } else {
                InstallEntry(s, d, entry.strName, backup, backupReady);
                if (m_bInterrupted)
                    return;
            }
        }

        if (!backup.isEmpty())
            LeaveBackupFolder(backup);
        for (const QString& name : qAsConst(subFolders))
            queue.enqueue(qMakePair(s + "/" + name, d + "/" + name));
    }
}

QString FileCopyThread::GetBackupDirPath(const QString& dir)
{
    const QString backup = QDir::cleanPath(dir + "/" + m_strBackupDirName);
    if (m_PreparedBackups.contains(backup))
        return backup;
    if (m_bResume && CInstallMark::IsMarked(backup, m_strRunMark)) {
        // The backup of the unfinished install this run continues: its originals stay.
        m_PreparedBackups.insert(backup, false);
        CFileMove::RemoveLeftoverTemporaries(backup);
        return backup;
    }
    if (CFileMove::Exists(backup))
        removeDir(backup);
    if (!CFileMove::Exists(backup)) {
        QDir().mkpath(backup + "/" + m_strVersionDirName);
        // Made last: a folder with the mark is complete.
        QDir().mkpath(backup + "/" + m_strRunMark);
    }
    m_PreparedBackups.insert(backup, true);
    return backup;
}

bool FileCopyThread::removeDir(const QString& path)
{
    return CFileMove::RemoveFolder(path);
}

bool FileCopyThread::IsFlightFactorA320() const
{
    return kFlightFactorA320Names.contains(m_pProduct->m_strName, Qt::CaseInsensitive);
}

void FileCopyThread::RefreshSecondNavDatabase(const QString& dst)
{
    // The aircraft reads a second copy of its navigation database; it follows nav1.db. The old
    // nav2.db goes into the backup first (unless the backup holds it already), and stays as it is
    // when there is no nav1.db.
    const QString nav1 = dst + "/nav1.db";
    const QString nav2 = dst + "/nav2.db";
    if (!QFileInfo(nav1).isFile())
        return;
    const QString kept = GetBackupDirPath(dst) + "/nav2.db";
    if (CFileMove::Probe(nav2) == CFileMove::EntryOther && !CFileMove::Exists(kept)) {
        SecureCycleFileInBackup();
        if (!KeepInBackup(nav2, kept) || m_bInterrupted)
            return;
    }
    QString error;
    if (!CFileMove::CopyReplace(nav1, nav2, &error))
        m_Log.WriteString("!!ERROR cannot copy nav1.db to " + nav2 + ": " + error);
}

bool FileCopyThread::PrepareDestination(const QString& folder, const QString& root)
{
    // The install target itself may be a link the user made; below it the walk never leaves
    // through a link.
    const QFileInfo info(folder);
    if (folder != root && info.isSymLink()) {
        RecordFailure(folder, kFolderIsLink);
        return false;
    }
    if (CFileMove::Exists(folder) && !info.isDir()) {
        RecordFailure(folder, kFileInTheWay, "the folder cannot be made");
        return false;
    }
    return true;
}

bool FileCopyThread::IsBackupFolderReady(const QString& backup)
{
    // The run's mark is made last, so a backup folder that has it is complete.
    if (CInstallMark::IsMarked(backup, m_strRunMark))
        return true;
    m_Log.WriteString("!!ERROR backup folder cannot be made: " + backup);
    return false;
}

bool FileCopyThread::InstallEntry(const QString& sourceFolder, const QString& targetFolder,
                                  const QString& name, const QString& backup, bool backupReady)
{
    const QString sourceFile = sourceFolder + "/" + name;
    const QString targetFile = targetFolder + "/" + name;
    if (m_bDatasetHasCycleFile && name == kCycleFileName && m_HeldBackCycleFile.strSource.isEmpty() &&
        isSameFolder(targetFolder, m_strCycleFolder)) {
        // The new cycle file goes in last, so that an install that did not finish never shows it.
        m_HeldBackCycleFile = {sourceFile, targetFile, backup, backupReady};
        return true;
    }
    m_nBytesWritten += quint64(QFileInfo(sourceFile).size());
    const bool installed = InstallFile(sourceFile, targetFile, backup, backupReady);
    if (installed)
        m_bFileWritten = true;
    emit SignalFileWritten(m_nBytesWritten);
    return installed;
}

void FileCopyThread::HoldBackCycleFile()
{
    // Not a fault of its own: it stays out because others failed, so it is not one of the problems.
    m_FailedFiles << m_HeldBackCycleFile.strTarget;
    m_Log.WriteString("!!ERROR not installed: " + m_HeldBackCycleFile.strTarget + " - " + kCycleHeldBack);
}

void FileCopyThread::PlaceHeldBackCycleFile()
{
    const CHeldBackFile file = m_HeldBackCycleFile;
    if (file.strSource.isEmpty())
        return;
    m_nBytesWritten += quint64(QFileInfo(file.strSource).size());
    if (InstallFile(file.strSource, file.strTarget, file.strBackup, file.bBackupReady))
        m_bFileWritten = true;
    emit SignalFileWritten(m_nBytesWritten);
}

bool FileCopyThread::InstallFile(const QString& sourceFile, const QString& targetFile, const QString& backup,
                                 bool backupReady)
{
    // The one look at the target, and only when it decides something: a file or link there goes
    // into the backup first. Everything else is answered by the rename itself, which replaces a
    // file or link in one step (the old one stays when it fails) and refuses a folder.
    if (m_bCreateBackup && CFileMove::Probe(targetFile) == CFileMove::EntryOther) {
        if (!backupReady) {
            RecordFailure(targetFile, kNoBackupFolder);
            return false;
        }
        return ReplaceWithBackup(sourceFile, targetFile, backup);
    }
    QString error;
    if (PlaceFile(sourceFile, targetFile, &error))
        return true;
    RecordFailure(targetFile, error);
    return false;
}

bool FileCopyThread::ReplaceWithBackup(const QString& sourceFile, const QString& targetFile,
                                       const QString& backup)
{
    SecureCycleFileInBackup();
    // A file whose original the backup already holds is a newer one: it is replaced without a copy.
    // So the install this run continues keeps its originals, and of names that differ only in case
    // (one file where the filesystem ignores case) the first original stays.
    const QString kept = backup + "/" + QFileInfo(targetFile).fileName();
    const bool keptNow = !CFileMove::Exists(kept);
    if (keptNow && (!KeepInBackup(targetFile, kept) || m_bInterrupted))
        return false;
    QString error;
    if (PlaceFile(sourceFile, targetFile, &error))
        return true;
    if (!keptNow) {
        RecordFailure(targetFile, error, "the file there stays");
        return false;
    }
    // The new file did not arrive: the old one goes back to its place, or stays in the backup.
    QString restoreError;
    if (CFileMove::MoveFile(kept, targetFile, false, &restoreError))
        RecordFailure(targetFile, error, "the old file stays");
    else
        RecordFailure(targetFile, error, "the old file is kept in " + kept);
    return false;
}

bool FileCopyThread::KeepInBackup(const QString& file, const QString& kept)
{
    QString error;
    if (!CFileMove::MoveFile(file, kept, false, &error)) {
        RecordFailure(file, error, "cannot back up the old file, it stays");
        return false;
    }
    m_bBackupDone = true;
    AfterMove();
    return true;
}

bool FileCopyThread::PlaceFile(const QString& sourceFile, const QString& targetFile, QString* error)
{
    if (!CFileMove::PlaceFile(sourceFile, targetFile, error))
        return false;
    if (!error->isEmpty())
        m_Log.WriteString("!!WARNING " + targetFile + ": " + *error);
    AfterMove();
    return true;
}

void FileCopyThread::SecureCycleFileInBackup()
{
    // Before the first original goes into a backup, the backup holds the product's cycle file: a
    // copy of the original one, one naming the cycle of the cycle.json the data came with, or the
    // file marked "unknown" when there was neither. A reset after an interruption then finds the
    // backup, and the original cycle file stays in place until the new one replaces it last.
    if (m_bCycleSecured || !m_bCycleFolderInstalled)
        return;
    m_bCycleSecured = true;
    const QString backup = GetBackupDirPath(m_strCycleFolder);
    const QString kept = backup + "/" + kCycleFileName;
    if (!IsBackupFolderReady(backup) || CFileMove::Exists(kept))
        return;
    QString error;
    if (m_bDatasetHasCycleFile && QFileInfo(m_strCycleFile).isFile()) {
        if (!CFileMove::CopyReplace(m_strCycleFile, kept, &error))
            m_Log.WriteString("!!ERROR cannot copy the cycle file into " + backup + ": " + error);
    } else if (m_bUnknownCycle) {
        m_pProduct->WriteUnknownBackupCycleInfoFile();
    } else if (!m_strJsonCycle.isEmpty()) {
        m_pProduct->WriteBackupCycleInfoFile(m_strJsonCycle, m_strJsonRevision);
    }
}

void FileCopyThread::LeaveBackupFolder(const QString& backup)
{
    // Until a first file was backed up, a fresh backup folder that received nothing goes again.
    // An install target's own carries the product's mark: it goes when the install is complete.
    if (m_bBackupDone || !m_PreparedBackups.value(backup, false) || !HoldsOnlyMarkers(backup))
        return;
    if (m_TargetBackups.contains(backup)) {
        if (!m_UnusedBackups.contains(backup))
            m_UnusedBackups << backup;
        return;
    }
    if (removeDir(backup))
        m_PreparedBackups.remove(backup);
}

bool FileCopyThread::HoldsOnlyMarkers(const QString& backup) const
{
    QVector<CDirListing::Entry> entries;
    QString error;
    if (!CDirListing::List(backup, &entries, &error))
        return false;
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        const bool marker =
            entry.eType == CDirListing::TypeFolder && entry.bDecodable &&
            (entry.strName.startsWith(kVersionMarkerPrefix) || CInstallMark::IsMarkName(entry.strName));
        if (!marker)
            return false;
    }
    return true;
}

bool FileCopyThread::AfterMove()
{
    ++m_nMoves;
    if (m_nInterruptAfterMoves <= 0 || m_nMoves < m_nInterruptAfterMoves)
        return true;
    if (m_bInterruptKills)
        ::raise(SIGKILL);
    if (!m_bInterrupted) {
        m_bInterrupted = true;
        m_Problems << CFileProblem(kInterrupted, QString());
        m_Log.WriteString("!!ERROR interrupted after " + QString::number(m_nMoves) + " moves");
    }
    return false;
}

bool FileCopyThread::HasLinkBelow(const QString& root, const QString& subPath) const
{
    QString path = root;
    const QStringList segments = subPath.split('/', Qt::SkipEmptyParts);
    for (const QString& segment : segments) {
        path += "/" + segment;
        if (QFileInfo(path).isSymLink())
            return true;
    }
    return false;
}

void FileCopyThread::RecordFailure(const QString& target, const QString& reason, const QString& note)
{
    m_bFailed = true;
    m_FailedFiles << target;
    m_Problems << CFileProblem(reason, target);
    m_Log.WriteString("!!ERROR not installed: " + target + " - " + reason +
                      (note.isEmpty() ? QString() : ", " + note));
}
