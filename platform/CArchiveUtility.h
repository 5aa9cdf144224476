#pragma once

#include <QString>
#include <QStringList>

// The system's archive utility, whose presence is required before a program update is unpacked.
//
// On macOS it is the Archive Utility application at one of its two known places; elsewhere it is the
// `unzip` command, which does the unpacking, found on the search path.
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
};
