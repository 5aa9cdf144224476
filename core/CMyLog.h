#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Appends time-stamped entries to one file in the program's log folder.
//
// Each entry is CR LF, "hh:mm:ss", "  --  " and the text, in Latin-1 ("?" for other characters).
// The file is closed after every entry, so the log on disk is complete after each call, and an
// entry costs the same however long the log already is. A log started afresh gets, right after its
// first entry, one that names the date, the program version and the operating system.
class CMyLog : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CMyLog)

public:
    explicit CMyLog(QObject* parent = nullptr);

    // The log folder (program folder + "/log"), created first when it is missing.
    QString CreateLogDirectory();
    // Appends one entry; with bNewFile the file is emptied first. Failures go to standard output only.
    void WriteString(const QString& text, bool bNewFile = false);

    // The file's name inside the log folder; "log.txt" until the owner names its own.
    QString m_strFileName;

    // The log folder of the program folder, whether it exists or not.
    static QString LogFolder();
    // Moves the logs of the last start ("*.txt" of the log folder) into log/previous, replacing what
    // an earlier start left there, so that starting afresh does not erase them. Call before the
    // first log of a start is written.
    static void KeepPreviousLogs();
    // While suspended no writer touches a file: a run that must leave the logs as they are (one that
    // only reads, beside a running program) suspends them first.
    static void SetSuspended(bool bSuspended);
    // The last `nCount` entries of the log file `path`, each "hh:mm:ss  --  text", oldest first.
    static QStringList LastEntries(const QString& path, int nCount);

private:
    static bool st_bSuspended;
};
