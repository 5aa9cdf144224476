#include "ui/CDialogRunner.h"

#include <QDialog>

CDialogRunner::Handler CDialogRunner::st_Handler;

int CDialogRunner::Exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (st_Handler) {
        // A copy: the handler may install another one for the next dialog while it runs.
        const Handler handler = st_Handler;
        return handler(dialog);
    }
    return dialog->exec();
}

void CDialogRunner::SetHandler(Handler handler)
{
    st_Handler = std::move(handler);
}

bool CDialogRunner::HasHandler()
{
    return static_cast<bool>(st_Handler);
}

int CDialogRunner::RejectAtOnce(QDialog* dialog)
{
    Q_UNUSED(dialog)
    return QDialog::Rejected;
}
