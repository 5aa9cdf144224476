#pragma once

#include <QString>

// What the program says about itself and the machine it runs on, for the logs, the diagnostics
// report and the command line's --version.
class CProgramInfo
{
public:
    // The version this program was built as.
    static QString BuildVersion();
    // The program version: the catalogue's, once it has been read, else the build's.
    static QString ProgramVersion();
    // The operating system, its kernel and the processor architecture, in one line.
    static QString OperatingSystem();
    // The Qt version the program runs with, and the one it was built with when they differ.
    static QString QtVersion();
};
