/*
 * Passes messages to the user through Show, which tries three ways in a fixed order: recording,
 * command line, window. Critical, Information and Warning are Show with a fixed icon and the
 * answer dropped. The modes, the preset answer, the records and the error count are static, so
 * setting them once holds for the whole process.
 */
#include "core/CMessageBox.h"

#include <cstdio>

bool CMessageBox::st_bRecording = false;
QMessageBox::StandardButton CMessageBox::st_eAnswer = QMessageBox::Ok;
QList<CMessageBox::Record> CMessageBox::st_Records;
bool CMessageBox::st_bCommandLine = false;
int CMessageBox::st_nCommandLineErrors = 0;

QMessageBox::StandardButton CMessageBox::Show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons buttons)
{
    // Asked before the command-line flag: with both modes on, a box is recorded, and neither
    // printed nor counted.
    if (st_bRecording) {
        st_Records.append(Record{title, text, icon});
        return st_eAnswer;
    }
    if (st_bCommandLine) {
        PrintMessage(icon, title, text);
        // NoButton matches no offered button, so a caller that tests for one, such as Yes, takes
        // its other branch.
        return QMessageBox::NoButton;
    }
    const std::unique_ptr<QMessageBox> box = Build(parent, Record{title, text, icon}, buttons);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

std::unique_ptr<QMessageBox> CMessageBox::Build(QWidget* parent, const Record& record,
                                                QMessageBox::StandardButtons buttons)
{
    return std::make_unique<QMessageBox>(record.icon, record.title, record.text, buttons, parent);
}

void CMessageBox::Critical(QWidget* parent, const QString& title, const QString& text)
{
    Show(parent, QMessageBox::Critical, title, text);
}

void CMessageBox::Information(QWidget* parent, const QString& title, const QString& text)
{
    Show(parent, QMessageBox::Information, title, text);
}

void CMessageBox::Warning(QWidget* parent, const QString& title, const QString& text)
{
    Show(parent, QMessageBox::Warning, title, text);
}

void CMessageBox::SetRecording(bool recording, QMessageBox::StandardButton answer)
{
    // The records go even when the mode stays the same, so take them before calling again to
    // preset another answer.
    st_bRecording = recording;
    st_eAnswer = answer;
    st_Records.clear();
}

bool CMessageBox::IsRecording()
{
    return st_bRecording;
}

QList<CMessageBox::Record> CMessageBox::TakeRecords()
{
    QList<Record> taken;
    taken.swap(st_Records);
    return taken;
}

const QList<CMessageBox::Record>& CMessageBox::Records()
{
    // Refers to the live list: the next recorded box or TakeRecords changes what the caller sees.
    return st_Records;
}

void CMessageBox::SetCommandLine(bool bCommandLine)
{
    st_bCommandLine = bCommandLine;
    st_nCommandLineErrors = 0;
}

bool CMessageBox::IsCommandLine()
{
    return st_bCommandLine;
}

int CMessageBox::CommandLineErrorCount()
{
    return st_nCommandLineErrors;
}

void CMessageBox::PrintMessage(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (icon == QMessageBox::Critical || icon == QMessageBox::Warning)
        ++st_nCommandLineErrors;
    // Title "Update" and text "Done" print as "Update: Done"; without a title the text stands
    // alone, with no colon.
    const QString message = (title.isEmpty() ? text : title + ": " + text) + "\n";
    fputs(message.toUtf8().constData(), stderr);
    fflush(stderr);
}
