/*
 * Finds, downloads and unpacks a new program version and hands over to its updater, working
 * asynchronously and reporting by signals. Init comes first; SearchForNewVersion fetches the
 * version file, from which InitNewTVLVersion derives the names the later steps use.
 * DownloadNewTVLVersion fetches the archive, and InstallTrevolan unpacks it into a staging folder,
 * by an external process or on m_UnpackThread; both routes meet in MoveUnpackedUpdate and end in
 * FinishUnzip. StartInstallFileSlot then has the signatures of the updater and the new bundle
 * checked, and only a valid result lets OpenUpdater start the updater and end this program.
 */
#include "selfupdate/CTVLVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QQueue>
#include <QThread>
#include <QUrl>

#include <cstdio>

#include "core/CFolderLayout.h"
#include "core/CDeployConfig.h"
#include "core/CMessageBox.h"
#include "model/CProduct.h"
#include "model/CSafeRemove.h"
#include "platform/CArchiveUtility.h"
#include "platform/CBundleTree.h"
#include "platform/CSystemOpener.h"

namespace {
const char* const kServerFolder = "/downloads/trevolan/";
const char* const kNamePrefix = "KV_TREVOLAN_V";
const char* const kPlatformSuffix = "_MAC";
const char* const kUpdaterName = "tvl_au";
const char* const kBundleExtension = ".app";
// The version file is one short line; more than this is not a version file.
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
constexpr int kMaxVersionLength = 32;
const char* const kRefusedText = "The program update was refused: it holds a link that points outside "
                                 "its bundle.";

// Moves the link `from` itself to `to`, whatever it points to (also where its target has moved on).
bool moveLink(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    // The system call renames the link entry without following it. It copies nothing, so it fails
    // when `from` and `to` lie on different file systems.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    return QFile::rename(from, to);
#endif
}
} // namespace

CTVLVersion::CTVLVersion(QObject* parent) : QObject(parent), m_strVersionFile("mac_version.txt")
{
    m_Log.m_strFileName = "log_tvlupdate.txt";
    m_Log.WriteString("Init", true);
    // The check and the unpacking end on their own threads; their ends are handled on the engine's.
    connect(&m_SignatureCheck, &CSignatureCheckThread::SignalFinished, this,
            &CTVLVersion::SignatureCheckFinishedSlot, Qt::QueuedConnection);
    connect(&m_UnpackThread, &CUnpackThread::SignalFinished, this, &CTVLVersion::UnpackFinishedSlot,
            Qt::QueuedConnection);
}

CTVLVersion::~CTVLVersion()
{
    // Both must end before the members go. m_SignatureCheck needs no call here, since its own
    // destructor stops it and waits.
    DiscardProcess();
    DiscardUnpack();
}

// Call this once per object and before any download: a second call would connect the signals
// again, so each slot would run twice, and it would also delete the files in the download folder.
void CTVLVersion::Init(const QString& version)
{
    m_strVersion = version;
    InitDownloadDirectory();
    connect(&m_DownloadManager, &DownloadManager::SignalFinished, this, &CTVLVersion::downloadFinishedSlot);
    connect(&m_DownloadManager, &DownloadManager::SignalChangePercent, this, &CTVLVersion::ChangePercentSlot);
    connect(this, &CTVLVersion::SignalStopDownload, &m_DownloadManager, &DownloadManager::stopDownloadSlot);
}

void CTVLVersion::InitDownloadDirectory()
{
    const QString dir = CFolderLayout::DownloadFolder();
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir))
            m_Log.WriteString("!!ERROR Cannot create " + dir);
    } else {
        // What earlier runs left is cleared: the staging folder, the updater bundle and the plain
        // files, hidden ones included. Other folders inside the download folder stay.
        removeDir(CFolderLayout::ProgramUpdateFolder());
        removeDir(dir + "/" + kUpdaterName + kBundleExtension);
        const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files) {
            if (!QFile::remove(file.absoluteFilePath()))
                m_Log.WriteString("!!WARNING Cannot delete " + file.absoluteFilePath());
        }
    }
    m_strDownloadDir = dir;
    m_Log.WriteString("Download directory " + m_strDownloadDir);
}

