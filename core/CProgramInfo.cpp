/*
 * Builds one-line descriptions from build-time macros, Qt's run-time queries and the version held
 * in Application, reading them afresh on each call.
 */
#include "core/CProgramInfo.h"

#include <QSysInfo>

#include "core/Application.h"

namespace {
// The placeholder Application carries until the catalogue names the version.
const char* const kUnreadVersion = "MPLET";
} // namespace

QString CProgramInfo::BuildVersion()
{
    return QStringLiteral(TREVOLAN_BUILD_VERSION);
}

QString CProgramInfo::ProgramVersion()
{
    // The answer can change during a run: a log header written before the catalogue is read
    // carries the build's version.
    const QString version = Application::st_strVersion;
    if (version.isEmpty() || version == QLatin1String(kUnreadVersion))
        return BuildVersion();
    return version;
}

QString CProgramInfo::OperatingSystem()
{
    return QSysInfo::prettyProductName() + ", " + QSysInfo::kernelType() + " " + QSysInfo::kernelVersion() +
           ", " + QSysInfo::currentCpuArchitecture();
}

QString CProgramInfo::QtVersion()
{
    // qVersion() reports the library loaded at run time, QT_VERSION_STR the headers compiled
    // against.
    const QString running = QString::fromLatin1(qVersion());
    const QString built = QStringLiteral(QT_VERSION_STR);
    return running == built ? running : running + " (built with " + built + ")";
}
