#pragma once

#include <functional>

#include "core/Application.h"

class QWidget;

// Creates the main window of one program run; the loop owns and destroys it. A factory that cannot
// (it has told the user why) returns none, and the loop ends with kNoWindowExitCode.
using MainWindowFactory = std::function<QWidget*()>;

// The program's run loop: registers the resources, builds the application object with its style and
// languages, creates, centres and shows the main window, and runs the event loop. kRestartExitCode
// tears everything down and builds it again in the same process. Returns the final exit code.
int RunProgramLoop(int& argc, char** argv, const MainWindowFactory& createMainWindow);

// The exit code of a run whose main window could not be made.
constexpr int kNoWindowExitCode = 1;
