/*
 * Redirects two process-wide settings, the application path and the variable naming the home of
 * the install lists, into a temporary directory and puts them back at the end. As they are shared,
 * objects whose lifetimes overlap must be destroyed in reverse order of creation.
 */
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Application.h"
#include "model/CXPlaneInstallList.h"

TestProgramFolder::TestProgramFolder()
    : m_strPreviousAppPath(Application::st_strAppPath),
      m_baPreviousListHome(qgetenv(CXPlaneInstallList::kHomeVariable))
{
    if (m_Dir.isValid()) {
        Application::st_strAppPath = m_Dir.path();
        qputenv(CXPlaneInstallList::kHomeVariable, filePath("home").toUtf8());
    }
}

TestProgramFolder::~TestProgramFolder()
{
    Application::st_strAppPath = m_strPreviousAppPath;
    // A null value means the variable was not set before, so it is removed again rather than left
    // behind empty.
    if (m_baPreviousListHome.isNull())
        qunsetenv(CXPlaneInstallList::kHomeVariable);
    else
        qputenv(CXPlaneInstallList::kHomeVariable, m_baPreviousListHome);
}

QString TestProgramFolder::filePath(const QString& relative) const
{
    return m_Dir.filePath(relative);
}

bool TestProgramFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = filePath(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A partial write counts as a failure too.
    return file.write(bytes) == bytes.size();
}

QByteArray TestProgramFolder::read(const QString& relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
