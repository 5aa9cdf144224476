/*
 * Judges an archive's entry list before unpacking. CheckEntries tests each raw name with
 * NameProblem, turns it into a path with Segments, collects the paths and the folders they imply,
 * and hands links to CheckLink; a second pass finds names used as both file and folder. The
 * caller's list is replaced only when everything passes, though strPath is filled in along the
 * way. CheckSpace is a separate step for the list that passed.
 */
#include "archive/CArchiveGate.h"

#include <QHash>
#include <QSet>

#include <limits>

#include "engine/CDiskSpace.h"
#include "model/CDirListing.h"
#include "platform/CBundleTree.h"

const char* const CArchiveGate::st_szNameNotUtf8 =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is not valid UTF-8");
const char* const CArchiveGate::st_szAbsolute =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is an absolute path");
const char* const CArchiveGate::st_szClimbs =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name climbs out of the folder");
const char* const CArchiveGate::st_szControl =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name holds a control character");
const char* const CArchiveGate::st_szEmptyName = QT_TRANSLATE_NOOP("TrevolanMainWindow", "the name is empty");
const char* const CArchiveGate::st_szDuplicate =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the archive holds this name twice");
const char* const CArchiveGate::st_szFileAndFolder =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the archive holds a file and a folder of this name");
const char* const CArchiveGate::st_szLink =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the entry is a symbolic link");
const char* const CArchiveGate::st_szLinkOutside =
    QT_TRANSLATE_NOOP("TrevolanMainWindow", "the link points outside the folder");

namespace {
// Any byte beyond ASCII.
bool IsAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // Where char is signed, 0xC3 is -61 without the cast and would pass as ASCII.
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Decoding turns bad bytes into U+FFFD, and encoding again exposes any other difference. A
    // name that really holds U+FFFD is turned down too.
    const QString text = QString::fromUtf8(bytes);
    return !text.contains(QChar::ReplacementCharacter) && text.toUtf8() == bytes;
}

bool HoldsControl(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // The cast keeps bytes of UTF-8 letters out: a signed 0xC3 would be -61, below 0x20, and
        // count as a control character.
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return true;
    }
    return false;
}

// A raw name as a line can show it: CDirListing::Printable, with control characters as "\xNN" too.
QString PrintableName(const QByteArray& rawName)
{
    const QString printable = CDirListing::Printable(rawName);
    QString shown;
    for (const QChar c : printable) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QString::asprintf("\\x%02X", unsigned(c.unicode()));
        else
            shown += c;
    }
    return shown;
}

// The segments of a raw name: "/" separates, and so does "\", which some packers write and which is
// a separator where the program may run.
QList<QByteArray> RawSegments(const QByteArray& rawName)
{
    QByteArray name = rawName;
    name.replace('\\', '/');
    // Empty parts are kept: "a//b" gives "a", "", "b". Even an empty name gives one segment, so
    // NameProblem may call first().
    return name.split('/');
}
} // namespace

// The tests go from bytes to segments and the first hit is the reason given: "/../a" is reported
// as absolute, not as climbing.
QString CArchiveGate::NameProblem(const QByteArray& rawName, bool bUtf8Flag)
{
    // This also catches a NUL byte, which would cut the path short in a C call.
    if (HoldsControl(rawName))
        return QString::fromLatin1(st_szControl);
    // Without the flag, libzip would read the name as the old DOS code page; never guessed here.
    if (!IsAscii(rawName) && (!bUtf8Flag || !IsValidUtf8(rawName)))
        return QString::fromLatin1(st_szNameNotUtf8);
    if (rawName.startsWith('/') || rawName.startsWith('\\'))
        return QString::fromLatin1(st_szAbsolute);
    const QList<QByteArray> segments = RawSegments(rawName);
    // A drive letter: "C:/x" is absolute on some systems, and never a data set's name.
    if (segments.first().size() == 2 && segments.first().at(1) == ':')
        return QString::fromLatin1(st_szAbsolute);
    // Stays false for "", "." and "./", which name nothing below the folder.
    bool bAnyName = false;
    for (const QByteArray& segment : segments) {
        // One ".." is enough, even where the path would end inside: "a/../b" is refused, so later
        // steps never have to resolve a name.
        if (segment == "..")
            return QString::fromLatin1(st_szClimbs);
        if (!segment.isEmpty() && segment != ".")
            bAnyName = true;
    }
    return bAnyName ? QString() : QString::fromLatin1(st_szEmptyName);
}

// Expects a name that passed NameProblem, since ".." is not dropped here. "./a//b\c" gives "a",
// "b", "c".
QStringList CArchiveGate::Segments(const QByteArray& rawName)
{
    QStringList segments;
    const QList<QByteArray> raw = RawSegments(rawName);
    for (const QByteArray& segment : raw) {
        if (!segment.isEmpty() && segment != ".")
            segments << QString::fromUtf8(segment);
    }
    return segments;
}

