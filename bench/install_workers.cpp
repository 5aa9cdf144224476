// bench_install_workers: moves a generated data set (20,000 files, about 300 MB, laid out like an
// X-Plane data set) with the file workers, beside a baseline that renames the same files one by
// one into an empty folder tree (what `mv` of each file costs), and prints each case's median time
// and its ratio to the baseline on standard output.
//
// Usage: bench_install_workers [work folder] [repetitions]
// The work folder (default: a temporary folder) must have room for the data set once; every other
// copy is made of hard links.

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
#include <vector>

#include "core/Application.h"
#include "engine/FileCopyThread.h"
#include "engine/FileRemoveBackupThread.h"
#include "engine/FileResetThread.h"
#include "model/CInstallPath.h"
#include "model/CProduct.h"

namespace {
bool writeFile(const QString& path, qint64 size, char fill)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(int(size), fill)) == size;
}

// 15,000 procedure files, 4,990 files in 50 folders, 5 large earth files, the cycle file.
void generateDataset(const QString& root)
{
    QFile cycle(root + "/cycle_info.txt");
    QDir().mkpath(root);
    cycle.open(QIODevice::WriteOnly);
    cycle.write("AIRAC cycle    : 2402\r\nRevision       : 1\r\n");
    cycle.close();
    for (int i = 0; i < 15000; ++i)
        writeFile(root + QString("/CIFP/K%1.dat").arg(i, 5, 10, QChar('0')), 8 * 1024, 'c');
    for (int i = 0; i < 4990; ++i)
        writeFile(root + QString("/GNS430/navdata/d%1/f%2.dat").arg(i % 50).arg(i), 6 * 1024, 'g');
    for (int i = 0; i < 5; ++i)
        writeFile(root + QString("/earth_%1.dat").arg(i), 30 * 1024 * 1024, 'e');
}

// A hard-link copy: the same files without copying their data.
bool linkCopy(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    return QProcess::execute("cp", {"-al", from, to}) == 0;
}

// The baseline: one rename per file into a fresh tree, folders made as met.
void renameTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData());
    }
}

template <typename Worker> qint64 timeRun(Worker& worker)
{
    QObject receiver;
    quint64 reports = 0;
    QElapsedTimer timer;
    timer.start();
    // Progress reaches the GUI thread queued, as in the engine.
    if constexpr (std::is_same_v<Worker, FileCopyThread>)
        QObject::connect(
            &worker, &FileCopyThread::SignalFileWritten, &receiver, [&](quint64) { ++reports; },
            Qt::QueuedConnection);
    QSignalSpy spy(&worker, &Worker::SignalFinished);
    worker.start();
    if (spy.count() == 0)
        spy.wait(600000);
    worker.wait();
    QCoreApplication::processEvents();
    return timer.elapsed();
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    Application::st_strAppPath = work + "/app";
    QDir().mkpath(Application::st_strAppPath);

    const QString master = work + "/master";
    const QString src = work + "/downloads/temp";
    fprintf(stdout, "generating the data set in %s ...\n", qPrintable(master));
    fflush(stdout);
    if (!QFileInfo::exists(master + "/cycle_info.txt"))
        generateDataset(master);
    QDir().mkpath(work + "/downloads");

    FileCopyThread copier;
    FileResetThread resetter;
    FileRemoveBackupThread remover;
    std::vector<qint64> baseline, plain, withBackup, replaceAll, reset, removeBackup;

    for (int r = 0; r < repetitions; ++r) {
        const QString empty = work + "/empty";
        const QString full = work + "/full";

        linkCopy(master, src);
        QDir(empty).removeRecursively();
        QElapsedTimer timer;
        timer.start();
        renameTree(src, empty);
        baseline.push_back(timer.elapsed());

        auto installInto = [&](const QString& target, bool backup) {
            CProduct product("Kestrova 737");
            product.m_strDataset = "XP11";
            product.m_strCycleInfoPath = target;
            CInstallPath path;
            path.m_strRealPath = target;
            product.m_InstallPaths = {path};
            linkCopy(master, src);
            copier.Init(&product, src, backup);
            const qint64 ms = timeRun(copier);
            if (!copier.Succeeded())
                fprintf(stderr, "install into %s failed\n", qPrintable(target));
            return ms;
        };

        QDir(empty).removeRecursively();
        plain.push_back(installInto(empty, false));
        QDir(empty).removeRecursively();
        withBackup.push_back(installInto(empty, true));

        linkCopy(master, full);
        replaceAll.push_back(installInto(full, true));

        CProduct product("Kestrova 737");
        product.m_strDataset = "XP11";
        CInstallPath path;
        path.m_strRealPath = full;
        product.m_InstallPaths = {path};
        resetter.Init(&product);
        reset.push_back(timeRun(resetter));

        installInto(full, true);
        remover.Init(&product);
        removeBackup.push_back(timeRun(remover));
    }

    const double base = double(std::max<qint64>(1, median(baseline)));
    auto report = [&](const char* name, const std::vector<qint64>& values) {
        fprintf(stdout, "%-44s %7lld ms  %5.2fx\n", name, static_cast<long long>(median(values)),
                double(median(values)) / base);
    };
    fprintf(stdout, "20,000 files, %d repetitions, medians; ratio to the rename baseline\n", repetitions);
    report("baseline: rename each file into an empty tree", baseline);
    report("install into an empty target, no backup", plain);
    report("install into an empty target, backup on", withBackup);
    report("install replacing every file, with backup", replaceAll);
    report("reset of that install", reset);
    report("remove backup of that install", removeBackup);
    return 0;
}
