/*
 * Writes log entries, opening and closing the file for each one. WriteString gets the folder from
 * CreateLogDirectory, probes whether an earlier log can be read, then appends or truncates.
 * Problems go to standard output, as the log itself is what failed.
 */
#include "CMyLog.h"

#include <QDir>
#include <QFile>
#include <QTime>

#include <cstdio>

#include "Application.h"

namespace {
void printProblem(const char* what, const QString& path, const QString& error)
{
    const QByteArray line = QByteArray(what) + path.toLocal8Bit() + "\n" + error.toLocal8Bit() + "\n";
    fputs(line.constData(), stdout);
    fflush(stdout);
}
} // namespace

CMyLog::CMyLog(QObject* parent) : QObject(parent), m_strFileName("log.txt") {}

QString CMyLog::CreateLogDirectory()
{
    const QString path = Application::st_strAppPath + "/" + "log";
    QDir dir(path);
    // mkdir makes one level only; if it fails, the failure surfaces when WriteString opens the
    // file.
    if (!dir.exists())
        QDir(Application::st_strAppPath).mkdir("log");
    return path;
}

void CMyLog::WriteString(const QString& text, bool bNewFile)
{
    const QString entry = "\r\n" + QTime::currentTime().toString("hh:mm:ss") + "  --  " + text;
    const QString path = CreateLogDirectory() + "/" + m_strFileName;

    // Appending keeps what is there; a file that cannot be read counts as empty and is replaced.
    bool keepPrevious = !bNewFile;
    if (keepPrevious) {
        // With no log yet the probe fails as well: the message is printed and the file is then
        // created.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            printProblem("Problem opening read file ", path, probe.errorString());
            keepPrevious = false;
        }
    }

    QFile file(path);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (keepPrevious ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode)) {
        printProblem("Problem opening write file ", path, file.errorString());
        return;
    }
    // The mode has no QIODevice::Text, so "\r\n" reaches the disk unchanged on every platform.
    file.write(entry.toLatin1());
    file.close();
}
