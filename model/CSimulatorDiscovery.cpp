/*
 * Matches the folders in X-Plane's install lists against a category's own simulator check. Listed
 * folders are filtered in list order and the first that passes wins, both as the offered
 * replacement and as the fill for an empty folder. The lists are read again on every query; only
 * the fill changes a category.
 */
#include "model/CSimulatorDiscovery.h"

#include <QDir>

#include "core/CMyLog.h"
#include "model/CCategory.h"
#include "model/CCategoryList.h"
#include "model/CXPlaneInstallList.h"

QStringList CSimulatorDiscovery::ValidInstalls(const CCategory& category)
{
    const int nVersion = CCategory::XPlaneVersion(category.m_strName);
    if (nVersion == 0)
        return {};
    QStringList valid;
    for (const QString& folder : CXPlaneInstallList::ReadFolders(nVersion)) {
        if (HoldsSimulatorOf(category, folder))
            valid << folder;
    }
    return valid;
}

bool CSimulatorDiscovery::HoldsSimulatorOf(const CCategory& category, const QString& folder)
{
    // CheckPath works on the category's own m_strPath, so a temporary category of the same name
    // carries the folder and the real one stays untouched.
    CCategory candidate(category.m_strName);
    candidate.m_strPath = folder;
    return candidate.CheckPath();
}

QString CSimulatorDiscovery::OfferedInstall(const CCategory& category, const QStringList& validInstalls)
{
    if (category.m_strPath.isEmpty() || validInstalls.isEmpty() || category.CheckPath())
        return QString();
    return validInstalls.first();
}

QList<CCategory*> CSimulatorDiscovery::FillEmptyFolders(const CCategoryList& categories, CMyLog& log)
{
    QList<CCategory*> filled;
    for (int i = 0; i < categories.GetSize(); ++i) {
        CCategory* category = categories.GetByIndex(i);
        const int nVersion = CCategory::XPlaneVersion(category->m_strName);
        if (nVersion == 0 || !category->m_strPath.isEmpty())
            continue;
        const QString list = CXPlaneInstallList::ListPath(nVersion);
        const QStringList valid = ValidInstalls(*category);
        if (valid.isEmpty()) {
            log.WriteString("#" + category->m_strName + ": no install found in " +
                            QDir::toNativeSeparators(list));
            continue;
        }
        // Written through the list's own pointer, so the change shows in `categories` at once.
        category->m_strPath = valid.first();
        filled << category;
        log.WriteString("#" + category->m_strName + " folder " + valid.first() + ", found in " +
                        QDir::toNativeSeparators(list));
    }
    return filled;
}

bool CSimulatorDiscovery::SameFolder(const QString& first, const QString& second)
{
    // Only text is compared: "/X/" and "/X/." both become "/X", but a link and its target differ.
    return QDir::cleanPath(first) == QDir::cleanPath(second);
}
