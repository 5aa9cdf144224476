#pragma once

#include <QString>

class CMyLog;

// Where the command line writes, in UTF-8: its results (tables, JSON, result lines) on standard
// output, progress and error messages on standard error, each line written out at once.
//
// The program's parts print their own console texts (a download's progress bar, log problems) to
// standard output; in a command-line run that would mix with the results a script reads, so
// TakeStandardOutput keeps the real standard output for the results alone and lets those texts go to
// nothing (they are in the logs).
class CCliOutput
{
public:
    // From now on only Out writes to the real standard output.
    static void TakeStandardOutput();
    // `text` and a line break on standard output.
    static void Out(const QString& text);
    // `text` and a line break on standard error.
    static void Err(const QString& text);
    // From now on every line written also goes to `pLog` (none: to no log), so that the log of a
    // command-line run tells what the user saw.
    static void SetLog(CMyLog* pLog);
};
