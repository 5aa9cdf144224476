// trevolan_screenshots: renders every window and dialog of the program to PNG files, once in English
// and once in German, on Qt's offscreen platform.
//
//   cmake --build build --target trevolan_screenshots
//   build/tools/screenshots/trevolan_screenshots <output-folder> [name ...]
//   build/tools/screenshots/trevolan_screenshots --list
//
// Each render becomes <output-folder>/<name>_en.png and <name>_de.png. Without names every render
// runs; with names only those. The renders are listed in ScreenshotRenders.cpp. The offscreen platform
// is used unless QT_QPA_PLATFORM names another one.

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CAiracCalendar.h"
#include "ScreenshotContext.h"
#include "ScreenshotRenders.h"

namespace {
struct Language
{
    const char* name;
    const char* suffix;
};
const Language kLanguages[] = {{"en_US", "en"}, {"de_DE", "de"}};

// Shows the window, lets its layouts and posted events settle, and grabs it.
bool renderToFile(QWidget* window, const QString& path)
{
    window->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const bool saved = window->grab().save(path, "PNG");
    window->hide();
    return saved;
}

int usage(QTextStream& err)
{
    err << "usage: trevolan_screenshots <output-folder> [name ...] | --list\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RegisterTrevolanResources();
    Application app(argc, argv);
    Application::setStyle("Fusion");
    Application::loadTranslations(":/lang");
    // Message boxes would block an unattended run; they are recorded instead.
    CMessageBox::SetRecording(true);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QList<ScreenshotRender> renders = ScreenshotRenders();
    if (args.value(0) == "--list") {
        for (const ScreenshotRender& render : renders)
            out << render.name << "\n";
        return 0;
    }
    if (args.isEmpty())
        return usage(err);

    const QString outputDir = args.takeFirst();
    if (!QDir().mkpath(outputDir)) {
        err << "cannot create " << outputDir << "\n";
        return 1;
    }
    for (const QString& name : args) {
        const bool known = std::any_of(renders.begin(), renders.end(),
                                       [&](const ScreenshotRender& render) { return render.name == name; });
        if (!known) {
            err << "unknown render " << name << " (see --list)\n";
            return 2;
        }
    }

    ScreenshotContext context;
    if (!context.IsValid()) {
        err << "cannot create a temporary program folder\n";
        return 1;
    }
    context.Model();

    int failures = 0;
    for (const Language& language : kLanguages) {
        Application::setLanguage(language.name);
        for (const ScreenshotRender& render : renders) {
            if (!args.isEmpty() && !args.contains(render.name))
                continue;
            const QString path = QDir(outputDir).filePath(render.name + "_" + language.suffix + ".png");
            CAiracCalendar::SetToday(ScreenshotContext::st_dateToday);
            std::unique_ptr<QWidget> window = render.build(context);
            if (window && renderToFile(window.get(), path)) {
                out << path << "\n";
            } else {
                err << "failed: " << path << "\n";
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
