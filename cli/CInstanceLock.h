#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second Trevolan (window or command line) off a program folder while one works on it: the
// lock file "trevolan.lock" in the program folder names the process that holds it. A lock left by a
// process that no longer runs is taken over. Released when the object goes.
class CInstanceLock
{
public:
    explicit CInstanceLock(const QString& programFolder);
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock without waiting; false when another process holds it. True when this process
    // holds it now, and also when no lock file can be made in the folder at all.
    bool Acquire();
    // After a failed Acquire: in the user's language, which process holds the lock.
    QString FailureText() const;

    // The lock file of a program folder.
    static QString LockFilePath(const QString& programFolder);

private:
    QString m_strPath;
    QLockFile m_Lock;
};
