// bench_install_bench: the dataset engine's whole install flow (unpacking a password-protected
// archive into the temporary folder, then the copy worker moving every file into the product) on a
// generated data set of 20,000 files and about 300 MB, beside a baseline tool alone unpacking the same
// archive into an empty folder, in the same run:
// - the archive with the traditional ZIP encryption (made by `zip -P`) against `unzip` alone;
// - the archive with AES-256 (made by `7zz a -tzip -mem=AES256`) against `7zz x` alone (`unzip`
//   cannot open AES);
// each with the unpacking pool at its full size and limited to two threads (TREVOLAN_UNPACK_THREADS).
// Also the install that replaces every file with backup, and the reset and the backup removal of it.
//
// Every measured run is a process of its own (this program run again with --child, or the baseline
// tool), so that one case's memory never masks another's: the time is taken around the flow inside the
// child, the peak resident growth is the child's peak (VmHWM) less its size just before the flow. For
// the baseline tools the whole process's peak is given (wait4). Prints each case's median time, its
// ratio to its baseline, and the median peak growth.
//
// Usage: bench_install_bench [work folder] [repetitions]
// The work folder (default: a temporary folder) needs room for the data set about six times.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "archive/CUnpackThread.h"
#include "archive/CZipReader.h"
#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CCategory.h"
#include "model/CInstallGroupList.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

extern char** environ;

