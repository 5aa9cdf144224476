#pragma once

#include <QList>

#include "core/KvAtom.h"

class CCliSession;
class CProduct;
struct CCliOptions;

// trevolan --reset and --remove-backup: bring back what the last install replaced, or delete that
// backup, in the ticked (or named) products, through the same engine flows as the reset and
// remove-backup dialogs, printing their result lines. With --dry-run they tell which backup each
// product has and what it holds, and change nothing.
class CBackupCommand : public KvAtom
{
public:
    enum EMode
    {
        ModeReset,
        ModeRemoveBackup
    };

    static int Run(CCliSession& session, const CCliOptions& options, EMode eMode);

private:
    // Runs the engine's flow over the selected products; false when stopped.
    static bool RunFlow(CCliSession& session, EMode eMode);
    // --dry-run: the backup of each product and what is in it.
    static void Preview(CCliSession& session, const QList<CProduct*>& products, EMode eMode);
    // Each product's installed and backed-up cycle, after the run.
    static void PrintOutcome(const QList<CProduct*>& products);
};
