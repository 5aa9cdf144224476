#pragma once

#include <QSize>

class QPainter;

// The install-state icons of a product row.
namespace StateArt {

// One icon per install state that shows a picture.
enum class EStateIcon
{
    InstallRun,
    ResetRun,
    RemoveBackupRun,
    NotInstalled,
    InstallOk,
    InstallError,
    Warning,
    Update
};

// Paints the state icon filling the picture.
void PaintState(QPainter& painter, const QSize& size, EStateIcon eIcon);

} // namespace StateArt
