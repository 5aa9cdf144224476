#include "core/CDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/CFolderLayout.h"

QStringList CDataFolder::st_Notes;

void CDataFolder::Prepare()
{
    if (CFolderLayout::IsPortable())
        return;
    const QString folder = CFolderLayout::DataFolder();
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder)) {
        // The program still runs; its logs and downloads then fail where they are written.
        st_Notes << "!!ERROR Cannot create the data folder " + folder;
        return;
    }
    st_Notes << "# Data folder " + folder + " created";
    TakeOverProperties();
}

void CDataFolder::TakeOverProperties()
{
    const QString name = CFolderLayout::PropertiesFileName();
    const QString source = CFolderLayout::ProgramFolderSettingsFile(name);
    if (!QFileInfo(source).isFile())
        return;
    const QString target = CFolderLayout::SettingsFile(name);
    if (!QFile::copy(source, target)) {
        st_Notes << "!!ERROR " + name + " of the program folder could not be copied from " + source + " to " +
                        target;
        return;
    }
    // A copy of a file in a read-only program folder is read-only too; the user's settings are not.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    st_Notes << "# " + name + " copied from the program folder: " + source + " to " + target;
}

QStringList CDataFolder::TakeStartNotes()
{
    QStringList notes;
    notes.swap(st_Notes);
    return notes;
}
