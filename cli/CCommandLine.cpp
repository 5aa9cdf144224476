/*
 * Turns the process's arguments into one command and its exit code. Run sets up the application
 * without a window and lets Parse sort the arguments into help, version, a usage error or a run; a
 * run goes through Execute, which takes the lock and opens the log, to RunCommand, which calls the
 * command's class. Parse and IsCommandLineRun both filter with WithoutWindowOptions, so they agree
 * on which arguments count. Parse and HelpText both build their parser with DefineOptions, so the
 * help lists the options that are accepted.
 */
#include "cli/CCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>

#include <memory>

#include "cli/CBackupCommand.h"
#include "cli/CCheckCommand.h"
#include "cli/CCliOutput.h"
#include "cli/CCliSession.h"
#include "cli/CInstanceLock.h"
#include "cli/CliExitCodes.h"
#include "cli/CListCommand.h"
#include "cli/CUpdateCommand.h"
#include "core/Application.h"
#include "core/CDataFolder.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "core/CMyLog.h"
#include "core/CProgramInfo.h"
#include "core/TrevolanResources.h"
#include "diagnostics/CDiagnosticsReport.h"

namespace {
// Option names are kept without dashes, as QCommandLineParser wants them; messages add the dashes.
// They must stay above the tables below, which copy them during static initialization in order of
// definition.
const QString kList = QStringLiteral("list");
const QString kCheck = QStringLiteral("check");
const QString kUpdate = QStringLiteral("update");
const QString kReset = QStringLiteral("reset");
const QString kRemoveBackup = QStringLiteral("remove-backup");
const QString kDiagnostics = QStringLiteral("diagnostics");
const QString kJson = QStringLiteral("json");
const QString kDryRun = QStringLiteral("dry-run");
const QString kNoBackup = QStringLiteral("no-backup");
const QString kAcceptOverwrite = QStringLiteral("accept-overwrite");
const QString kProduct = QStringLiteral("product");
const QString kCommandLineLog = QStringLiteral("log_commandline.txt");

struct CommandName
{
    QString strOption;
    CCliOptions::ECommand eCommand;
};
// Parse finds the command through this table. A new command also needs its option in
// DefineOptions, since isSet only warns and returns false for an undefined one, and a case in
// RunCommand.
const CommandName kCommands[] = {{kList, CCliOptions::CommandList},
                                 {kCheck, CCliOptions::CommandCheck},
                                 {kUpdate, CCliOptions::CommandUpdate},
                                 {kReset, CCliOptions::CommandReset},
                                 {kRemoveBackup, CCliOptions::CommandRemoveBackup},
                                 {kDiagnostics, CCliOptions::CommandDiagnostics}};

// The modifiers and the commands that take them.
struct Modifier
{
    QString strOption;
    QSet<CCliOptions::ECommand> commands;
};
// A command absent from a modifier's set rejects it, so --diagnostics, which is in none of them,
// takes no modifier.
const QList<Modifier>& Modifiers()
{
    using O = CCliOptions;
    static const QList<Modifier> modifiers = {
        {kJson, {O::CommandList, O::CommandCheck}},
        {kDryRun, {O::CommandUpdate, O::CommandReset, O::CommandRemoveBackup}},
        {kNoBackup, {O::CommandUpdate}},
        {kAcceptOverwrite, {O::CommandUpdate}},
        {kProduct,
         {O::CommandList, O::CommandCheck, O::CommandUpdate, O::CommandReset, O::CommandRemoveBackup}}};
    return modifiers;
}

// The window system's options, which QApplication would take: those followed by a value, and flags.
const QSet<QString> kWindowOptionsWithValue = {"platform",        "platformpluginpath",
                                               "platformtheme",   "plugin",
                                               "qwindowgeometry", "qwindowicon",
                                               "qwindowtitle",    "style",
                                               "stylesheet",      "session",
                                               "display",         "geometry"};
const QSet<QString> kWindowFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The width --help's own lines keep to.
const int kHelpTextWidth = 79;

// `text` broken into lines of at most `nWidth` characters, every line after the first indented by
// `nIndent` blanks.
QString Wrapped(const QString& text, int nWidth, int nIndent)
{
    // Starting with one empty line keeps last() valid and makes an empty text return empty.
    QStringList lines{QString()};
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. At width 10, "alpha beta" fits exactly (5 + 1 + 4),
        // and "gamma" starts a new line. A word longer than the width is not split but gets a line
        // of its own.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > nWidth)
            lines << QString();
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The indent is not counted in the width, so callers subtract it themselves.
    return lines.join("\n" + QString(nIndent, ' '));
}

// A function rather than a constant, because the translations are loaded only in Run, after static
// initialization.
QString TryHelp()
{
    return KvAtom::translate("Try \"trevolan --help\".");
}
} // namespace

