/*
 * Unpacks a zip archive on its own thread with a pool of helpers. run reads and gates the entries,
 * makes the folders, lets the pool extract the files and adds the links last. The workers share
 * m_Files, which stays unchanged while they run, and claim entries through the atomic m_nNext.
 * RecordFailure keeps the first problem and raises m_bStop, which the workers watch. Init must
 * precede each start() and must not be called during a run, as it resets this shared state without
 * a lock.
 */
#include "archive/CUnpackThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "archive/CZipDirectory.h"
#include "model/CDirListing.h"
#include "platform/CBundleTree.h"

namespace {
const char* const kThreadsVariable = "TREVOLAN_UNPACK_THREADS";
// A link's target is a short path; anything longer is no link this program makes.
const int kMaxLinkTargetBytes = 4096;
const char* const kPermissionsNotSet =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the file's permissions cannot be set");
} // namespace

CUnpackThread::CUnpackThread(QObject* parent) : QThread(parent) {}

CUnpackThread::~CUnpackThread()
{
    // A QThread must not be destroyed while it runs, and run uses the members; asking for the stop
    // first keeps the wait short.
    Stop();
    wait();
}

int CUnpackThread::ThreadCount()
{
    bool ok = false;
    // An unset or non-numeric variable leaves ok false; it, zero and negative values fall through
    // to the processor count, which is held to at least 1.
    const int limit = qEnvironmentVariableIntValue(kThreadsVariable, &ok);
    if (ok && limit > 0)
        return limit;
    return qMax(1, QThread::idealThreadCount());
}

void CUnpackThread::Init(const QString& archive, const QString& target, const QByteArray& password,
                         const Options& options)
{
    // The new number lets a receiver tell a late, queued SignalFinished of an earlier run from the
    // current one.
    ++m_nRun;
    m_strArchive = archive;
    // cleanPath drops a trailing slash, since PathOf adds its own.
    m_strTarget = QDir::cleanPath(target);
    m_baPassword = password;
    m_Options = options;
    m_bStop = false;
    m_eOutcome = OutcomeNone;
    m_eFailure = CZipReader::FailureNone;
    m_Problem = CFileProblem();
    m_LeftOut.clear();
    m_nFiles = 0;
    m_nBytes = 0;
    m_nThreads = 0;
    m_Files.clear();
    m_nNext = 0;
    m_nDoneFiles = 0;
    m_nDoneBytes = 0;
    m_bFailed = false;
    m_bEntryAlone = false;
    m_nDirectoryOffset = 0;
}

void CUnpackThread::run()
{
    CZipReader reader;
    QVector<CZipEntry> entries;
    if (ReadAndCheck(reader, &entries) && MakeFolders(entries)) {
        for (const CZipEntry& entry : qAsConst(entries)) {
            if (entry.eType == CZipEntry::TypeFile)
                m_Files.append(entry);
        }
        // Largest first, so that no thread is left with a big file while the others idle.
        std::stable_sort(m_Files.begin(), m_Files.end(),
                         [](const CZipEntry& a, const CZipEntry& b) { return a.nSize > b.nSize; });
        // A limit of 8 with 3 files gives 3 threads; no files still give 1, whose loop ends at
        // once.
        m_nThreads = qBound(1, ThreadCount(), qMax(1, m_Files.size()));
        UnpackFiles(m_nThreads);
        // Workers leave on a stop without recording it, so it becomes the outcome here, after the
        // pool has joined. A stop asked just after the last file counts too and keeps the links
        // from being made.
        if (!m_bFailed && m_bStop)
            RecordFailure(OutcomeStopped, CZipReader::FailureStopped, CFileProblem());
        if (!m_bFailed)
            MakeLinks(entries);
    }
    m_nFiles = m_nDoneFiles;
    m_nBytes = m_nDoneBytes;
    m_Files.clear();
    // Cleared only after the pool has joined, because the workers open the archive with it;
    // another run gets its password from Init.
    m_baPassword.fill('\0');
    m_baPassword.clear();
    if (!m_bFailed)
        m_eOutcome = OutcomeDone;
    // Every path ends here with the results set. run has not returned yet, so a receiver may still
    // find the thread running, and start() does nothing on a running thread.
    emit SignalFinished(m_nRun);
}

