// bench_download_throughput: downloads one file with DownloadManager, as the dataset engine does,
// from the data server named in <program folder>/bin/deploy.ini, and reports on standard error:
//   bytes=<n> ms=<wall time> idle_rss_kib=<before> peak_rss_kib=<peak during the download>
// Standard output carries the manager's own progress printing; the runner discards it.
//
// Usage: bench_download_throughput <program folder> <request path> [memory]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

#include "Application.h"
#include "CDeployConfig.h"
#include "DownloadManager.h"

namespace {
// A "Vm...:" value of /proc/self/status in KiB; -1 when it cannot be read.
long statusKiB(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Lets the kernel start the peak resident size afresh at the current size (Linux 4.0 and later).
bool resetPeakRss()
{
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s <program folder> <request path> [memory]\n", argv[0]);
        return 2;
    }
    Application::st_strAppPath = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString path = QString::fromLocal8Bit(argv[2]);
    const bool saveToFile = !(argc > 3 && qstrcmp(argv[3], "memory") == 0);
    const QString downloadDir = Application::st_strAppPath + "/downloads";
    QDir().mkpath(downloadDir);

    DownloadManager manager;
    QStringList errors;
    QString saved;
    QObject::connect(&manager, &DownloadManager::SignalFinished, &app,
                     [&](QString, QString dwnFileName, QStringList errList, QByteArray) {
                         saved = dwnFileName;
                         errors = errList;
                         QCoreApplication::quit();
                     });

    const long idleRss = statusKiB("VmRSS:");
    const bool peakReset = resetPeakRss();
    QElapsedTimer timer;
    timer.start();
    manager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    manager.DownloadFile(QUrl(CDeployConfig::DataServerBaseUrl() + path), saveToFile, downloadDir);
    if (manager.isBusy())
        app.exec();
    const qint64 ms = timer.elapsed();
    const long peakRss = statusKiB("VmHWM:");

    if (!errors.isEmpty()) {
        fprintf(stderr, "download failed: %s\n", qPrintable(errors.join(" | ")));
        return 1;
    }
    fprintf(stderr, "bytes=%lld ms=%lld idle_rss_kib=%ld peak_rss_kib=%ld peak_reset=%d\n",
            saveToFile ? QFileInfo(saved).size() : -1LL, ms, idleRss, peakRss, peakReset ? 1 : 0);
    return 0;
}
