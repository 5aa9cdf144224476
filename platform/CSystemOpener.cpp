/*
 * Finds the system's opener anew for each call and starts it with one path, handing a failure back
 * as text.
 */
#include "platform/CSystemOpener.h"

#include <QProcess>
#include <QStandardPaths>

QString CSystemOpener::ToolName()
{
#ifdef Q_OS_MACOS
    return "open";
#else
    return "xdg-open";
#endif
}

QString CSystemOpener::FindTool()
{
    return QStandardPaths::findExecutable(ToolName());
}

bool CSystemOpener::Open(const QString& path, QString* pError)
{
    const QString tool = FindTool();
    if (tool.isEmpty()) {
        if (pError)
            *pError = "Missing command " + ToolName();
        return false;
    }
    if (path.isEmpty()) {
        if (pError)
            *pError = "Nothing to open";
        return false;
    }
    QProcess process;
    process.setProgram(tool);
    process.setArguments({path});
    // Without this the detached opener would share the program's own standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (pError)
            *pError = "Could not start " + tool;
        return false;
    }
    return true;
}
