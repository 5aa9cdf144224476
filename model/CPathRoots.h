#pragma once

#include <QString>

// What product path resolution needs of the program around it: the well-known user folders that
// catalogue paths may name and the registry lookup of the catalogue's registry keys. The data model
// inherits it, so CDataModel::st_UserAppData and CDataModel::GetRegistryValue name the same.
class CPathRoots
{
public:
    // Well-known user folders that product paths may name; empty for the whole run on this platform.
    static QString st_UserAppData;
    static QString st_UserDocuments;
    static QString st_CurrentUserDocuments;
    static QString st_ProgramFilesPath;

    // The value of a registry entry; this platform has no registry, so always the empty string.
    static QString GetRegistryValue(const QString& hive, const QString& key, const QString& value);
};
