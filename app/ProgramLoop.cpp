/*
 * Runs the graphical program and repeats it on request. RunProgramLoop does the process-wide setup
 * once, then calls runOnce for each round, which builds a new application object and window, runs
 * the event loop and tears both down. The exit code decides whether another round follows.
 */
#include "app/ProgramLoop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <memory>

#include "core/Application.h"
#include "core/TrevolanResources.h"

namespace {
void centreOnScreen(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->geometry();
    // Only the position changes, and the available area leaves out task bars and docks.
    frame.moveCenter(screen->availableGeometry().center());
    window->setGeometry(frame);
}

// Qt 6 always scales the windows for high-DPI screens, by the screen's own factor, and draws the
// pictures at the screen's density; Qt 5 does so only when asked before the application starts.
void scaleForHighDpiAsQt6()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // PassThrough keeps fractional factors: 1.5 stays 1.5 instead of being rounded to 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

int runOnce(int& argc, char** argv, const MainWindowFactory& createMainWindow)
{
    Application app(argc, argv);
    QApplication::setStyle("Fusion");
    Application::loadTranslations(QString(":/lang"));

    std::unique_ptr<QWidget> window(createMainWindow());
    if (!window)
        return kNoWindowExitCode;
    Application::mainWnd = window.get();
    centreOnScreen(window.get());
    window->show();

    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const int exitCode = app.exec();

    // The window goes while app still lives, as a widget needs its QApplication, and before
    // mainWnd is cleared, so its destructor still finds mainWnd set.
    window.reset();
    Application::mainWnd = nullptr;
    return exitCode;
}
} // namespace

int RunProgramLoop(int& argc, char** argv, const MainWindowFactory& createMainWindow)
{
    RegisterTrevolanResources();
    scaleForHighDpiAsQt6();
    int exitCode = 0;
    do {
        exitCode = runOnce(argc, argv, createMainWindow);
    } while (exitCode == kRestartExitCode);
    return exitCode;
}
