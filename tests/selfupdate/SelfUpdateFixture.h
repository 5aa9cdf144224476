#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QObject>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "platform/CSystemOpener.h"
#include "selfupdate/CTVLVersion.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"

// What a test program archive holds inside its one folder KV_TREVOLAN_V<version>_MAC.
struct ArchiveLayout
{
    bool bProgramBundle = true;                   // KV_TREVOLAN_V<version>.app
    bool bUpdaterBundle = true;                   // tvl_au.app
    QString strProgramIdentity = "Kestrova Test"; // the identity the test verifier reads from each bundle
    QString strUpdaterIdentity = "Kestrova Test";
    QString strSymlinkTarget;      // when set: a link "outside" in the folder pointing there
    bool bStaleExtraAtTop = false; // a file beside the folder at the archive's top level
    // A framework in the program bundle as a real one is laid out: an executable, nested folders and
    // the links Versions/Current -> 5, QtCore -> Versions/Current/QtCore, Resources -> ….
    bool bFramework = false;
    QString strBundleLinkTarget; // when set: a link Contents/Frameworks/extra in the program bundle
};

// A program folder, a vendor stand-in serving /downloads/trevolan/ and a folder of substitute tools put
// first on the search path, for the program update tests. Every path lies in temporary folders.
class SelfUpdateFixture
{
public:
    static constexpr const char* kIdentity = "Kestrova Test";
    static constexpr int kWaitMs = 20000;
    // Exit codes of RunApplicationLoop when the program did not quit.
    static constexpr int kStillRunning = 42;
    static constexpr int kTimedOut = 43;

    SelfUpdateFixture() : m_baOldPath(qgetenv("PATH"))
    {
        m_strZip = QStandardPaths::findExecutable("zip");
    }
    ~SelfUpdateFixture() { qputenv("PATH", m_baOldPath); }
    SelfUpdateFixture(const SelfUpdateFixture&) = delete;
    SelfUpdateFixture& operator=(const SelfUpdateFixture&) = delete;

    // Starts the server, writes bin/deploy.ini and puts the tools folder first on the search path.
    bool Setup(QString* pWhy)
    {
        if (!m_Program.isValid() || !m_ServerDir.isValid() || !m_ToolsDir.isValid() || !m_WorkDir.isValid()) {
            *pWhy = "temporary folders: " + m_Program.errorString();
            return false;
        }
        if (m_strZip.isEmpty()) {
            *pWhy = "zip must be installed";
            return false;
        }
        m_Server.setRoot(m_ServerDir.path());
        if (!m_Server.listen()) {
            *pWhy = "server: " + m_Server.errorString();
            return false;
        }
        QDir().mkpath(ServerFile(QString()));
        UsePath(m_ToolsDir.path() + ":" + QString::fromLocal8Bit(m_baOldPath));
        WriteVerifier();
        WriteOpener();
        return WriteDeploy();
    }

    // bin/deploy.ini with the server's address, the test verifier and identity, and `extra` lines.
    bool WriteDeploy(const QByteArray& extra = QByteArray(), bool bVerifier = true)
    {
        QByteArray ini = "UpdateServerBaseUrl=" + m_Server.baseUrl().toString().toUtf8() + "\n";
        if (bVerifier)
            ini += "SignatureVerifier=" + VerifierPath().toUtf8() + "\nSigningIdentity=" + kIdentity + "\n";
        ini += extra;
        return m_Program.write("bin/deploy.ini", ini);
    }

    void UsePath(const QString& path) { qputenv("PATH", path.toLocal8Bit()); }
    // The search path holds only the tools folder (no unzip or zip, no opener unless written there).
    void UseOnlyToolsPath() { UsePath(m_ToolsDir.path()); }

    QString ServerFile(const QString& name) const
    {
        return m_ServerDir.path() + "/downloads/trevolan/" + name;
    }
    QString DownloadFile(const QString& name) const { return m_Program.filePath("downloads/" + name); }

