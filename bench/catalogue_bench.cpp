// bench_catalogue_bench: a generated catalogue of 1,000 X-Plane products (plus 100 of other simulators,
// which the reader drops) is read by the data model, every product folder is resolved as the rows do,
// and the install groups are built, with and without the group report in the log. The baseline is one
// plain QXmlStreamReader pass over the same file. Prints each case's median time and its ratio to the
// baseline on standard output.
//
// Usage: bench_catalogue_bench [repetitions]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "core/CMessageBox.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"

namespace {
const int kXPlaneProducts = 1000;
const int kOtherProducts = 100;

// Products spread over 40 data sets and 200 aircraft folders (200 groups); every tenth has a second
// install path with a sub-path and a remove_file; every fiftieth is a route planner.
QByteArray generateCatalogue()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    bench::BeginCatalogue(xml, {"X-Plane 10", "X-Plane 11", "Prepar3D v4", "FSX"}, "DS", 40);
    xml.writeStartElement("products");
    for (int i = 0; i < kXPlaneProducts + kOtherProducts; ++i) {
        const bool other = i >= kXPlaneProducts;
        const QString folder = QString("$SimPath/Aircraft/Vendor %1/navdata").arg(i % 200, 3, 10, QChar('0'));
        // Names in reverse so the sort has work to do.
        xml.writeTextElement("name", QString("%1 Product %2")
                                         .arg(i % 50 == 0 ? "Routvane" : "Aircraft")
                                         .arg(kXPlaneProducts + kOtherProducts - i, 5, 10, QChar('0')));
        xml.writeTextElement("dataset", bench::DatasetName("DS", i % 40));
        if (i % 50 == 0) {
            xml.writeTextElement("product_path", QString("/Users/Shared/Planner %1").arg(i));
            xml.writeTextElement("install_path", "$ProductPath");
            xml.writeTextElement("cycle_info_path", "$ProductPath");
        } else {
            xml.writeTextElement("product_path", folder);
            xml.writeTextElement("install_path", folder + ":/navdata");
            if (i % 10 == 1) {
                xml.writeTextElement("install_path", folder + "\\procedures:\\procedures");
                xml.writeTextElement("remove_file", folder + "/cache.bin");
            }
            xml.writeTextElement("cycle_info_path", folder);
        }
        xml.writeTextElement("category",
                             other ? (i % 2 ? "FSX" : "Prepar3D v4") : (i % 3 ? "X-Plane 11" : "X-Plane 10"));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Read, resolve and group as the program does from start until the main window is shown.
int readResolveGroup(const QString& sims, bool bLog)
{
    CDataModel model;
    if (!model.InitBase())
        return -1;
    model.InitProductParentCategory();
    model.GetCategoryByName("X-Plane 10")->m_strPath = sims + "/X-Plane 10";
    model.GetCategoryByName("X-Plane 11")->m_strPath = sims + "/X-Plane 11";
    for (int i = 0; i < model.GetProductListSize(); ++i) {
        CProduct* product = model.GetProductByIndex(i);
        product->InitNewProdPath(product->m_strProductPath);
        product->InitRealCycleInfoPath();
    }
    model.InitProdUpdateListForUpdateOrReset(bLog);
    return model.m_InstallGroupList.GetSize();
}

double medianMs(int repetitions, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bench::Median(times);
}
} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    CMessageBox::SetRecording(true);

    QTemporaryDir dir;
    if (!bench::UseTemporaryProgramFolder(dir))
        return 1;
    const QString catalogue = Application::st_strAppPath + "/bin/base_ini.xml";
    const QString sims = dir.path() + "/Sims";
    QDir().mkpath(Application::st_strAppPath + "/bin");
    QDir().mkpath(sims + "/X-Plane 10/X-Plane.app");
    QDir().mkpath(sims + "/X-Plane 11/X-Plane.app");
    QFile file(catalogue);
    const QByteArray bytes = generateCatalogue();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(catalogue));
        return 1;
    }
    file.close();

    int groups = 0;
    qint64 elements = 0;
    const double baseline = medianMs(repetitions, [&] { elements = bench::PlainReaderPass(catalogue); });
    const double quiet = medianMs(repetitions, [&] { groups = readResolveGroup(sims, false); });
    const double logged = medianMs(repetitions, [&] {
        QDir(Application::st_strAppPath + "/log").removeRecursively();
        readResolveGroup(sims, true);
    });
    if (elements < 0 || groups <= 0) {
        fprintf(stderr, "the catalogue was not read (elements %lld, groups %d)\n", elements, groups);
        return 1;
    }

    printf("catalogue: %d X-Plane + %d other products, %lld elements, %d KiB, %d groups, median of %d\n",
           kXPlaneProducts, kOtherProducts, elements, int(bytes.size() / 1024), groups, repetitions);
    printf("plain QXmlStreamReader pass     %8.2f ms  (baseline)\n", baseline);
    printf("read + resolve + group          %8.2f ms  ratio %.1f\n", quiet, quiet / baseline);
    printf("read + resolve + group + report %8.2f ms  ratio %.1f\n", logged, logged / baseline);
    return 0;
}
