#pragma once

#include <functional>

class QDialog;

// The one way the model and the buttons run a dialog modally.
//
// Normally a dialog runs with QDialog::exec(). Tests install a handler instead: it receives the
// dialog, fully built and ready to be shown, drives or inspects it (showing it non-modally, clicking,
// waiting on signals) and returns the result that exec() would have returned. So no test waits for
// a human, and the caller's code after the dialog runs exactly as in the program.
class CDialogRunner
{
public:
    using Handler = std::function<int(QDialog*)>;

    // Runs `dialog` and returns its result: exec(), or the handler's answer while one is set.
    static int Exec(QDialog* dialog);

    // Installs `handler` for every following Exec; an empty handler restores exec().
    static void SetHandler(Handler handler);
    static bool HasHandler();

    // A handler for tests that only count: records nothing, shows nothing, answers Rejected.
    static int RejectAtOnce(QDialog* dialog);

private:
    static Handler st_Handler;
};