QStringList CCommandLine::WithoutWindowOptions(const QStringList& arguments)
{
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // The program's name is kept whatever it looks like, because QCommandLineParser skips the
        // first entry. Arguments without a dash are kept too, unless a window option before them
        // took them as its value.
        if (i == 0 || !argument.startsWith('-')) {
            kept << argument;
            continue;
        }
        QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
        // The Finder names the process on older macOS.
        if (name.startsWith("psn_"))
            continue;
        // "-style=fusion" carries its value, while "-style fusion" also uses up the next argument,
        // so "trevolan -style fusion --list" becomes "trevolan --list". If the option comes last,
        // the extra step simply ends the loop.
        const bool hasValue = name.contains('=');
        name = name.section('=', 0, 0);
        if (kWindowOptionsWithValue.contains(name)) {
            if (!hasValue)
                ++i;
            continue;
        }
        if (!kWindowFlags.contains(name))
            kept << argument;
    }
    return kept;
}

bool CCommandLine::IsCommandLineRun(int argc, char** argv)
{
    QStringList arguments;
    // No application object is needed here, so the choice between window and command line can be
    // made before one is created.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // More than the program's name must remain. A stray word counts as well, so it is reported by
    // Parse instead of opening the window.
    return WithoutWindowOptions(arguments).size() > 1;
}

void CCommandLine::DefineOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(Wrapped(
        translate("Keeps the navigation data of your flight-simulator add-ons up to date. Without options "
                  "the window opens; with one of the commands below Trevolan runs without a window, over "
                  "the same program folder, settings and logs."),
        kHelpTextWidth, 0));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {kList, translate("List every product: category, data set, folders, installed and backup cycle, "
                          "state and whether it is ticked.")},
        {kCheck, translate("Ask the data server for the offered cycle and compare it with the ticked (or "
                           "named) products.")},
        {kUpdate, translate("Download what is missing and install it into the ticked (or named) products "
                            "that are not up to date.")},
        {kReset, translate("Bring back the data the last install replaced, in the ticked (or named) "
                           "products.")},
        {kRemoveBackup, translate("Delete the backup of the ticked (or named) products.")},
        {kDiagnostics, translate("Print a report for the support: versions, folders, cycles, free space and "
                                 "the last entries of every log, without any secret.")},
        {kJson, translate("With --list or --check: JSON for scripts instead of a table.")},
        {kDryRun, translate("With --update, --reset or --remove-backup: tell what would be done, change "
                            "nothing.")},
        {kNoBackup, translate("With --update: keep no backup of the replaced files.")},
        {kAcceptOverwrite, translate("With --update: acknowledge that the update overwrites the installed "
                                     "navigation data (needed unless acknowledged in the window).")},
        {kProduct,
         translate("Work on the product NAME instead of the ticked ones; may be given more than "
                   "once."),
         translate("NAME")},
    });
}