bool CUnpackThread::ReadAndCheck(CZipReader& reader, QVector<CZipEntry>* pEntries)
{
    CFileProblem problem;
    if (!reader.Open(m_strArchive, m_baPassword, &problem)) {
        RecordFailure(OutcomeFailed, reader.Failure(), problem);
        return false;
    }
    *pEntries = reader.Entries();
    // With the directory's records at hand, each thread opens one entry at a time.
    CZipDirectory directory;
    // Records are paired with entries by position, so the counts must agree. If they don't, or the
    // directory cannot be read, the run goes on with each worker opening the whole archive.
    m_bEntryAlone = directory.Read(m_strArchive) && directory.Records().size() == pEntries->size();
    if (m_bEntryAlone) {
        m_nDirectoryOffset = directory.Offset();
        for (int i = 0; i < pEntries->size(); ++i)
            (*pEntries)[i].directoryRecord = directory.Records().at(i);
    }
    if (m_Options.eLinks == CArchiveGate::KeepLinksInside) {
        for (CZipEntry& entry : *pEntries) {
            if (entry.eType == CZipEntry::TypeLink &&
                !reader.ReadSmall(entry, kMaxLinkTargetBytes, &entry.linkTarget, &problem)) {
                RecordFailure(OutcomeFailed, reader.Failure(), problem);
                return false;
            }
        }
    }
    // The gate comes after the pairing and the link targets: it judges those targets, and it may
    // remove entries, which would shift the positions the pairing relies on.
    const CArchiveGate gate(m_Options.eLinks);
    if (!gate.CheckEntries(pEntries, QFileInfo(m_strArchive).fileName(), &problem, &m_LeftOut)) {
        RecordFailure(OutcomeRefused, CZipReader::FailureNone, problem);
        return false;
    }
    if (!CArchiveGate::CheckSpace(*pEntries, QStringList{m_strTarget} + m_Options.spaceFolders, &problem)) {
        RecordFailure(OutcomeRefused, CZipReader::FailureNone, problem);
        return false;
    }
    return true;
}

bool CUnpackThread::MakeFolders(const QVector<CZipEntry>& entries)
{
    QStringList folders;
    for (const CZipEntry& entry : entries) {
        // "a/b/c.txt" gives "a/b". A file at the top gives ".", the target itself, which must
        // already exist.
        const QString path =
            entry.eType == CZipEntry::TypeFolder ? entry.strPath : QFileInfo(entry.strPath).path();
        if (path != QLatin1String("."))
            folders << path;
    }
    // Sorted, a parent comes before its children; each is made once.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const QString& folder : qAsConst(folders)) {
        if (m_bStop) {
            RecordFailure(OutcomeStopped, CZipReader::FailureStopped, CFileProblem());
            return false;
        }
        const QString path = m_strTarget + "/" + folder;
        CDirListing::EType type = CDirListing::TypeOther;
        if (CDirListing::Stat(QFile::encodeName(path), &type) && type == CDirListing::TypeFolder)
            continue;
        // mkpath also makes parents that are not in the list: "a/b/c.txt" alone lists only "a/b".
        if (!QDir().mkpath(path)) {
            // Copied at once, before building the message can change errno.
            const int error = errno;
            RecordFailure(OutcomeFailed, CZipReader::FailureWrite,
                          CFileProblem(CDirListing::SystemError(error), path));
            return false;
        }
    }
    return true;
}

void CUnpackThread::UnpackFiles(int nThreads)
{
    // This thread works too; the others join it.
    std::vector<std::thread> pool;
    pool.reserve(size_t(nThreads - 1));
    for (int i = 1; i < nThreads; ++i)
        pool.emplace_back([this] { WorkerLoop(); });
    WorkerLoop();
    // The workers use this object's members, so the method returns only when all of them have
    // ended; run can then read the results without the mutex.
    for (std::thread& thread : pool)
        thread.join();
}

