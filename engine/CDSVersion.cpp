/*
 * Holds the update engine's wiring, its version handling and the result text it reports. The
 * constructor connects the download manager and the worker threads to the engine's slots, and the
 * destructor stops those threads before the members go. Init() has to come before the store is
 * used, since it sets the folders. A server list passes through TrevolanCheckHighVersion(), which
 * checks and stores its version and revision; CheckNewVersionRevision() then compares these with
 * the list file in the store. WriteResult() collects the lines shown to the user and emits the
 * whole text each time.
 */
#include "engine/CDSVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/CFolderLayout.h"

namespace {
const int kMaxVersionLength = 32;
const int kCycleDigits = 4;
const QString kRevisionKey = QStringLiteral("Revision");
// Stands in for a missing revision line in the server's and the store's list alike, so two lists
// without one compare as equal.
const QString kDefaultRevision = QStringLiteral("1");
} // namespace

// The install, reset and backup-removal runs are built on the same product list and selected
// product, each with an index of its own. The download loop goes by m_DatasetList instead; its
// count is -1, not 0, while there is no product list, which keeps that case apart from an empty
// set of downloads.
CDSVersion::CDSVersion(QObject* parent)
    : QObject(parent), m_InstallRun(m_nInstallIndex, m_pProductList, m_pSelProduct, InstallRunPolicy()),
      m_ResetRun(m_nResetIndex, m_pProductList, m_pSelProduct,
                 BackupRunPolicy(m_FileResetThread, ProdStateResetRun, "#Product-Reset <", "#Product-Reset <",
                                 &CDSVersion::SignalResetProduct, &CDSVersion::SignalResetReady)),
      m_RemoveBackupRun(m_nRemoveBackupIndex, m_pProductList, m_pSelProduct,
                        BackupRunPolicy(m_FileRemoveBackupThread, ProdStateRemoveBackupRun,
                                        "#Product-Remove-Backup <", "#Product-RemoveBackup <",
                                        &CDSVersion::SignalRemoveBackupProduct,
                                        &CDSVersion::SignalRemoveBackupReady)),
      m_DownloadLoop(
          m_nDownloadIndex, [this] { return m_pProductList ? m_DatasetList.size() : -1; },
          [this](int index) { return DownloadStep(index); }, [this] { FinishDownloadRun(); })
{
    m_Log.m_strFileName = "log_dsupdate.txt";
    m_Log.WriteString("Init", true);

    connect(&m_DownloadManager, &DownloadManager::SignalFinished, this, &CDSVersion::downloadFinishedSlot);
    connect(&m_DownloadManager, &DownloadManager::SignalChangePercent, this, &CDSVersion::ChangePercentSlot);
    // Runs the other way round from its neighbours: the engine's signal tells the download manager
    // to stop.
    connect(this, &CDSVersion::SignalStopDownload, &m_DownloadManager, &DownloadManager::stopDownloadSlot);
    // Signal to signal: the progress is passed on without a slot in between.
    connect(&m_DownloadManager, &DownloadManager::SignalProgress, this, &CDSVersion::SignalDownloadProgress);

    // The workers finish on their own threads; their ends are handled on the engine's.
    connect(&m_FileCopyThread, &FileCopyThread::SignalFinished, this, &CDSVersion::FileCopyThreadFinishedSlot,
            Qt::QueuedConnection);
    connect(&m_FileResetThread, &FileResetThread::SignalFinished, this,
            &CDSVersion::FileResetThreadFinishedSlot, Qt::QueuedConnection);
    connect(&m_FileRemoveBackupThread, &FileRemoveBackupThread::SignalFinished, this,
            &CDSVersion::FileRemoveBackupThreadFinishedSlot, Qt::QueuedConnection);
    connect(&m_UnpackThread, &CUnpackThread::SignalFinished, this, &CDSVersion::UnpackFinishedSlot,
            Qt::QueuedConnection);
    connect(&m_BackupUnpackThread, &CUnpackThread::SignalFinished, this, &CDSVersion::BackupUnpackFinishedSlot,
            Qt::QueuedConnection);
    connect(&m_FileCopyThread, &FileCopyThread::SignalFileWritten, this, &CDSVersion::FileWrittenSlot,
            Qt::QueuedConnection);
    connect(&m_StorePackThread, &CStorePackThread::SignalFinished, this,
            &CDSVersion::StorePackThreadFinishedSlot, Qt::QueuedConnection);
}

CDSVersion::~CDSVersion()
{
    // An unpack still running is stopped without reaching the flow, which is going away.
    DiscardUnpack();
    m_bLoadingBackup = false;
    m_BackupUnpackThread.Stop();
    m_BackupUnpackThread.wait();
    // A worker still running would outlive the members it reads.
    WaitForWorkers();
}

