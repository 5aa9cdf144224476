// The project as a part of another build: an outer project adds this one with add_subdirectory,
// configures it and builds the library and a program of its own that links it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "tests/dist/BuildToolSupport.h"

namespace {
constexpr int kConfigureMs = 240000;
constexpr int kBuildMs = 840000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestSubproject : public QObject
{
    Q_OBJECT

private slots:
    void outerProjectBuildsTheLibrary()
    {
        QTemporaryDir outer;
        QVERIFY2(outer.isValid(), qPrintable(outer.errorString()));
        // The outer project lies elsewhere than this one, so nothing of it can be found by accident.
        const QByteArray lists = "cmake_minimum_required(VERSION 3.16)\n"
                                 "project(OuterProject LANGUAGES CXX)\n"
                                 "add_subdirectory(\"" TREVOLAN_SOURCE_DIR "\" trevolan)\n"
                                 "add_executable(outer_user main.cpp)\n"
                                 "target_link_libraries(outer_user PRIVATE trevolan_lib)\n";
        const QByteArray main = "#include \"core/CFolderLayout.h\"\n"
                                "int main() { return CFolderLayout::PortableMarkerName() == \"portable\" ? 0 : 3; }\n";
        QVERIFY(writeFile(outer.filePath("CMakeLists.txt"), lists));
        QVERIFY(writeFile(outer.filePath("main.cpp"), main));

        const QString build = outer.filePath("build");
        const buildtools::Run configure =
            buildtools::RunTool(TREVOLAN_CMAKE_COMMAND,
                                {"-C", TREVOLAN_SUBPROJECT_CACHE, "-S", outer.path(), "-B", build,
                                 "-DCMAKE_BUILD_TYPE=Release"},
                                outer.path(), kConfigureMs);
        QVERIFY2(configure.bOk, buildtools::Tail(configure.strOutput).constData());
        QVERIFY2(!configure.strOutput.contains("CMake Warning"), buildtools::Tail(configure.strOutput).constData());
        // The vendor stand-in of the tools is part of the configured project, from this project's folder.
        QVERIFY(QFile::exists(build + "/trevolan/tools/vendorsim"));

        const QString jobs = QString::number(qMax(2, QThread::idealThreadCount() / 2));
        const buildtools::Run compile = buildtools::RunTool(
            TREVOLAN_CMAKE_COMMAND, {"--build", build, "--target", "outer_user", "-j", jobs}, outer.path(),
            kBuildMs);
        QVERIFY2(compile.bOk, buildtools::Tail(compile.strOutput).constData());
        const buildtools::Run user = buildtools::RunTool(build + "/outer_user", {}, outer.path(), 30000);
        QVERIFY2(user.bOk, buildtools::Tail(user.strOutput).constData());
    }
};

QTEST_GUILESS_MAIN(TestSubproject)
#include "tst_subproject.moc"