void CUnpackThread::WorkerLoop()
{
    CFileProblem problem;
    // Either the whole archive once for this thread, or the file to open each entry alone in.
    CZipReader whole;
    int fd = -1;
    if (m_bEntryAlone)
        fd = ::open(QFile::encodeName(m_strArchive).constData(), O_RDONLY | O_CLOEXEC);
    // The test depends on the mode: a bad descriptor when entries are opened alone, a failed Open
    // otherwise. One worker that cannot open the archive ends the whole run.
    if (m_bEntryAlone ? fd < 0 : !whole.Open(m_strArchive, m_baPassword, &problem)) {
        if (m_bEntryAlone)
            problem = CFileProblem(QString::fromLatin1(CZipReader::FailureText(CZipReader::FailureMissing)),
                                   QFileInfo(m_strArchive).fileName());
        RecordFailure(OutcomeFailed, m_bEntryAlone ? CZipReader::FailureMissing : whole.Failure(), problem);
        return;
    }
    const QString archiveName = QFileInfo(m_strArchive).fileName();
    const auto onChunk = [this](qint64 bytes) {
        // Counted by chunk, so m_nBytes can include part of a file that m_nFiles leaves out.
        m_nDoneBytes += bytes;
        emit SignalBytesUnpacked(bytes);
    };
    while (!m_bStop) {
        // The atomic increment gives each worker its own index. Every worker overshoots once at
        // the end: 3 files and 2 workers leave m_nNext at 5.
        const int index = m_nNext++;
        if (index >= m_Files.size())
            break;
        // A copy, because nIndex is changed below while other workers read m_Files.
        CZipEntry entry = m_Files.at(index);
        const QString path = PathOf(entry);
        CZipReader alone;
        CZipReader& reader = m_bEntryAlone ? alone : whole;
        if (m_bEntryAlone) {
            // A reader opened on one entry holds just that one, at index 0.
            entry.nIndex = 0;
            if (!alone.OpenEntry(archiveName, fd, m_nDirectoryOffset, entry, m_baPassword, &problem)) {
                RecordFailure(OutcomeFailed, alone.Failure(), problem);
                break;
            }
        }
        if (!reader.ExtractFile(entry, path, m_bStop, onChunk, &problem)) {
            // A stop needs no record here: either another worker has recorded its cause, or run
            // records it after the join.
            if (reader.Failure() != CZipReader::FailureStopped)
                RecordFailure(OutcomeFailed, reader.Failure(), problem);
            break;
        }
        // Set once the content is in, so that a read-only mode cannot hinder the writing. A mode
        // of 0 leaves the permissions as they were created.
        if (m_Options.bKeepModes && entry.nUnixMode != 0 &&
            !QFile::setPermissions(path, CBundleTree::PermissionsFromMode(entry.nUnixMode))) {
            RecordFailure(OutcomeFailed, CZipReader::FailureWrite,
                          CFileProblem(QString::fromLatin1(kPermissionsNotSet), path));
            break;
        }
        ++m_nDoneFiles;
    }
    if (fd >= 0)
        ::close(fd);
}

bool CUnpackThread::MakeLinks(const QVector<CZipEntry>& entries)
{
    for (const CZipEntry& entry : entries) {
        if (entry.eType != CZipEntry::TypeLink)
            continue;
        const QByteArray path = QFile::encodeName(PathOf(entry));
        // symlink does not need the target to exist, so the order of the links is free, but it
        // fails when something already has the link's name. The target is passed as the raw bytes
        // the gate judged.
        if (::symlink(entry.linkTarget.constData(), path.constData()) != 0) {
            const int error = errno;
            RecordFailure(OutcomeFailed, CZipReader::FailureWrite,
                          CFileProblem(CDirListing::SystemError(error), PathOf(entry)));
            return false;
        }
    }
    return true;
}

void CUnpackThread::RecordFailure(EOutcome eOutcome, CZipReader::EFailure eFailure,
                                  const CFileProblem& problem)
{
    // The mutex makes the first caller the one whose outcome, failure and problem are kept
    // together; later callers only raise the stop again.
    std::lock_guard<std::mutex> lock(m_FailureMutex);
    // The others stop at their next chunk.
    m_bStop = true;
    if (m_bFailed)
        return;
    m_bFailed = true;
    m_eOutcome = eOutcome;
    m_eFailure = eFailure;
    m_Problem = problem;
}
