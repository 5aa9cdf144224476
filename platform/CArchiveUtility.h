#pragma once

#include <QString>
#include <QStringList>

// The system's archive utility, whose presence is required before a program update is unpacked.
//
// On macOS it is the Archive Utility application at one of its two known places, and the unpacking is
// done by `ditto -x -k`, which keeps links, modes, extended attributes and so the code signature of a
// bundle as they were; elsewhere it is the `unzip` command, found on the search path, which unpacks
// and keeps links and modes too.
class CArchiveUtility
{
public:
    // The places where the utility is looked for, in order (elsewhere than macOS: the unzip found on
    // the search path, or nothing when there is none).
    static QStringList CandidatePaths();
    // The first place that holds the utility; empty when none does.
    static QString FoundPath();
    // True when the utility is present.
    static bool IsPresent();
    // The place named in the "Missing file" message when the utility is absent.
    static QString MissingPath();
    // The absolute path of the `unzip` command on the search path; empty when there is none.
    static QString UnzipPath();

    // The program that unpacks a program update (ditto on macOS, unzip elsewhere); empty when it is
    // missing. Its name, for a "Missing file" message.
    static QString UnpackProgram();
    static QString UnpackProgramName();
    // Its arguments to unpack `archive` into the folder `target`, replacing what is there.
    static QStringList UnpackArguments(const QString& archive, const QString& target);
    // True when its exit code means the archive was not (fully) unpacked; unzip's 1 only warns.
    static bool IsUnpackError(int exitCode);
};
