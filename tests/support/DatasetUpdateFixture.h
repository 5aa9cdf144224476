#pragma once

// A whole installation for the dataset update flow, as a user has it: a program folder with its
// catalogue, properties and deployment values, a simulator folder whose add-on folders hold cycle
// 1801, and the vendor stand-in on loopback offering cycle 1802 with one password-protected archive
// (made with the real `zip -P`) per data set.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/TestProgramFolder.h"
#include "tests/support/VendorServer.h"

namespace dsupdate {

const QString kArchivePassword = QStringLiteral("qvxkbjw");
const QByteArray kCredentials = "trevolan:s3cret";
const QString kNotifyToken = QStringLiteral("4711");
const QString kOldCycle = QStringLiteral("1801");
const QString kNewCycle = QStringLiteral("1802");

// One add-on product: its name, its data set and its folder below the simulator folder.
struct ProductSpec
{
    QString strName;
    QString strDataset;
    QString strFolder;
};

inline QByteArray CycleFile(const QString& cycle, const QString& revision)
{
    return ("AIRAC cycle    : " + cycle + "\r\nRevision       : " + revision +
            "\r\nValid (from/to): 04/JAN/2018 - 01/FEB/2018\r\n")
        .toLatin1();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DatasetUpdateFixture
{
public:
    static const int kWaitMs = 30000;

    DatasetUpdateFixture()
        : m_Products({{"Alpha Default Data", "XP11_Native", "Custom Data"},
                      {"Bravo A320", "FF_A320", "Aircraft/Bravo A320/data/nav"},
                      {"Charlie CRJ", "NRV_CRJ700", "Aircraft/Charlie CRJ/navdata"}})
    {
    }

    // Lays everything out and starts the server; false with the reason in `pWhy`. bTickAll: every
    // product is selected for the update list (else none).
    bool Setup(QString* pWhy, bool bTickAll = true)
    {
        if (!m_Program.isValid() || !m_ServerRoot.isValid()) {
            *pWhy = "temporary folders: " + m_Program.errorString() + m_ServerRoot.errorString();
            return false;
        }
        if (QStandardPaths::findExecutable("zip").isEmpty()) {
            *pWhy = "zip must be installed";
            return false;
        }
        m_Server.setRoot(m_ServerRoot.path());
        m_Server.setCredentials(kCredentials);
        m_Server.setNotifyToken(kNotifyToken);
        if (!m_Server.listen()) {
            *pWhy = "server: " + m_Server.errorString();
            return false;
        }
        QDir().mkpath(SimPath() + "/X-Plane.app");
        if (!WriteDeployValues(m_Server.baseUrl().toString()) ||
            !m_Program.write("bin/base_ini.xml", Catalogue()) ||
            !m_Program.write("bin/prop_ini.xml", Properties(bTickAll)) || !LayOldData() ||
            !PublishVersion(kNewCycle, "1")) {
            *pWhy = "fixture files";
            return false;
        }
        return true;
    }

    bool WriteDeployValues(const QString& dataServer)
    {
        return m_Program.write("bin/deploy.ini", "DataServerBaseUrl=" + dataServer.toUtf8() +
                                                     "\nUpdateServerBaseUrl=" + dataServer.toUtf8() +
                                                     "\nServerCredentials=" + kCredentials +
                                                     "\nDatasetArchivePassword=" + kArchivePassword.toUtf8() +
                                                     "\nNotifyRequestToken=" + kNotifyToken.toUtf8() + "\n");
    }

    QByteArray Catalogue() const
    {
        QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n<App>"
            "<DSAutoUpdate>0</DSAutoUpdate><TrevolanAutoUpdate>0</TrevolanAutoUpdate>"
            "<NavDataOverwriteAccept>0</NavDataOverwriteAccept><EmailNotification>1</EmailNotification>"
            "<LocalVersion>0</LocalVersion><CreateBackupFiles>1</CreateBackupFiles>"
            "<Version>1.4.0.2</Version></App>\n"
            "<categories><name>X-Plane 10</name><name>X-Plane 11</name><path>" +
            SimPath().toUtf8() + "</path></categories>\n<datasets>";
        for (const ProductSpec& product : m_Products)
            xml += "<name>" + product.strDataset.toUtf8() + "</name>";
        xml += "</datasets>\n<products>\n";
        for (const ProductSpec& product : m_Products) {
            const QByteArray folder = "$SimPath/" + product.strFolder.toUtf8();
            xml += "<name>" + product.strName.toUtf8() + "</name><dataset>" + product.strDataset.toUtf8() +
                   "</dataset><product_path>" + folder + "</product_path><install_path>" + folder +
                   "</install_path><cycle_info_path>" + folder +
                   "</cycle_info_path><category>X-Plane 11</category>\n";
        }
        return xml + "</products>\n</data>\n";
    }

    QByteArray Properties(bool bTickAll) const
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data><products>";
        for (const ProductSpec& product : m_Products)
            xml += "<name>" + product.strName.toUtf8() + "</name><update>" + (bTickAll ? "true" : "false") +
                   "</update>";
        return xml + "</products></data>\n";
    }

    // Every product folder holds cycle 1801 revision 1 and the user's own file.
    bool LayOldData() const
    {
        for (int i = 0; i < m_Products.size(); ++i) {
            const QString folder = Target(i);
            if (!WriteFile(folder + "/cycle_info.txt", CycleFile(kOldCycle, "1")) ||
                !WriteFile(folder + "/earth_fix.dat", "fix old") ||
                !WriteFile(folder + "/CIFP/KJFK.dat", "kjfk old") ||
                !WriteFile(folder + "/Readme.txt", "the user's own file"))
                return false;
        }
        return true;
    }

    // The server's version list names `cycle` and every data set's archive lies in its folder.
    bool PublishVersion(const QString& cycle, const QString& revision)
    {
        const QString folder = m_ServerRoot.path() + "/trevolan/" + cycle;
        for (const ProductSpec& product : m_Products) {
            const QString source = m_ServerRoot.path() + "/src/" + product.strDataset;
            QDir(source).removeRecursively();
            const QByteArray tag = (cycle + " " + product.strDataset).toUtf8();
            if (!WriteFile(source + "/cycle_info.txt", CycleFile(cycle, revision)) ||
                !WriteFile(source + "/earth_fix.dat", "fix " + tag) ||
                !WriteFile(source + "/CIFP/KJFK.dat", "kjfk " + tag) ||
                !WriteFile(source + "/CIFP/EDDF.dat", "eddf " + tag))
                return false;
            for (int i = 0; &product == &m_Products.first() && i < m_nExtraFiles; ++i) {
                if (!WriteFile(source + QString("/%1/%2.dat").arg(ExtraFolder()).arg(i), tag))
                    return false;
            }
            QDir().mkpath(folder);
            const QString archive = folder + "/" + product.strDataset + ".zip";
            QFile::remove(archive);
            if (!RunTool("zip", {"-q", "-r", "-P", kArchivePassword, archive, "."}, source))
                return false;
        }
        return WriteFile(ServerListPath(), ("Revision: " + revision + "\n" + cycle + "\n").toLatin1());
    }

    // The server path of a data set's archive of the offered cycle.
    QString ArchivePath(int index, const QString& cycle = kNewCycle) const
    {
        return "/trevolan/" + cycle + "/" + m_Products.at(index).strDataset + ".zip";
    }

    // From now on the server answers the archive of product `index` with 404: it is not there.
    void MissArchive(int index)
    {
        VendorFault missing;
        missing.nStatus = 404;
        m_Server.setFault(ArchivePath(index), missing);
    }

    // From now on the server sends the archive of product `index` in pieces of `nChunkBytes`,
    // `nDelayMs` apart, so that its download is still running when the test acts.
    void SlowDownArchive(int index, int nDelayMs, int nChunkBytes)
    {
        VendorFault slow;
        slow.nChunkDelayMs = nDelayMs;
        slow.nChunkBytes = nChunkBytes;
        m_Server.setFault(ArchivePath(index), slow);
    }

    // The server's version list file.
    QString ServerListPath() const { return m_ServerRoot.path() + "/trevolan/versionList.txt"; }
    QString SimPath() const { return m_Program.filePath("sim/X-Plane 11"); }
    QString Target(int index) const { return SimPath() + "/" + m_Products.at(index).strFolder; }
    QString BackupFolder(int index) const
    {
        return Target(index) + "/TVL_" + m_Products.at(index).strDataset + "_back";
    }
    QString Store() const { return m_Program.filePath("downloads/TrevolanCycle"); }
    QString TempFolder() const { return m_Program.filePath("downloads/temp"); }
    QString ProductName(int index) const { return m_Products.at(index).strName; }
    QString Dataset(int index) const { return m_Products.at(index).strDataset; }
    int ProductCount() const { return m_Products.size(); }

    // The files of `cycle` (or the old ones for kOldCycle) are in the product's folder.
    bool HoldsCycle(int index, const QString& cycle) const
    {
        const QString folder = Target(index);
        if (cycle == kOldCycle)
            return ReadFile(folder + "/earth_fix.dat") == "fix old" &&
                   ReadFile(folder + "/CIFP/KJFK.dat") == "kjfk old" &&
                   !QFile::exists(folder + "/CIFP/EDDF.dat") &&
                   ReadFile(folder + "/cycle_info.txt") == CycleFile(kOldCycle, "1");
        const QByteArray tag = (cycle + " " + m_Products.at(index).strDataset).toUtf8();
        return ReadFile(folder + "/earth_fix.dat") == "fix " + tag &&
               ReadFile(folder + "/CIFP/EDDF.dat") == "eddf " + tag &&
               ReadFile(folder + "/Readme.txt") == "the user's own file";
    }

    // After a reset: every file the install replaced is back (files the update added may stay).
    bool HoldsRestoredData(int index) const
    {
        const QString folder = Target(index);
        return ReadFile(folder + "/earth_fix.dat") == "fix old" &&
               ReadFile(folder + "/CIFP/KJFK.dat") == "kjfk old" &&
               ReadFile(folder + "/cycle_info.txt") == CycleFile(kOldCycle, "1") &&
               ReadFile(folder + "/Readme.txt") == "the user's own file" &&
               !QDir(BackupFolder(index)).exists();
    }

    // Requests for `path` so far.
    int RequestCount(const QString& path) const
    {
        int count = 0;
        for (const VendorRequest& request : m_Server.requests())
            count += request.strPath == path ? 1 : 0;
        return count;
    }

    // The first product's data set gets `count` more small files in ExtraFolder() when the next
    // version is published: an archive that takes its time to unpack.
    void SetExtraFiles(int count) { m_nExtraFiles = count; }
    static QString ExtraFolder() { return QStringLiteral("many"); }

    ~DatasetUpdateFixture() = default;

    DatasetUpdateFixture(const DatasetUpdateFixture&) = delete;
    DatasetUpdateFixture& operator=(const DatasetUpdateFixture&) = delete;

    TestProgramFolder& Program() { return m_Program; }
    VendorServer& Server() { return m_Server; }

private:
    static bool RunTool(const QString& program, const QStringList& arguments, const QString& workDir)
    {
        QProcess process;
        process.setWorkingDirectory(workDir);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    TestProgramFolder m_Program;
    QTemporaryDir m_ServerRoot;
    VendorServer m_Server;
    QList<ProductSpec> m_Products;
    int m_nExtraFiles = 0;
};

} // namespace dsupdate
