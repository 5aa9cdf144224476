#pragma once

#include <QList>

#include "core/KvAtom.h"

class CCliSession;
class CProduct;
struct CCliOptions;

// trevolan --check: asks the data server as the search at start does and prints, for every ticked
// (or named) product, the installed and the offered cycle. Exit code 0 when all of them are up to
// date, 10 when an update is offered, 1 when the server gave no version, 2 for an unknown name.
class CCheckCommand : public KvAtom
{
public:
    static int Run(CCliSession& session, const CCliOptions& options);

    // The ticked (or named) products into `pTargets`; the exit code when there are none or a name is
    // unknown (after a message), else 0. Shared by the commands that work on products.
    static int TakeTargets(CCliSession& session, const CCliOptions& options, QList<CProduct*>* pTargets);
    // The exit code of a failed search (after its message), or 0 when it read a version.
    static int SearchExitCode(CCliSession& session);
};
