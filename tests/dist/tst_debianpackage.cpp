// The Debian package CPack makes: what it is called, what it depends on (the Qt libraries the program
// links and the archive tools it runs) and that it lays the installed tree under /usr.
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/dist/BuildToolSupport.h"

namespace {
constexpr int kPackMs = 240000;
constexpr int kToolMs = 60000;
} // namespace

class TestDebianPackage : public QObject
{
    Q_OBJECT

private:
    // Holds the package for the whole run and is deleted with the test object.
    QTemporaryDir m_Dir;
    // Set by initTestCase once the package exists; the later tests only read it.
    QString m_strPackage;

    // dpkg-deb prints the bare value and a line end, which is trimmed off. A failed call gives an
    // empty string, so a failure of the tool shows as a wrong or missing field.
    QString Field(const QString& name)
    {
        const buildtools::Run field =
            buildtools::RunTool("dpkg-deb", {"--field", m_strPackage, name}, m_Dir.path(), kToolMs);
        return field.bOk ? field.strOutput.trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_Dir.isValid(), qPrintable(m_Dir.errorString()));
        // A skip here, in initTestCase, skips the tests of the class as well, so they never run
        // without a package.
        if (QStandardPaths::findExecutable("dpkg-deb").isEmpty() ||
            QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
            QSKIP("dpkg-deb and dpkg-shlibdeps (package dpkg-dev) are needed to make the package");
        // Taken from the folder of the build's own cmake, so that both come from one installation
        // even when another cpack is first in PATH.
        const QString cpack = QFileInfo(TREVOLAN_CMAKE_COMMAND).path() + "/cpack";
        const buildtools::Run pack = buildtools::RunTool(
            cpack, {"-G", "DEB", "--config", TREVOLAN_BINARY_DIR "/CPackConfig.cmake", "-B", m_Dir.path()},
            m_Dir.path(), kPackMs);
        QVERIFY2(pack.bOk, buildtools::Tail(pack.strOutput).constData());
        const QStringList packages = QDir(m_Dir.path()).entryList({"*.deb"}, QDir::Files);
        // Exactly one is needed: first() requires an entry, and several packages would leave open
        // which one the tests look at.
        QCOMPARE(packages.size(), 1);
        m_strPackage = m_Dir.filePath(packages.first());
    }

    void controlFields()
    {
        QCOMPARE(Field("Package"), QString("trevolan"));
        QCOMPARE(Field("Version"), QString(TREVOLAN_VERSION));
        QVERIFY(!Field("Maintainer").isEmpty());
        QVERIFY(QFileInfo(m_strPackage).fileName().startsWith("trevolan_" TREVOLAN_VERSION "_"));

        // Splits "libc6 (>= 2.34), libzip4" into two entries, each still with its version
        // condition.
        const QStringList depends = Field("Depends").split(QRegularExpression(",\\s*"), Qt::SkipEmptyParts);
        // Archives are packed and unpacked by the library the program links, no tool it runs.
        for (const QString& depend : depends)
            QVERIFY2(!depend.startsWith("zip") && !depend.startsWith("unzip"),
                     qPrintable(depends.join(", ")));
        // Anchored at the start, with digits and then a space or the end: "libzip4 (>= 1.7)"
        // passes, "libzip-dev" does not.
        QVERIFY2(!depends.filter(QRegularExpression("^libzip[0-9]+( |$)")).isEmpty(),
                 qPrintable(depends.join(", ")));
        // The Qt libraries the program links, whichever Qt it was built with.
        for (const char* library : {"core", "gui", "widgets", "network"}) {
            // Leaves room for the suffixes distributions add to a library's name: "libqt5core5a
            // (>= 5.15)" and "libqt6core6t64" both count as core.
            const QRegularExpression qt(QString("^libqt[56]%1[0-9a-z]*( |$)").arg(library));
            bool bFound = false;
            for (const QString& depend : depends)
                bFound = bFound || qt.match(depend).hasMatch();
            QVERIFY2(bFound, qPrintable(QString(library) + " missing in " + depends.join(", ")));
        }
    }

    void laysTheInstalledTree()
    {
        // The listing has one line per entry, with its path written from "./", so the paths below
        // start the same way and are looked up as parts of that text.
        const buildtools::Run contents =
            buildtools::RunTool("dpkg-deb", {"--contents", m_strPackage}, m_Dir.path(), kToolMs);
        QVERIFY2(contents.bOk, buildtools::Tail(contents.strOutput).constData());
        for (const char* path : {"./usr/bin/trevolan", "./usr/share/trevolan/bin/base_ini.xml",
                                 "./usr/share/trevolan/dok/Manual.pdf", "./usr/share/trevolan/dok/Manual_de.pdf",
                                 "./usr/share/trevolan/dok/License_libzip.txt",
                                 "./usr/share/applications/trevolan.desktop",
                                 "./usr/share/icons/hicolor/256x256/apps/trevolan.png",
                                 "./usr/share/metainfo/com.kestrova.trevolan.metainfo.xml"})
            QVERIFY2(contents.strOutput.contains(path), path);
        // The word is searched in the whole listing, so it may not occur in the name of any file
        // or folder.
        QVERIFY2(!contents.strOutput.contains("portable"), "an installed program is never portable");
    }
};

QTEST_GUILESS_MAIN(TestDebianPackage)
#include "tst_debianpackage.moc"