bool CArchiveGate::CheckEntries(QVector<CZipEntry>* pEntries, const QString& archiveName,
                                CFileProblem* pProblem, QStringList* pLeftOut) const
{
    // Every path named, and every folder a path lies in; a name in both is a file and a folder.
    QHash<QString, const CZipEntry*> named;
    QSet<QString> folders;
    QVector<CZipEntry> kept;
    kept.reserve(pEntries->size());
    for (CZipEntry& entry : *pEntries) {
        const QString where = archiveName + ": " + PrintableName(entry.rawName);
        const QString problem = NameProblem(entry.rawName, entry.bUtf8Flag);
        if (!problem.isEmpty()) {
            *pProblem = CFileProblem(problem, where);
            return false;
        }
        const QStringList segments = Segments(entry.rawName);
        entry.strPath = segments.join('/');
        // The cleaned path is compared, so "a/b" and "a//b" are one name. A file "a" and a folder
        // entry "a/" also meet here and are reported as a duplicate.
        if (named.contains(entry.strPath)) {
            *pProblem = CFileProblem(QString::fromLatin1(st_szDuplicate), where);
            return false;
        }
        // The pointer stays valid because the caller's list is not replaced until the last pass is
        // over.
        named.insert(entry.strPath, &entry);
        // For "a/b/c" this adds "a" and "a/b"; the full path is added only for a folder entry.
        for (int i = 1; i < segments.size(); ++i)
            folders.insert(QStringList(segments.mid(0, i)).join('/'));
        if (entry.eType == CZipEntry::TypeFolder)
            folders.insert(entry.strPath);
        // A link that is left out has already been entered in named, so it still takes part in the
        // clash checks.
        if (entry.eType == CZipEntry::TypeLink) {
            if (!CheckLink(entry, where, pProblem))
                return false;
            if (m_eLinks == LeaveLinksOut) {
                if (pLeftOut)
                    *pLeftOut << entry.strPath;
                continue;
            }
        }
        kept.append(entry);
    }
    // This needs the complete sets, as "a" may come before or after "a/b" in the archive. Links
    // count as non-folders, so an entry "l/x" below a link "l" refuses the archive, and no file
    // can be unpacked through a link.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (it.value()->eType != CZipEntry::TypeFolder && folders.contains(it.key())) {
            *pProblem = CFileProblem(QString::fromLatin1(st_szFileAndFolder),
                                     archiveName + ": " + PrintableName(it.value()->rawName));
            return false;
        }
    }
    *pEntries = kept;
    return true;
}

bool CArchiveGate::CheckLink(const CZipEntry& entry, const QString& where, CFileProblem* pProblem) const
{
    // Only KeepLinksInside goes on to judge the target, so linkTarget must be filled beforehand
    // under that policy.
    switch (m_eLinks) {
    case RefuseLinks:
        *pProblem = CFileProblem(QString::fromLatin1(st_szLink), where);
        return false;
    case LeaveLinksOut:
        return true;
    case KeepLinksInside:
        break;
    }
    // Read as text below an imagined root, the target must stay below it.
    const QString root = QStringLiteral("/unpacked");
    // The bytes are tested before decoding, because fromUtf8 replaces bad ones and the text judged
    // would then differ from the link that is made.
    const bool bReadable = !HoldsControl(entry.linkTarget) && IsValidUtf8(entry.linkTarget);
    if (!bReadable ||
        !CBundleTree::IsLinkInside(root, root + "/" + entry.strPath, QString::fromUtf8(entry.linkTarget))) {
        *pProblem = CFileProblem(QString::fromLatin1(st_szLinkOutside),
                                 where + " -> " + PrintableName(entry.linkTarget));
        return false;
    }
    return true;
}

bool CArchiveGate::CheckSpace(const QVector<CZipEntry>& entries, const QStringList& folders,
                              CFileProblem* pProblem)
{
    // Declared sizes can be any 64-bit number. Each size and the running total are held at half
    // the qint64 maximum, so adding two of them cannot overflow.
    qint64 total = 0;
    for (const CZipEntry& entry : entries) {
        if (entry.eType == CZipEntry::TypeFile)
            total += qint64(qMin<quint64>(entry.nSize, quint64(std::numeric_limits<qint64>::max() / 2)));
        if (total < 0 || total > std::numeric_limits<qint64>::max() / 2)
            total = std::numeric_limits<qint64>::max() / 2;
    }
    const QString missing = CDiskSpace::MissingSpace(total, folders);
    if (missing.isEmpty())
        return true;
    // Already in the user's language: no catalogue entry matches it, so it stays as it is.
    *pProblem = CFileProblem(missing, QString());
    return false;
}
