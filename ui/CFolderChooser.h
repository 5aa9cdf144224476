#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the program asks the user for a folder. The program shows a real modal folder dialog;
// tests set a hook that answers in its place, so nothing waits for a human.
class CFolderChooser
{
public:
    // Answers a folder request: the chosen folder, or an empty string for "cancelled".
    using Hook = std::function<QString(QWidget* parent, const QString& caption, const QString& startDir)>;

    // Asks for an existing folder (folders only, symbolic links not resolved), starting in `startDir`.
    // Returns the folder chosen, or an empty string when the user cancelled.
    static QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& startDir);

    // Replaces the dialog by `hook`; an empty hook brings the real dialog back.
    static void SetHook(Hook hook);

private:
    static Hook st_Hook;
};