CCommandLine::EParse CCommandLine::Parse(const QStringList& arguments, CCliOptions* pOptions, QString* pError)
{
    QCommandLineParser parser;
    DefineOptions(parser);
    // Unlike process(), parse() neither prints nor exits, which leaves the output and the exit
    // code to Run.
    if (!parser.parse(WithoutWindowOptions(arguments))) {
        *pError = parser.errorText();
        return ParseUsageError;
    }
    // Help and version are answered before the commands are counted, so "--help --list --check"
    // shows the help. An unknown option has already failed above, even beside --help.
    if (parser.isSet("help") || parser.isSet("help-all"))
        return ParseHelp;
    if (parser.isSet("version"))
        return ParseVersion;
    if (!parser.positionalArguments().isEmpty()) {
        *pError = translate("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return ParseUsageError;
    }

    *pOptions = CCliOptions();
    // Collects the commands in table order, so "--check --list" is reported as "--list, --check".
    // The value in eCommand counts only when exactly one was given; with several it is just the
    // last match.
    QStringList given;
    for (const CommandName& command : kCommands) {
        if (parser.isSet(command.strOption)) {
            pOptions->eCommand = command.eCommand;
            given << "--" + command.strOption;
        }
    }
    if (given.size() != 1) {
        *pError = given.isEmpty()
                      ? translate("Name one command: --list, --check, --update, --reset, --remove-backup or "
                                  "--diagnostics.")
                      : translate("Name only one command, not %1.").arg(given.join(", "));
        return ParseUsageError;
    }
    pOptions->bJson = parser.isSet(kJson);
    pOptions->bDryRun = parser.isSet(kDryRun);
    pOptions->bNoBackup = parser.isSet(kNoBackup);
    pOptions->bAcceptOverwrite = parser.isSet(kAcceptOverwrite);
    // Repeated names stay in the list here; CCliSession::Targets drops the duplicates and reports
    // unknown names.
    pOptions->products = parser.values(kProduct);
    *pError = CheckCombination(parser, *pOptions);
    return pError->isEmpty() ? ParseRun : ParseUsageError;
}

QString CCommandLine::CheckCombination(const QCommandLineParser& parser, const CCliOptions& options)
{
    // An empty result means the combination is allowed. "--list --dry-run" returns the message for
    // --dry-run; with several misfits, the first in the order of Modifiers is named.
    for (const Modifier& modifier : Modifiers()) {
        if (parser.isSet(modifier.strOption) && !modifier.commands.contains(options.eCommand))
            return translate("--%1 does not go with this command.").arg(modifier.strOption);
    }
    return QString();
}

QString CCommandLine::HelpText()
{
    QCommandLineParser parser;
    DefineOptions(parser);
    // These numbers are written out by hand and must be kept in step with CliExitCodes and
    // CCliSession::StopExitCode. The stop codes are 128 plus the signal: 2 for Ctrl-C, 15 for
    // SIGTERM, 1 for SIGHUP.
    const QList<QPair<QString, QString>> codes = {
        {"0", translate("done; --check: every ticked (or named) product is up to date")},
        {"10", translate("--check: an update is offered")},
        {"1", translate("an error: the server not reached, no valid version list, a failed download or "
                        "install, another Trevolan at work on the program folder")},
        {"2", translate("a usage error: an unknown option or product, a missing --accept-overwrite")},
        {"130", translate("stopped with Ctrl-C (143: SIGTERM, 129: SIGHUP)")}};
    QString text = parser.helpText() + "\n" + translate("Exit codes:") + "\n";
    // Two blanks and a code padded to five make seven columns, hence the indent of 7 and the text
    // width of 79 - 7 = 72.
    for (const auto& code : codes)
        text += "  " + code.first.leftJustified(5) + Wrapped(code.second, kHelpTextWidth - 7, 7) + "\n";
    return text.trimmed();
}

int CCommandLine::Run(int argc, char** argv)
{
    // Has to exist before QCoreApplication::arguments() is read below.
    QCoreApplication application(argc, argv);
    Application::InitWithoutWindow();
    CFolderLayout::DecideLayout();
    // The translations lie under a resource path, so the resources are registered first. Both come
    // before Parse, whose error texts and option descriptions are translated as they are built.
    RegisterTrevolanResources();
    Application::loadTranslations(QString(":/lang"));
    CMessageBox::SetCommandLine(true);
    CCliOutput::TakeStandardOutput();

    CCliOptions options;
    QString error;
    switch (Parse(QCoreApplication::arguments(), &options, &error)) {
    case ParseHelp:
        CCliOutput::Out(HelpText());
        return CliExitCodes::kOk;
    case ParseVersion:
        CCliOutput::Out("Trevolan " + CProgramInfo::BuildVersion() + " (Qt " + CProgramInfo::QtVersion() + ")");
        return CliExitCodes::kOk;
    case ParseUsageError:
        CCliOutput::Err("trevolan: " + error + "\n" + TryHelp());
        return CliExitCodes::kUsage;
    case ParseRun:
        break;
    }
    return Execute(options);
}

int CCommandLine::Execute(const CCliOptions& options)
{
    // Declared first so that it is destroyed last, after the session and the log: the lock object
    // lives as long as anything that works on the folder.
    std::unique_ptr<CInstanceLock> lock;
    if (options.IsReadOnly()) {
        // A read-only command takes no lock and so may run beside another instance; its logging is
        // suspended.
        CMyLog::SetSuspended(true);
    } else {
        // The data folder is prepared before the lock is set up on it. Earlier logs are handled
        // only once the lock is held, so a refused run leaves the other instance's logs alone.
        CDataFolder::Prepare();
        lock = std::make_unique<CInstanceLock>(CFolderLayout::DataFolder());
        if (!lock->Acquire()) {
            CCliOutput::Err(lock->FailureText());
            return CliExitCodes::kError;
        }
        CMyLog::KeepPreviousLogs();
    }
    // The run's own log: the command, every line it printed, its exit code.
    CMyLog log;
    log.m_strFileName = kCommandLineLog;
    log.WriteString("Command line: " + QCoreApplication::arguments().mid(1).join(' '), true);
    CCliOutput::SetLog(&log);

    // The inner block ends the session before the errors are counted and the exit code is logged,
    // so messages from its destruction are still included. Only a success is turned into an error
    // below; other codes, such as that of a stop, are kept.
    int code = CliExitCodes::kError;
    {
        CCliSession session;
        code = RunCommand(session, session.Load(), options);
    }
    // A box the engine or model would have shown is an error of the run.
    if (code == CliExitCodes::kOk && CMessageBox::CommandLineErrorCount() > 0)
        code = CliExitCodes::kError;
    log.WriteString("Exit code " + QString::number(code));
    // The log is a local object, so the output must let go of it before this function returns.
    CCliOutput::SetLog(nullptr);
    return code;
}

int CCommandLine::RunCommand(CCliSession& session, bool bLoaded, const CCliOptions& options)
{
    if (options.eCommand == CCliOptions::CommandDiagnostics) {
        // A report is wanted most when something is wrong, also with the catalogue.
        CCliOutput::Out(CDiagnosticsReport(&session.Model()).Text());
        return CliExitCodes::kOk;
    }
    // Load has already printed its error, so only the exit code is left to give.
    if (!bLoaded)
        return CliExitCodes::kError;
    switch (options.eCommand) {
    case CCliOptions::CommandList:
        return CListCommand::Run(session, options);
    case CCliOptions::CommandCheck:
        return CCheckCommand::Run(session, options);
    case CCliOptions::CommandUpdate:
        return CUpdateCommand::Run(session, options);
    case CCliOptions::CommandReset:
        return CBackupCommand::Run(session, options, CBackupCommand::ModeReset);
    case CCliOptions::CommandRemoveBackup:
        return CBackupCommand::Run(session, options, CBackupCommand::ModeRemoveBackup);
    // Diagnostics was handled above, and Parse lets no run through without a command. Naming both
    // instead of using a default lets the compiler warn about a command missing here.
    case CCliOptions::CommandDiagnostics:
    case CCliOptions::CommandNone:
        break;
    }
    return CliExitCodes::kError;
}
