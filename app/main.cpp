/*
 * Chooses between a command-line run and the graphical program. For the latter it gives
 * RunProgramLoop a factory that settles the folders and takes the instance lock on its first call,
 * and makes a main window on each successful one.
 */
#include <memory>

#include "app/ProgramLoop.h"
#include "cli/CCommandLine.h"
#include "cli/CInstanceLock.h"
#include "core/CDataFolder.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "core/CMyLog.h"
#include "core/KvAtom.h"
#include "ui/TrevolanMainWindow.h"

int main(int argc, char** argv)
{
    if (CCommandLine::IsCommandLineRun(argc, argv))
        return CCommandLine::Run(argc, argv);

    // Held from the first start to the end of the process, across restarts.
    std::unique_ptr<CInstanceLock> lock;
    return RunProgramLoop(argc, argv, [&lock]() -> QWidget* {
        // After a restart the lock is already set, so this block is skipped. The layout is decided
        // first because the lock is placed in DataFolder().
        if (!lock) {
            CFolderLayout::DecideLayout();
            CDataFolder::Prepare();
            lock = std::make_unique<CInstanceLock>(CFolderLayout::DataFolder());
            if (!lock->Acquire()) {
                CMessageBox::Critical(nullptr, KvAtom::translate("Error"), lock->FailureText());
                return nullptr;
            }
        }
        CMyLog::KeepPreviousLogs();
        return new TrevolanMainWindow;
    });
}
