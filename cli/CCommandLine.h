#pragma once

#include <QString>
#include <QStringList>

#include "cli/CCliOptions.h"
#include "core/KvAtom.h"

class CCliSession;
class QCommandLineParser;

// Trevolan without the window: reads the command line, and when it names a command runs it on a
// QCoreApplication, with no window system, over the same program folder, settings, model and engine
// as the window. Commands: --list, --check, --update, --reset, --remove-backup, --diagnostics, with
// --help and --version as usual.
class CCommandLine : public KvAtom
{
public:
    // What parsing a command line gave.
    enum EParse
    {
        ParseRun,
        ParseHelp,
        ParseVersion,
        ParseUsageError
    };

    // True when the arguments ask for the command line rather than the window: anything besides the
    // window system's own options (-platform, -style, ...).
    static bool IsCommandLineRun(int argc, char** argv);
    // Runs the command line and returns the process's exit code.
    static int Run(int argc, char** argv);

    // Reads `arguments` (the program's name first) into `pOptions`; a usage error's text goes to
    // `pError`.
    static EParse Parse(const QStringList& arguments, CCliOptions* pOptions, QString* pError);
    // The text of --help: usage, commands, options and exit codes.
    static QString HelpText();
    // `arguments` without the window system's options, which a command-line run ignores.
    static QStringList WithoutWindowOptions(const QStringList& arguments);

private:
    // Runs a parsed command: takes the lock (unless it only reads), keeps the last start's logs,
    // loads the model and hands over to the command.
    static int Execute(const CCliOptions& options);
    // Runs the command of `options` on a loaded (or, for the report, possibly unloaded) session.
    static int RunCommand(CCliSession& session, bool bLoaded, const CCliOptions& options);
    // Adds every option to `parser`.
    static void DefineOptions(QCommandLineParser& parser);
    // The options the command allows; the first one given that it does not is a usage error.
    static QString CheckCombination(const QCommandLineParser& parser, const CCliOptions& options);
};
