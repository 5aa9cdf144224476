// bench_properties_bench: a generated catalogue of N X-Plane products (100,000 by default) is read
// by the data model, then a properties file with a record for each of them (name, update, data set,
// product path, category; in reverse order, so that no record finds its product where the last one
// was) and 1,000 records of products the catalogue does not have. Only the reading of the properties
// file is timed. The baseline is one plain QXmlStreamReader pass over the same file. Prints the
// median time of each and the ratio on standard output.
//
// Usage: bench_properties_bench [repetitions] [products]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "core/CMessageBox.h"
#include "model/CDataModel.h"

namespace {
const int kUnknownProducts = 1000;

QString productName(int i)
{
    return QString("Aircraft Product %1").arg(i, 6, 10, QChar('0'));
}

QByteArray generateCatalogue(int products)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    bench::BeginCatalogue(xml, {"X-Plane 10", "X-Plane 11"}, "DS", 40);
    xml.writeStartElement("products");
    for (int i = 0; i < products; ++i) {
        xml.writeTextElement("name", productName(i));
        xml.writeTextElement("dataset", bench::DatasetName("DS", i % 40));
        xml.writeTextElement("install_path", "$SimPath/Custom Data");
        xml.writeTextElement("category", "X-Plane 11");
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray generateProperties(int products)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("data");
    bench::WriteQuietApp(xml);
    xml.writeStartElement("products");
    for (int i = products + kUnknownProducts - 1; i >= 0; --i) {
        xml.writeTextElement("name", productName(i));
        xml.writeTextElement("update", i % 3 ? "true" : "false");
        xml.writeTextElement("dataset", bench::DatasetName("DS", i % 40));
        xml.writeTextElement("product_path", QString("/Users/Shared/Sims/Aircraft %1").arg(i));
        xml.writeTextElement("category", "X-Plane 11");
    }
    xml.writeEndElement();
    xml.writeStartElement("kvnav_account");
    xml.writeTextElement("Email", "pilot@example.org");
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// One read of the properties file onto a freshly read catalogue; the time of the properties read
// alone, or -1 when a file could not be read. `selected` receives the products selected afterwards.
double timedPropertiesRead(int* selected)
{
    CDataModel model;
    if (!model.InitBase())
        return -1;
    QElapsedTimer timer;
    timer.start();
    const bool read = model.InitProp();
    const double ms = timer.nsecsElapsed() / 1e6;
    *selected = model.m_ProductList.GetUpdateListCount();
    return read ? ms : -1;
}
} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int products = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    CMessageBox::SetRecording(true);

    QTemporaryDir dir;
    if (!bench::UseTemporaryProgramFolder(dir))
        return 1;
    const QString properties = Application::st_strAppPath + "/bin/prop_ini.xml";
    const QByteArray propertiesBytes = generateProperties(products);
    if (!bench::WriteFile(Application::st_strAppPath + "/bin/base_ini.xml", generateCatalogue(products)) ||
        !bench::WriteFile(properties, propertiesBytes)) {
        fprintf(stderr, "cannot write the files into %s\n", qPrintable(Application::st_strAppPath));
        return 1;
    }

    std::vector<double> baseline;
    std::vector<double> reads;
    qint64 elements = 0;
    int selected = 0;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        elements = bench::PlainReaderPass(properties);
        baseline.push_back(timer.nsecsElapsed() / 1e6);
        reads.push_back(timedPropertiesRead(&selected));
    }
    const int expectedSelected = products - (products + 2) / 3;
    if (elements < 0 || *std::min_element(reads.begin(), reads.end()) < 0 || selected != expectedSelected) {
        fprintf(stderr, "the files were not read (elements %lld, selected %d of %d)\n", elements, selected,
                expectedSelected);
        return 1;
    }

    const double base = bench::Median(baseline);
    const double read = bench::Median(reads);
    printf("properties file: %d + %d unknown product records, %lld elements, %d KiB, median of %d\n",
           products, kUnknownProducts, elements, int(propertiesBytes.size() / 1024), repetitions);
    printf("plain QXmlStreamReader pass     %9.2f ms  (baseline)\n", base);
    printf("properties read onto catalogue  %9.2f ms  ratio %.1f  worst %.2f ms\n", read, read / base,
           *std::max_element(reads.begin(), reads.end()));
    return 0;
}
