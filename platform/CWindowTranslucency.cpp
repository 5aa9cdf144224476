/*
 * Decides whether translucent windows can be shown. IsAvailable takes the override first, then the
 * kept answer; otherwise it asks Qt for the platform name and, on xcb alone, the X server for a
 * compositing manager.
 */
#include "platform/CWindowTranslucency.h"

#include <QByteArray>
#include <QGuiApplication>

#include <optional>

#ifdef TREVOLAN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {
std::optional<bool> st_override;
std::optional<bool> st_answer;
} // namespace

bool CWindowTranslucency::IsAvailable()
{
    if (st_override)
        return *st_override;
    // The first answer stays for the whole process, so the first call must come after the
    // QGuiApplication was created.
    if (!st_answer) {
        const QString platform = QGuiApplication::platformName();
        st_answer = IsAvailableOn(platform, platform == QLatin1String("xcb") && X11CompositorRuns());
    }
    return *st_answer;
}

bool CWindowTranslucency::IsAvailableOn(const QString& platformName, bool bX11Compositor)
{
    if (platformName == QLatin1String("xcb"))
        return bX11Compositor;
    // Bare frame-buffer platforms draw every window straight onto the screen.
    return platformName != QLatin1String("linuxfb") && platformName != QLatin1String("eglfs") &&
           platformName != QLatin1String("vnc");
}

void CWindowTranslucency::SetOverride(bool bAvailable)
{
    st_override = bAvailable;
}

void CWindowTranslucency::ForgetOverride()
{
    // The override never touched st_answer, so an answer found earlier holds again.
    st_override.reset();
}

bool CWindowTranslucency::X11CompositorRuns()
{
#ifdef TREVOLAN_HAVE_XCB
    // A connection of its own to the display Qt uses: the selection owner is all it asks for.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    // xcb_connect returns a connection object even when it fails, and that one must be
    // disconnected too.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 means "only if it exists": for screen 0 the server looks up "_NET_WM_CM_S0" without
    // creating it.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    bool owned = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return owned;
#else
    return false;
#endif
}
