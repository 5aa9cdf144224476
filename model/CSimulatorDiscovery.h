#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CCategory;
class CCategoryList;
class CMyLog;

// Finds the user's X-Plane installs in the lists X-Plane's installer keeps (CXPlaneInstallList). A
// folder the user set is never changed here: only an empty one is filled; for a set folder that no
// longer holds the simulator the caller is told what could take its place.
class CSimulatorDiscovery
{
public:
    // The installs of the category's X-Plane version that its list names and that pass the category's
    // simulator check, in list order; empty for a category that is not an X-Plane one.
    static QStringList ValidInstalls(const CCategory& category);
    // True when `folder` passes the simulator check of `category` (its own folder aside).
    static bool HoldsSimulatorOf(const CCategory& category, const QString& folder);
    // The install to offer in place of the category's own folder: the first of `validInstalls` (as
    // ValidInstalls gives them) when the category has a folder that fails the check; empty otherwise.
    static QString OfferedInstall(const CCategory& category, const QStringList& validInstalls);
    // Gives every X-Plane category whose folder is empty the first valid listed install, and logs
    // where each came from (or that none was found). Returns the categories it filled.
    static QList<CCategory*> FillEmptyFolders(const CCategoryList& categories, CMyLog& log);
    // True when the two folder texts name the same folder once cleaned (a trailing "/" aside).
    static bool SameFolder(const QString& first, const QString& second);
};
