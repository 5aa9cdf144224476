#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program folder in a temporary directory for one test: Application::st_strAppPath points at it
// while the object lives, and files are laid relative to it ("bin/base_ini.xml"). X-Plane's install
// lists are looked for below its "home" folder meanwhile, never in the user's own home.
class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    bool isValid() const { return m_Dir.isValid(); }
    QString errorString() const { return m_Dir.errorString(); }
    // The folder itself.
    QString path() const { return m_Dir.path(); }
    // The absolute path of `relative` inside the folder.
    QString filePath(const QString& relative) const;

    // Writes `bytes` to `relative`, creating the folders on the way; false when that fails.
    bool write(const QString& relative, const QByteArray& bytes) const;
    // The whole content of `relative`; empty when it cannot be read.
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir m_Dir;
    QString m_strPreviousAppPath;
    QByteArray m_baPreviousListHome;
};
