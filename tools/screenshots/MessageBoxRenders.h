#pragma once

#include <QList>

#include "ScreenshotRenders.h"

// The message boxes the program puts up, each raised by the code that raises it in use (recorded,
// then built as it would be shown): nothing selected for a backup removal, the manual missing, and
// the outcome of the search for simulators.
QList<ScreenshotRender> MessageBoxRenders();