QString CTVLVersion::ServerFileUrl(const QString& fileName) const
{
    // kServerFolder begins with a slash, so the configured base URL is expected without one at its
    // end.
    return CDeployConfig::UpdateServerBaseUrl().trimmed() + kServerFolder + fileName;
}

QString CTVLVersion::StagingDir() const
{
    return CFolderLayout::ProgramUpdateFolder();
}

// The four names are cleared together here and set together in InitNewTVLVersion. Empty names mean
// that no version is known, and the download, install and start steps test for that.
void CTVLVersion::ClearNewVersion()
{
    m_strNewVersion.clear();
    m_strZipFileName.clear();
    m_strInstFileName.clear();
    m_strUnzipDirName.clear();
}

void CTVLVersion::SearchForNewVersion(bool bAuto)
{
    m_bAutoSearch = bAuto;
    // Cleared before the request, so a failed fetch cannot leave the version of an earlier search
    // on offer.
    ClearNewVersion();
    m_strError.clear();
    m_Log.WriteString(QString("-- Search for a new program version") + (bAuto ? " (automatic)" : ""));
    m_DownloadManager.DownloadFile(QUrl(ServerFileUrl(m_strVersionFile)), true, m_strDownloadDir);
}

bool CTVLVersion::NewTVLVersionAvailable() const
{
    if (m_strNewVersion.isEmpty() || m_strVersion.isEmpty())
        return false;
    // The comparison goes byte by byte, which works because DisplayVersion puts a dot after each
    // single character: "1.2.5" against "1.2.4" is decided at the last digit. The running version
    // must therefore have the same dotted form. If one text is the beginning of the other, the
    // longer one counts as newer.
    return qstrcmp(m_strNewVersion.toLatin1(), m_strVersion.toLatin1()) > 0;
}

// A search the user asked for always gets its dialog, also to say that nothing newer exists; an
// automatic one stays quiet unless there is a newer version.
bool CTVLVersion::ShowTVLDownloadDlg() const
{
    return !m_bAutoSearch || NewTVLVersionAvailable();
}

void CTVLVersion::DownloadNewTVLVersion()
{
    m_strError.clear();
    if (m_strZipFileName.isEmpty()) {
        // No version is known, so there is no archive to ask for.
        m_Log.WriteString("!!ERROR No program version known for a download");
        emit SignalDownloadError();
        return;
    }
    m_Log.WriteString("-- Download " + m_strZipFileName);
    m_DownloadManager.DownloadFile(QUrl(ServerFileUrl(m_strZipFileName)), true, m_strDownloadDir);
    emit SignalNewTVLVersionStarted();
}

void CTVLVersion::StopDownload()
{
    // The signal reaches the download manager through the connection made in Init, so before Init
    // this does nothing.
    emit SignalStopDownload();
}

// Serves the version file and the archive alike and tells them apart by file name. The end of the
// version file is signalled on failure too, so the receiver has to look at m_strError or the new
// version; a failed archive goes on to SignalDownloadError.
void CTVLVersion::downloadFinishedSlot(QString urlDwnFileName, QString dwnFileName, QStringList errList,
                                       QByteArray output)
{
    Q_UNUSED(output)
    m_strError.clear();
    for (const QString& error : qAsConst(errList))
        m_strError += error + "\r\n";
    const bool bFailed = !errList.isEmpty();

    // A stopped transfer has no save file; its URL still tells what it was.
    QString name = QFileInfo(dwnFileName).fileName();
    // A URL ending in "/downloads/trevolan/mac_version.txt" gives "mac_version.txt", so a transfer
    // without a save file still reaches its own branch below.
    if (name.isEmpty())
        name = QFileInfo(urlDwnFileName).fileName();

    if (name == m_strVersionFile) {
        if (!bFailed) {
            InitNewTVLVersion(dwnFileName);
        } else {
            // What a failed transfer saved is an error page or a part, never a version.
            m_Log.WriteString("!!ERROR Version file not fetched");
            if (!dwnFileName.isEmpty())
                QFile::remove(dwnFileName);
        }
        emit SignalDownloadVersionTXTFinish();
        return;
    }
    if (!name.isEmpty() && name == m_strZipFileName) {
        if (!bFailed) {
            m_Log.WriteString("# Downloaded " + m_strZipFileName);
            emit SignalNewTVLVersionDownloaded();
            return;
        }
        m_Log.WriteString("!!ERROR Download failed " + m_strZipFileName);
        // A partial archive must go, because InstallTrevolan only asks whether a file of that name
        // exists.
        QFile::remove(GetNewTVLVersionZipFilePath());
    }
    if (bFailed)
        emit SignalDownloadError();
}

