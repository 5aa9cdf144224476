/*
 * Defines the shared folder strings, which start out empty, and a registry lookup that ignores its
 * arguments.
 */
#include "model/CPathRoots.h"

QString CPathRoots::st_UserAppData;
QString CPathRoots::st_UserDocuments;
QString CPathRoots::st_CurrentUserDocuments;
QString CPathRoots::st_ProgramFilesPath;

QString CPathRoots::GetRegistryValue(const QString& hive, const QString& key, const QString& value)
{
    Q_UNUSED(hive)
    Q_UNUSED(key)
    Q_UNUSED(value)
    return QString();
}
