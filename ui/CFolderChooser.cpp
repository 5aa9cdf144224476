/*
 * Passes a folder request, parent included, to the static hook while one is set; otherwise it
 * blocks in Qt's folder dialog until the user decides.
 */
#include "ui/CFolderChooser.h"

#include <QFileDialog>

CFolderChooser::Hook CFolderChooser::st_Hook;

QString CFolderChooser::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& startDir)
{
    if (st_Hook)
        return st_Hook(parent, caption, startDir);
    return QFileDialog::getExistingDirectory(parent, caption, startDir,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void CFolderChooser::SetHook(Hook hook)
{
    st_Hook = std::move(hook);
}