// Reads the version file, deletes it and sets the four names. On each early return the names stay
// as ClearNewVersion left them, so the search ends with no version known.
void CTVLVersion::InitNewTVLVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QByteArray line =
            "Problem opening read file " + path.toLocal8Bit() + file.errorString().toLocal8Bit() + "\n";
        fputs(line.constData(), stderr);
        return;
    }
    // A file over the bound is no version file, whatever it starts with.
    const bool bTooLarge = file.size() > kMaxVersionFileBytes;
    QByteArray content = bTooLarge ? QByteArray() : file.read(kMaxVersionFileBytes);
    file.close();
    file.remove();
    if (bTooLarge) {
        m_Log.WriteString("!!WARNING The version file is larger than " +
                          QString::number(kMaxVersionFileBytes) + " bytes and is refused");
        return;
    }
    // The text ends at the first zero byte, as a C string would. Without the cut, the bytes behind
    // it would make the whole text unusable in the check below.
    const int nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    const QString version = QString::fromUtf8(content).trimmed();

    if (!IsUsableVersionText(version)) {
        // The text names the archive and the bundle: anything but letters and digits could lead
        // the paths elsewhere.
        m_Log.WriteString("!!WARNING The version file holds no usable version");
        return;
    }
    // With "125" in the file, the archive is KV_TREVOLAN_V125_MAC.zip, its top folder
    // KV_TREVOLAN_V125_MAC, the bundle KV_TREVOLAN_V125.app and the displayed version "1.2.5". The
    // bundle name has no platform suffix.
    m_strZipFileName = kNamePrefix + version + kPlatformSuffix + ".zip";
    m_strInstFileName = kNamePrefix + version + kBundleExtension;
    m_strUnzipDirName = kNamePrefix + version + kPlatformSuffix;
    m_strNewVersion = DisplayVersion(version);
    m_Log.WriteString("# Server version " + m_strNewVersion + ", running version " + m_strVersion);
}

QString CTVLVersion::DisplayVersion(const QString& version)
{
    QString display = version;
    // Each insertion lengthens the text by one, so a step of two lands behind the next original
    // character: "125" becomes "1.25" at position 1 and "1.2.5" at position 3, and position 5 ends
    // the loop.
    for (int position = 1; position < display.length(); position += 2)
        display.insert(position, '.');
    return display;
}

// Accepts 1 to 32 ASCII letters and digits. The dotted form "1.2.5" is refused, so the server's
// file has to hold "125".
bool CTVLVersion::IsUsableVersionText(const QString& version)
{
    if (version.isEmpty() || version.length() > kMaxVersionLength)
        return false;
    for (const QChar c : version) {
        const ushort u = c.unicode();
        // The ranges are spelled out because QChar's own letter and digit tests also accept
        // characters outside ASCII.
        const bool bAsciiAlnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!bAsciiAlnum)
            return false;
    }
    return true;
}

QString CTVLVersion::GetNewTVLVersionZipFilePath() const
{
    return CFolderLayout::DownloadFolder() + "/" + m_strZipFileName;
}

// With no version known the name is empty and this is the download folder itself with a slash
// behind it. Code that removes the bundle must therefore test m_strInstFileName first, or it would
// remove the whole folder.
QString CTVLVersion::GetNewTVLVersionInstFilePath() const
{
    return CFolderLayout::DownloadFolder() + "/" + m_strInstFileName;
}

QString CTVLVersion::GetUpdaterFilePath() const
{
    QString path = m_strDownloadDir + "/" + kUpdaterName + kBundleExtension;
    CProduct::ReplacePathCL(path);
    return path;
}

void CTVLVersion::ChangePercentSlot(int percent)
{
    emit SignalChangePercent(percent);
}

