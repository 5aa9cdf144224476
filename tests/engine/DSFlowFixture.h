#pragma once

// A program folder for the dataset engine's file flows: deploy.ini with the archive password, a
// simulator folder with products, data set archives made with the real `zip -P` in the local store,
// the engine itself, and a PATH of wrappers that log what is started.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "model/CCategory.h"
#include "model/CInstallGroupList.h"
#include "model/CProduct.h"
#include "model/CProductList.h"
#include "tests/engine/FileWorkerFixture.h"
#include "tests/support/TestProgramFolder.h"

namespace dsflow {

const QString kPassword = QStringLiteral("qvxkbjw");

// One result line as the engine writes it (no catalogue is loaded, so "Error" stays English).
inline QString okLine(const QString& text)
{
    return " + " + text + "\r\n";
}
inline QString errorLine(const QString& text)
{
    return "Error: " + text + "\r\n";
}

// Runs a program with arguments in `workDir`; true when it exited normally with 0.
inline bool runTool(const QString& program, const QStringList& arguments, const QString& workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The rows of a flow that runs over the update list or for one product chosen from its row.
inline void addRunModeRows()
{
    QTest::addColumn<bool>("singleProduct");
    QTest::newRow("update list") << false;
    QTest::newRow("single product from its row") << true;
}

// A test that needs a process of its own (one to be killed, one in a namespace) runs this test
// program again as a child on the program folder it laid, running one of its test functions.
// The parent names the folder in this variable; in the parent it is not set.
const char* const kChildFolderVariable = "TVL_TEST_CHILD_PROGRAM_FOLDER";

// How a child process ended, and all it printed.
struct ChildEnd
{
    bool bEnded = false; // within two minutes
    QProcess::ExitStatus eStatus = QProcess::NormalExit;
    int nExitCode = -1;
    QString strOutput;
};

// The command line that runs test function `function` of this test program.
inline QStringList thisTestFunction(const QString& function)
{
    return {QCoreApplication::applicationFilePath(), function};
}

// Runs `command` (thisTestFunction, possibly behind a program that starts it) with this process's
// environment, `folder` as the child's program folder and the further `variables`; waits for its end.
inline ChildEnd runChild(const QStringList& command, const QString& folder,
                         const QMap<QString, QString>& variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildFolderVariable, folder);
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.first(), command.mid(1));
    ChildEnd end;
    end.bEnded = child.waitForFinished(120000);
    end.eStatus = child.exitStatus();
    end.nExitCode = child.exitCode();
    end.strOutput = QString::fromLocal8Bit(child.readAll());
    return end;
}

// In the child: the program folder the parent laid; empty in the parent.
inline QString childFolder()
{
    return qEnvironmentVariable(kChildFolderVariable);
}

class DSFlowFixture
{
public:
    // A fresh program folder; or, with `existingFolder`, the one a parent test process laid there
    // (which this fixture then only uses, as the program would).
    explicit DSFlowFixture(const QString& existingFolder = QString())
        : m_Category("X-Plane 11"), m_strRoot(existingFolder.isEmpty() ? m_Program.path() : existingFolder),
          m_strOldPath(QString::fromLocal8Bit(qgetenv("PATH"))),
          m_bHasZip(!QStandardPaths::findExecutable("zip").isEmpty())
    {
        Application::st_strAppPath = m_strRoot;
        if (existingFolder.isEmpty())
            m_Program.write("bin/deploy.ini", "DatasetArchivePassword=" + kPassword.toLatin1() + "\n");
        QDir().mkpath(simPath() + "/X-Plane.app");
        m_Category.m_strPath = simPath();
        m_pEngine = std::make_unique<CDSVersion>();
        m_pEngine->Init("1.0");
        m_pEngine->m_pProductList = &m_Products;
    }

    ~DSFlowFixture()
    {
        m_pEngine.reset();
        qputenv("PATH", m_strOldPath.toLocal8Bit());
    }

    DSFlowFixture(const DSFlowFixture&) = delete;
    DSFlowFixture& operator=(const DSFlowFixture&) = delete;

