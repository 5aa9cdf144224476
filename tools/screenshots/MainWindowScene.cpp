#include "MainWindowScene.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLocale>

#include "core/Application.h"
#include "model/CAiracCalendar.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "model/CXPlaneInstallList.h"
#include "ScreenshotContext.h"
#include "ui/TrevolanMainWindow.h"
#include "ui/widgets/KvCatLabel.h"
#include "ui/widgets/KvProdLabel.h"
#include "ui/widgets/KvProdListLabel.h"

namespace {
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// "22/FEB/2024 - 21/MAR/2024", as providers write the dates of a cycle.
QByteArray validLine(const QString& cycle)
{
    const auto providerDate = [](const QDate& date) {
        return QLocale::c().toString(date, "dd/MMM/yyyy").toUpper().toLatin1();
    };
    return providerDate(CAiracCalendar::EffectiveDate(cycle)) + " - " +
           providerDate(CAiracCalendar::ExpiryDate(cycle));
}

QByteArray cycleFile(const char* cycle, const char* revision)
{
    return QByteArray("AIRAC cycle    : ") + cycle + "\r\nRevision       : " + revision +
           "\r\nValid (from/to): " + validLine(cycle) + "\r\n";
}

// Laid afresh for every build: renders share one program folder, and a file one scene lays must not
// show in another.
void laySimulator(const QString& sim, const MainWindowScene::Cycles& cycles)
{
    QDir(sim).removeRecursively();
    QDir().mkpath(sim + "/X-Plane.app/Contents/MacOS");
    QDir().mkpath(sim + "/Aircraft/Laminar Research");
    writeFile(sim + "/Custom Data/cycle_info.txt", cycleFile(cycles.customData, "1"));
    const QString a320 = sim + "/Aircraft/FlightFactor A320 ultimate/data/nav";
    writeFile(a320 + "/cycle_info.txt", cycleFile(cycles.a320, "2"));
    writeFile(a320 + "/TVL_FF_A320_back/cycle_info.txt", cycleFile(cycles.a320Backup, "1"));
    // The CRJ is installed; its navigation data folder is not there yet, or holds only a cycle.json.
    QDir().mkpath(sim + "/Aircraft/Norrvik CRJ-700");
    if (cycles.crjJson)
        writeFile(sim + "/Aircraft/Norrvik CRJ-700/plugins/fms/navdata/cycle.json",
                  QByteArray("{\"cycle\": \"") + cycles.crjJson +
                      "\", \"revision\": \"1\", \"name\": \"CRJ\"}\n");
}

// An X-Plane 12 install with its default data a cycle behind and the A320 not yet installed.
void layXPlane12(const QString& sim)
{
    QDir().mkpath(sim + "/X-Plane.app/Contents/MacOS");
    QDir().mkpath(sim + "/Aircraft/Laminar Research");
    QDir().mkpath(sim + "/Aircraft/FlightFactor A320 ultimate/data/nav");
    writeFile(sim + "/Custom Data/cycle_info.txt", cycleFile("2401", "1"));
    writeFile(sim + "/Custom Data/GNS430/cycle_info.txt",
              cycleFile("2402", "1"));
}

// X-Plane's install list of `version` as its installer writes it.
void writeInstallList(int version, const QStringList& folders)
{
    QByteArray text;
    for (const QString& folder : folders)
        text += folder.toUtf8() + "/\r\n";
    writeFile(CXPlaneInstallList::ListPath(version), text);
}

// The user's properties: no automatic checks (no network while rendering), the simulator folder set
// and two products of one install group selected.
QByteArray properties(const QString& sim)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n"
           "  <App><DSAutoUpdate>0</DSAutoUpdate><TrevolanAutoUpdate>0</TrevolanAutoUpdate></App>\n"
           "  <categories><name>X-Plane 11</name><path>" +
           sim.toUtf8() +
           "</path></categories>\n"
           "  <products><name>X-Plane 11 Default Data</name><update>true</update></products>\n"
           "</data>\n";
}
} // namespace

QString MainWindowScene::SimulatorPath(const ScreenshotContext& ctx)
{
    return ctx.ProgramPath() + "/Simulators/X-Plane 11";
}

const MainWindowScene::Cycles MainWindowScene::st_StartCycles = {"2402", "2401", "2313", nullptr, "2402"};
// A week before 2613 takes effect: the default data expires in days, the A320's has expired, the CRJ
// already holds the next cycle in a cycle.json.
const MainWindowScene::Cycles MainWindowScene::st_ValidityCycles = {"2612", "2611", "2610", "2613", "2613"};

std::unique_ptr<TrevolanMainWindow> MainWindowScene::Build(ScreenshotContext& ctx, const QString& category,
                                                           EInstalls installs, const Cycles& cycles)
{
    const QString sim = SimulatorPath(ctx);
    laySimulator(sim, cycles);
    const QString xp12 = ctx.ProgramPath() + "/Simulators/X-Plane 12";
    layXPlane12(xp12);
    QStringList xp12Installs{xp12};
    if (installs == EInstalls::SeveralXPlane12) {
        const QString beta = ctx.ProgramPath() + "/Simulators/X-Plane 12 Beta";
        layXPlane12(beta);
        xp12Installs << beta;
    }
    writeInstallList(12, xp12Installs);
    writeInstallList(11, {sim});
    // Rewritten for every build: the window saves its properties (with the language) when it goes.
    const QString xp11Folder =
        installs == EInstalls::MovedXPlane11 ? ctx.ProgramPath() + "/Old disk/X-Plane 11" : sim;
    writeFile(ctx.ProgramPath() + "/bin/prop_ini.xml", properties(xp11Folder));

    const QString language = Application::GetLanguage();
    auto window = std::make_unique<TrevolanMainWindow>();
    Application::setLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    CDataModel* model = window->GetDataModel();
    model->m_DSVersion.m_strNewRevision = "1";
    model->ChangeNewVersionSlot(cycles.offered);

    if (category != "All") {
        const QList<KvCatLabel*> buttons = window->findChildren<KvCatLabel*>();
        for (KvCatLabel* button : buttons) {
            if (button->GetName() == category)
                button->SetSelect(true);
        }
        // One row of the category with its commands panel open.
        for (KvProdLabel* row : window->GetProductList()->GetRows()) {
            if (row->GetProduct()->m_strCategory == category) {
                row->ClickedShowCommandsButtonSlot();
                break;
            }
        }
    }
    // What the user sees on a screen larger than the window needs (the offscreen screen is smaller).
    // The window is not shown yet, so the middle part takes in what its panel needs now by hand.
    window->findChild<QWidget*>("middleLabel")->layout()->activate();
    const QSize needed = window->centralWidget()->layout()->totalMinimumSize();
    window->resize(needed.expandedTo(QSize(1000, 766)));
    return window;
}
