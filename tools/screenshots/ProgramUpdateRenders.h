#pragma once

#include <QList>

#include "ScreenshotRenders.h"

// The renders of the program update dialog, one per state worth looking at.
QList<ScreenshotRender> ProgramUpdateRenders();