namespace {
const QString kPassword = QStringLiteral("bnqzrtw");
const QString kDataset = QStringLiteral("XP11");
const char* const kThreadsVariable = "TREVOLAN_UNPACK_THREADS";
// What the pool is limited to in the limited cases.
const char* const kLimitedThreads = "2";
const qint64 kFlowTimeoutMs = 1800000;

// Text that looks like navigation data (numbers and identifiers), so that it compresses as such.
QByteArray navText(qint64 size, quint32 seed)
{
    QByteArray text;
    text.reserve(int(size) + 64);
    quint32 x = seed * 2654435761u + 1;
    while (text.size() < size) {
        x = x * 1664525u + 1013904223u;
        text += QByteArray::number(int(x % 90) - 45) + "." + QByteArray::number(x % 1000000) + " " +
                QByteArray::number(int((x >> 8) % 180) - 90) + "." + QByteArray::number((x >> 4) % 1000000) +
                " K" + QByteArray::number(x % 9973) + " " + QByteArray::number(x % 41) + "\n";
    }
    text.truncate(int(size));
    return text;
}

QByteArray cycleFile(const QString& cycle)
{
    return ("AIRAC cycle    : " + cycle + "\r\nRevision       : 1\r\n").toLatin1();
}

// 15,000 procedure files, 4,994 files in 50 folders, 5 large earth files and the cycle file: 20,000
// files, about 300 MB.
void generateDataset(const QString& root)
{
    bench::WriteFile(root + "/cycle_info.txt", cycleFile("2402"));
    for (int i = 0; i < 15000; ++i)
        bench::WriteFile(root + QString("/CIFP/K%1.dat").arg(i, 5, 10, QChar('0')),
                         navText(8 * 1024, quint32(i)));
    for (int i = 0; i < 4994; ++i)
        bench::WriteFile(root + QString("/GNS430/navdata/d%1/f%2.dat").arg(i % 50).arg(i),
                         navText(6 * 1024, quint32(100000 + i)));
    for (int i = 0; i < 5; ++i)
        bench::WriteFile(root + QString("/earth_%1.dat").arg(i),
                         navText(30 * 1024 * 1024, quint32(900000 + i)));
}

bool run(const QString& program, const QStringList& arguments, const QString& workDir = QString())
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

qint64 median(std::vector<qint64> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How a process of one measured run ended.
struct ProcessEnd
{
    bool bOk = false;
    qint64 nMs = 0;
    // The whole process's peak resident size (VmHWM of what it runs, sampled while it runs).
    long nPeakKiB = -1;
};

// VmHWM of process `pid` in KiB; -1 when it cannot be read.
long peakOf(pid_t pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs `argv` as a process of its own with the environment changed by `environment` (a value of
// nullptr removes the variable), standard output and error to /dev/null unless `keepOutput`, and waits
// for it. Its peak resident size is sampled from /proc while it runs: the peak that wait4 reports would
// include this program's own size, which the forked process had before it ran the tool.
ProcessEnd spawn(const QStringList& argv, const QMap<QByteArray, const char*>& environment, bool keepOutput)
{
    std::vector<QByteArray> args, env;
    for (const QString& arg : argv)
        args.push_back(QFile::encodeName(arg));
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!environment.contains(variable.left(variable.indexOf('='))))
            env.push_back(variable);
    }
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        if (it.value())
            env.push_back(it.key() + "=" + it.value());
    }
    std::vector<char*> argp, envp;
    for (QByteArray& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);
    for (QByteArray& variable : env)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    ProcessEnd end;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid < 0)
        return end;
    if (pid == 0) {
        if (!keepOutput) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    pid_t ended = 0;
    // Once the tool runs (after exec), the peak belongs to it; until then /proc shows this program's.
    const QByteArray program = QFileInfo(argv.first()).fileName().toLocal8Bit().left(15);
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
        QFile comm(QString("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == program)
            end.nPeakKiB = std::max(end.nPeakKiB, peakOf(pid));
        ::usleep(2000);
    }
    if (ended != pid)
        return end;
    end.nMs = timer.elapsed();
    end.bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return end;
}

// The program folder of one child: the archive in the store, the password in deploy.ini, one product
// whose install target is "Custom Data" of a simulator folder.
struct BenchProgram
{
    // Lays the program folder and points the program at it, before the engine is made; returns the
    // simulator folder.
    static QString LayProgramFolder(const QString& appPath, const QString& archive)
    {
        QDir(appPath).removeRecursively();
        Application::st_strAppPath = appPath;
        bench::WriteFile(appPath + "/bin/deploy.ini",
                         "DatasetArchivePassword=" + kPassword.toLatin1() + "\n");
        const QString store = appPath + "/downloads/TrevolanCycle";
        QDir().mkpath(store);
        QFile::link(archive, store + "/" + kDataset + ".zip");
        bench::WriteFile(store + "/versionList.txt", "Revision: 1\n2402\n");
        const QString sim = appPath + "/sim/X-Plane 11";
        QDir().mkpath(sim + "/X-Plane.app");
        return sim;
    }

    BenchProgram(const QString& appPath, const QString& archive)
        : sim(LayProgramFolder(appPath, archive)), target(sim + "/Custom Data")
    {
        category.m_strPath = sim;
        CProduct* product = products.Add("Kestrova 737");
        product->m_strDataset = kDataset;
        product->m_pCategory = &category;
        product->AddInstallPath("$SimPath/Custom Data");
        product->m_strCycleInfoPath = "$SimPath/Custom Data";
        product->m_bUpdate = true;
        groups.Rebuild(products, false);
        engine.Init("bench");
    }

    // Runs `start` and waits for the engine's `ready` signal; the milliseconds taken, -1 when the flow
    // did not end or reported an error.
    template <typename Signal> qint64 timeFlow(Signal ready, const std::function<void()>& start)
    {
        QSignalSpy spy(&engine, ready);
        QElapsedTimer timer;
        timer.start();
        engine.ResetResult();
        engine.m_pProductList = &products;
        start();
        if (spy.count() == 0)
            spy.wait(int(kFlowTimeoutMs));
        const qint64 ms = timer.elapsed();
        if (spy.count() != 1 || engine.m_nResultErrors != 0) {
            fprintf(stderr, "%s", qPrintable(engine.m_strResult));
            return -1;
        }
        return ms;
    }

    qint64 install(bool backup)
    {
        engine.m_bCreateBackupFiles = backup;
        return timeFlow(&CDSVersion::SignalInstallReady, [this]() { engine.InstallProducts(); });
    }

    const QString sim;
    const QString target;
    CCategory category{"X-Plane 11"};
    CProductList products;
    CInstallGroupList groups;
    CDSVersion engine;
};

// Writes the child's result line "key=value ..." to `path`.
bool writeResult(const QString& path, const QStringList& values)
{
    return bench::WriteFile(path, values.join(' ').toLatin1() + "\n");
}

// The child: one install of `archive` into an empty target with its program folder `appPath`; the
// time of the flow, the part up to the copy's start, and the peak resident growth.
int childInstall(const QString& appPath, const QString& archive, const QString& resultPath)
{
    BenchProgram program(appPath, archive);
    QElapsedTimer phase;
    qint64 untilCopy = -1;
    QObject::connect(&program.engine, &CDSVersion::SignalBeginCopyThead, &program.engine,
                     [&]() { untilCopy = phase.elapsed(); });
    bench::RssProbe rss;
    phase.start();
    const qint64 ms = program.install(false);
    rss.Stop();
    if (ms < 0)
        return 1;
    return writeResult(resultPath,
                       {"ms=" + QString::number(ms), "until_copy_ms=" + QString::number(untilCopy),
                        "growth_kib=" + QString::number(rss.nPeakKiB - rss.nIdleKiB),
                        "peak_reset=" + QString::number(rss.bPeakReset ? 1 : 0),
                        "threads=" + QString::number(CUnpackThread::ThreadCount())})
               ? 0
               : 1;
}

// The child: the install that replaces every file with backup, its reset, and the backup removal of a
// second such install.
int childBackupCycle(const QString& appPath, const QString& archive, const QString& resultPath)
{
    BenchProgram program(appPath, archive);
    if (program.install(false) < 0)
        return 1;
    // The target now holds another cycle, so every file is replaced and backed up.
    bench::WriteFile(program.target + "/cycle_info.txt", cycleFile("2401"));
    const qint64 replaceAll = program.install(true);
    if (replaceAll < 0 || !QFileInfo::exists(program.target + "/CIFP/TVL_XP11_back/K00000.dat"))
        return 1;
    const qint64 reset =
        program.timeFlow(&CDSVersion::SignalResetReady, [&]() { program.engine.Reset(&program.products); });
    if (reset < 0 || QFileInfo::exists(program.target + "/CIFP/TVL_XP11_back"))
        return 1;
    if (program.install(true) < 0)
        return 1;
    const qint64 removeBackup = program.timeFlow(&CDSVersion::SignalRemoveBackupReady,
                                                 [&]() { program.engine.RemoveBackup(&program.products); });
    if (removeBackup < 0 || QFileInfo::exists(program.target + "/CIFP/TVL_XP11_back"))
        return 1;
    return writeResult(resultPath,
                       {"replace_ms=" + QString::number(replaceAll), "reset_ms=" + QString::number(reset),
                        "remove_ms=" + QString::number(removeBackup)})
               ? 0
               : 1;
}

// The values of a child's result line.
QMap<QString, qint64> readResult(const QString& path)
{
    QFile file(path);
    QMap<QString, qint64> values;
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& pair : file.readAll().trimmed().split(' ')) {
        const int at = pair.indexOf('=');
        if (at > 0)
            values.insert(QString::fromLatin1(pair.left(at)), pair.mid(at + 1).toLongLong());
    }
    return values;
}

// Milliseconds to open `archive` with `handles` readers at once, each on a thread of its own, as the
// pool's threads do; -1 when one could not be opened.
qint64 timeOpening(const QString& archive, int handles)
{
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < handles; ++i) {
        threads.emplace_back([&]() {
            CZipReader reader;
            CFileProblem problem;
            if (!reader.Open(archive, kPassword.toLatin1(), &problem))
                failed = true;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return failed ? -1 : timer.elapsed();
}

// One kind of archive with its baseline tool.
struct ArchiveKind
{
    QString strName;
    QString strArchive;
    // The baseline's command line, unpacking into the folder it is given.
    std::function<QStringList(const QString&)> baseline;
    QString strBaselineName;
};

// The figures of one install case over the repetitions.
struct InstallFigures
{
    std::vector<qint64> ms, untilCopy, growthKiB;
    int nThreads = 0;
    bool bPeakReset = true;
    int nFailed = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMessageBox::SetRecording(true);
    const QStringList arguments = app.arguments();
    // Child: --child <install|backup-cycle> <program folder> <archive> <result file>
    if (arguments.size() == 6 && arguments.at(1) == "--child") {
        if (arguments.at(2) == "install")
            return childInstall(arguments.at(3), arguments.at(4), arguments.at(5));
        return childBackupCycle(arguments.at(3), arguments.at(4), arguments.at(5));
    }

    QTemporaryDir temporary;
    const QString work = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path()).absolutePath();
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const QString master = work + "/master";
    const QString traditional = work + "/" + kDataset + ".zip";
    const QString aes = work + "/" + kDataset + "-aes256.zip";
    if (!QFileInfo::exists(traditional) || !QFileInfo::exists(aes)) {
        fprintf(stdout, "generating the data set and its archives in %s ...\n", qPrintable(work));
        fflush(stdout);
        QDir(master).removeRecursively();
        QFile::remove(traditional);
        QFile::remove(aes);
        generateDataset(master);
        if (!run("zip", {"-q", "-r", "-P", kPassword, traditional, "."}, master)) {
            fprintf(stderr, "zip failed\n");
            return 1;
        }
        if (!run("7zz", {"a", "-tzip", "-mem=AES256", "-p" + kPassword, "-bso0", "-bsp0", aes, "."},
                 master)) {
            fprintf(stderr, "7zz failed\n");
            QFile::remove(aes);
            return 1;
        }
    }

    const QList<ArchiveKind> kinds = {
        {"traditional", traditional,
         [&](const QString& out) {
             return QStringList{"unzip", "-q", "-o", "-P", kPassword, traditional, "-d", out};
         },
         "unzip"},
        {"AES-256", aes,
         [&](const QString& out) {
             return QStringList{"7zz", "x", "-y", "-bso0", "-bsp0", "-p" + kPassword, "-o" + out, aes};
         },
         "7zz x"},
    };
    const QMap<QByteArray, const char*> fullPool = {{kThreadsVariable, nullptr}};
    const QMap<QByteArray, const char*> limitedPool = {{kThreadsVariable, kLimitedThreads}};
    const QString self = QCoreApplication::applicationFilePath();
    const QString resultPath = work + "/child-result.txt";
    const QString appPath = work + "/app";
    const QString unpackOnly = work + "/baseline-only";

    QMap<QString, std::vector<qint64>> baselineMs, baselinePeakKiB;
    QMap<QString, InstallFigures> installs;
    std::vector<qint64> replaceAll, reset, removeBackup;
    auto runInstall = [&](const ArchiveKind& kind, const QString& caseName,
                          const QMap<QByteArray, const char*>& environment) {
        InstallFigures& figures = installs[caseName];
        QFile::remove(resultPath);
        const ProcessEnd end =
            spawn({self, "--child", "install", appPath, kind.strArchive, resultPath}, environment, true);
        const QMap<QString, qint64> values = readResult(resultPath);
        if (!end.bOk || values.isEmpty()) {
            ++figures.nFailed;
            return;
        }
        figures.ms.push_back(values.value("ms"));
        figures.untilCopy.push_back(values.value("until_copy_ms"));
        figures.growthKiB.push_back(values.value("growth_kib"));
        figures.nThreads = int(values.value("threads"));
        figures.bPeakReset = figures.bPeakReset && values.value("peak_reset") == 1;
    };

    for (int r = 0; r < repetitions; ++r) {
        for (const ArchiveKind& kind : kinds) {
            QDir(unpackOnly).removeRecursively();
            QDir().mkpath(unpackOnly);
            const ProcessEnd end = spawn(kind.baseline(unpackOnly), {}, false);
            QDir(unpackOnly).removeRecursively();
            if (!end.bOk)
                fprintf(stderr, "%s alone failed\n", qPrintable(kind.strBaselineName));
            baselineMs[kind.strName].push_back(end.nMs);
            baselinePeakKiB[kind.strName].push_back(end.nPeakKiB);
            runInstall(kind, kind.strName + " full", fullPool);
            runInstall(kind, kind.strName + " limited", limitedPool);
        }
        QFile::remove(resultPath);
        if (!spawn({self, "--child", "backup-cycle", appPath, traditional, resultPath}, fullPool, true).bOk) {
            fprintf(stderr, "the install with backup, its reset or its backup removal failed\n");
            return 1;
        }
        const QMap<QString, qint64> values = readResult(resultPath);
        replaceAll.push_back(values.value("replace_ms"));
        reset.push_back(values.value("reset_ms"));
        removeBackup.push_back(values.value("remove_ms"));
    }
    QDir(appPath).removeRecursively();

    fprintf(stdout,
            "20,000 files, about 300 MB; %d repetitions, medians; each run a process of its own; the machine "
            "has %d threads\n",
            repetitions, QThread::idealThreadCount());
    for (const ArchiveKind& kind : kinds) {
        const double base = double(std::max<qint64>(1, median(baselineMs[kind.strName])));
        fprintf(stdout, "-- %s encryption\n", qPrintable(kind.strName));
        fprintf(stdout, "%-52s %7lld ms                 peak %6lld KiB (whole process)\n",
                qPrintable("baseline: " + kind.strBaselineName + " alone into an empty folder"),
                static_cast<long long>(median(baselineMs[kind.strName])),
                static_cast<long long>(median(baselinePeakKiB[kind.strName])));
        for (const char* pool : {"full", "limited"}) {
            const InstallFigures& figures = installs[kind.strName + " " + pool];
            const int threads = QByteArray(pool) == "full" ? std::max(1, QThread::idealThreadCount())
                                                           : QByteArray(kLimitedThreads).toInt();
            const QString name = QString("install flow, empty target, %1 thread%2 (pool %3)")
                                     .arg(figures.nThreads > 0 ? figures.nThreads : threads)
                                     .arg(threads == 1 ? "" : "s")
                                     .arg(pool);
            if (figures.ms.empty()) {
                fprintf(stdout, "%-52s failed (%d of %d runs): the install cannot open this archive\n",
                        qPrintable(name), figures.nFailed, repetitions);
                continue;
            }
            const char* goal = QByteArray(pool) == "full" ? "(goal <= 0.50x)" : "(goal <= 1.00x)";
            fprintf(stdout,
                    "%-52s %7lld ms  %5.2fx %-7s  growth %6lld KiB%s  %s (until the copy starts %lld ms)\n",
                    qPrintable(name), static_cast<long long>(median(figures.ms)),
                    double(median(figures.ms)) / base, qPrintable(kind.strBaselineName),
                    static_cast<long long>(median(figures.growthKiB)),
                    figures.bPeakReset ? "" : " (peak not reset)", goal,
                    static_cast<long long>(median(figures.untilCopy)));
            if (figures.nFailed > 0)
                fprintf(stdout, "  (%d of %d runs failed)\n", figures.nFailed, repetitions);
        }
    }
    const double base = double(std::max<qint64>(1, median(baselineMs["traditional"])));
    const double installBase = double(std::max<qint64>(1, median(replaceAll)));
    auto report = [&](const char* name, const std::vector<qint64>& values, const char* goal) {
        fprintf(stdout, "%-52s %7lld ms  %5.2fx unzip    %5.2fx install  %s\n", name,
                static_cast<long long>(median(values)), double(median(values)) / base,
                double(median(values)) / installBase, goal);
    };
    fprintf(stdout, "-- traditional encryption, full pool, with backup\n");
    report("install flow replacing every file, with backup", replaceAll, "(goal <= 1.30x unzip)");
    report("reset of that install", reset, "(goal well under the install)");
    report("remove backup of that install", removeBackup, "(goal well under the install)");
    fprintf(stdout, "goal: peak resident growth of an install under 65536 KiB\n");
    // What a handle on the whole archive costs (it reads the whole entry list): the install's check of
    // the entries opens one; a pool thread opens one only where the entries cannot be shown to the
    // library one at a time.
    const int pool = std::max(1, QThread::idealThreadCount());
    fprintf(stdout, "opening the whole archive: one handle %lld ms, %d at once %lld ms\n",
            static_cast<long long>(timeOpening(traditional, 1)), pool,
            static_cast<long long>(timeOpening(traditional, pool)));
    return 0;
}
