#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

// The one way the program shows a modal message box.
//
// In recording mode (tests) nothing is shown: each box is kept with its title, text and icon, and the
// preset answer is returned, so no test blocks on a box. In command-line mode there is no window
// system: a box becomes a message on standard error, answered with no button, and a box with an
// error or warning icon counts as an error of the run.
class CMessageBox
{
public:
    struct Record
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    // The box Show puts up for `record`, not yet shown (the screenshot tool renders it).
    static std::unique_ptr<QMessageBox> Build(QWidget* parent, const Record& record,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Shows a modal box and returns the button pressed (the preset answer while recording).
    static QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static void Critical(QWidget* parent, const QString& title, const QString& text);
    static void Information(QWidget* parent, const QString& title, const QString& text);
    static void Warning(QWidget* parent, const QString& title, const QString& text);

    // Switches recording on or off; switching clears what was recorded.
    static void SetRecording(bool recording, QMessageBox::StandardButton answer = QMessageBox::Ok);
    static bool IsRecording();
    // The boxes recorded since recording began or since the last TakeRecords.
    static QList<Record> TakeRecords();
    static const QList<Record>& Records();

    // Switches command-line mode on or off; switching clears the error count.
    static void SetCommandLine(bool bCommandLine);
    static bool IsCommandLine();
    // The error and warning boxes met in command-line mode since it was switched on.
    static int CommandLineErrorCount();

private:
    static bool st_bRecording;
    static QMessageBox::StandardButton st_eAnswer;
    static QList<Record> st_Records;
    static bool st_bCommandLine;
    static int st_nCommandLineErrors;

    // The box as a message on standard error.
    static void PrintMessage(QMessageBox::Icon icon, const QString& title, const QString& text);
};