// Starts the unpacking and returns at once. True means that the end comes through
// SignalUnzipNewVersionFinished; false means that nothing was started, the user has been told and
// no such signal follows. The old bundles are removed before the missing files are reported, so
// even a failed attempt leaves no earlier bundle to be started in place of the new one.
bool CTVLVersion::InstallTrevolan()
{
    const QString zip = GetNewTVLVersionZipFilePath();
    m_Log.WriteString("-- Install " + zip);
    QStringList missing;
    if (m_strZipFileName.isEmpty() || !QFileInfo(zip).isFile())
        missing << "Missing file " + zip;
    const QString unpacker = CArchiveUtility::UnpackProgram();
    if (!CArchiveUtility::IsPresent())
        missing << "Missing file " + CArchiveUtility::MissingPath();
    else if (!CArchiveUtility::UnpacksInProcess() && unpacker.isEmpty())
        missing << "Missing file " + CArchiveUtility::UnpackProgramName();
    m_bUnpackRefused = false;

    // An earlier unpacking still running ends first: it would write on into what is removed here.
    DiscardProcess();
    DiscardUnpack();
    // Whatever an earlier unpacking left is replaced by exactly what this archive holds.
    if (!m_strInstFileName.isEmpty())
        removeDir(GetNewTVLVersionInstFilePath());
    removeDir(GetUpdaterFilePath());
    removeDir(StagingDir());

    if (!missing.isEmpty()) {
        const QString text = missing.join('\n');
        m_Log.WriteString("!!ERROR " + text);
        CMessageBox::Critical(nullptr, "Error", text);
        return false;
    }

    if (CArchiveUtility::UnpacksInProcess())
        return StartUnpackInProcess(zip);
    m_pProcess = new QProcess(this);
    // Connected before start(), since a failure to start may be reported while start() is still
    // running.
    connect(m_pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &CTVLVersion::unzipProdRrocessFinishedSlot);
    connect(m_pProcess, &QProcess::errorOccurred, this, &CTVLVersion::unzipProcessErrorSlot);
    m_pProcess->setProgram(unpacker);
    // Unpacked into a folder of its own, so the archive can only ever add what is moved from there.
    m_pProcess->setArguments(CArchiveUtility::UnpackArguments(zip, StagingDir()));
    m_pProcess->setStandardInputFile(QProcess::nullDevice());
    m_pProcess->setStandardOutputFile(QProcess::nullDevice());
    m_pProcess->start();
    return true;
}

bool CTVLVersion::StartUnpackInProcess(const QString& zip)
{
    // Unpacked into a folder of its own, so the archive can only ever add what is moved from there.
    if (!QDir().mkpath(StagingDir())) {
        m_Log.WriteString("!!ERROR Cannot create " + StagingDir());
        CMessageBox::Critical(nullptr, "Error", "Missing file " + StagingDir());
        return false;
    }
    // The bundles keep their modes and the links that stay inside them; the update has no password.
    CUnpackThread::Options options;
    options.eLinks = CArchiveGate::KeepLinksInside;
    options.bKeepModes = true;
    options.spaceFolders = QStringList{m_strDownloadDir};
    m_UnpackThread.Init(zip, StagingDir(), QByteArray(), options);
    // Must be true before the end is handled, because UnpackFinishedSlot ignores an end that
    // arrives while it is false.
    m_bUnpacking = true;
    m_UnpackThread.start();
    return true;
}

void CTVLVersion::DiscardUnpack()
{
    // Cleared first, so an end signal already waiting in the event queue is dropped by
    // UnpackFinishedSlot. The wait() then makes sure that nothing writes into the staging folder
    // once this returns.
    m_bUnpacking = false;
    m_UnpackThread.Stop();
    m_UnpackThread.wait();
}

