#include "core/TrevolanResources.h"

#include <QtGlobal>

// Resource initialisers live outside any namespace, as Q_INIT_RESOURCE requires.
static void initTrevolanResourceBundles()
{
    Q_INIT_RESOURCE(lang);
    Q_INIT_RESOURCE(dockwidgets);
}

void RegisterTrevolanResources()
{
    static bool registered = false;
    if (!registered) {
        initTrevolanResourceBundles();
        registered = true;
    }
}
