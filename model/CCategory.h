#pragma once

#include <QString>

#include "platform/CSimulatorCheck.h"

// A simulator (or the pseudo-category "All") and the folder it is installed in.
class CCategory
{
public:
    // A category named `name` with an empty folder; the simulators that record their installation
    // folder on the system look it up here.
    explicit CCategory(const QString& name);

    // True when m_strPath directly holds this category's simulator program (any letter case) on the
    // system the program runs on; always false for "All", for a name the program does not know, and
    // for an empty or missing folder.
    bool CheckPath() const;
    // The same check by the rules of `platform`: an X-Plane folder holds "X-Plane.app" everywhere, and
    // on Linux and Windows the simulator's program file as an alternative.
    bool CheckPathOn(CSimulatorCheck::EPlatform platform) const;
    // True when the folder `dir` exists and one of its entries (hidden ones excluded) is named `exe`
    // once upper-cased. `exe` is given in upper case.
    static bool CheckExe(const QString& dir, const QString& exe);

    // The simulator program looked for in the folder of the category `name`; empty when there is none.
    static QString SimulatorProgramFor(const QString& name);
    // The X-Plane version of the category `name` (10 for "X-Plane 10"); 0 for every other category.
    static int XPlaneVersion(const QString& name);

    QString m_strName;
    QString m_strPath;

private:
    // Installation-folder lookups of the Windows simulators; this platform records none.
    void InitFSXPath() {}
    void InitFS2004Path() {}
    void InitP3DV2Path() {}
    void InitP3DV3Path() {}
    void InitP3DV4Path() {}
};
