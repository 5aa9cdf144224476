#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "archive/CZipEntry.h"
#include "engine/CFileProblem.h"

// The one check an archive's entry list passes before anything of it touches the disk. Every name
// is judged as the raw bytes the archive holds: a name that is empty, absolute, climbs with "..",
// holds a control character, or is not ASCII while the entry lacks the UTF-8 flag (or is flagged and
// not valid UTF-8) refuses the archive, as do two entries of one name, and a file and a folder of
// one name. Links are refused, left out or kept inside the unpack folder, as the caller says. Last,
// the total declared size must be free on every disk it passes through.
class CArchiveGate
{
public:
    enum ELinks
    {
        RefuseLinks,    // a link refuses the archive (data sets)
        LeaveLinksOut,  // links are not made; everything else is unpacked
        KeepLinksInside // links are made when their target is relative and stays inside the folder
    };

    explicit CArchiveGate(ELinks eLinks) : m_eLinks(eLinks) {}

    // Checks the names, types and links of `entries` (from the archive named `archiveName`) and
    // sets each passing entry's strPath. False, with the first refused entry and why in *pProblem.
    // Links that are left out are removed from `entries`; their names go into *pLeftOut.
    bool CheckEntries(QVector<CZipEntry>* pEntries, const QString& archiveName, CFileProblem* pProblem,
                      QStringList* pLeftOut) const;
    // True when the declared size of the files of `entries` is free on the disks of `folders`
    // (CDiskSpace::MissingSpace); otherwise false with what is missing in *pProblem.
    static bool CheckSpace(const QVector<CZipEntry>& entries, const QStringList& folders,
                           CFileProblem* pProblem);

    // Why one raw name cannot become a path; empty when it can. Untranslated.
    static QString NameProblem(const QByteArray& rawName, bool bUtf8Flag);
    // The segments of a name that passed, without empty and "." segments.
    static QStringList Segments(const QByteArray& rawName);

    // The reason texts, untranslated (CFileProblem translates them when shown).
    static const char* const st_szNameNotUtf8;
    static const char* const st_szAbsolute;
    static const char* const st_szClimbs;
    static const char* const st_szControl;
    static const char* const st_szEmptyName;
    static const char* const st_szDuplicate;
    static const char* const st_szFileAndFolder;
    static const char* const st_szLink;
    static const char* const st_szLinkOutside;

private:
    // Checks one link entry against the policy; false with the problem when it refuses the archive.
    bool CheckLink(const CZipEntry& entry, const QString& where, CFileProblem* pProblem) const;

    ELinks m_eLinks;
};
