/*
 * Holds a product's selection and install state, turns its catalogue paths with "$" placeholders
 * into real folders, and reads and writes its cycle files. InitNewProdPath has to run before
 * InitNewInstallPaths, because "$ProductPath" targets build on m_strNewProductPath. The cycle file
 * methods work on m_strRealCycleInfoPath, which GetCycleVersion and GetBackCycleVersion refresh
 * before they read. UpdateCheckCycleVersion compares the installed cycle with the newest one and
 * announces the outcome through SetInstallState.
 */
#include "model/CProduct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/CFolderLayout.h"
#include "core/KvAtom.h"
#include "model/CCategory.h"
#include "model/CCycleInfoReader.h"
#include "model/CPathRoots.h"
#include "model/CSafeRemove.h"

namespace {
const QString kSimPath = QStringLiteral("$SimPath");
const QString kProductPath = QStringLiteral("$ProductPath");
const QString kRegistryKey = QStringLiteral("$RegistryKey");

// Values of the four platform folder placeholders; `isPlatform` tells whether `token` is one of them.
QString platformFolder(const QString& token, bool* isPlatform)
{
    *isPlatform = true;
    if (token == QLatin1String("$UserAppData"))
        return CPathRoots::st_UserAppData;
    if (token == QLatin1String("$UserDocuments"))
        return CPathRoots::st_UserDocuments;
    if (token == QLatin1String("$CurrentUserDocuments"))
        return CPathRoots::st_CurrentUserDocuments;
    if (token == QLatin1String("$ProgramFiles"))
        return CPathRoots::st_ProgramFilesPath;
    *isPlatform = false;
    // Callers need the flag to recognise this case, because the value of a real platform folder
    // can be empty as well.
    return QString();
}

// base + "/" + every segment after the first, normalised.
QString withTail(const QString& base, const QStringList& segments)
{
    QString result = base;
    // Segment 0 is the placeholder that base replaces. Base "/sim/" with "$SimPath/a/b" gives
    // "/sim//a/b", and the normalising below turns it into "/sim/a/b".
    for (int i = 1; i < segments.size(); ++i)
        result += "/" + segments.at(i);
    CProduct::ReplacePathCL(result);
    return result;
}

QStringList segmentsOf(const QString& text)
{
    // Keeping empty parts gives an absolute path an empty first segment, and even an empty text
    // yields one part, so callers may use first() unchecked.
    return text.split('/', Qt::KeepEmptyParts);
}
} // namespace

CProduct::CProduct(const QString& name) : m_strName(name), m_strCategory("All")
{
    // The static initialiser runs once per process, when the first product is created; queued
    // connections need the type registered to carry the state.
    static const int registered = qRegisterMetaType<ETVLProductInstallState>("ETVLProductInstallState");
    Q_UNUSED(registered)
    m_Log.m_strFileName = "log_datamodel.txt";
    SetInstallState(ProdStateNotInstalled);
}

CProduct::~CProduct() = default;

void CProduct::SetUpdate(bool bUpdate)
{
    // Stored before the signals go out, because SignalUpdateChange carries no value and a listener
    // has to read the member.
    m_bUpdate = bUpdate;
    emit SignalUpdateChange();
    if (m_pInstallGroup)
        emit SignalUpdateToGroup(this);
}

void CProduct::SetInstallState(ETVLProductInstallState eState)
{
    m_eInstallState = eState;
    emit SignalChangeInstallState(eState);
}

// Paths ------------------------------------------------------------------------------------------