void CTVLVersion::UnpackFinishedSlot(int nRun)
{
    // A stopped unpacking reports nothing.
    if (!m_bUnpacking || nRun != m_UnpackThread.Run())
        return;
    m_bUnpacking = false;
    const CUnpackThread& unpack = m_UnpackThread;
    // A link out of the bundle is the one failure shown to the user as a refusal. Other failures
    // are logged and end the unpacking with no new bundle in place.
    if (unpack.m_eOutcome == CUnpackThread::OutcomeRefused &&
        unpack.m_Problem.m_strReason == QLatin1String(CArchiveGate::st_szLinkOutside)) {
        RefuseUnpackedUpdate(unpack.m_Problem.m_strPath);
        return;
    }
    if (unpack.m_eOutcome != CUnpackThread::OutcomeDone) {
        m_Log.WriteString("!!Error UPDATE-RESULT == UNPACK FAILED " + GetNewTVLVersionInstFilePath() + ": " +
                          unpack.m_Problem.m_strReason + " (" + unpack.m_Problem.m_strPath + ")");
        FinishUnzip();
        return;
    }
    MoveUnpackedUpdate();
}

void CTVLVersion::RefuseUnpackedUpdate(const QString& problem)
{
    // A bundle with a link out of itself is not moved into place: nothing of it can be started.
    m_bUnpackRefused = true;
    m_Log.WriteString("!!Error UPDATE-RESULT == REFUSED " + problem);
    CMessageBox::Critical(nullptr, translate("Error"), translate(kRefusedText) + "\n" + problem);
    FinishUnzip();
}

// Ends whatever part of the installation is running, without SignalUnzipNewVersionFinished: the
// process is disconnected and the thread's end is ignored. The signature check is only told to
// stop, not waited for, and its late end is dropped in SignatureCheckFinishedSlot.
void CTVLVersion::StopInstall()
{
    // Taken before the two discards, which reset the very state it is read from.
    const bool bUnpacking = (m_pProcess && m_pProcess->state() != QProcess::NotRunning) || m_bUnpacking;
    if (bUnpacking)
        m_Log.WriteString("!!WARNING Unzip stopped");
    DiscardProcess();
    DiscardUnpack();
    // What the stopped unpacking wrote goes now that nothing writes into it any more.
    if (bUnpacking && !removeDir(StagingDir()))
        m_Log.WriteString("!!WARNING Cannot delete " + StagingDir());
    if (m_SignatureCheck.isRunning()) {
        m_Log.WriteString("!!WARNING Signature check stopped");
        m_SignatureCheck.Stop();
    }
}

void CTVLVersion::DiscardProcess()
{
    if (!m_pProcess)
        return;
    // Disconnected first: a process ended on purpose must not report as a finished unpacking.
    m_pProcess->disconnect(this);
    m_pProcess->close();
    m_pProcess->deleteLater();
    m_pProcess = nullptr;
}

void CTVLVersion::unzipProcessErrorSlot(QProcess::ProcessError error)
{
    // A crash also ends in finished(); only a start failure has no finished() to follow.
    if (error != QProcess::FailedToStart)
        return;
    m_Log.WriteString("!!Error UPDATE-RESULT == UNZIP FAILED TO START " + GetNewTVLVersionInstFilePath());
    FinishUnzip();
}

void CTVLVersion::unzipProdRrocessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A crash is tested first because the exit code means something only after a normal exit.
    if (exitStatus == QProcess::CrashExit) {
        m_Log.WriteString("!!Error UPDATE-RESULT == UNZIP FAILED " + GetNewTVLVersionInstFilePath());
        FinishUnzip();
        return;
    }
    if (CArchiveUtility::IsUnpackError(exitCode)) {
        m_Log.WriteString("!!Error UPDATE-RESULT == UNZIP FAILED (exit code " + QString::number(exitCode) +
                          ") " + GetNewTVLVersionInstFilePath());
        FinishUnzip();
        return;
    }
    MoveUnpackedUpdate();
}

void CTVLVersion::MoveUnpackedUpdate()
{
    // For version "125" this is the folder KV_TREVOLAN_V125_MAC inside the staging folder. Only
    // its contents are moved; anything the archive holds beside it is removed with the staging
    // folder.
    const QString src = StagingDir() + "/" + m_strUnzipDirName;
    QString problem;
    // All bundles are checked before the first file moves, so a refused update leaves nothing of
    // itself in the download folder.
    if (!CheckUnpackedBundles(src, &problem)) {
        RefuseUnpackedUpdate(problem);
        return;
    }
    m_Log.WriteString(src + " - " + m_strDownloadDir);
    if (!moveDirCentents(src, m_strDownloadDir)) {
        // A bundle with files missing is never started: neither half stays where it would be run.
        m_Log.WriteString("!!ERROR Not every file was moved from " + src);
        if (!m_strInstFileName.isEmpty())
            removeDir(GetNewTVLVersionInstFilePath());
        removeDir(GetUpdaterFilePath());
    }
    FinishUnzip();
}

