// bench_install_bench: the dataset engine's whole install flow (unzip of a password-protected archive
// into the temporary folder, then the copy worker moving every file into the product) on a generated
// data set of 20,000 files and about 300 MB, beside `unzip` alone unpacking the same archive into an
// empty folder, in the same run. Also the install that replaces every file with backup, and the reset
// and the backup removal of it. Prints each case's median time and its ratio to the baseline.
//
// Usage: bench_install_bench [work folder] [repetitions]
// The work folder (default: a temporary folder) needs room for the data set about four times.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "engine/CDSVersion.h"
#include "model/CCategory.h"
#include "model/CInstallGroupList.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

namespace {
const QString kPassword = QStringLiteral("bnqzrtw");
const QString kDataset = QStringLiteral("XP11");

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

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray cycleFile(const QString& cycle)
{
    return ("AIRAC cycle    : " + cycle + "\r\nRevision       : 1\r\n").toLatin1();
}

// 15,000 procedure files, 4,994 files in 50 folders, 5 large earth files and the cycle file: 20,000
// files, about 300 MB.
void generateDataset(const QString& root)
{
    writeFile(root + "/cycle_info.txt", cycleFile("2402"));
    for (int i = 0; i < 15000; ++i)
        writeFile(root + QString("/CIFP/K%1.dat").arg(i, 5, 10, QChar('0')), navText(8 * 1024, quint32(i)));
    for (int i = 0; i < 4994; ++i)
        writeFile(root + QString("/GNS430/navdata/d%1/f%2.dat").arg(i % 50).arg(i),
                  navText(6 * 1024, quint32(100000 + i)));
    for (int i = 0; i < 5; ++i)
        writeFile(root + QString("/earth_%1.dat").arg(i), navText(30 * 1024 * 1024, quint32(900000 + i)));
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
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `start` and waits for the engine's `ready` signal; returns the milliseconds taken.
template <typename Signal>
qint64 timeFlow(CDSVersion& engine, Signal ready, const std::function<void()>& start)
{
    QSignalSpy spy(&engine, ready);
    QElapsedTimer timer;
    timer.start();
    start();
    if (spy.count() == 0)
        spy.wait(1800000);
    const qint64 ms = timer.elapsed();
    if (spy.count() != 1)
        fprintf(stderr, "a flow did not end\n");
    return ms;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path()).absolutePath();
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    CMessageBox::SetRecording(true);

    const QString master = work + "/master";
    const QString archive = work + "/" + kDataset + ".zip";
    if (!QFileInfo::exists(archive)) {
        fprintf(stdout, "generating the data set and its archive in %s ...\n", qPrintable(work));
        fflush(stdout);
        QDir(master).removeRecursively();
        generateDataset(master);
        if (!run("zip", {"-q", "-r", "-P", kPassword, archive, "."}, master)) {
            fprintf(stderr, "zip failed\n");
            return 1;
        }
    }

    // The program folder: the archive in the store, the password in deploy.ini, one product.
    const QString appPath = work + "/app";
    QDir(appPath).removeRecursively();
    Application::st_strAppPath = appPath;
    writeFile(appPath + "/bin/deploy.ini", "DatasetArchivePassword=" + kPassword.toLatin1() + "\n");
    const QString store = appPath + "/downloads/TrevolanCycle";
    QDir().mkpath(store);
    QFile::link(archive, store + "/" + kDataset + ".zip");
    writeFile(store + "/versionList.txt", "Revision: 1\n2402\n");
    const QString sim = appPath + "/sim/X-Plane 11";
    QDir().mkpath(sim + "/X-Plane.app");
    const QString target = sim + "/Custom Data";

    CCategory category("X-Plane 11");
    category.m_strPath = sim;
    CProductList products;
    CProduct* product = products.Add("Kestrova 737");
    product->m_strDataset = kDataset;
    product->m_pCategory = &category;
    product->AddInstallPath("$SimPath/Custom Data");
    product->m_strCycleInfoPath = "$SimPath/Custom Data";
    product->m_bUpdate = true;
    CInstallGroupList groups;
    groups.Rebuild(products, false);

    CDSVersion engine;
    engine.Init("bench");
    // Where an install's time goes: up to the copy's start (unpacking and the size walk), and after.
    QElapsedTimer phase;
    std::vector<qint64> untilCopy, copy;
    QObject::connect(&engine, &CDSVersion::SignalBeginCopyThead, &engine,
                     [&]() { untilCopy.push_back(phase.elapsed()); });
    auto install = [&](bool backup) {
        engine.m_bCreateBackupFiles = backup;
        phase.start();
        const qint64 ms = timeFlow(engine, &CDSVersion::SignalInstallReady, [&]() {
            engine.ResetResult();
            engine.m_pProductList = &products;
            engine.InstallProducts();
        });
        copy.push_back(ms - untilCopy.back());
        return ms;
    };
    auto failed = [&]() {
        if (engine.m_nResultErrors == 0)
            return false;
        fprintf(stderr, "%s", qPrintable(engine.m_strResult));
        return true;
    };

    std::vector<qint64> baseline, plain, replaceAll, reset, removeBackup;
    const QString unzipOnly = work + "/unzip-only";
    auto unzipAlone = [&]() {
        QDir(unzipOnly).removeRecursively();
        QDir().mkpath(unzipOnly);
        QElapsedTimer timer;
        timer.start();
        if (!run("unzip", {"-o", "-P", kPassword, archive, "-d", unzipOnly}))
            fprintf(stderr, "unzip alone failed\n");
        baseline.push_back(timer.elapsed());
        QDir(unzipOnly).removeRecursively();
    };

    for (int r = 0; r < repetitions; ++r) {
        unzipAlone();
        QDir(target).removeRecursively();
        plain.push_back(install(false));
        if (failed())
            return 1;

        // The target now holds another cycle, so every file is replaced and backed up.
        unzipAlone();
        writeFile(target + "/cycle_info.txt", cycleFile("2401"));
        replaceAll.push_back(install(true));
        if (failed() || !QFileInfo::exists(target + "/CIFP/TVL_XP11_back/K00000.dat"))
            return 1;

        reset.push_back(timeFlow(engine, &CDSVersion::SignalResetReady, [&]() {
            engine.ResetResult();
            engine.Reset(&products);
        }));
        if (failed() || QFileInfo::exists(target + "/CIFP/TVL_XP11_back"))
            return 1;

        install(true);
        removeBackup.push_back(timeFlow(engine, &CDSVersion::SignalRemoveBackupReady, [&]() {
            engine.ResetResult();
            engine.RemoveBackup(&products);
        }));
        if (failed() || QFileInfo::exists(target + "/CIFP/TVL_XP11_back"))
            return 1;
    }

    const double base = double(std::max<qint64>(1, median(baseline)));
    const double installBase = double(std::max<qint64>(1, median(replaceAll)));
    auto report = [&](const char* name, const std::vector<qint64>& values, const char* goal) {
        fprintf(stdout, "%-50s %7lld ms  %5.2fx unzip  %5.2fx install  %s\n", name,
                static_cast<long long>(median(values)), double(median(values)) / base,
                double(median(values)) / installBase, goal);
    };
    fprintf(stdout,
            "20,000 files, about 300 MB; %d repetitions, medians; ratios to unzip alone and to the "
            "install with backup\n",
            repetitions);
    report("baseline: unzip alone into an empty folder", baseline, "");
    report("  (any install: unpacking and size walk)", untilCopy, "");
    report("  (any install: moving the files, cleaning up)", copy, "");
    report("install flow, empty target, no backup", plain, "(goal <= 1.15x unzip)");
    report("install flow replacing every file, with backup", replaceAll, "(goal <= 1.30x unzip)");
    report("reset of that install", reset, "(goal well under the install)");
    report("remove backup of that install", removeBackup, "(goal well under the install)");
    return 0;
}
