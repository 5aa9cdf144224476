/*
 * Maps a category's exact, case-sensitive name to a simulator program and looks for it in
 * m_strPath, by the platform's rules for X-Plane and through CheckExe for the rest.
 */
#include "model/CCategory.h"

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
    if (XPlaneVersion(name) != 0)
        return CSimulatorCheck::kXPlaneBundle;
    return QString();
}

int CCategory::XPlaneVersion(const QString& name)
{
    if (name == "X-Plane 10")
        return 10;
    if (name == "X-Plane 11")
        return 11;
    if (name == "X-Plane 12")
        return 12;
    // Zero also tells CheckPathOn and SimulatorProgramFor that the name is not an X-Plane one.
    return 0;
}

bool CCategory::CheckPath() const
{
    return CheckPathOn(CSimulatorCheck::CurrentPlatform());
}

bool CCategory::CheckPathOn(CSimulatorCheck::EPlatform platform) const
{
    // Tested first because SimulatorProgramFor names a program for X-Plane too, and the plain
    // check below would ignore the platform.
    if (XPlaneVersion(m_strName) != 0)
        return CSimulatorCheck::HoldsXPlane(m_strPath, platform);
    const QString program = SimulatorProgramFor(m_strName);
    if (program.isEmpty())
        return false;
    // CheckExe needs upper case: "Prepar3D.exe" is passed as "PREPAR3D.EXE".
    return CheckExe(m_strPath, program.toUpper());
}

bool CCategory::CheckExe(const QString& dir, const QString& exe)
{
    return CSimulatorCheck::HoldsEntry(dir, {exe});
}