    bool isValid() const { return m_Program.isValid() && m_bHasZip; }
    QString path() const { return m_strRoot; }
    QString filePath(const QString& relative) const { return m_strRoot + "/" + relative; }
    QString simPath() const { return filePath("sim/X-Plane 11"); }
    QString target(const QString& folder = "Custom Data") const { return simPath() + "/" + folder; }
    QString store() const { return filePath("downloads/TrevolanCycle"); }
    QString tempDir() const { return filePath("downloads/temp"); }
    CDSVersion& engine() { return *m_pEngine; }
    // Destroys the engine as the program's end does; engine() is not valid afterwards.
    void destroyEngine() { m_pEngine.reset(); }
    CProductList& products() { return m_Products; }
    CCategory& category() { return m_Category; }

    // A ticked X-Plane 11 product of `dataset` whose install target and cycle info folder are `folder`
    // below the simulator folder.
    CProduct* addProduct(const QString& name, const QString& dataset = "XP11",
                         const QString& folder = "Custom Data")
    {
        CProduct* product = m_Products.Add(name);
        product->m_strDataset = dataset;
        product->m_strCategory = "X-Plane 11";
        product->m_pCategory = &m_Category;
        product->AddInstallPath("$SimPath/" + folder);
        product->m_strCycleInfoPath = "$SimPath/" + folder;
        product->m_bUpdate = true;
        if (!m_Folders.contains(folder))
            m_Folders << folder;
        if (!m_Datasets.contains(dataset))
            m_Datasets << dataset;
        return product;
    }

    // Where the reset and backup-removal tests begin: the old data (cycle 1801) in the folder of
    // every product added, the data set of cycle 1802 of each in the store, all installed with
    // backup. True when the install ran and wrote no error.
    bool installOverOldData(bool withCycleFile = true)
    {
        for (const QString& folder : qAsConst(m_Folders))
            layOldTarget(target(folder), withCycleFile);
        for (const QString& dataset : qAsConst(m_Datasets))
            if (!makeArchive(dataset, "1802"))
                return false;
        return runInstall() && m_pEngine->m_nResultErrors == 0;
    }

    // The layout of the walk tests of reset and remove backup: the old data with a deeper folder
    // CIFP/Deep, installed over with backup (a backup folder in the target, in CIFP and in
    // CIFP/Deep); then, as `change` says, the user deleted the middle one ("middle backup deleted")
    // or replaced it by a link to a copy in the folder "outside" ("middle backup is a link").
    // True when the install wrote no error.
    bool installWithChangedBackups(const QString& change)
    {
        const QString folder = target();
        layOldTarget(folder);
        fixture::writeFile(folder + "/CIFP/Deep/x.dat", "x old");
        const QString source = layDataset("XP11", "1802");
        fixture::writeFile(source + "/CIFP/Deep/x.dat", "x 1802");
        if (!packDataset(source, "XP11", "1802") || !runInstall() || m_pEngine->m_nResultErrors != 0)
            return false;
        const QString middle = folder + "/CIFP/" + fixture::kBackup;
        if (change == "middle backup deleted")
            return QDir(middle).removeRecursively();
        if (change == "middle backup is a link")
            return QDir().mkpath(filePath("outside")) && QDir().rename(middle, filePath("outside/backup")) &&
                   QFile::link(filePath("outside/backup"), middle);
        return true;
    }

    // Groups the products as the update list preparation does.
    void rebuildGroups() { m_Groups.Rebuild(m_Products, false); }

    // The data a product folder holds before an install: cycle 1801 revision 1 and the user's own file.
    void layOldTarget(const QString& folder, bool withCycleFile = true) const
    {
        if (withCycleFile)
            fixture::writeFile(folder + "/cycle_info.txt", fixture::cycleFile("1801", "1"));
        fixture::writeFile(folder + "/earth_fix.dat", "fix old");
        fixture::writeFile(folder + "/earth_nav.dat", "nav old");
        fixture::writeFile(folder + "/CIFP/KJFK.dat", "kjfk old");
        fixture::writeFile(folder + "/Readme.txt", "the user's own file");
    }

    // Lays the unpacked form of a data set of `cycle` in a fresh source folder and returns it.
    QString layDataset(const QString& dataset, const QString& cycle) const
    {
        const QString source = filePath("src/" + dataset);
        QDir(source).removeRecursively();
        const QByteArray tag = cycle.toLatin1();
        fixture::writeFile(source + "/cycle_info.txt", fixture::cycleFile(cycle, "1"));
        fixture::writeFile(source + "/earth_fix.dat", "fix " + tag);
        fixture::writeFile(source + "/earth_nav.dat", "nav " + tag);
        fixture::writeFile(source + "/CIFP/KJFK.dat", "kjfk " + tag);
        fixture::writeFile(source + "/CIFP/EDDF.dat", "eddf " + tag);
        return source;
    }

