#include "cli/CInstanceLock.h"

#include "core/CFolderLayout.h"
#include "core/KvAtom.h"

CInstanceLock::CInstanceLock(const QString& programFolder)
    : m_strPath(LockFilePath(programFolder)), m_Lock(m_strPath)
{
    // Held as long as the process runs, however long an install takes: only a dead holder is stale.
    m_Lock.setStaleLockTime(0);
}

QString CInstanceLock::LockFilePath(const QString& programFolder)
{
    return programFolder + "/" + CFolderLayout::LockFileName();
}

bool CInstanceLock::Acquire()
{
    if (m_Lock.isLocked() || m_Lock.tryLock(0))
        return true;
    // A folder where no lock file can be made cannot take the program's logs and downloads either:
    // there is nothing to guard, and the program reports those failures itself.
    return m_Lock.error() != QLockFile::LockFailedError;
}

QString CInstanceLock::FailureText() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    // A holder that has just ended may have taken its lock file away meanwhile.
    if (!m_Lock.getLockInfo(&pid, &host, &application))
        application = host = "?";
    return KvAtom::translate("Trevolan is already working on this program folder: process %1 (%2) on %3. "
                             "Try again when it has ended.")
        .arg(pid)
        .arg(application, host);
}
