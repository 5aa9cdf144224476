/*
 * Answers each file request from the static hook while one is set, and otherwise from Qt's own
 * file dialogs. Saving and opening share that one hook, which tells them apart by the mode and
 * receives neither parent nor filter.
 */
#include "ui/CFileChooser.h"

#include <QFileDialog>

CFileChooser::Hook CFileChooser::st_Hook;

QString CFileChooser::GetSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                      const QString& filter)
{
    if (st_Hook)
        return st_Hook(ModeSave, caption, start);
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString CFileChooser::GetOpenFileName(QWidget* parent, const QString& caption, const QString& start,
                                      const QString& filter)
{
    if (st_Hook)
        return st_Hook(ModeOpen, caption, start);
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

void CFileChooser::SetHook(Hook hook)
{
    st_Hook = std::move(hook);
}