void CDSVersion::WaitForWorkers()
{
    // All four are asked to stop before the first wait, so they wind down side by side and the
    // wait lasts as long as the slowest, not the sum. The calling thread is blocked meanwhile. The
    // unpack threads are not among them; the destructor stops those itself.
    m_FileCopyThread.terminated();
    m_FileResetThread.terminated();
    m_FileRemoveBackupThread.terminated();
    m_StorePackThread.terminated();
    m_FileCopyThread.wait();
    m_FileResetThread.wait();
    m_FileRemoveBackupThread.wait();
    m_StorePackThread.wait();
    // Cleared after the last wait, when none of these four workers is running any more.
    m_pSelProduct = nullptr;
    m_pProductList = nullptr;
}

void CDSVersion::Init(const QString& version)
{
    m_strVersion = version;
    InitDownloadDirectory();
}

void CDSVersion::InitDownloadDirectory()
{
    m_strDownloadDir = CFolderLayout::DownloadFolder();
    // mkdir creates just the last folder of the path, so the parent has to exist; for a folder
    // already there it does nothing.
    QDir().mkdir(m_strDownloadDir);
    m_strDatasetDir = CFolderLayout::DatasetStoreFolder();
    QDir().mkdir(m_strDatasetDir);
    // The staging area is given the store folder too, so this must follow the assignment of
    // m_strDatasetDir.
    m_Staging.SetFolders(CFolderLayout::StagingFolder(), m_strDatasetDir);
}

QStringList CDSVersion::ListLines(const QByteArray& text)
{
    // What follows a NUL byte is not part of the list. Latin-1 turns each byte into one character,
    // so decoding cannot fail; a "\r" stays at the line end and is trimmed by the callers.
    const int nul = text.indexOf('\0');
    const QString content = QString::fromLatin1(nul < 0 ? text : text.left(nul));
    return content.split('\n');
}

QString CDSVersion::ParseListVersion(const QByteArray& text)
{
    const QStringList lines = ListLines(text);
    // Searched from the end, as the version is the last line that is not blank:
    // "Revision:2\n1234\n" splits into "Revision:2", "1234" and "", and gives "1234".
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return QString();
}

QString CDSVersion::ParseListRevision(const QByteArray& text)
{
    const QStringList lines = ListLines(text);
    for (const QString& line : lines) {
        const QStringList parts = line.trimmed().split(':');
        // The first matching line wins and the key is case-sensitive. " Revision : 3 " gives "3",
        // and so does "Revision:3:x", because only the second part is taken.
        if (parts.size() >= 2 && parts.at(0).trimmed() == kRevisionKey)
            return parts.at(1).trimmed();
    }
    return kDefaultRevision;
}

QString CDSVersion::InitLocalVersion()
{
    QFile file(m_strDatasetDir + "/" + m_strVersionListFile);
    QString version;
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        file.close();
        version = ParseListVersion(text);
        m_strLocalRevision = ParseListRevision(text);
    }
    // Set even when no file could be read: the version is then empty, while m_strLocalRevision
    // keeps its earlier value.
    m_strLocalVersion = version;
    return version;
}

bool CDSVersion::CheckNewVersionRevision()
{
    InitLocalVersion();
    m_Log.WriteString("# New   Cycle-Version: " + m_strNewVersion + " Revision: " + m_strNewRevision);
    m_Log.WriteString("# Local Cycle-Version: " + m_strLocalVersion + " Revision: " + m_strLocalRevision);
    // Only the digits count here, so "Cycle 1234" and "1234" are the same version. Any difference
    // asks for an update, an older version on the server included.
    if (cutDig(m_strNewVersion) != cutDig(m_strLocalVersion))
        return true;
    // Compared as text, so "1" and "01" count as different revisions.
    if (m_strNewRevision != m_strLocalRevision)
        return true;
    // The store has the version, but a run that was cut short may have left an archive out.
    return StoreLacksNeededArchive();
}