// The common end of an unpacking, whether it succeeded, failed or was refused. The signal carries
// no result, so a receiver has to look at m_bUnpackRefused and at the bundles themselves.
void CTVLVersion::FinishUnzip()
{
    if (!removeDir(StagingDir()))
        m_Log.WriteString("!!WARNING Cannot delete " + StagingDir());
    if (m_pProcess) {
        m_pProcess->disconnect(this);
        // Not deleted directly, because this may run inside a slot that the process itself has
        // called.
        m_pProcess->deleteLater();
        m_pProcess = nullptr;
    }
    emit SignalUnzipNewVersionFinished();
}

bool CTVLVersion::removeDir(const QString& dir)
{
    return CSafeRemove::RemoveRecursively(dir);
}

// Stops at the first problem and describes it in `pProblem`, which must not be null. Plain files
// at the top level pass.
bool CTVLVersion::CheckUnpackedBundles(const QString& folder, QString* pProblem)
{
    // Every top-level folder is a bundle that must hold its links inside itself; a link at the top
    // belongs to no bundle.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Tested before isDir(), which follows links: a link to a folder would otherwise be taken
        // for a bundle.
        if (entry.isSymLink()) {
            *pProblem = entry.filePath() + " -> " + CBundleTree::LinkTarget(entry.filePath()) +
                        " lies outside every bundle";
            return false;
        }
        if (entry.isDir() && !CBundleTree::CheckLinks(entry.filePath(), pProblem))
            return false;
    }
    return true;
}

// Merges the tree `src` into `dst` folder by folder, through a queue instead of recursion: first
// the pair src and dst, then src/tvl_au.app and dst/tvl_au.app, then the folders inside. A failure
// is logged and the rest still moves. True means that no move failed, not that there was something
// to move. The emptied source folders stay behind for the caller to remove.
bool CTVLVersion::moveDirCentents(const QString& src, const QString& dst)
{
    const QString root = QDir::cleanPath(QFileInfo(src).absoluteFilePath());
    bool bAllMoved = true;
    QQueue<QPair<QString, QString>> pending;
    pending.enqueue({src, dst});
    while (!pending.isEmpty()) {
        const QPair<QString, QString> pair = pending.dequeue();
        const QFileInfo source(pair.first);
        const QFileInfo target(pair.second);
        if (!source.isDir() || source.isSymLink())
            continue;
        // Moving into a linked folder would put the files wherever the link points. The link is
        // asked for separately because exists() follows it and is false when its target is
        // missing.
        if (target.isSymLink() || (target.exists() && !target.isDir())) {
            m_Log.WriteString("!!ERROR Not a folder: " + pair.second);
            bAllMoved = false;
            continue;
        }
        if (!target.exists() && !QDir().mkpath(pair.second)) {
            m_Log.WriteString("!!ERROR Cannot create " + pair.second);
            bAllMoved = false;
            continue;
        }
        const QDir sourceDir(pair.first);
        const QFileInfoList files = sourceDir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString to = pair.second + "/" + file.fileName();
            const QFileInfo existing(to);
            // QFile::rename does not overwrite, so an older file has to go first. If it cannot be
            // removed, the rename fails and is counted there.
            if (existing.exists() || existing.isSymLink())
                QFile::remove(to);
            if (!QFile::rename(file.absoluteFilePath(), to)) {
                m_Log.WriteString("!!ERROR Cannot move " + file.absoluteFilePath() + " to " + to);
                bAllMoved = false;
            }
        }
        if (!MoveLinks(root, pair.first, pair.second))
            bAllMoved = false;
        // Links to folders are left out: MoveLinks has handled them as links, and entering them
        // could lead out of the tree or round in a circle.
        const QStringList folders =
            sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString& folder : folders)
            pending.enqueue({pair.first + "/" + folder, pair.second + "/" + folder});
    }
    return bAllMoved;
}

