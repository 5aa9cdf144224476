#pragma once

#include <QList>

#include "ScreenshotRenders.h"

// The renders of the dataset update dialog, the e-mail address dialog and the reset and
// remove-backup dialogs, one per state worth looking at.
QList<ScreenshotRender> DatasetDialogRenders();
