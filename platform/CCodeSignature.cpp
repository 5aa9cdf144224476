/*
 * Decides whether an application bundle has the same signer as the running program.
 * VerifySameSigner fetches two identity strings and compares them. On macOS both are team
 * identifiers that TeamOf reads from codesign; elsewhere the expected one is a deployment value
 * and the bundle's is printed by a configured verifier program. These tools run through RunTool,
 * which blocks the calling thread until the tool ends, times out or is called off. An empty
 * identity means failure, with the reason in *pError when the caller passed a pointer.
 */
#include "platform/CCodeSignature.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "core/Application.h"
#include "core/CDeployConfig.h"

namespace {
// A verification of a large bundle may take a while; a tool that hangs must not block for ever.
constexpr int kToolTimeoutMs = 120 * 1000;
// A check on a worker thread may be called off; it is looked for this often while a tool runs.
constexpr int kStopPollMs = 100;
// Limits only what firstLine searches; RunTool still reads the whole output.
constexpr qint64 kMaxOutputBytes = 64 * 1024;

void setProblem(QString* pError, const QString& text)
{
    if (pError)
        *pError = text;
}

// Waits until `process` has ended; false when it took longer than kToolTimeoutMs or the thread's
// work was called off (QThread::requestInterruption) meanwhile.
bool waitForEnd(QProcess& process)
{
    QElapsedTimer clock;
    clock.start();
    // waitForFinished also returns false for a process that has already ended, so the state
    // decides whether to go on. Each round waits at most kStopPollMs, which bounds how late an
    // interruption is noticed.
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(kStopPollMs))
            return true;
        if (clock.elapsed() >= kToolTimeoutMs || QThread::currentThread()->isInterruptionRequested())
            return false;
    }
    return true;
}

// Trimming also drops a carriage return before the line break, which would otherwise make the
// identity differ from the expected one.
QString firstLine(const QByteArray& output)
{
    const QList<QByteArray> lines = output.left(kMaxOutputBytes).split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}
} // namespace

const char* const CCodeSignature::kVerifierKey = "SignatureVerifier";
const char* const CCodeSignature::kIdentityKey = "SigningIdentity";

CCodeSignature::ToolResult CCodeSignature::RunTool(const QString& program, const QStringList& arguments)
{
    ToolResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A tool that asks for input reads end of file at once instead of waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.strProblem = "Could not start " + program;
        return result;
    }
    if (!waitForEnd(process)) {
        process.kill();
        // Lets the killed process end before the local QProcess is destroyed on return.
        process.waitForFinished();
        result.strProblem = program + " did not finish";
        return result;
    }
    result.baOutput = process.readAllStandardOutput();
    result.baErrors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.strProblem = program + " crashed";
        return result;
    }
    if (process.exitCode() != 0) {
        result.strProblem =
            program + " refused the signature (exit code " + QString::number(process.exitCode()) + ")";
        return result;
    }
    result.bOk = true;
    return result;
}

bool CCodeSignature::VerifySameSigner(const QString& bundlePath, QString* pError)
{
    const QFileInfo bundle(bundlePath);
    // exists() follows links, so a link to a bundle has to be refused by a test of its own.
    if (!bundle.exists() || bundle.isSymLink()) {
        setProblem(pError, "Missing bundle " + bundlePath);
        return false;
    }
    // Both identities must be non-empty before they are compared, or two failed lookups would
    // count as the same signer. The lookups have already set the problem text by then.
    const QString running = RunningIdentity(pError);
    if (running.isEmpty())
        return false;
    const QString identity = BundleIdentity(bundlePath, pError);
    if (identity.isEmpty())
        return false;
    if (identity != running) {
        setProblem(pError, "Signed by another identity: " + bundlePath);
        return false;
    }
    return true;
}

#ifdef Q_OS_MACOS

// For a program in /Applications/X.app/Contents/MacOS the result is /Applications/X.app.
QString CCodeSignature::RunningBundlePath()
{
    // The program folder is <bundle>/Contents/MacOS.
    return QDir::cleanPath(Application::st_strAppPath + "/../..");
}

QString CCodeSignature::TeamOf(const QString& bundlePath, QString* pError)
{
    const QString codesign = QStandardPaths::findExecutable("codesign");
    if (codesign.isEmpty()) {
        setProblem(pError, "Missing command codesign");
        return QString();
    }
    // Verification comes first because the description below only prints what the signature says.
    // With --deep, nested code is checked too.
    const ToolResult verified = RunTool(codesign, {"--verify", "--deep", "--strict", bundlePath});
    if (!verified.bOk) {
        setProblem(pError, verified.strProblem);
        return QString();
    }
    // codesign describes the signature on its standard error stream.
    const ToolResult described = RunTool(codesign, {"-d", "--verbose=2", bundlePath});
    if (!described.bOk) {
        setProblem(pError, described.strProblem);
        return QString();
    }
    // The added line break keeps the last line of one stream from joining the first line of the
    // other.
    const QList<QByteArray> lines = (described.baErrors + '\n' + described.baOutput).split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith("TeamIdentifier="))
            continue;
        const QString team = text.mid(int(qstrlen("TeamIdentifier="))).trimmed();
        // codesign prints "not set" for a signature without a team; taken as a name, it would make
        // all such bundles look equal.
        if (team.isEmpty() || team == "not set")
            break;
        return team;
    }
    setProblem(pError, "No signing team: " + bundlePath);
    return QString();
}

QString CCodeSignature::RunningIdentity(QString* pError)
{
    return TeamOf(RunningBundlePath(), pError);
}

QString CCodeSignature::BundleIdentity(const QString& bundlePath, QString* pError)
{
    return TeamOf(bundlePath, pError);
}

#else

// Empty when nothing is configured, and also when a bare name is not found on the search path.
QString CCodeSignature::VerifierPath()
{
    const QString named = CDeployConfig::Value(kVerifierKey).trimmed();
    if (named.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(named))
        return named;
    // A relative path lies in the program folder; a bare name is looked up on the search path.
    if (named.contains('/'))
        return QDir::cleanPath(Application::st_strAppPath + "/" + named);
    return QStandardPaths::findExecutable(named);
}

QString CCodeSignature::RunningIdentity(QString* pError)
{
    // The expected identity is a configured text here; the running program itself is not examined.
    const QString identity = CDeployConfig::Value(kIdentityKey).trimmed();
    if (identity.isEmpty())
        setProblem(pError, QString("No signing identity in ") + CDeployConfig::FilePath());
    return identity;
}

QString CCodeSignature::BundleIdentity(const QString& bundlePath, QString* pError)
{
    const QString verifier = VerifierPath();
    if (verifier.isEmpty()) {
        setProblem(pError, QString("No signature verifier in ") + CDeployConfig::FilePath());
        return QString();
    }
    const QFileInfo info(verifier);
    if (!info.isFile() || !info.isExecutable()) {
        setProblem(pError, "Missing signature verifier " + verifier);
        return QString();
    }
    // The verifier gets the bundle's absolute path as its one argument; it must exit with 0 and
    // print the identity as its first non-blank line.
    const ToolResult verified = RunTool(verifier, {QFileInfo(bundlePath).absoluteFilePath()});
    if (!verified.bOk) {
        setProblem(pError, verified.strProblem);
        return QString();
    }
    const QString identity = firstLine(verified.baOutput);
    if (identity.isEmpty())
        setProblem(pError, "No signing identity: " + bundlePath);
    return identity;
}

#endif