    bool WriteServerFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(ServerFile(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    bool WriteVersionFile(const QByteArray& bytes) const { return WriteServerFile("mac_version.txt", bytes); }
    // From now on the server answers the file `name` of its program folder with `fault`.
    void SetServerFault(const QString& name, const VendorFault& fault)
    {
        m_Server.setFault("/downloads/trevolan/" + name, fault);
    }
    // The program archive of `version` on the server becomes 2 MiB of filler sent in 4 KiB pieces
    // 50 ms apart, so that its download is still running when the test acts.
    bool ServeSlowArchive(const QString& version)
    {
        const QString name = "KV_TREVOLAN_V" + version + "_MAC.zip";
        if (!WriteServerFile(name, QByteArray(2 * 1024 * 1024, 'p')))
            return false;
        VendorFault slow;
        slow.nChunkDelayMs = 50;
        slow.nChunkBytes = 4096;
        SetServerFault(name, slow);
        return true;
    }

    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds KV_TREVOLAN_V<version>_MAC.zip with the real zip and lays it on the server.
    bool BuildArchive(const QString& version, const ArchiveLayout& layout = ArchiveLayout())
    {
        const QString top = "KV_TREVOLAN_V" + version + "_MAC";
        const QString root = m_WorkDir.path() + "/" + version;
        QDir(root).removeRecursively();
        const QString folder = root + "/" + top;
        bool ok = QDir().mkpath(folder);
        if (layout.bProgramBundle) {
            const QString bundle = folder + "/KV_TREVOLAN_V" + version + ".app/Contents";
            ok = ok && WriteFile(bundle + "/MacOS/Trevolan", "#!/bin/sh\necho new program\n");
            ok = ok && WriteFile(bundle + "/Resources/readme.txt", "version " + version.toUtf8() + "\n");
            ok = ok && WriteFile(bundle + "/signature", layout.strProgramIdentity.toUtf8() + "\n");
            ok = ok && QFile::setPermissions(bundle + "/MacOS/Trevolan", kExecutable);
            if (layout.bFramework)
                ok = ok && WriteFramework(bundle + "/Frameworks/QtCore.framework");
            if (!layout.strBundleLinkTarget.isEmpty())
                ok = ok && QDir().mkpath(bundle + "/Frameworks") &&
                     QFile::link(layout.strBundleLinkTarget, bundle + "/Frameworks/extra");
        }
        if (layout.bUpdaterBundle) {
            const QString bundle = folder + "/tvl_au.app/Contents";
            ok = ok && WriteFile(bundle + "/MacOS/tvl_au", "#!/bin/sh\necho updater\n");
            ok = ok && WriteFile(bundle + "/signature", layout.strUpdaterIdentity.toUtf8() + "\n");
        }
        ok = ok && WriteFile(folder + "/.hidden_note", "left behind\n");
        if (!layout.strSymlinkTarget.isEmpty())
            ok = ok && QFile::link(layout.strSymlinkTarget, folder + "/outside");
        QStringList entries{top};
        if (layout.bStaleExtraAtTop) {
            ok = ok && WriteFile(root + "/mac_version.txt", "9999\n");
            entries << "mac_version.txt";
        }
        if (!ok)
            return false;
        const QString archive = ServerFile(top + ".zip");
        QFile::remove(archive);
        QProcess zip;
        zip.setWorkingDirectory(root);
        zip.start(m_strZip, QStringList{"-q", "-r", "-y", archive} + entries);
        return zip.waitForFinished(kWaitMs) && zip.exitStatus() == QProcess::NormalExit &&
               zip.exitCode() == 0;
    }

    // The folder BuildArchive packed for `version`, kept as it was: KV_TREVOLAN_V<version>_MAC.
    QString ArchiveSource(const QString& version) const
    {
        return m_WorkDir.path() + "/" + version + "/KV_TREVOLAN_V" + version + "_MAC";
    }

    // Writes an executable script into the tools folder and returns its path.
    QString WriteTool(const QString& name, const QByteArray& script)
    {
        const QString path = m_ToolsDir.path() + "/" + name;
        QFile::remove(path);
        if (!WriteFile(path, script))
            return QString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
        return path;
    }

    // The substitute opener ("open" or "xdg-open") records how many arguments it got, then each one.
    void WriteOpener()
    {
        WriteTool(CSystemOpener::ToolName(),
                  "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + OpenerRecordPath().toUtf8() + "'\n");
    }
    QString OpenerRecordPath() const { return m_WorkDir.path() + "/opener-record.txt"; }
    QStringList OpenerRecord() const
    {
        return QString::fromUtf8(ReadFile(OpenerRecordPath())).split('\n', Qt::SkipEmptyParts);
    }

    // The test verifier prints the identity a bundle carries in Contents/signature; it refuses a bundle
    // without one. It lists every bundle it was asked about.
    void WriteVerifier()
    {
        m_strVerifier = WriteTool(
            "verify-signature",
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + VerifierRecordPath().toUtf8() +
                "'\n[ \"$#\" = 1 ] || exit 2\nIFS= read -r id < \"$1/Contents/signature\" || exit 3\n"
                "printf '%s\\n' \"$id\"\n");
    }
    QString VerifierPath() const { return m_strVerifier; }
    QString VerifierRecordPath() const { return m_WorkDir.path() + "/verifier-record.txt"; }
    QStringList VerifierRecord() const
    {
        return QString::fromUtf8(ReadFile(VerifierRecordPath())).split('\n', Qt::SkipEmptyParts);
    }

    // Runs the application's own event loop with `action` as its first event and returns its exit
    // code: 0 when the program quit, kStillRunning after EndIfStillRunning, kTimedOut after nGuardMs.
    static int RunApplicationLoop(const std::function<void()>& action, int nGuardMs = kWaitMs)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kTimedOut); });
        guard.start(nGuardMs);
        QTimer::singleShot(0, action);
        return QCoreApplication::exec();
    }
    // Runs the application's event loop through the engine's hand-over (StartInstallFileSlot, whose
    // signature check runs off the GUI thread) and returns its exit code: 0 when the program quit,
    // kStillRunning when the hand-over ended without it.
    static int RunHandOver(CTVLVersion* engine, int nGuardMs = kWaitMs)
    {
        return RunApplicationLoop(
            [engine] {
                QObject::connect(engine, &CTVLVersion::SignalHandOverFinished, engine,
                                 [] { EndIfStillRunning(); });
                engine->StartInstallFileSlot();
            },
            nGuardMs);
    }
    // True when the program has asked its event loops to end: a new loop then ends at once.
    static bool QuitRequested()
    {
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
        return probe.exec() == -1;
    }
    // Ends the application loop with kStillRunning, unless the program already asked it to end.
    static void EndIfStillRunning()
    {
        if (!QuitRequested())
            QCoreApplication::exit(kStillRunning);
    }

    static constexpr QFileDevice::Permissions kExecutable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::ExeOther;

    // A framework laid out as macOS frameworks are: the versioned files and the links to them.
    static bool WriteFramework(const QString& framework)
    {
        const QString version = framework + "/Versions/5";
        return WriteFile(version + "/QtCore", "\x7f"
                                              "ELF framework binary\n") &&
               QFile::setPermissions(version + "/QtCore", kExecutable) &&
               WriteFile(version + "/Resources/Info.plist", "<plist/>\n") &&
               WriteFile(version + "/Headers/qglobal.h", "#pragma once\n") &&
               QFile::link("5", framework + "/Versions/Current") &&
               QFile::link("Versions/Current/QtCore", framework + "/QtCore") &&
               QFile::link("Versions/Current/Resources", framework + "/Resources") &&
               QFile::link("Versions/Current/Headers", framework + "/Headers");
    }

    TestProgramFolder m_Program;
    QTemporaryDir m_ServerDir;
    QTemporaryDir m_ToolsDir;
    QTemporaryDir m_WorkDir;
    VendorServer m_Server;

private:
    QByteArray m_baOldPath;
    QString m_strZip;
    QString m_strVerifier;
};
