#pragma once

#include <QString>

// Whether the window system can show a translucent top-level window: the painted frames of the main
// window and the dialogs leave their corners and edge strips transparent, which shows as black
// where nothing composes windows. On X11 that takes a compositing manager (the owner of the
// _NET_WM_CM_S<screen> selection); every other platform the program runs on composes windows itself.
class CWindowTranslucency
{
public:
    // True when translucent windows show as such on the running platform (Qt's offscreen platform
    // counts as able). Asked once; the answer is kept.
    static bool IsAvailable();

    // The answer for a platform named `platformName` (QGuiApplication::platformName), given whether an
    // X11 compositing manager runs.
    static bool IsAvailableOn(const QString& platformName, bool bX11Compositor);

    // Overrides the answer (tests); reset by ForgetOverride.
    static void SetOverride(bool bAvailable);
    static void ForgetOverride();

private:
    // True when an X11 compositing manager owns the selection of the default screen.
    static bool X11CompositorRuns();
};
