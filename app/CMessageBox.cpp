/*
 * Shows modal message boxes or, in recording mode, stores them and returns a preset answer without
 * opening a window. Critical, Information and Warning go through Show, so one static flag switches
 * them together. SetRecording sets the mode and the answer and empties the store.
 */
#include "CMessageBox.h"

bool CMessageBox::st_bRecording = false;
QMessageBox::StandardButton CMessageBox::st_eAnswer = QMessageBox::Ok;
QList<CMessageBox::Record> CMessageBox::st_Records;

QMessageBox::StandardButton CMessageBox::Show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons buttons)
{
    // The preset answer comes back whatever buttons offers.
    if (st_bRecording) {
        st_Records.append(Record{title, text, icon});
        return st_eAnswer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
    // The swap empties the store as it hands over the records, so they are delivered once.
    taken.swap(st_Records);
    return taken;
}

const QList<CMessageBox::Record>& CMessageBox::Records()
{
    // This is the live store: a later Show, SetRecording or TakeRecords changes what the caller
    // sees.
    return st_Records;
}