bool CTVLVersion::MoveLinks(const QString& root, const QString& from, const QString& to)
{
    bool bAllMoved = true;
    // QDir::System lists links whose target has moved on already; names beginning with a dot stay.
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink())
            continue;
        const QString target = CBundleTree::LinkTarget(entry.filePath());
        // `root` is the whole source folder here, a wider limit than the single bundle that
        // CheckUnpackedBundles goes by. A link beyond it stays behind without counting as a failed
        // move.
        if (!CBundleTree::IsLinkInside(root, entry.filePath(), target)) {
            m_Log.WriteString("!!WARNING Not moved, a link out of " + root + ": " + entry.filePath() +
                              " -> " + target);
            continue;
        }
        const QString path = to + "/" + entry.fileName();
        const QFileInfo existing(path);
        // QFile::remove cannot delete a folder, and clearing a whole tree to place one link is not
        // attempted, so this counts as a failure.
        if (existing.isDir() && !existing.isSymLink()) {
            m_Log.WriteString("!!ERROR A folder stands where a link goes: " + path);
            bAllMoved = false;
            continue;
        }
        if ((existing.exists() || existing.isSymLink()) && !QFile::remove(path)) {
            m_Log.WriteString("!!ERROR Cannot replace " + path);
            bAllMoved = false;
            continue;
        }
        // The link's text is unchanged by the move, so a relative link resolves again as soon as
        // its target has arrived in the new place.
        if (!moveLink(entry.filePath(), path)) {
            m_Log.WriteString("!!ERROR Cannot move the link " + entry.filePath() + " to " + path);
            bAllMoved = false;
        }
    }
    return bAllMoved;
}

// Does nothing while no version is known or a check is running. Both bundles must pass, the
// updater first, although only the updater is started from here.
void CTVLVersion::StartInstallFileSlot()
{
    if (m_strInstFileName.isEmpty() || m_SignatureCheck.isRunning())
        return;
    const QStringList bundles{GetUpdaterFilePath(), GetNewTVLVersionInstFilePath()};
    m_Log.WriteString("# Checking the code signatures of " + bundles.join(" and "));
    // A check that reported its end may still be leaving run(); start() would then do nothing.
    m_SignatureCheck.wait();
    m_SignatureCheck.Init(bundles);
    m_SignatureCheck.start();
    emit SignalSignatureCheckStarted();
}

void CTVLVersion::SignatureCheckFinishedSlot()
{
    // Called off: the dialog that asked for it has closed.
    if (m_SignatureCheck.m_bStopped)
        return;
    // The results can be read without a lock: run() wrote them before it emitted the signal, and
    // the signal arrives queued.
    if (!m_SignatureCheck.m_bValid) {
        const QString bundle = m_SignatureCheck.m_strFailedBundle;
        m_Log.WriteString("!!ERROR Code signature check failed: " + bundle + " - " +
                          m_SignatureCheck.m_strProblem);
        CMessageBox::Critical(nullptr, translate("Error"),
                              translate("The code signature of this bundle is not valid:") + "\n" + bundle);
        emit SignalHandOverFinished(false);
        return;
    }
    // OpenUpdater runs before the signal goes out. exit() only tells the event loop to end, so the
    // call returns and receivers still get the result, true included.
    emit SignalHandOverFinished(OpenUpdater(GetUpdaterFilePath()));
}

bool CTVLVersion::OpenUpdater(const QString& updater)
{
    m_Log.WriteString("# " + CSystemOpener::ToolName() + " " + updater);
    QString problem;
    if (!CSystemOpener::Open(updater, &problem)) {
        m_Log.WriteString("!!ERROR " + problem);
        CMessageBox::Critical(nullptr, translate("Error"),
                              translate("The updater could not be started:") + "\n" + updater);
        return false;
    }
    // Set only once the opener has started; after a failure the program keeps running and the flag
    // is untouched.
    m_bHandedOver = true;
    QThread::msleep(100);
    QCoreApplication::exit(0);
    return true;
}
