#pragma once

#include <QString>
#include <QStringList>

// The system's archive utility, whose presence is required before a program update is unpacked.
//
// On macOS it is the Archive Utility application at one of its two known places, and the unpacking is
// done by `ditto -x -k`, which keeps links, modes, extended attributes and so the code signature of a
// bundle as they were. Elsewhere the program unpacks the update itself (CUnpackThread, keeping modes
// and the links inside the bundles), so no tool is needed and the utility counts as present.
class CArchiveUtility
{
public:
    // The places where the utility is looked for, in order (none elsewhere than macOS).
    static QStringList CandidatePaths();
    // The first place that holds the utility; empty when none does.
    static QString FoundPath();
    // True when the utility is present (always where the program unpacks by itself).
    static bool IsPresent();
    // True where the program unpacks the update itself rather than with the system's tool.
    static bool UnpacksInProcess();
    // The place named in the "Missing file" message when the utility is absent.
    static QString MissingPath();
    // The program that unpacks a program update (ditto on macOS, none elsewhere); empty when it is
    // missing. Its name, for a "Missing file" message.
    static QString UnpackProgram();
    static QString UnpackProgramName();
    // Its arguments to unpack `archive` into the folder `target`, replacing what is there.
    static QStringList UnpackArguments(const QString& archive, const QString& target);
    // True when its exit code means the archive was not (fully) unpacked.
    static bool IsUnpackError(int exitCode);
};
