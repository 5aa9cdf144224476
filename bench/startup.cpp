// bench_startup: the time from process start to the main window shown, for the shipped catalogue and a
// generated catalogue of 1,000 products, each beside an empty catalogue (no products) as the baseline.
// Every run is a fresh process of this program ("--run <program folder>"), which builds the
// application object and the main window, shows it, lets the first events run, prints how long that
// took inside the process, and exits at once. The parent measures from starting the process to that
// line. Prints each case's medians and the ratios to the empty catalogue.
//
// Usage: bench_startup [repetitions]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include "bench/BenchSupport.h"
#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CXPlaneInstallList.h"
#include "ui/TrevolanMainWindow.h"

namespace {
const int kGeneratedProducts = 1000;

QByteArray cycleFile(int cycle, int revision)
{
    return QStringLiteral("AIRAC cycle    : %1\r\nRevision       : %2\r\n")
        .arg(cycle)
        .arg(revision)
        .toLatin1();
}

// The user's properties: no automatic checks, both X-Plane folders set to the laid simulators.
QByteArray properties(const QString& root)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement("data");
    bench::WriteQuietApp(xml);
    xml.writeStartElement("categories");
    for (const char* name : {"X-Plane 10", "X-Plane 11"}) {
        xml.writeTextElement("name", name);
        xml.writeTextElement("path", root + "/sim/" + name);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

void laySimulators(const QString& root)
{
    for (const char* name : {"X-Plane 10", "X-Plane 11"}) {
        const QString sim = root + "/sim/" + name;
        QDir().mkpath(sim + "/X-Plane.app");
        bench::WriteFile(sim + "/Custom Data/cycle_info.txt", cycleFile(2402, 1));
    }
}

// A catalogue with the seven categories, 20 data sets and `products` aircraft products spread over
// both X-Plane versions, each with its own folder.
QByteArray generatedCatalogue(int products)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    bench::BeginCatalogue(
        xml, {"X-Plane 10", "X-Plane 11", "Prepar3D v2", "Prepar3D v3", "Prepar3D v4", "FSX", "FS2004"},
        "DS_", 20);
    xml.writeStartElement("products");
    for (int i = 0; i < products; ++i) {
        const QString folder = QStringLiteral("$SimPath/Aircraft/Plane %1").arg(i, 4, 10, QChar('0'));
        xml.writeTextElement("name", QStringLiteral("Product %1").arg(i, 4, 10, QChar('0')));
        xml.writeTextElement("dataset", bench::DatasetName("DS_", i % 20));
        xml.writeTextElement("product_path", folder);
        xml.writeTextElement("install_path", folder + "/nav");
        xml.writeTextElement("cycle_info_path", folder + "/nav");
        xml.writeTextElement("category", i % 4 == 0 ? "X-Plane 10" : "X-Plane 11");
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Half the generated products are installed (a cycle file), a quarter also have a backup.
void layGeneratedProducts(const QString& root, int products)
{
    for (int i = 0; i < products; ++i) {
        const QString sim = root + "/sim/" + (i % 4 == 0 ? "X-Plane 10" : "X-Plane 11");
        const QString nav = sim + QStringLiteral("/Aircraft/Plane %1/nav").arg(i, 4, 10, QChar('0'));
        QDir().mkpath(nav);
        if (i % 2 == 0)
            bench::WriteFile(nav + "/cycle_info.txt", cycleFile(2401, 1));
        if (i % 4 == 0)
            bench::WriteFile(nav + "/TVL_" + bench::DatasetName("DS_", i % 20) + "_back/cycle_info.txt",
                             cycleFile(2313, 2));
    }
}

bool prepare(const QString& root, const QByteArray& catalogue, int generated)
{
    laySimulators(root);
    if (generated > 0)
        layGeneratedProducts(root, generated);
    QDir().mkpath(root + "/log");
    return bench::WriteFile(root + "/bin/base_ini.xml", catalogue) &&
           bench::WriteFile(root + "/bin/prop_ini.xml", properties(root));
}

// One program start: everything the program does before its window is on the screen.
int runOnce(int argc, char** argv, const QString& programDir)
{
    QElapsedTimer clock;
    clock.start();
    RegisterTrevolanResources();
    Application app(argc, argv);
    Application::setStyle("Fusion");
    Application::loadTranslations(QString(":/lang"));
    Application::st_strAppPath = programDir;
    // X-Plane's install lists come from the bench's own home, not the machine's.
    qputenv(CXPlaneInstallList::kHomeVariable, (programDir + "/home").toUtf8());
    CMessageBox::SetRecording(true);

    auto* window = new TrevolanMainWindow;
    Application::mainWnd = window;
    window->show();
    QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                            usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("shown %lld %lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000), cpuUs);
    std::fflush(stdout);
    // The teardown (and its save) is not part of the start.
    std::_Exit(0);
}

struct Timing
{
    double wallMs = 0;
    double insideMs = 0;
    double cpuMs = 0;
};

bool startOnce(const QString& programDir, Timing& timing)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {"--run", programDir});
    if (!child.waitForStarted(10000))
        return false;
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(60000))
        line += child.readAllStandardOutput();
    timing.wallMs = clock.nsecsElapsed() / 1e6;
    child.waitForFinished(60000);
    if (!line.startsWith("shown "))
        return false;
    const QList<QByteArray> fields = line.mid(6).trimmed().split(' ');
    timing.insideMs = fields.value(0).toLongLong() / 1000.0;
    timing.cpuMs = fields.value(1).toLongLong() / 1000.0;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--run")
        return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    // Lays the 1,000-product program folder at the path given and stops (for a profiler run).
    if (argc >= 3 && QByteArray(argv[1]) == "--prepare")
        return prepare(QString::fromLocal8Bit(argv[2]), generatedCatalogue(kGeneratedProducts),
                       kGeneratedProducts)
                   ? 0
                   : 1;

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir work;
    if (!work.isValid())
        return 1;

    QFile shipped(TREVOLAN_SOURCE_DIR "/dist/bin/base_ini.xml");
    if (!shipped.open(QIODevice::ReadOnly))
        return 1;
    struct Case
    {
        const char* name;
        QString dir;
        std::vector<double> wall, inside, cpu;
    };
    std::vector<Case> cases = {{"empty catalogue", work.filePath("empty"), {}, {}, {}},
                               {"shipped catalogue", work.filePath("shipped"), {}, {}, {}},
                               {"1,000 products", work.filePath("generated"), {}, {}, {}}};
    bool ok = prepare(cases[0].dir, generatedCatalogue(0), 0) &&
              prepare(cases[1].dir, shipped.readAll(), 0) &&
              prepare(cases[2].dir, generatedCatalogue(kGeneratedProducts), kGeneratedProducts);
    if (!ok) {
        std::fprintf(stderr, "cannot lay the program folders\n");
        return 1;
    }

    // The cases take turns, so that a slow moment of the machine spreads over all of them.
    for (int round = 0; round < rounds; ++round) {
        for (Case& benchCase : cases) {
            Timing timing;
            if (!startOnce(benchCase.dir, timing)) {
                std::fprintf(stderr, "start failed: %s\n", benchCase.name);
                return 1;
            }
            benchCase.wall.push_back(timing.wallMs);
            benchCase.inside.push_back(timing.insideMs);
            benchCase.cpu.push_back(timing.cpuMs);
        }
    }

    const double baseWall = bench::Median(cases[0].wall);
    const double baseInside = bench::Median(cases[0].inside);
    const double baseCpu = bench::Median(cases[0].cpu);
    std::printf("%-20s %14s %7s %16s %7s %13s %7s\n", "case", "start->shown", "ratio", "inside process",
                "ratio", "cpu time", "ratio");
    for (const Case& benchCase : cases) {
        const double wall = bench::Median(benchCase.wall);
        const double inside = bench::Median(benchCase.inside);
        const double cpu = bench::Median(benchCase.cpu);
        std::printf("%-20s %11.1f ms %7.2f %13.1f ms %7.2f %10.1f ms %7.2f\n", benchCase.name, wall,
                    wall / baseWall, inside, inside / baseInside, cpu, cpu / baseCpu);
    }
    std::printf("(medians of %d starts each; goal: shipped < 500 ms, 1,000 products < 2000 ms)\n", rounds);
    return 0;
}
