#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lists in which X-Plane's installer records every install of one version, one folder per line:
// x-plane_install_12.txt, x-plane_install_11.txt and x-plane_install_10.txt, in the user's preferences
// folder of the system (~/Library/Preferences, ~/.x-plane, %LOCALAPPDATA%).
class CXPlaneInstallList
{
public:
    // The environment variable that names another home folder to look for the lists in, in place of
    // the user's own: the demo and the tests point it at a home of their own.
    static const char* const kHomeVariable;

    // "x-plane_install_<version>.txt".
    static QString FileName(int nVersion);
    // The folder the lists are read from on this system, below the user's home (or the home that
    // kHomeVariable names); empty when the system names none.
    static QString ListFolder();
    // The list of `nVersion` in ListFolder().
    static QString ListPath(int nVersion);

    // The folders a list names, in its order: UTF-8 text, lines ending in LF or CR LF, each trimmed and
    // cleaned (a trailing "/" and doubled separators go); blank lines and repeated folders are left out.
    static QStringList ParseFolders(const QByteArray& content);
    // The folders the list of `nVersion` names; empty when there is no such list or it cannot be read.
    static QStringList ReadFolders(int nVersion);
};
