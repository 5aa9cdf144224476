#pragma once

#include <QMetaType>

// The install state of a product, shown as the state icon of its row. The numbers are what counts.
enum ETVLProductInstallState
{
    ProdStateNone = 0,
    ProdStateInstallRun = 1,
    ProdStateResetRun = 2,
    ProdStateRemoveBackupRun = 3,
    ProdStateNotInstalled = 4,
    ProdStateInstallOk = 5,
    ProdStateInstallError = 6,
    ProdStateWarning = 7,
    ProdStateUpdate = 8
};

Q_DECLARE_METATYPE(ETVLProductInstallState)
