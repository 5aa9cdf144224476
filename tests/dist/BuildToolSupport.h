#pragma once

// What the tests of the build, the install and the packages share: running a tool of the build to its
// end and telling what it said.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace buildtools {

struct Run
{
    bool bOk = false;
    QString strOutput; // standard output and error, merged
};

// Runs `program` with `arguments` in `folder` (and `environment`, when given) to its end, at most
// `nTimeoutMs`; ok when it ended normally with exit code 0.
inline Run RunTool(const QString& program, const QStringList& arguments, const QString& folder,
                   int nTimeoutMs, const QProcessEnvironment& environment = QProcessEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Run run;
    const bool bEnded = process.waitForFinished(nTimeoutMs);
    run.strOutput = QString::fromLocal8Bit(process.readAll());
    if (!bEnded) {
        process.kill();
        process.waitForFinished();
        run.strOutput += "\n<" + program + " did not end in time>";
        return run;
    }
    run.bOk = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.bOk)
        run.strOutput += "\n<" + program + " " + arguments.join(' ') + " ended with " +
                         QString::number(process.exitCode()) + ">";
    return run;
}

// The last `nChars` characters of a tool's output, for a failure message.
inline QByteArray Tail(const QString& output, int nChars = 4000)
{
    return output.right(nChars).toLocal8Bit();
}

} // namespace buildtools
