/*
 * Writes and reads back plain text logs whose entries can be told apart by their leading line
 * break and time. At a start, KeepPreviousLogs must run before the first WriteString with
 * bNewFile, which empties its file. WriteString then opens, writes and closes the file on each
 * call, so no handle is held between entries. LastEntries relies on the exact layout that entry
 * produces, so the two must change together.
 */
#include "core/CMyLog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <cstdio>

#include "core/CFolderLayout.h"
#include "core/CProgramInfo.h"

// Shared by all CMyLog objects; it stops writing and the moving of old logs, while LastEntries
// still reads.
bool CMyLog::st_bSuspended = false;

namespace {
const QString kLogFilePattern = QStringLiteral("*.txt");

void printProblem(const char* what, const QString& path, const QString& error)
{
    const QByteArray line = QByteArray(what) + path.toLocal8Bit() + "\n" + error.toLocal8Bit() + "\n";
    fputs(line.constData(), stdout);
    fflush(stdout);
}

// The line break leads the entry instead of ending it, so the newest entry has none after it and
// LastEntries must allow for that.
QString entry(const QString& text)
{
    return "\r\n" + QTime::currentTime().toString("hh:mm:ss") + "  --  " + text;
}

// Names the run, since the entries themselves carry only the time of day.
QString runHeader()
{
    return QDate::currentDate().toString(Qt::ISODate) + "  Trevolan " + CProgramInfo::ProgramVersion() +
           "  " + CProgramInfo::OperatingSystem();
}
} // namespace

CMyLog::CMyLog(QObject* parent) : QObject(parent), m_strFileName("log.txt") {}

QString CMyLog::LogFolder()
{
    return CFolderLayout::LogFolder();
}

QString CMyLog::CreateLogDirectory()
{
    const QString path = LogFolder();
    QDir dir(path);
    // mkdir makes one level only, so the data folder above must exist already. A failure shows up
    // later, when WriteString cannot open its file.
    if (!dir.exists())
        QDir().mkdir(path);
    return path;
}

void CMyLog::WriteString(const QString& text, bool bNewFile)
{
    if (st_bSuspended)
        return;
    const QString path = CreateLogDirectory() + "/" + m_strFileName;

    // Appending keeps what is there; a file that cannot be read counts as empty and is replaced.
    bool keepPrevious = !bNewFile;
    // Opening for reading also fails when the file does not exist yet, so a first append reports a
    // problem and then creates the file.
    if (keepPrevious) {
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
    QString entries = entry(text);
    if (bNewFile)
        entries += entry(runHeader());
    // One byte per character, matching fromLatin1 in LastEntries. The file is opened without the
    // Text flag, so CR LF reaches the disk unchanged on every platform.
    file.write(entries.toLatin1());
    file.close();
}

void CMyLog::KeepPreviousLogs()
{
    if (st_bSuspended)
        return;
    const QDir logs(LogFolder());
    const QStringList current = logs.entryList({kLogFilePattern}, QDir::Files);
    // With nothing to move, the logs kept earlier stay where they are.
    if (current.isEmpty())
        return;
    QDir previous(CFolderLayout::PreviousLogFolder());
    if (!previous.exists() && !QDir().mkdir(previous.path()))
        return;
    // One generation: what an earlier start kept goes now.
    const QStringList older = previous.entryList({kLogFilePattern}, QDir::Files);
    // The old files must go first, because QFile::rename does not overwrite an existing target.
    for (const QString& name : older)
        previous.remove(name);
    for (const QString& name : current)
        QFile::rename(logs.filePath(name), previous.filePath(name));
}

void CMyLog::SetSuspended(bool bSuspended)
{
    st_bSuspended = bSuspended;
}

QStringList CMyLog::LastEntries(const QString& path, int nCount)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    const QString text = QString::fromLatin1(file.readAll());
    // An entry's own text may hold line breaks: entries are found by their line break and time.
    static const QRegularExpression kEntryStart(QStringLiteral("\r\n\\d\\d:\\d\\d:\\d\\d  --  "));
    QList<int> starts;
    QRegularExpressionMatchIterator matches = kEntryStart.globalMatch(text);
    // The match begins at CR LF; adding 2 makes the entry start at its time.
    while (matches.hasNext())
        starts << matches.next().capturedStart() + 2;
    QStringList entries;
    // With 5 entries and nCount 2 the loop starts at index 3; a count above 5 starts at 0 and
    // returns them all.
    for (int i = qMax(0, starts.size() - nCount); i < starts.size(); ++i) {
        // An entry ends before the CR LF of the next one, the last at the end of the text. With
        // one-letter texts the first entry runs from 2 to 17 and the second starts at 19.
        const int end = i + 1 < starts.size() ? starts.at(i + 1) - 2 : text.size();
        entries << text.mid(starts.at(i), end - starts.at(i));
    }
    return entries;
}
