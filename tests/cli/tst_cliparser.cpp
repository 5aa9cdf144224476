// Which arguments start the command line instead of the window, and how a command line is read:
// the commands, their options, and the usage errors that end a run with exit code 2.
#include <QtTest>

#include <vector>

#include "cli/CCliOptions.h"
#include "cli/CCommandLine.h"

// Checks two decisions made from the program's arguments: whether they start the command line or
// the window, and what a command line means once read. Both are table-driven, so each row of a
// _data() method is one run of the test method that shares its name, and a new case is normally
// just a new row. The two enums are declared as metatypes because the table's columns and QFETCH
// carry them through QVariant. No program is started here: the static functions of CCommandLine
// are called directly, and a last test holds the help text to its exit codes and its width.
Q_DECLARE_METATYPE(CCliOptions::ECommand)
Q_DECLARE_METATYPE(CCommandLine::EParse)

class TestCliParser : public QObject
{
    Q_OBJECT

private slots:
    // Window system options alone, with their values, leave the window in charge. Anything else in
    // the list, even a word or option the parser will refuse, counts as a command line, so that
    // the user gets a usage error and not a window.
    void commandLineOrWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("window system options")
            << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse"} << false;
        QTest::newRow("double-dash window option") << QStringList{"--platform", "offscreen"} << false;
        QTest::newRow("Finder's process serial number") << QStringList{"-psn_0_123456"} << false;
        QTest::newRow("a command") << QStringList{"--list"} << true;
        QTest::newRow("a command after a window option")
            << QStringList{"-platform", "offscreen", "--check"} << true;
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << true;
        QTest::newRow("a stray argument") << QStringList{"list"} << true;
    }

    // Rebuilds the argc and argv that main() receives from a row's list, because
    // IsCommandLineRun() works on the raw arguments and needs no application object.
    void commandLineOrWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, commandLine);
        // Owns the bytes that argv points into. It is filled completely before the first pointer
        // is taken and must outlive the call. The program name takes index 0, as in a real start.
        std::vector<QByteArray> storage{"trevolan"};
        for (const QString& argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        // The closing null pointer follows the C convention for argv and is not counted: for
        // {"--list"} argv has three entries, while the count passed on is 2.
        argv.push_back(nullptr);
        QCOMPARE(CCommandLine::IsCommandLineRun(int(storage.size()), argv.data()), commandLine);
    }

    // The error column holds a fragment of the expected message, not the whole text. For rows that
    // do not end in ParseRun the command and products columns are only placeholders, since parse()
    // returns before it compares them.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CCommandLine::EParse>("result");
        QTest::addColumn<CCliOptions::ECommand>("command");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("error");
        using O = CCliOptions;
        using P = CCommandLine;
        const QStringList none;
        QTest::newRow("list") << QStringList{"--list"} << P::ParseRun << O::CommandList << none << "";
        // Covers both spellings of a value, as the next argument and after an equals sign. A
        // repeated --product adds to the list in the order given, and a space inside a name
        // survives.
        QTest::newRow("check json for two products")
            << QStringList{"--check", "--json", "--product", "A", "--product=B C"} << P::ParseRun
            << O::CommandCheck << QStringList{"A", "B C"} << "";
        QTest::newRow("update with everything")
            << QStringList{"--update", "--dry-run", "--no-backup", "--accept-overwrite"} << P::ParseRun
            << O::CommandUpdate << none << "";
        QTest::newRow("reset dry run")
            << QStringList{"--reset", "--dry-run"} << P::ParseRun << O::CommandReset << none << "";
        QTest::newRow("remove backup") << QStringList{"--remove-backup", "--product", "A"} << P::ParseRun
                                       << O::CommandRemoveBackup << QStringList{"A"} << "";
        QTest::newRow("diagnostics") << QStringList{"--diagnostics"} << P::ParseRun << O::CommandDiagnostics
                                     << none << "";
        // The value "offscreen" has to be dropped together with -platform; left in, it would count
        // as a stray argument and turn the row into a usage error.
        QTest::newRow("window options are left aside")
            << QStringList{"-platform", "offscreen", "--list"} << P::ParseRun << O::CommandList << none << "";
        QTest::newRow("help") << QStringList{"--help"} << P::ParseHelp << O::CommandNone << none << "";
        // Help wins over a command that is valid by itself, even when it comes after it.
        QTest::newRow("help with a command")
            << QStringList{"--list", "-h"} << P::ParseHelp << O::CommandNone << none << "";
        QTest::newRow("version") << QStringList{"--version"} << P::ParseVersion << O::CommandNone << none
                                 << "";

        // --json alone is a known option but names nothing to do, so the missing command is what
        // gets reported.
        QTest::newRow("no command") << QStringList{"--json"} << P::ParseUsageError << O::CommandNone << none
                                    << "Name one command";
        QTest::newRow("two commands")
            << QStringList{"--reset", "--remove-backup"} << P::ParseUsageError << O::CommandNone << none
            << "Name only one command, not --reset, --remove-backup.";
        QTest::newRow("json with update")
            << QStringList{"--update", "--json"} << P::ParseUsageError << O::CommandNone << none
            << "--json does not go with this command.";
        QTest::newRow("dry run with check") << QStringList{"--check", "--dry-run"} << P::ParseUsageError
                                            << O::CommandNone << none << "--dry-run does not go";
        QTest::newRow("acknowledgement with reset")
            << QStringList{"--reset", "--accept-overwrite"} << P::ParseUsageError << O::CommandNone << none
            << "--accept-overwrite does not go";
        QTest::newRow("product with diagnostics")
            << QStringList{"--diagnostics", "--product", "A"} << P::ParseUsageError << O::CommandNone << none
            << "--product does not go";
        // --product stands last here, so there is no following argument that could serve as its
        // value.
        QTest::newRow("product without a name")
            << QStringList{"--update", "--product"} << P::ParseUsageError << O::CommandNone << none
            << "Missing value after '--product'";
        QTest::newRow("unknown option") << QStringList{"--list", "--colour"} << P::ParseUsageError
                                        << O::CommandNone << none << "Unknown option 'colour'";
        QTest::newRow("stray argument") << QStringList{"--list", "everything"} << P::ParseUsageError
                                        << O::CommandNone << none << "Unexpected argument: everything";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CCommandLine::EParse, result);
        QFETCH(CCliOptions::ECommand, command);
        QFETCH(QStringList, products);
        QFETCH(QString, error);
        CCliOptions options;
        QString text;
        // The program name goes in front because Parse() expects the full argument list, the way
        // QCoreApplication::arguments() gives it.
        QCOMPARE(CCommandLine::Parse(QStringList{"trevolan"} + arguments, &options, &text), result);
        QVERIFY2(text.contains(error), qPrintable(text));
        // The options are compared only for a run that would go ahead; for help, version and usage
        // errors the result and the text are the whole check.
        if (result != CCommandLine::ParseRun)
            return;
        QCOMPARE(options.eCommand, command);
        QCOMPARE(options.products, products);
        // Each flag is compared with whether the row names it, so a row also proves that the flags
        // it leaves out stay off.
        QCOMPARE(options.bJson, arguments.contains("--json"));
        QCOMPARE(options.bDryRun, arguments.contains("--dry-run"));
        QCOMPARE(options.bNoBackup, arguments.contains("--no-backup"));
        QCOMPARE(options.bAcceptOverwrite, arguments.contains("--accept-overwrite"));
    }

    // Ties the help text to the options and exit codes and keeps each line within 80 characters,
    // so that it fits a standard terminal.
    void helpNamesEveryExitCode()
    {
        const QString help = CCommandLine::HelpText();
        // The exit code entries include their leading blanks and padding, so they match a row of
        // the table and not the same digits elsewhere in the text.
        for (const char* line : {"--list", "--remove-backup", "--accept-overwrite", "Exit codes:", "  10   ",
                                 "  2    a usage error", "  130  stopped with Ctrl-C"})
            QVERIFY2(help.contains(line), line);
        for (const QString& line : help.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
};

// Runs with a QCoreApplication only, so this test needs no window system.
QTEST_GUILESS_MAIN(TestCliParser)
#include "tst_cliparser.moc"
