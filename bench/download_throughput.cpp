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

#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "core/CDeployConfig.h"
#include "net/DownloadManager.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s <program folder> <request path> [memory]\n", argv[0]);
        return 2;
    }
    bench::UseProgramFolder(argv[1]);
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

    bench::RssProbe rss;
    QElapsedTimer timer;
    timer.start();
    manager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    manager.DownloadFile(QUrl(CDeployConfig::DataServerBaseUrl() + path), saveToFile, downloadDir);
    if (manager.isBusy())
        app.exec();
    const qint64 ms = timer.elapsed();
    rss.Stop();

    if (!errors.isEmpty()) {
        fprintf(stderr, "download failed: %s\n", qPrintable(errors.join(" | ")));
        return 1;
    }
    bench::PrintDownloadResult(saveToFile ? QFileInfo(saved).size() : -1LL, ms, rss);
    return 0;
}
