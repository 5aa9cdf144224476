// bench_dsversion_download: the dataset engine's whole download run for one product, as the dataset
// update dialog starts it: the search (version list), then the run that fetches the product's data set
// archive into the local store, from the data server named in <program folder>/bin/deploy.ini.
// Reports on standard error:
//   bytes=<archive size in the store> ms=<wall time of the run> idle_rss_kib=<before> peak_rss_kib=<peak>
// Standard output carries the download manager's progress printing; the runner discards it.
//
// Usage: bench_dsversion_download <program folder> <data set>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s <program folder> <data set>\n", argv[0]);
        return 2;
    }
    bench::UseProgramFolder(argv[1]);
    const QString dataset = QString::fromLocal8Bit(argv[2]);

    CProductList products;
    CProduct* product = products.Add("Bench product");
    product->m_strDataset = dataset;
    product->m_bUpdate = true;

    CDSVersion engine;
    engine.Init("bench");
    engine.m_pProductList = &products;
    QObject::connect(&engine, &CDSVersion::SignalCheckHighVersionFinished, &app, &QCoreApplication::quit);
    engine.SearchForNewVersion(true);
    app.exec();
    if (!engine.NewDSVersionAvailable()) {
        fprintf(stderr, "no version read from the server\n");
        return 1;
    }

    bool failed = false;
    QObject::connect(&engine, &CDSVersion::SignalDownloadDataSetReady, &app, &QCoreApplication::quit);
    QObject::connect(&engine, &CDSVersion::SignalDownloadDataSetError, &app, [&] {
        failed = true;
        QCoreApplication::quit();
    });
    bench::RssProbe rss;
    QElapsedTimer timer;
    timer.start();
    engine.DownloadNewDSVersion();
    app.exec();
    const qint64 ms = timer.elapsed();
    rss.Stop();

    if (failed || engine.m_nResultErrors > 0) {
        fprintf(stderr, "download failed: %s\n", qPrintable(engine.m_strResult));
        return 1;
    }
    const qint64 bytes = QFileInfo(engine.m_strDatasetDir + "/" + dataset + ".zip").size();
    bench::PrintDownloadResult(bytes, ms, rss);
    return 0;
}
