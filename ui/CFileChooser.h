#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the program asks the user for a file to save or to open. The program shows a real
// modal file dialog; tests set a hook that answers in its place, so nothing waits for a human.
class CFileChooser
{
public:
    enum EMode
    {
        ModeSave,
        ModeOpen
    };
    // Answers a file request: the chosen file, or an empty string for "cancelled".
    using Hook = std::function<QString(EMode mode, const QString& caption, const QString& start)>;

    // Asks for a file to write (it need not exist), starting at `start` (a folder, or a folder and a
    // suggested file name). Returns the file chosen, or an empty string when the user cancelled.
    static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter = QString());
    // Asks for an existing file to read, starting in the folder `start`; empty when cancelled.
    static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter = QString());

    // Replaces the dialogs by `hook`; an empty hook brings the real dialogs back.
    static void SetHook(Hook hook);

private:
    static Hook st_Hook;
};
