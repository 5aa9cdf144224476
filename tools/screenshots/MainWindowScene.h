#pragma once

#include <QString>

#include <memory>

class ScreenshotContext;
class TrevolanMainWindow;

// The main window as a user sees it after the start: the shipped catalogue, an "X-Plane 11" folder
// that holds the simulator and a few products with their cycle files (one with a backup, one not yet
// installed), an "X-Plane 12" folder that X-Plane's installer lists and the start found, and the cycle
// the server announced. Everything lies in the context's program folder.
class MainWindowScene
{
public:
    // What the installs add to the scene.
    enum class EInstalls
    {
        Found,           // X-Plane 12 found at start through the installer's list
        MovedXPlane11,   // the X-Plane 11 folder set is gone; the list names where the simulator is now
        SeveralXPlane12, // the list names a second X-Plane 12 install
    };

    // The cycles the products hold and the one the server announces.
    struct Cycles
    {
        const char* customData;
        const char* a320;
        const char* a320Backup;
        // The CRJ's cycle.json; null: the CRJ has no navigation data yet.
        const char* crjJson;
        const char* offered;
    };
    // As after the start; and a set whose rows show valid, expiring and expired data.
    static const Cycles st_StartCycles;
    static const Cycles st_ValidityCycles;

    // Lays the simulator folders, the install lists and the properties file, builds the window at its
    // full size and lets every product compare its cycle with the announced one. `category` names the
    // category shown.
    static std::unique_ptr<TrevolanMainWindow> Build(ScreenshotContext& ctx,
                                                     const QString& category = QStringLiteral("All"),
                                                     EInstalls installs = EInstalls::Found,
                                                     const Cycles& cycles = st_StartCycles);

    // The simulator folder laid for the scene.
    static QString SimulatorPath(const ScreenshotContext& ctx);
};