QString CDSVersion::cutDig(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Takes ASCII digits only, where QChar::isDigit() would also accept those of other
        // scripts. "AB-12 34" becomes "1234", and a text without digits becomes empty.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

void CDSVersion::InitNewDSVersion(const QString& version)
{
    m_strNewVersion = version;
    m_strDigVersion = cutDig(version);
    // A version without digits is stored but not announced.
    if (!m_strDigVersion.isEmpty())
        emit SignalChangeNewVersion(m_strDigVersion);
}

void CDSVersion::TrevolanCheckHighVersion(const QByteArray& text)
{
    // Checked before any parsing; a list of exactly the maximum size is still accepted.
    if (text.size() > st_nMaxVersionListBytes) {
        RefuseVersionList("it holds " + QString::number(text.size()) + " bytes, more than " +
                          QString::number(st_nMaxVersionListBytes));
        return;
    }
    // An empty list offers nothing; a line that is no version makes the list no list.
    const QString version = ParseListVersion(text);
    // Both refusals come before the first assignment, so a refused list leaves no half-taken
    // state. A list holding just "Revision:2" ends here, because that line is then read as the
    // version and has one digit.
    if (!version.isEmpty() && !IsPlausibleVersion(version)) {
        RefuseVersionList("its version line is no cycle version");
        return;
    }
    if (!version.isEmpty()) {
        m_strServerVersion = version;
        m_baServerList = text;
        m_Log.WriteString("#Version: " + m_strServerVersion);
    }
    // The revision is stored first because InitNewDSVersion() emits a signal, and a directly
    // connected receiver should find version and revision together.
    m_strNewRevision = ParseListRevision(text);
    InitNewDSVersion(m_strServerVersion);
}

void CDSVersion::RefuseVersionList(const QString& reason)
{
    // Nothing of the list is taken: the version and revision last read stay, the store is not touched.
    m_bVersionListRefused = true;
    m_Log.WriteString("!!ERROR The server's version list is refused: " + reason);
}

bool CDSVersion::IsPlausibleVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > kMaxVersionLength)
        return false;
    for (const QChar c : version) {
        // Allows printable ASCII including the space; without slashes the text cannot act as a
        // path of several parts.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == '/' || c == '\\')
            return false;
    }
    // Counts the digits of the whole text: "Cycle 1234" passes, "1234 R5" has five and fails.
    return cutDig(version).size() == kCycleDigits;
}

bool CDSVersion::NewDSVersionAvailable() const
{
    // Says that a server version was accepted at some point, not that it is newer than the store;
    // CheckNewVersionRevision() decides that.
    return !m_strServerVersion.isEmpty();
}

bool CDSVersion::CheckZipExtension(const QString& name)
{
    const int dot = name.lastIndexOf('.');
    // The part after the last dot must be exactly "zip": "a.zip" passes, "a.ZIP" and "a.zip.part"
    // do not.
    return dot >= 0 && name.mid(dot + 1) == QLatin1String("zip");
}

QStringList CDSVersion::GetLocalDatasetList() const
{
    QStringList archives;
    const QDir store(m_strDatasetDir);
    // The empty name is tested separately because QDir takes it as the current folder, whose
    // archives would then be listed as the store's.
    if (m_strDatasetDir.isEmpty() || !store.exists())
        return archives;
    const QStringList files = store.entryList(QDir::Files);
    for (const QString& name : files) {
        if (CheckZipExtension(name))
            archives.append(name);
    }
    return archives;
}

qint64 CDSVersion::GetDirectoryByteSize(const QString& folder)
{
    // Breadth-first; linked folders are not entered, so a link cannot make the walk endless or
    // count what lies outside the folder.
    QStringList pending{folder};
    qint64 total = 0;
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        const QDir dir(current);
        // Skips a folder that vanished since it was queued, and an empty path, which QDir would
        // take as the current folder.
        if (current.isEmpty() || !dir.exists())
            continue;
        // Hidden entries are not counted, here or among the subfolders, as QDir::Hidden is not
        // set.
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks);
        for (const QFileInfo& file : files) {
            if (file.exists())
                total += file.size();
        }
        const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QString& name : subfolders)
            pending.append(current + "/" + name);
    }
    return total;
}

void CDSVersion::WriteResult(const QString& text, bool error)
{
    if (error) {
        m_strResult += translate("Error") + ": ";
        ++m_nResultErrors;
    } else {
        m_strResult += " + ";
    }
    // A success "A" followed by an error "B" makes " + A\r\nError: B\r\n", with "Error" in the
    // user's language.
    m_strResult += text + "\r\n";
    // What the dialog shows stays in the log, for the support.
    m_Log.WriteString((error ? "!!RESULT " : "#RESULT ") + text);
    // Carries the whole text so far, so a receiver replaces what it shows instead of appending.
    emit SignalWriteResult(m_strResult);
}

QString CDSVersion::WithDetail(const QString& line, const QString& detail)
{
    return detail.isEmpty() ? line : line + " - " + detail;
}

void CDSVersion::ResetResult()
{
    // Text and error count belong together and are cleared together. No signal is sent, so a view
    // keeps the old text until the next WriteResult().
    m_strResult.clear();
    m_nResultErrors = 0;
}

void CDSVersion::Clear()
{
    ResetResult();
}

void CDSVersion::ChangePercentSlot(int percent)
{
    // Passes the download manager's percentage on as the engine's own signal, so listeners need to
    // know the engine only.
    emit SignalChangePercent(percent);
}
