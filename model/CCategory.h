#pragma once

#include <QString>

// A simulator (or the pseudo-category "All") and the folder it is installed in.
class CCategory
{
public:
    // A category named `name` with an empty folder; the simulators that record their installation
    // folder on the system look it up here.
    explicit CCategory(const QString& name);

    // True when m_strPath directly holds this category's simulator program (any letter case); always
    // false for "All", for a name the program does not know, and for an empty or missing folder.
    bool CheckPath() const;
    // True when the folder `dir` exists and one of its entries (hidden ones excluded) is named `exe`
    // once upper-cased. `exe` is given in upper case.
    static bool CheckExe(const QString& dir, const QString& exe);

    // The simulator program looked for in the folder of the category `name`; empty when there is none.
    static QString SimulatorProgramFor(const QString& name);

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
