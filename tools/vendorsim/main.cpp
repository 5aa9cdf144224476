// trevolan_vendorsim: serves a folder tree as the vendor's data server (or program download server)
// does, on 127.0.0.1 unless told otherwise.
//
// The credential never goes on the command line (where every user can read it): it comes from the
// file named by --credentials-file or from the environment variable TREVOLAN_VENDORSIM_CREDENTIALS;
// with neither, no credential is checked. The notification token likewise comes from
// --notify-token-file or TREVOLAN_VENDORSIM_NOTIFY_TOKEN. Each request is logged as one line
// (time, method, path, status, body size), never with its headers or body.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

#include "tests/support/VendorServer.h"

namespace {
// Used for the lookups and for the help text alike, so the two name the same variables.
const char kCredentialsEnv[] = "TREVOLAN_VENDORSIM_CREDENTIALS";
const char kNotifyTokenEnv[] = "TREVOLAN_VENDORSIM_NOTIFY_TOKEN";

// Puts the first line of the file into `line` and returns true, also for an empty file, which
// gives an empty line. If the file cannot be opened, `line` is left alone and `error` holds the
// path and the reason.
bool readFirstLine(const QString& path, QByteArray* line, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    // Only line-end characters are removed, so "user:pw \r\n" becomes "user:pw " with its space,
    // which may belong to the password.
    QByteArray text = file.readLine();
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    *line = text;
    return true;
}

// "status=500,cut=1000,stall=5,delay=20,chunk=4096,nolength,ignorerange,times=1"
bool parseFault(const QString& faultText, VendorFault* fault)
{
    // Empty items are skipped, so an empty text succeeds and leaves the fault at its defaults. On
    // failure the items before the bad one have already been written, so the caller must discard
    // the fault.
    const QStringList items = faultText.split(',', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // "status=500" splits into "status" and "500". A bare word such as "nolength" is its own
        // key with an empty value, and a value given to such a flag is ignored.
        const QString key = item.section('=', 0, 0).trimmed();
        const QString value = item.section('=', 1);
        // Starts as true because the flags convert nothing; only a failed number, as in
        // "status=abc" or a bare "status", clears it.
        bool ok = true;
        if (key == "status")
            fault->nStatus = value.toInt(&ok);
        else if (key == "cut")
            fault->nCutAfterBytes = value.toLongLong(&ok);
        else if (key == "stall")
            fault->nStallAfterBytes = value.toLongLong(&ok);
        else if (key == "ignorerange")
            fault->bIgnoreRange = true;
        else if (key == "delay")
            fault->nChunkDelayMs = value.toInt(&ok);
        else if (key == "chunk")
            fault->nChunkBytes = value.toInt(&ok);
        else if (key == "times")
            fault->nTimes = value.toInt(&ok);
        else if (key == "nolength")
            fault->bNoContentLength = true;
        else
            return false;
        if (!ok)
            return false;
    }
    return true;
}

bool writePortFile(const QString& path, quint16 port)
{
    // QSaveFile writes to a temporary file and renames it in commit(), so a process waiting for
    // the port file does not see it half written. A failed write also makes commit() return false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(port) + "\n");
    return file.commit();
}

// True once the process with this id has ended (it can no longer be signalled at all).
bool processEnded(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests whether the process exists. A process of another
    // user fails with EPERM and still counts as running, so only ESRCH means ended.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    // There is no such test on other platforms, so the process is taken to be running and the
    // watch does not end the simulator.
    Q_UNUSED(pid)
    return false;
#endif
}

// Prints the message and returns the exit code; it does not end the program, so main has to return
// its result.
int fail(const QString& message)
{
    fprintf(stderr, "trevolan_vendorsim: %s\n", qPrintable(message));
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("trevolan_vendorsim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stand-in for the vendor's servers: serves a folder tree for GET, POST and HEAD, checks the Basic "
        "credential and answers the e-mail notification script.\nEnvironment: " +
        QString(kCredentialsEnv) + " (user:password), " + kNotifyTokenEnv + ".");
    parser.addHelpOption();
    const QCommandLineOption rootOption("root", "Folder whose tree is served.", "dir");
    const QCommandLineOption listenOption("listen", "Address to listen on (default 127.0.0.1).", "address",
                                          "127.0.0.1");
    const QCommandLineOption portOption("port", "Port (default 0: any free port).", "port", "0");
    const QCommandLineOption portFileOption("port-file", "Write the port listened on into this file.",
                                            "file");
    const QCommandLineOption credentialsOption(
        "credentials-file", "File whose first line is user:password (an empty line: empty credential).",
        "file");
    const QCommandLineOption tokenOption("notify-token-file",
                                         "File whose first line is the notification token.", "file");
    const QCommandLineOption scriptOption("notify-script", "Path of the notification script.", "path",
                                          "/registration/tvl_nl.php");
    const QCommandLineOption logOption("request-log", "Append the request log to this file (default stdout).",
                                       "file");
    const QCommandLineOption faultOption(
        "fault",
        "Inject a fault: path=status=N,cut=N,stall=N,delay=MS,chunk=N,nolength,ignorerange,times=N "
        "(repeatable).",
        "fault");
    const QCommandLineOption exitWithOption(
        "exit-with-pid", "End when the process with this id has ended (checked every second).", "pid");
    parser.addOptions({rootOption, listenOption, portOption, portFileOption, credentialsOption, tokenOption,
                       scriptOption, logOption, faultOption, exitWithOption});
    // For --help or an unknown option this call ends the program itself, so the code below sees
    // only options that parsed.
    parser.process(app);

    if (!parser.isSet(rootOption))
        return fail("--root is required");
    const QString root = parser.value(rootOption);
    if (!QDir(root).exists())
        return fail("no such folder: " + root);

    VendorServer server;
    server.setRoot(root);
    server.setNotifyScript(parser.value(scriptOption));

    QString error;
    QByteArray credentials;
    // The file wins over the environment. A variable that is set but empty still counts and gives
    // an empty credential, as an empty first line does; only when both are absent is
    // setCredentials not called.
    if (parser.isSet(credentialsOption)) {
        if (!readFirstLine(parser.value(credentialsOption), &credentials, &error))
            return fail(error);
        server.setCredentials(credentials);
    } else if (qEnvironmentVariableIsSet(kCredentialsEnv)) {
        server.setCredentials(qgetenv(kCredentialsEnv));
    }
    QByteArray token;
    if (parser.isSet(tokenOption)) {
        if (!readFirstLine(parser.value(tokenOption), &token, &error))
            return fail(error);
    } else {
        // An unset variable gives an empty token. Unlike the credential, the token is set in every
        // case and trimmed of surrounding white space.
        token = qgetenv(kNotifyTokenEnv);
    }
    server.setNotifyToken(QString::fromUtf8(token.trimmed()));

    const QStringList faults = parser.values(faultOption);
    for (const QString& faultText : faults) {
        // The first '=' ends the path: "/a.zip=status=500,times=1" gives "/a.zip" and
        // "status=500,times=1". A missing '=' (-1) or an empty path (0) is refused.
        const int equals = faultText.indexOf('=');
        VendorFault fault;
        if (equals <= 0 || !parseFault(faultText.mid(equals + 1), &fault))
            return fail("bad --fault " + faultText);
        server.setFault(faultText.left(equals), fault);
    }

    // Zero means that no process is watched. Zero and negative ids are refused as input, also
    // because kill() takes them for process groups.
    qint64 watchedPid = 0;
    if (parser.isSet(exitWithOption)) {
        bool pidOk = false;
        watchedPid = parser.value(exitWithOption).toLongLong(&pidOk);
        if (!pidOk || watchedPid <= 0)
            return fail("bad --exit-with-pid");
    }

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    const QHostAddress address(parser.value(listenOption));
    // The range is checked before the cast to 16 bits, where 65536 would wrap to 0 and mean any
    // free port. QHostAddress parses numeric addresses only, so a host name such as "localhost"
    // ends here as a null address.
    if (!portOk || port > 65535 || address.isNull())
        return fail("bad --listen or --port");
    if (!server.listen(address, quint16(port)))
        return fail("cannot listen: " + server.errorString());
    // Written after listen(), because with port 0 the real number is known only then. Whoever
    // finds the file can connect at once.
    if (parser.isSet(portFileOption) && !writePortFile(parser.value(portFileOption), server.port()))
        return fail("cannot write " + parser.value(portFileOption));

    // Declared before the stream, so the stream is destroyed first and can still flush into an
    // open file.
    std::unique_ptr<QFile> logFile;
    QTextStream log(stdout);
    if (parser.isSet(logOption)) {
        logFile = std::make_unique<QFile>(parser.value(logOption));
        if (!logFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return fail("cannot open " + logFile->fileName() + ": " + logFile->errorString());
        log.setDevice(logFile.get());
    }
    printf("trevolan_vendorsim: serving %s on %s\n", qPrintable(QDir(root).absolutePath()),
           qPrintable(server.baseUrl().toString()));
    // Output into a pipe is buffered in blocks; without the flush a starter reading it could wait
    // for this line.
    fflush(stdout);

    QObject::connect(&server, &VendorServer::SignalRequestAnswered, [&log](const VendorRequest& request) {
        log << QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz") << ' '
            << QString::fromLatin1(request.baMethod) << ' ' << request.strPath << " -> " << request.nStatus
            << " (request body " << request.baBody.size() << " bytes)\n";
        // Flushed after each request, so the log can be followed live and keeps its lines if the
        // process is killed.
        log.flush();
    });
    // The starter (./run) may end without a chance to stop the simulator; it then ends on its own.
    QTimer watch;
    if (watchedPid > 0) {
        QObject::connect(&watch, &QTimer::timeout, [watchedPid]() {
            if (processEnded(watchedPid))
                QCoreApplication::quit();
        });
        // The check runs once a second, so the simulator may outlive the watched process by about
        // that long.
        watch.start(1000);
    }
    return app.exec();
}
