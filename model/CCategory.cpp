#include "model/CCategory.h"

#include <QDir>
#include <QStringList>

CCategory::CCategory(const QString& name) : m_strName(name)
{
    if (name == "FSX")
        InitFSXPath();
    else if (name == "FS2004")
        InitFS2004Path();
    else if (name == "Prepar3D v2")
        InitP3DV2Path();
    else if (name == "Prepar3D v3")
        InitP3DV3Path();
    else if (name == "Prepar3D v4")
        InitP3DV4Path();
}

QString CCategory::SimulatorProgramFor(const QString& name)
{
    if (name == "FSX")
        return "fsx.exe";
    if (name == "FS2004")
        return "fs9.exe";
    if (name == "Prepar3D v2" || name == "Prepar3D v3" || name == "Prepar3D v4")
        return "Prepar3D.exe";
    if (name == "X-Plane 10" || name == "X-Plane 11")
        return "X-Plane.app";
    return QString();
}

bool CCategory::CheckPath() const
{
    const QString program = SimulatorProgramFor(m_strName);
    if (program.isEmpty())
        return false;
    return CheckExe(m_strPath, program.toUpper());
}

bool CCategory::CheckExe(const QString& dir, const QString& exe)
{
    // An empty QDir names the current folder; an empty folder setting means "not set".
    if (dir.isEmpty())
        return false;
    const QDir folder(dir);
    if (!folder.exists())
        return false;
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (entry.toUpper() == exe)
            return true;
    }
    return false;
}