    // Packs `source` into the store as `dataset`.zip with the password (links kept as links with
    // `keepLinks`) and writes the store's version list for `cycle`.
    bool packDataset(const QString& source, const QString& dataset, const QString& cycle,
                     bool keepLinks = false) const
    {
        const QString archive = store() + "/" + dataset + ".zip";
        QFile::remove(archive);
        QStringList arguments = {"-q", "-r"};
        if (keepLinks)
            arguments << "-y";
        arguments << "-P" << kPassword << archive << ".";
        return runTool("zip", arguments, source) && writeStoreVersion(cycle);
    }

    // Lays and packs a data set in one step.
    bool makeArchive(const QString& dataset, const QString& cycle) const
    {
        return packDataset(layDataset(dataset, cycle), dataset, cycle);
    }

    bool writeStoreVersion(const QString& cycle) const
    {
        return fixture::writeFile(store() + "/versionList.txt", "Revision: 1\n" + cycle.toLatin1() + "\n");
    }

    // Makes PATH a folder of wrappers, one for every program on the PATH before except `left out`:
    // each appends its command line to `log` and runs the real program. False when it cannot.
    bool wrapPathPrograms(const QString& log, const QStringList& leftOut)
    {
        const QString folder = filePath("wrapped");
        if (!QDir().mkpath(folder))
            return false;
        const QStringList path = m_strOldPath.split(':', Qt::SkipEmptyParts);
        for (const QString& dir : path) {
            const QFileInfoList programs = QDir(dir).entryInfoList(QDir::Files | QDir::Executable);
            for (const QFileInfo& program : programs) {
                const QString wrapper = folder + "/" + program.fileName();
                if (leftOut.contains(program.fileName()) || QFileInfo::exists(wrapper))
                    continue;
                const QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '" + QFile::encodeName(log) +
                                        "'\nexec '" + QFile::encodeName(program.absoluteFilePath()) +
                                        "' \"$@\"\n";
                if (!fixture::writeFile(wrapper, text) ||
                    !QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner))
                    return false;
            }
        }
        usePath(folder);
        return true;
    }

    // Sets PATH for the processes the engine starts.
    void usePath(const QString& path) { qputenv("PATH", path.toLocal8Bit()); }

    // Runs the install flow over the product list (or m_pSelProduct) and waits for its end.
    bool runInstall(int timeoutMs = 60000)
    {
        QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalInstallReady);
        m_pEngine->ResetResult();
        m_pEngine->m_pProductList = &m_Products;
        if (!m_pEngine->InstallProducts())
            return false;
        return (ready.count() > 0 || ready.wait(timeoutMs)) && ready.count() == 1 && workersIdle();
    }

    bool runReset(int timeoutMs = 60000)
    {
        QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalResetReady);
        m_pEngine->ResetResult();
        m_pEngine->Reset(&m_Products);
        return (ready.count() > 0 || ready.wait(timeoutMs)) && ready.count() == 1 && workersIdle();
    }

    bool runRemoveBackup(int timeoutMs = 60000)
    {
        QSignalSpy ready(m_pEngine.get(), &CDSVersion::SignalRemoveBackupReady);
        m_pEngine->ResetResult();
        m_pEngine->RemoveBackup(&m_Products);
        return (ready.count() > 0 || ready.wait(timeoutMs)) && ready.count() == 1 && workersIdle();
    }

    bool workersIdle()
    {
        return m_pEngine->m_FileCopyThread.wait(30000) && m_pEngine->m_FileResetThread.wait(30000) &&
               m_pEngine->m_FileRemoveBackupThread.wait(30000);
    }

    QString result() const { return m_pEngine->m_strResult; }

    // True when any file of the log folder holds `text`.
    bool logsContain(const QString& text) const
    {
        QDirIterator it(filePath("log"), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toLatin1()))
                return true;
        }
        return false;
    }

private:
    TestProgramFolder m_Program;
    CCategory m_Category;
    // The program folder in use: m_Program's, or the existing one given.
    QString m_strRoot;
    CProductList m_Products;
    CInstallGroupList m_Groups;
    QString m_strOldPath;
    bool m_bHasZip;
    // The install folders and data sets of the products added, in order, each once.
    QStringList m_Folders;
    QStringList m_Datasets;
    std::unique_ptr<CDSVersion> m_pEngine;
};

} // namespace dsflow