void CProduct::ReplacePathCL(QString& path)
{
    // Each replacement is one pass that does not look at its own result, so three slashes become
    // two. Double backslashes are handled before single ones; the other way round each pair would
    // end as "//".
    path.replace(QLatin1String("//"), QLatin1String("/"));
    path.replace(QLatin1String("\\\\"), QLatin1String("/"));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void CProduct::SetProductPath(const QString& text)
{
    QString path = text;
    if (m_strName.contains(QLatin1String("Routvane"))) {
        const int navData = path.indexOf(QLatin1String("NavData"));
        // Adding 7, the length of "NavData", gives the end of that word. A text ending in its
        // first "NavData" stays as it is, while "X" becomes "X/RTVX Data/NavData" once normalised
        // below.
        if (navData < 0 || navData + 7 != path.length()) {
            m_Log.WriteString(path);
            path += "\\RTVX Data\\NavData";
        }
    }
    path = path.trimmed();
    ReplacePathCL(path);
    m_strProductPath = path;
}

void CProduct::AddInstallPath(const QString& text)
{
    QString normalised = text;
    ReplacePathCL(normalised);
    // "$SimPath/Nav:sub" gives the target "$SimPath/Nav" and the sub path "sub". Without a colon
    // value(1) is empty, which stands for the whole data set; parts after a second colon are
    // ignored.
    const QStringList parts = normalised.split(':', Qt::KeepEmptyParts);
    CInstallPath entry;
    entry.m_strInstallPath = parts.value(0).trimmed();
    entry.m_strSubPath = parts.value(1).trimmed();
    m_InstallPaths.append(entry);
}

void CProduct::AddRemoveFilePath(const QString& text)
{
    m_RemoveFiles.append(text.trimmed());
}

bool CProduct::InitNewInstallPaths(bool bLog)
{
    bool anyResolved = false;
    for (CInstallPath& entry : m_InstallPaths) {
        const QStringList segments = segmentsOf(entry.m_strInstallPath);
        const QString token = segments.first().trimmed();
        bool isPlatform = false;
        QString base = platformFolder(token, &isPlatform);
        // Any first segment other than these two and the platform folders leaves base empty,
        // including the empty segment of an absolute path, and the target is then not resolved.
        if (token == kSimPath)
            base = m_pCategory ? m_pCategory->m_strPath : QString();
        else if (token == kProductPath)
            base = m_strNewProductPath;

        if (!QDir(base).exists()) {
            if (bLog)
                m_Log.WriteString("!!WARNING not exists directory -> " + base);
            continue;
        }
        // An empty base gets past the test above because QDir takes an empty path as the current
        // folder, which exists. Without this check the target would become "/" plus its tail, a
        // folder at the file system root.
        if (base.isEmpty()) {
            if (bLog)
                m_Log.WriteString("!!WARNING not find install_path -" + entry.m_strInstallPath);
            continue;
        }
        // Only a resolved target is written; one that was skipped keeps the real path it had
        // before. A single resolved target already makes the result true.
        entry.m_strRealPath = withTail(base, segments);
        anyResolved = true;
    }
    return anyResolved;
}

void CProduct::InitNewProdPath(const QString& path)
{
    // Resolved from the trimmed text too, so blanks typed around a path never become part of a folder.
    QString text = path;
    ReplacePathCL(text);
    text = text.trimmed();
    // The second pass collapses double slashes that the first one created: "a\/b" turns into
    // "a//b" and only now into "a/b".
    ReplacePathCL(text);
    m_strProductPath = text;
    // A shorter text is stored as the product path but resolves nothing, so m_strNewProductPath
    // keeps its former value.
    if (text.length() < 3)
        return;

    const QStringList segments = segmentsOf(text);
    const QString& first = segments.first();
    bool isPlatform = false;
    const QString platformValue = platformFolder(first, &isPlatform);
    // Without a category the placeholder text itself is kept. With a category whose CheckPath
    // fails, m_strNewProductPath stays as it was.
    if (first == kSimPath) {
        if (!m_pCategory)
            m_strNewProductPath = text;
        else if (m_pCategory->CheckPath())
            m_strNewProductPath = withTail(m_pCategory->m_strPath, segments);
    } else if (isPlatform) {
        m_strNewProductPath = withTail(platformValue, segments);
    } else if (first == kRegistryKey) {
        ResolveRegistryProductPath(segments);
    } else {
        m_strNewProductPath = text;
    }
}

void CProduct::ResolveRegistryProductPath(const QStringList& segments)
{
    m_Log.WriteString(QString(34, QLatin1Char('*')));
    const QStringList registry = m_strRegistryKey.split('/', Qt::KeepEmptyParts);
    if (registry.size() < 2)
        return;
    // Without a value name there is nothing to look up: the folders stay as they are.
    if (segments.size() < 2 || segments.at(1).trimmed().isEmpty()) {
        m_Log.WriteString("!!WARNING no registry value name in product path -> " + m_strProductPath);
        return;
    }
    const QString hive = registry.first();
    QString key;
    // Every key part gets a slash, the last one too: "HIVE/Soft/App" gives the hive "HIVE" and the
    // key "Soft/App/".
    for (int i = 1; i < registry.size(); ++i)
        key += registry.at(i) + "/";
    const QString valueName = segments.at(1);
    m_Log.WriteString(hive);
    m_Log.WriteString(key);
    m_Log.WriteString(valueName);
    QString value = RegistryValue(hive, key, valueName);
    ReplacePathCL(value);
    // The value replaces the "$RegistryKey" text itself, so the placeholder is gone from
    // m_strProductPath afterwards. An empty value empties both paths.
    m_strProductPath = value;
    m_strNewProductPath = value;
}

QString CProduct::RegistryValue(const QString& hive, const QString& key, const QString& valueName)
{
    return CPathRoots::GetRegistryValue(hive, key, valueName);
}

// Follows the same placeholder rules as InitNewProdPath but changes no member, and returns a
// "$RegistryKey" path unresolved.
QString CProduct::TranslateNewProdPath() const
{
    QString text = m_strProductPath;
    ReplacePathCL(text);
    if (text.length() < 2)
        return text;

    const QStringList segments = segmentsOf(text);
    const QString& first = segments.first();
    bool isPlatform = false;
    const QString platformValue = platformFolder(first, &isPlatform);
    if (first == kSimPath) {
        if (!m_pCategory)
            return text;
        const QString& simFolder = m_pCategory->m_strPath;
        const bool valid = !simFolder.isEmpty() && QDir(simFolder).exists() && m_pCategory->CheckPath();
        // For a category named "Sim" without a usable folder, "$SimPath/Nav" reads "<Sim -
        // Path>/Nav", with "Path" as KvAtom translates it. Such a result is text to read, not a
        // folder to open.
        const QString base =
            valid ? simFolder : "<" + m_pCategory->m_strName + " - " + KvAtom::translate("Path") + ">";
        return withTail(base, segments);
    }
    if (isPlatform)
        return withTail(platformValue, segments);
    return text;
}

QString CProduct::InitRealCycleInfoPath()
{
    m_strRealCycleInfoPath = InitRealPath(m_strCycleInfoPath);
    return m_strRealCycleInfoPath;
}

QString CProduct::InitRealPath(const QString& path) const
{
    QString text = path;
    // A text of fewer than two characters is only normalised. A path without a known placeholder,
    // or "$SimPath" without a category, also comes back as normalised text.
    if (text.length() >= 2) {
        ReplacePathCL(text);
        const QStringList segments = segmentsOf(text);
        const QString& first = segments.first();
        bool isPlatform = false;
        const QString platformValue = platformFolder(first, &isPlatform);
        if (first == kSimPath) {
            if (m_pCategory) {
                const bool valid = !m_pCategory->m_strPath.isEmpty() && m_pCategory->CheckPath();
                text = valid ? withTail(m_pCategory->m_strPath, segments) : QString();
            }
        } else if (first == kProductPath) {
            // An unknown base gives an empty result rather than "/" plus the tail. RemoveFileList
            // deletes what this method returns, so a path must not slip to the file system root.
            text = m_strNewProductPath.isEmpty() ? QString() : withTail(m_strNewProductPath, segments);
        } else if (isPlatform) {
            text = platformValue.isEmpty() ? QString() : withTail(platformValue, segments);
        }
    }
    ReplacePathCL(text);
    return text;
}

bool CProduct::removeDir(const QString& path)
{
    return CSafeRemove::RemoveRecursively(path);
}

QStringList CProduct::ProtectedFolders() const
{
    QStringList folders;
    if (m_pCategory)
        folders << m_pCategory->m_strPath;
    // These may be empty strings, for example while an install target is unresolved.
    folders << m_strNewProductPath << m_strRealCycleInfoPath;
    for (const CInstallPath& entry : m_InstallPaths)
        folders << entry.m_strRealPath;
    return folders;
}

void CProduct::RemoveFileList()
{
    const QStringList guarded = ProtectedFolders();
    for (const QString& text : qAsConst(m_RemoveFiles)) {
        const QString real = InitRealPath(text);
        // The first test judges the path by itself, the second against this product's own folders.
        // Ancestors count too, because removing one would take the guarded folder with it.
        if (CSafeRemove::IsProtectedPath(real) || CSafeRemove::IsSameOrAncestorOfAny(real, guarded)) {
            m_Log.WriteString("!!WARNING remove_file skipped, it names a protected folder -> " + text +
                              " -> " + real);
            continue;
        }
        removeDir(real);
    }
    // Emptied for skipped entries as well, so a second call does nothing until new paths are
    // added.
    m_RemoveFiles.clear();
}

// Cycle info -------------------------------------------------------------------------------------

QString CProduct::GetCycleInfoFile() const
{
    return m_strRealCycleInfoPath + "/" + CFolderLayout::CycleInfoFileName();
}

QString CProduct::GetBackCycleInfoFile() const
{
    return m_strRealCycleInfoPath + "/" + CFolderLayout::BackupFolderName(m_strDataset) + "/" +
           CFolderLayout::CycleInfoFileName();
}

QString CProduct::GetCycleJsonFile() const
{
    return m_strRealCycleInfoPath + "/" + "cycle.json";
}

void CProduct::LogValidMismatch(const QString& file, const CCycleInfo& info)
{
    const QString mismatch = CCycleInfoReader::ValidMismatch(info);
    // The set remembers file and message together: reading the same file again stays quiet, while
    // a different mismatch in it is logged.
    if (mismatch.isEmpty() || m_LoggedValidMismatches.contains(file + mismatch))
        return;
    m_LoggedValidMismatches.insert(file + mismatch);
    m_Log.WriteString("!!WARNING " + file + ": " + mismatch);
}

bool CProduct::HasCycleInfoFolder() const
{
    // The empty test is needed because QDir treats an empty path as the current folder, which
    // would count as existing.
    return !m_strRealCycleInfoPath.isEmpty() && QDir(m_strRealCycleInfoPath).exists();
}

QString CProduct::ReadCycleInfoVersion()
{
    // Without a cycle folder this default value reaches the assignments at the end and replaces
    // what an earlier read had left.
    CCycleInfo info;
    m_bCycleFromJson = false;
    if (HasCycleInfoFolder()) {
        const QString textFile = GetCycleInfoFile();
        info = CCycleInfoReader::ReadTextFile(textFile);
        if (info.bFound) {
            LogValidMismatch(textFile, info);
        } else {
            // Tried only when the text file was not found; a text file that is found takes
            // precedence even if its cycle is empty. The flag is set only if the JSON file
            // supplied a cycle.
            info = CCycleInfoReader::ReadJsonFile(GetCycleJsonFile());
            m_bCycleFromJson = !info.strCycle.isEmpty();
        }
    }
    m_strCycle = info.strCycle;
    m_strRevision = info.strRevision;
    return m_strCycle;
}

QString CProduct::ReadBackCycleInfoVersion()
{
    CCycleInfo info;
    if (HasCycleInfoFolder()) {
        // The backup is read from its text file alone, with no JSON fallback.
        info = CCycleInfoReader::ReadTextFile(GetBackCycleInfoFile());
        LogValidMismatch(GetBackCycleInfoFile(), info);
    }
    m_strBackCycle = info.strCycle;
    m_strBackRevision = info.strRevision;
    return m_strBackCycle;
}

QString CProduct::GetCycleVersion()
{
    // Resolved anew on each call, since the category folder or the product path it builds on may
    // have changed.
    InitRealCycleInfoPath();
    return ReadCycleInfoVersion();
}

QString CProduct::GetBackCycleVersion()
{
    InitRealCycleInfoPath();
    return ReadBackCycleInfoVersion();
}

bool CProduct::WriteUnknownBackupCycleInfoFile() const
{
    return WriteBackupCycleInfoFile(QStringLiteral("unknown"), QString());
}

bool CProduct::WriteBackupCycleInfoFile(const QString& cycle, const QString& revision) const
{
    if (m_strRealCycleInfoPath.isEmpty() || !QDir(m_strRealCycleInfoPath).exists())
        return false;
    const QString backupFile = GetBackCycleInfoFile();
    // An existing backup file is kept, so false can also mean that one was already there.
    if (QFileInfo::exists(backupFile))
        return false;
    // NewOnly: never replaces a cycle file that appeared in the meantime; a missing folder fails the open.
    QFile file(backupFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Each value stays on its line, whatever the text it came from held.
    auto oneLine = [](QString text) {
        // A line break inside a value would otherwise start a new line in the file: "A", a line
        // feed and "B" become "A B".
        for (QChar& c : text) {
            if (c < QLatin1Char(' '))
                c = QLatin1Char(' ');
        }
        return text.trimmed();
    };
    // Latin-1 gives one byte per character; characters outside it cannot be kept and are replaced.
    const QByteArray content =
        ("AIRAC cycle    : " + oneLine(cycle) + "\r\nRevision       : " + oneLine(revision) + "\r\n")
            .toLatin1();
    const bool written = file.write(content) == content.size();
    file.close();
    return written;
}

bool CProduct::CheckCycleVersion(const QString& newCycle, const QString& newRevision)
{
    // Remembered so that UpdateCheckCycleVersion can repeat the comparison later, for example
    // after an install, without being given them again.
    m_strNewCycle = newCycle;
    m_strNewRevision = newRevision;
    return UpdateCheckCycleVersion();
}

bool CProduct::UpdateCheckCycleVersion()
{
    // With no newest cycle there is nothing to compare, so the state becomes not installed
    // whatever the cycle files hold.
    if (m_strNewCycle.isEmpty()) {
        SetInstallState(ProdStateNotInstalled);
        return false;
    }
    // GetCycleVersion also refreshes m_strRevision. The operator takes that member by reference
    // and reads it after the call has returned, so both parts come from the same read.
    const QString installed = GetCycleVersion() + m_strRevision;
    const QString newest = m_strNewCycle + m_strNewRevision;
    if (installed == newest) {
        SetInstallState(ProdStateInstallOk);
        return true;
    }
    // Every difference ends here, whether the installed cycle is older, newer or missing, because
    // the texts are compared only for equality.
    SetInstallState(ProdStateWarning);
    return false;
}
