// Temporary definitions of the engine's backup archive until its own source file exists. Each one is
// removed from here as its real definition is written.
#include "CDSVersion.h"

// Local backup archive (CDSVersionBackupArchive.cpp) -----------------------------------------------

bool CDSVersion::CreateBackup(const QString& archive)
{
    Q_UNUSED(archive)
    m_Log.WriteString("CreateBackup: not available");
    return false;
}

bool CDSVersion::StartZipBackup(const QString& archive)
{
    Q_UNUSED(archive)
    m_Log.WriteString("StartZipBackup: not available");
    return false;
}

bool CDSVersion::LoadBackup(const QString& archive)
{
    Q_UNUSED(archive)
    m_Log.WriteString("LoadBackup: not available");
    return false;
}

bool CDSVersion::LoadZipBackup(const QString& archive)
{
    Q_UNUSED(archive)
    m_Log.WriteString("LoadZipBackup: not available");
    return false;
}

void CDSVersion::StopZipBackProcess()
{
    m_Log.WriteString("StopZipBackProcess: not available");
}

void CDSVersion::zipBackProcessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    m_Log.WriteString("zipBackProcessFinishedSlot: not available");
}

void CDSVersion::unzipBackProcessFinishedSlot(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    m_Log.WriteString("unzipBackProcessFinishedSlot: not available");
}
