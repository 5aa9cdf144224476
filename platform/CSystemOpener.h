#pragma once

#include <QString>

// Opens a file or an application bundle with the system: "open" on macOS, "xdg-open" elsewhere,
// looked up on the search path when it is needed.
//
// The opener is started detached with the path as its one argument, never through a shell, so the
// program may quit right afterwards without taking the opened application with it.
class CSystemOpener
{
public:
    // The name of the opener command on this platform.
    static QString ToolName();
    // The opener's absolute path found on the search path; empty when there is none.
    static QString FindTool();
    // Starts the opener for `path`. True when it could be started; otherwise false with the reason in
    // `pError` (when given). Does not wait for the opener to finish.
    static bool Open(const QString& path, QString* pError = nullptr);
};
