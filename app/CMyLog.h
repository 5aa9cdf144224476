#pragma once

#include <QObject>
#include <QString>

// Appends time-stamped entries to one file in the program's log folder.
//
// Each entry is CR LF, "hh:mm:ss", "  --  " and the text, in Latin-1 ("?" for other characters).
// The file is closed after every entry, so the log on disk is complete after each call, and an
// entry costs the same however long the log already is.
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
};
