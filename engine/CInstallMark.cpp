/*
 * Makes, finds and recognises the folder names that tag a backup folder while an install is
 * unfinished. FileCopyThread takes a name from NewMark and creates the folder itself; a later run
 * gets it back through FindForProduct, which asks Find about each resolved install target, and
 * then uses IsMarked to tell its own backup folders from older ones.
 */
#include "engine/CInstallMark.h"

#include <QDateTime>
#include <QVector>

#include "core/CFolderLayout.h"
#include "engine/CFileMove.h"
#include "model/CDirListing.h"
#include "model/CProduct.h"

namespace {
const QString kMarkPrefix = QStringLiteral("_INSTALL_RUNNING_");
} // namespace

QString CInstallMark::NewMark()
{
    return kMarkPrefix + QDateTime::currentDateTimeUtc().toString("yyyyMMdd'T'HHmmsszzz");
}

QString CInstallMark::Find(const QString& backupFolder)
{
    QVector<CDirListing::Entry> entries;
    QString error;
    // A folder that cannot be listed gives the same empty result as one without a mark.
    if (!CFileMove::IsRealDir(backupFolder) || !CDirListing::List(backupFolder, &entries, &error))
        return QString();
    for (const CDirListing::Entry& entry : qAsConst(entries)) {
        if (entry.eType == CDirListing::TypeFolder && entry.bDecodable && IsMarkName(entry.strName))
            return entry.strName;
    }
    return QString();
}

QString CInstallMark::FindForProduct(const CProduct& product)
{
    for (const CInstallPath& target : product.m_InstallPaths) {
        if (target.m_strRealPath.isEmpty())
            continue;
        const QString mark = Find(target.m_strRealPath + "/" + BackupFolderName(product));
        if (!mark.isEmpty())
            return mark;
    }
    return QString();
}

bool CInstallMark::IsMarked(const QString& backupFolder, const QString& mark)
{
    // Without the check for an empty mark, the second path would name the backup folder itself.
    return !mark.isEmpty() && CFileMove::IsRealDir(backupFolder) &&
           CFileMove::IsRealDir(backupFolder + "/" + mark);
}

bool CInstallMark::IsMarkName(const QString& name)
{
    return name.startsWith(kMarkPrefix);
}

QString CInstallMark::BackupFolderName(const CProduct& product)
{
    return CFolderLayout::BackupFolderName(product.m_strDataset);
}
