#pragma once

// A program folder for the main window and its parts: a small catalogue with both automatic checks
// off (no network), an "X-Plane 11" simulator folder with products and cycle files, and the
// properties file that points the category at it.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "core/Application.h"
#include "tests/support/TestProgramFolder.h"

namespace mwfixture {

// Products, sorted by name as the list keeps them: Alpha and Bravo share one install folder (one
// install group); Charlie has a folder of its own; Delta belongs to X-Plane 10 (no folder set).
inline QByteArray catalogue()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
  <App><DSAutoUpdate>0</DSAutoUpdate><TrevolanAutoUpdate>0</TrevolanAutoUpdate><Version>2.3.4.5</Version></App>
  <categories><name>X-Plane 10</name><name>X-Plane 11</name><name>FSX</name><name>FS2004</name>
    <name>Prepar3D v2</name><name>Prepar3D v3</name><name>Prepar3D v4</name></categories>
  <datasets><name>XP11_Native</name><name>FF_A320</name><name>XP10_Native</name></datasets>
  <products>
    <name>Charlie A320</name><dataset>FF_A320</dataset>
    <product_path>$SimPath/Aircraft/Charlie</product_path>
    <install_path>$SimPath/Aircraft/Charlie/nav</install_path>
    <cycle_info_path>$SimPath/Aircraft/Charlie/nav</cycle_info_path><category>X-Plane 11</category>
    <name>Alpha Default Data</name><dataset>XP11_Native</dataset>
    <product_path>$SimPath/Custom Data</product_path><install_path>$SimPath/Custom Data</install_path>
    <cycle_info_path>$SimPath/Custom Data</cycle_info_path><category>X-Plane 11</category>
    <name>Bravo Default Aircraft</name><dataset>XP11_Native</dataset>
    <product_path>$SimPath/Aircraft/Bravo</product_path><install_path>$SimPath/Custom Data</install_path>
    <cycle_info_path>$SimPath/Custom Data</cycle_info_path><category>X-Plane 11</category>
    <name>Delta Ten</name><dataset>XP10_Native</dataset>
    <product_path>$SimPath/Custom Data</product_path><install_path>$SimPath/Custom Data</install_path>
    <cycle_info_path>$SimPath/Custom Data</cycle_info_path><category>X-Plane 10</category>
  </products>
</data>
)";
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray cycleFile(const QByteArray& cycle, const QByteArray& revision)
{
    return "AIRAC cycle    : " + cycle + "\r\nRevision       : " + revision + "\r\n";
}

// The simulator folder of the fixture.
inline QString simulatorPath(const TestProgramFolder& folder)
{
    return folder.filePath("sim/X-Plane 11");
}

// Lays bin/base_ini.xml, the simulator (with "X-Plane.app", the Custom Data cycle 1803 R. 1, Bravo's
// folder, Charlie's folder without cycle file) and, when bWithFolder, prop_ini.xml with the folder.
inline bool layProgramFolder(const TestProgramFolder& folder, bool bWithFolder = true)
{
    const QString sim = simulatorPath(folder);
    bool ok = folder.write("bin/base_ini.xml", catalogue());
    ok = ok && QDir().mkpath(sim + "/X-Plane.app");
    ok = ok && QDir().mkpath(sim + "/Aircraft/Bravo");
    ok = ok && QDir().mkpath(sim + "/Aircraft/Charlie");
    ok = ok && writeFile(sim + "/Custom Data/cycle_info.txt", cycleFile("1803", "1"));
    if (bWithFolder) {
        const QByteArray prop =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data><categories><name>X-Plane 11</name>"
            "<path>" +
            sim.toUtf8() + "</path></categories></data>\n";
        ok = ok && folder.write("bin/prop_ini.xml", prop);
    }
    return ok;
}

// Switches the language and delivers the language-change events Qt posts to every widget.
inline void switchLanguage(const QString& name)
{
    Application::setLanguage(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace mwfixture
