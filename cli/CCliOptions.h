#pragma once

#include <QStringList>

// What a command line asks for, as the parser read it.
struct CCliOptions
{
    enum ECommand
    {
        CommandNone,
        CommandList,
        CommandCheck,
        CommandUpdate,
        CommandReset,
        CommandRemoveBackup,
        CommandDiagnostics
    };

    ECommand eCommand = CommandNone;
    bool bJson = false;
    bool bDryRun = false;
    bool bNoBackup = false;
    bool bAcceptOverwrite = false;
    // The products named with --product, in the order given; empty means the ticked ones.
    QStringList products;

    // A command that only reads: it writes no file, not even a log, and may run beside the window.
    bool IsReadOnly() const { return eCommand == CommandList || eCommand == CommandDiagnostics; }
};
