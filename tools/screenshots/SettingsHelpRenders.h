#pragma once

#include <QList>

#include "ScreenshotRenders.h"

// The settings dialog (with its backup page idle and after a pack) and the help dialog (closed, with
// the licence and with the component list folded out).
QList<ScreenshotRender> SettingsHelpRenders();
